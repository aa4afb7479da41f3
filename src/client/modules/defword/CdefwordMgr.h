#pragma once

#include "modules/defword/CdataDefinedWord.h"
#include "modules/defword/CdefwordExtractor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CdataDocParam;
class CdefwordMgr;
class CengineAccessBase;

// Message-box types and answers of the defined-word messages.
namespace EdefwordMessage {
constexpr unsigned kOk = 0x0;
constexpr unsigned kYesNo = 0x4;
constexpr unsigned kYesNoCancel = 0x3;
constexpr unsigned kIconQuestion = 0x20;
constexpr unsigned kIconExclamation = 0x30;
constexpr unsigned kIconInformation = 0x40;
constexpr unsigned kDefaultButton2 = 0x100;
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;
}  // namespace EdefwordMessage

// What the defined words need of the windows: the GUI installs one at start; without one every
// window operation is a no-op (messages answer Cancel), which keeps the logic testable headless.
// All calls come on the GUI thread.
class IdefwordHost {
public:
    virtual ~IdefwordHost() = default;
    // A message box with the caption "定義語" over the foreground window; text in UTF-8.
    virtual int ShowMessage(const std::string& text, unsigned type) = 0;
    // The direction of the pair document shown in the owner's frame; false without one.
    virtual bool GetDirection(CdataDocParam& owner, bool& ej) = 0;
    // Copies of the originals of the owner's pair document, in sentence order; false without one.
    virtual bool GetSentences(CdataDocParam& owner, DdefwordExtractSource& source) = 0;
    // The engine access of the owner's frame, or null.
    virtual CengineAccessBase* GetEngine(CdataDocParam& owner) = 0;
    // The edit dialog in register mode: the record comes in with the headword and translation and
    // goes out with the user's fields (semantic code). False for Cancel.
    virtual bool EditRegister(CdataDocParam& owner, bool ej, CdataDefinedWordRecord& record) = 0;
    // The list dialog, modal, on mgr, showing list and flag in place of the manager's own.
    virtual void ShowSetupDlg(CdefwordMgr& mgr, const CdataDefinedWordList& list, bool useDefword) = 0;
    // Marks the document of the owner's active view modified.
    virtual void MarkModified(CdataDocParam& owner) = 0;
    // Gives the input focus back to the application's active view.
    virtual void FocusActiveView() = 0;
    // Makes the main frame update its toolbars' command state.
    virtual void UpdateToolbars() = 0;
    // Looks word (Shift-JIS) up in the originals of the owner's pair edit control from the caret
    // on, then once more from the first sentence; false when not found or without a control.
    virtual bool FindInOriginal(CdataDocParam& /*owner*/, const std::string& /*word*/) { return false; }
    // The title of the document of the owner's active view (UTF-8).
    virtual std::string GetDocTitle(CdataDocParam& /*owner*/) { return {}; }
};
void SetDefwordHost(IdefwordHost* host);
IdefwordHost* GetDefwordHost();

// The defined words of one window, owned by its translation parameters: the list, the switch that
// puts them to use, their hand-over to the engine as DEFINE attributes and their block in the pair
// document. GUI thread only; workers get copies of the list.
//
// Block: "DFWD" "0000", one byte for the switch, then for each word its headword, translation and
// semantic code, each followed by 0x0A (Shift-JIS, no NUL).
class CdefwordMgr {
public:
    explicit CdefwordMgr(CdataDocParam* owner) : m_pDocParam(owner) {}
    CdefwordMgr(const CdefwordMgr&) = delete;
    CdefwordMgr& operator=(const CdefwordMgr&) = delete;

    CdataDefinedWordList m_listDefword;
    int m_bUseDefword = 0;

    int GetSwitch() const { return m_bUseDefword; }
    void SetSwitch(int on) { m_bUseDefword = on != 0 ? 1 : 0; }
    CdataDocParam* GetOwner() const { return m_pDocParam; }

    // Removes every defined word from the engine (request 8, "-DEFINE"), then, with the switch on,
    // registers each word that has a headword and a translation, with its semantic code's engine
    // value (commas as tabs, trimmed). False for a null engine or the first refused request; the
    // words sent before it stay registered.
    bool SendToEngine(CengineAccessBase* engine);
    // The block of the pair document. False, out empty, when memory cannot be had.
    bool MakeBlock(std::vector<uint8_t>& out) const;
    // Restores from a block: a null block or one of 8 bytes or less changes nothing; byte 8 (signed)
    // sets the switch; the words are appended as far as the block holds them, reading nothing
    // beyond size. Never fails.
    void ReadBlock(const uint8_t* block, size_t size);
    // Registers a word chosen in the editor through the edit dialog; asks before overwriting an
    // existing headword and refuses a 257th word.
    void Register(const std::string& word, const std::string& tran);
    // Extracts the words of the window's document, assigns their translations from the glossary
    // and opens the list dialog on them.
    void Extract();
    // Opens the list dialog on this manager.
    void ShowSetupDlg();
    // Resends the dictionaries and the defined words to the frame's engine.
    void UpdateEngine();
    // The list dialog's OK: the list and the switch become the manager's, the document is modified
    // and the engine gets them.
    void Commit(const CdataDefinedWordList& list, bool useDefword);

private:
    bool getDirection(bool& ej) const;

    CdataDocParam* m_pDocParam;
};

// The process-wide busy flag of opening a document with extraction; the translation view disables
// its translation commands while it is set. GUI thread.
void SetDocOpenBusy();
void ResetDocOpenBusy();
bool IsDocOpenBusy();

// The defined-word messages (texts UTF-8, headwords Shift-JIS).
int ShowDefwordMessage(const std::string& text, unsigned type);
void ShowDefwordLimitMessage();
int AskDefwordOverwrite(const std::string& word);
// The limit message of an extraction that dropped candidates from position (0: all of them).
std::string DefwordDroppedMessage(int position);
