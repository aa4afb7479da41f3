#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

#include "notifex/CmsgFormat.h"

// Type word of a message. The part under 0x0F00 says how it is shown, the low nibble which buttons
// or which icon, and 0x2000 asks for the warning sound (0x2000 with message id 0 and no text is the
// refusal signal of the editor: the sound alone).
namespace CmsgType {
constexpr unsigned kKindMask = 0x0F00;
constexpr unsigned kStatus = 0x0100;  // a status text; awaits no answer
constexpr unsigned kBox = 0x0200;  // a message box the user confirms
constexpr unsigned kQuestion = 0x0400;  // a question: 0x401 yes/no, 0x402 yes/no/cancel, 0x403 OK/cancel
constexpr unsigned kVariantMask = 0x000F;
constexpr unsigned kNotice = 0x0001;  // with kBox: information icon
constexpr unsigned kError = 0x0002;  // with kBox: error icon
constexpr unsigned kYesNo = 0x0001;
constexpr unsigned kYesNoCancel = 0x0002;
constexpr unsigned kOkCancel = 0x0003;
constexpr unsigned kBeep = 0x2000;
}  // namespace CmsgType

// Answers of a message, as the callers compare them.
namespace CmsgResult {
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kYes = 6;
constexpr int kNo = 7;
}  // namespace CmsgResult

// One message as it goes to the display: already formatted, UTF-8.
struct CmsgRequest {
    const void* owner = nullptr;  // the window the message belongs to, or null
    unsigned type = 0;
    unsigned id = 0;  // 0 for a literal text
    std::string caption;
    std::string text;

    unsigned kind() const { return type & CmsgType::kKindMask; }
    bool isQuestion() const { return kind() == CmsgType::kQuestion; }
};

// Where messages are shown. Show answers the user's choice (a CmsgResult value); for a message
// that asks nothing it answers kOk. Implementations are called from the thread that displays.
class CmsgDisplay {
public:
    virtual ~CmsgDisplay() = default;
    virtual int Show(const CmsgRequest& request) = 0;
};

// The message object. The main frame uses the process-wide one (Shared); other code may make its
// own, which shares the display but keeps its own caption and last answer.
// Messages are shown through the installed display: standard error unless the program installed
// another (the window program installs a message box, tests a recording display).
// Not thread-safe per object; the display may be swapped from any thread.
class CmsgApi {
public:
    static CmsgApi& Shared();

    // Installs the display used by every message object; null restores standard error. Answers the
    // display that was installed before.
    static std::shared_ptr<CmsgDisplay> SetDisplay(std::shared_ptr<CmsgDisplay> display);
    static std::shared_ptr<CmsgDisplay> GetDisplay();

    // Shows the message of the table by its id, its text formatted with the arguments. An id
    // missing from the table shows a text that names the id. Answers the user's choice.
    template <std::integral Id, class... A>
    int Display(unsigned type, Id id, const A&... args)
    {
        return show(nullptr, type, static_cast<unsigned>(id), CmsgFormatWith(textOf(static_cast<unsigned>(id)), args...));
    }
    // Shows a given text, formatted with the arguments.
    template <class... A>
    int Display(unsigned type, std::string_view text, const A&... args)
    {
        return show(nullptr, type, 0, CmsgFormatWith(text, args...));
    }
    template <class... A>
    int Display(unsigned type, const char* text, const A&... args)
    {
        return show(nullptr, type, 0, CmsgFormatWith(text ? text : "", args...));
    }
    // The same, over the given owner window.
    template <std::integral Id, class... A>
    int Display(const void* owner, unsigned type, Id id, const A&... args)
    {
        return show(owner, type, static_cast<unsigned>(id), CmsgFormatWith(textOf(static_cast<unsigned>(id)), args...));
    }
    template <class... A>
    int Display(const void* owner, unsigned type, std::string_view text, const A&... args)
    {
        return show(owner, type, 0, CmsgFormatWith(text, args...));
    }
    template <class... A>
    int Display(const void* owner, unsigned type, const char* text, const A&... args)
    {
        return show(owner, type, 0, CmsgFormatWith(text ? text : "", args...));
    }

    // The unformatted text of a message of the table; empty for an unknown id.
    static std::string LoadString(unsigned id);
    // The answer of the last message shown through this object (kOk before any).
    int GetResultCode() const { return m_resultCode; }
    // The message id for an engine result code, and in level how grave it is: 0 none (a success,
    // id 0), 1 the user's own stop (id 0), 2 this sentence or request failed, 3 the engine cannot go
    // on (the translation run ends). Every failure answers kEngineErrorId, whose text is general:
    // callers that know more show their own message.
    static constexpr unsigned kEngineErrorId = 41199;
    // The engine access's refusal for English into Japanese (-10100): no such engine is installed.
    static constexpr unsigned kNoEJEngineId = 41198;
    static unsigned GetId(int resultCode, int& level);
    // A code of level 3: the engine itself failed or refused, or the engine access could not reach
    // it (-10000 to -10999). Callers report such failures once, not per dictionary or sentence.
    static bool IsServerError(int resultCode);
    // Shows the message of an engine result code (a success shows nothing).
    int DisplayResult(const void* owner, int resultCode);

    // Batch mode: while on, each message names the file the batch works on; folder is the batch's
    // work folder (kept for the batch's own files).
    void ControlConfirm(int on, const void* owner, const char* folder);
    void SetControlConfirmFileName(std::string fileName) { m_confirmFileName = std::move(fileName); }
    bool IsConfirmControlled() const { return m_confirmOn; }
    const std::string& GetControlConfirmFolder() const { return m_confirmFolder; }

    // The caption of the message boxes of this object; empty means the program's name.
    void SetCaption(std::string caption) { m_caption = std::move(caption); }
    const std::string& GetCaption() const { return m_caption; }

private:
    static std::string textOf(unsigned id);
    int show(const void* owner, unsigned type, unsigned id, std::string text);

    std::string m_caption;
    int m_resultCode = CmsgResult::kOk;
    bool m_confirmOn = false;
    const void* m_confirmOwner = nullptr;
    std::string m_confirmFolder;
    std::string m_confirmFileName;
};
