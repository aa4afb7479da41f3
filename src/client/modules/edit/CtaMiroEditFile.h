#pragma once

#include "modules/edit/CeditDocParamLink.h"
#include "modules/edit/CeditPairFileLinks.h"

#include <cstdint>
#include <memory>
#include <string>

class CdataAppParam;
class CdataDocParam;
class CdataNBase;

// What the pair document file and the exports work with besides the document itself.
struct DeditFileServices
{
    // The setup block, the folder of the installation's catalogs; may be null (no setup block).
    CdataAppParam* pSettings = nullptr;
    // The translation parameters the file reads and writes; null: those given with
    // CtaMiroEditFile::SetDocParam, else parameters of the file's own.
    CeditDocParamBlocks* pParams = nullptr;
    // The translation document and importer; null: a stand-in of the file's own.
    CtaMiroDocLink* pTransDoc = nullptr;
    // The window that owns the messages.
    const void* pFrame = nullptr;
    // Lets pending window messages through during a long export; null does nothing.
    void (*pumpMessages)() = nullptr;
};

// The file operations of a translation view's edit control, without the window: the binary pair
// document (.edh/.jdh) and the exports of one side as text, HTML or OOXML part texts. The edit
// control forwards its operations of the same names here. The direction is the document's (EJ when
// its flags carry 0x100). GUI thread only.
class CtaMiroEditFile
{
public:
    // Limits the reader holds a file to; a file beyond them is damaged.
    static constexpr int32_t kMaxCatalogPath = 260;
    static constexpr int32_t kCodeWords = 119;
    static constexpr int32_t kMaxBlock = 64000;
    static constexpr int kRecordSize = 24;
    static constexpr int kHeaderSize = 40;
    // Failure code of a damaged file.
    static constexpr int16_t kFormatError = -2017;
    static constexpr int16_t kBadVersion = -3003;

    CtaMiroEditFile(CdataNBase& doc, DeditFileServices services = {});
    ~CtaMiroEditFile();
    CtaMiroEditFile(const CtaMiroEditFile&) = delete;
    CtaMiroEditFile& operator=(const CtaMiroEditFile&) = delete;

    // Writes the document; 0, -2000 when the file cannot be created, another negative code when a
    // step fails (the old file then stays as it was). Quiet (the backup) shows no progress and no
    // success message.
    int SaveDocument(const std::string& path, bool quiet);
    // Replaces the document by the file's content; answers the number of lines inserted (also when
    // a damaged part of the file stopped reading, the lines before it stay), or -2000 when the file
    // cannot be opened. status, when given, receives 0 or the failure code.
    int32_t LoadDocument(const std::string& path, int16_t* status = nullptr);
    int16_t GetLastLoadStatus() const { return m_nLastLoadStatus; }

    // Mode 0 originals, 1 translations, 2 translations with the original marked for a missing one;
    // lines are line indexes. 0 when written, -2000 when the file cannot be created, -2004 when a write
    // failed.
    int SaveSideText(const std::string& path, uint16_t mode, int first, int last, int html, const std::string& title,
                     const std::string& charset);
    // Writes one part of an OOXML original from startLine up to its separator entry; startLine becomes
    // the first line of the next part, or 0 when there is none or a write failed.
    int SaveOoxmlPartText(const std::string& path, int& startLine, std::string& partName);
    // The visible original of every entry, one line each.
    int SaveOriginalText(const std::string& path);

    // The parameters the file reads and writes (those of its own are made on first use).
    CeditDocParamBlocks& GetParams();
    // From now on the file reads and writes the frame's parameters param (not owned; it must
    // outlive its use here or be replaced first); null goes back to parameters of the file's own.
    // Parameters given in the services stay.
    void SetDocParam(CdataDocParam* param);
    CtaMiroDocLink& GetTransDoc() { return *m_pTransDoc; }

private:
    int16_t WriteAll(class CeditFileWriter& file, bool quiet);
    int16_t ReadAll(const std::vector<uint8_t>& bytes, int32_t& lines, int32_t& sentences);
    int16_t ReadTail(class CeditByteCursor& in, int32_t lineCount);
    void makeOwnParams();
    bool CatalogAllowed(const std::string& path) const;
    void ShowLoadFailure(int16_t code) const;
    // A parameter block of the file being read was refused: its defaults stay; the message names
    // the file.
    void ShowBlockRefused(unsigned messageId) const;

    CdataNBase& m_doc;
    DeditFileServices m_services;
    // Parameters of the file's own while no others are given: made on first use and anew for every
    // file read.
    std::unique_ptr<CdataDocParam> m_pOwnDocParam;
    std::unique_ptr<CeditDocParamLink> m_pOwnParams;
    std::unique_ptr<CeditDocParamLink> m_pFrameParams;
    std::unique_ptr<CtaMiroDocStandIn> m_pOwnTransDoc;
    CeditDocParamBlocks* m_pParams = nullptr;
    CtaMiroDocLink* m_pTransDoc = nullptr;
    int16_t m_nLastLoadStatus = 0;
    // The file being read.
    std::string m_strLoadPath;
};

// The number of bytes of a text made of spaces only; 0 for a null or empty text or any other byte.
uint16_t SpaceOnlyLength(const char* text);
// The markup with the encoding its <meta> charset (or <?xml?> encoding) declares replaced by charset;
// the rest unchanged. An empty charset changes nothing.
std::string RewriteDeclaredCharset(std::string text, const std::string& charset);
