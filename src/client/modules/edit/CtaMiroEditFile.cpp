/*
 * Writes a pair document to one binary file and rebuilds it from such a file. The layout is fixed
 * by order alone: header, optional catalog path and OOXML data, colour codes, parameter blocks,
 * the line records, then a tail of settings, bookmarks and XML payload. WriteAll and the pair
 * ReadAll and ReadTail must therefore go through the same steps under the same conditions.
 * SaveDocument and LoadDocument wrap them with opening, committing, redraw locking and messages.
 * Both directions share the document, the translation document and a parameter object that is made
 * on demand.
 */
#include "modules/edit/CtaMiroEditFile.h"

#include "codepage/CodePage.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/data/CdataNWio.h"
#include "modules/data/CeditNColor.h"
#include "modules/docparam/CdataDocParamEJ.h"
#include "modules/docparam/CdataDocParamJE.h"
#include "modules/edit/CeditFileIo.h"
#include "modules/importexport/CdataSaveNotice.h"
#include "notifex/CmsgApi.h"
#include "notifex/CmsgFormat.h"
#include "notifex/CtraceApi.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// The header: 40 bytes.
enum EheaderField { eVersion, eFlags, eTitle, eTypeName, eLineCount, eHeaderFields };
// Offset, width and kind of each field, indexed by EheaderField. The table follows the enumeration
// and not the bytes: the type name at 4 to 19 lies before the title at 20 to 35. A new order in
// one of the two needs the same in the other.
constexpr DeditField kHeaderFields[eHeaderFields] = {
    {0, 2, DeditField::kUnsigned},  {2, 2, DeditField::kUnsigned}, {20, 16, DeditField::kText},
    {4, 16, DeditField::kText},     {36, 4, DeditField::kSigned},
};

// The record in front of each line's data: 24 bytes.
enum ElineField { ePattern, eLineFlags, eTagLength, eOrgLength, eTrnLength, eExtraLength, eOrgRanges, eTrnRanges,
                  eLineFields };
// Indexed by ElineField. The four data lengths are signed 32-bit values at 4, 8, 12 and 16; the
// two range counts are signed 16-bit values at 20 and 22, which gives 24 bytes.
constexpr DeditField kLineFields[eLineFields] = {
    {0, 2, DeditField::kUnsigned}, {2, 2, DeditField::kUnsigned}, {4, 4, DeditField::kSigned},
    {8, 4, DeditField::kSigned},   {12, 4, DeditField::kSigned},  {16, 4, DeditField::kSigned},
    {20, 2, DeditField::kSigned},  {22, 2, DeditField::kSigned},
};

constexpr uint16_t kFileVersion = 1;
// Set in the flags word of a JE document and left clear for EJ; ReadAll compares it with the
// direction of the document being filled.
constexpr uint16_t kJEFlag = 0x0010;
constexpr uint16_t kFormatMask = 0x0F00;
constexpr uint16_t kXmlFormat = 0x0800;
constexpr int kTypeNameSize = 16;

// Codes reach this test masked with kFormatMask, so only 0x0500, 0x0600 and 0x0700 can match.
bool IsOoxml(uint16_t code) { return code >= 0x0500 && code <= 0x0700; }
// Decides whether a catalog path is present in the file at all. Writer and reader both ask it; a
// code added here changes the layout for files of that code.
bool HasCatalog(uint16_t code) { return code == 0x0100 || code == 0x0200 || IsOoxml(code); }

std::string ToSjis(const std::string& utf8)
{
    std::string out;
    // The editor's own strings are UTF-8, while the file stores them as Shift-JIS, so lengths must
    // be taken after this conversion.
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out);
    return out;
}

std::string FromSjis(const std::string& sjis)
{
    std::string out;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis, out);
    return out;
}

// Writes a length and the bytes of a block.
int16_t WriteBlock(CeditFileWriter& out, const std::vector<uint8_t>& block)
{
    // An empty block still writes its length, 0, so that the blocks behind it keep their place.
    int16_t r = out.WriteLE<int32_t>(static_cast<int32_t>(block.size()));
    if (r == 0 && !block.empty()) r = out.Write(block.data(), block.size());
    return r;
}

// Reads a length and a block of at most `limit` bytes. Answers 1 when a block (possibly empty)
// was read, 0 when not even the length was there, or a failure code.
int16_t ReadBlock(CeditByteCursor& in, std::vector<uint8_t>& block, int32_t limit)
{
    block.clear();
    int32_t length = 0;
    // This 0 is kept apart from an error because the callers differ: ReadAll treats a missing
    // block as a short file, ReadTail as the regular end of a shorter one.
    if (!in.Read(length)) return 0;
    // A negative length counts as an empty block, and nothing more is taken from the cursor.
    if (length <= 0) return 1;
    if (length > limit) return CtaMiroEditFile::kFormatError;
    const uint8_t* p = in.Take(static_cast<size_t>(length));
    if (!p) return kNShortRead;
    block.assign(p, p + length);
    return 1;
}

// Reads `length` bytes into text, with room for its terminating NUL.
bool ReadText(CeditByteCursor& in, int32_t length, std::string& text)
{
    text.clear();
    if (length <= 0) return true;
    const uint8_t* p = in.Take(static_cast<size_t>(length));
    if (!p) return false;
    // The text is assigned by length, so NUL bytes among the stored ones stay in it. Callers that
    // want the C string go through c_str().
    text.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(length));
    return true;
}

bool ReadWords(CeditByteCursor& in, size_t count, std::vector<uint16_t>& words)
{
    const uint8_t* p = in.Take(count * 2);
    if (!p) return false;
    words.resize(count);
    // Put together byte by byte, low byte first, whatever the machine's own order: the bytes 34 12
    // become 0x1234.
    for (size_t i = 0; i < count; ++i) words[i] = static_cast<uint16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    return true;
}

int16_t WriteWords(CeditFileWriter& out, const uint16_t* words, size_t count)
{
    if (count == 0) return 0;
    // A missing table is written as zeros of the same length, so the word count already in the
    // file stays true.
    if (words == nullptr) {
        std::vector<uint8_t> zero(count * 2, 0);
        return out.Write(zero.data(), zero.size());
    }
    // The file holds the words little-endian, as they lie in memory here.
    if constexpr (std::endian::native == std::endian::little) return out.Write(words, count * sizeof(uint16_t));
    // On a big-endian machine the bytes are swapped by hand: 0x1234 goes out as 34 12, which is
    // what ReadWords expects.
    std::vector<uint8_t> bytes(count * 2);
    for (size_t i = 0; i < count; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(words[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
    }
    return out.Write(bytes.data(), bytes.size());
}

const char* ReasonText(int16_t code)
{
    switch (code) {
    case CtaMiroEditFile::kBadVersion: return "データファイルのバージョンが不正";
    case kNNoMemory: return "メモリ不足";
    case CtaMiroEditFile::kFormatError: return "ファイルフォーマット異常";
    case kNShortRead: return "ファイルリードエラー";
    default: return "原因不明";
    }
}

// The wait cursor and the redraw lock of the editors, released on every way out.
class CredrawLock
{
public:
    explicit CredrawLock(CdataNEditLink* editor) : m_pEditor(editor)
    {
        // A null editor makes the lock do nothing, so documents without an editor take the same
        // path.
        if (m_pEditor) m_pEditor->LockRedraw(true);
    }
    ~CredrawLock()
    {
        if (m_pEditor) m_pEditor->LockRedraw(false);
    }
    // A copy would release the redraw lock a second time.
    CredrawLock(const CredrawLock&) = delete;
    CredrawLock& operator=(const CredrawLock&) = delete;

private:
    CdataNEditLink* m_pEditor;
};

} // namespace

CtaMiroEditFile::CtaMiroEditFile(CdataNBase& doc, DeditFileServices services) : m_doc(doc), m_services(services)
{
    // Parameters of the file's own are made when a file is read or written without others.
    m_pParams = m_services.pParams;
    m_pTransDoc = m_services.pTransDoc;
    if (!m_pTransDoc) {
        m_pOwnTransDoc = std::make_unique<CtaMiroDocStandIn>();
        m_pTransDoc = m_pOwnTransDoc.get();
    }
}

CtaMiroEditFile::~CtaMiroEditFile() = default;

void CtaMiroEditFile::makeOwnParams()
{
    // The link is built on *m_pOwnDocParam, so it goes first, before the object beneath it is
    // replaced. The direction of the document at this moment picks the EJ or JE parameters.
    m_pOwnParams.reset();
    if (m_doc.IsEJ()) m_pOwnDocParam = std::make_unique<CdataDocParamEJ>(nullptr, nullptr);
    else m_pOwnDocParam = std::make_unique<CdataDocParamJE>(nullptr, nullptr);
    m_pOwnParams = std::make_unique<CeditDocParamLink>(*m_pOwnDocParam);
    m_pParams = m_pOwnParams.get();
}

CeditDocParamBlocks& CtaMiroEditFile::GetParams()
{
    // The one place that fills in missing parameters; other methods go through here instead of
    // reading m_pParams, which may be null.
    if (!m_pParams) makeOwnParams();
    return *m_pParams;
}

void CtaMiroEditFile::SetDocParam(CdataDocParam* param)
{
    // Parameters handed over with the services have precedence for the whole life of the object; a
    // later call changes nothing then.
    if (m_services.pParams) return;
    m_pOwnParams.reset();
    m_pOwnDocParam.reset();
    // Only the link is owned here, not param itself. A null param leaves m_pParams null, and the
    // next GetParams makes parameters of the file's own.
    m_pFrameParams = param ? std::make_unique<CeditDocParamLink>(*param) : nullptr;
    m_pParams = m_pFrameParams.get();
}

// ---------------------------------------------------------------------------------------------
// Writing

int CtaMiroEditFile::SaveDocument(const std::string& path, bool quiet)
{
    CmsgApi& msg = CmsgApi::Shared();
    CeditFileWriter file;
    if (!file.Open(path)) {
        msg.Display(m_services.pFrame, 0x202, 40222, errno);
        return kNOpenFailed;
    }
    int16_t r = WriteAll(file, quiet);
    // Commit is tried only after every part was written. A failing Commit is turned into
    // kNShortWrite and takes the same way out as a failed write, through Abort.
    if (r == kNOk && !file.Commit()) r = kNShortWrite;
    if (r != kNOk) {
        file.Abort();
        if (CdataSaveNotice::WriterTells()) {
            msg.Display(0x100, 40007);
            msg.Display(m_services.pFrame, 0x2202, 40230, path);
        }
        return r;
    }
    // quiet silences the success message here and the progress display in WriteAll; the failure
    // messages above are shown regardless of it.
    if (!quiet && CdataSaveNotice::WriterTells()) msg.Display(0x100, 40012);
    return kNOk;
}

int16_t CtaMiroEditFile::WriteAll(CeditFileWriter& out, bool quiet)
{
    // The current sentence is flushed before the line count and the texts are read, so that they
    // are taken from one settled state.
    m_doc.FlushCurSent();
    const bool je = !m_doc.IsEJ();
    const int32_t n = m_doc.GetLineCount();
    const uint16_t code = m_doc.GetIo() ? static_cast<uint16_t>(m_doc.GetIo()->GetOrgFormat() & kFormatMask) : 0;

    DeditRecord<eHeaderFields> header;
    header.num[eVersion] = kFileVersion;
    // Format bits and direction share one word: an XML document (0x0800) in JE direction gives
    // 0x0810.
    header.num[eFlags] = code | (je ? kJEFlag : 0);
    // At most 15 of the field's 16 bytes are used. The six characters make 12 bytes in Shift-JIS,
    // so nothing is cut at present; ReadAll does not look at the title.
    header.text[eTitle] = ToSjis("翻訳エディタ").substr(0, 15);
    header.text[eTypeName] = m_doc.GetIo() ? m_doc.GetIo()->GetImportTypeName() : "";
    header.num[eLineCount] = n;
    uint8_t head[kHeaderSize];
    EncodeFields(kHeaderFields, eHeaderFields, header.num, header.text, head);
    // A type name of the whole field ends with its NUL on the title's first byte, as files always had.
    if (header.text[eTypeName].size() >= kTypeNameSize) head[20] = 0;
    int16_t r = out.Write(head, sizeof head);

    if (r == kNOk && HasCatalog(code)) {
        // The cut leaves room for the NUL, which is counted in the stored length: a path of 10
        // bytes is stored as 11, and an empty one as 1 with a single NUL. The longest result is
        // kMaxCatalogPath, the most ReadAll accepts.
        const std::string catalog = m_pTransDoc->GetCatalogPath().substr(0, kMaxCatalogPath - 1);
        r = out.WriteLE<int32_t>(static_cast<int32_t>(catalog.size() + 1));
        if (r == kNOk) r = out.Write(catalog.c_str(), catalog.size() + 1);
    }
    if (r == kNOk && IsOoxml(code)) {
        // The OOXML data comes first, then the number of part names, then each name behind its
        // length. Unlike the catalog path, the names are stored without a NUL.
        if (!m_pTransDoc->SaveOOXML(out)) r = kNShortWrite;
        const std::vector<std::string>& parts = m_doc.GetPartNames();
        if (r == kNOk) r = out.WriteLE<int32_t>(static_cast<int32_t>(parts.size()));
        for (size_t i = 0; i < parts.size() && r == kNOk; ++i) {
            r = out.WriteLE<int32_t>(static_cast<int32_t>(parts[i].size()));
            if (r == kNOk) r = out.WriteText(parts[i]);
        }
    }

    if (r == kNOk) r = out.WriteLE<int32_t>(kCodeWords);
    // The count is kCodeWords even without a colour table; WriteWords then fills in zeros.
    if (r == kNOk) r = WriteWords(out, m_doc.GetColorTable() ? m_doc.GetColorTable()->GetCodeTable() : nullptr, kCodeWords);
    if (r == kNOk) {
        std::vector<uint8_t> ids;
        size_t length = 0;
        CengineAccessManageDictID& map = GetParams().GetDictIdMap();
        // The first call, without a buffer, only asks for the length. The second one fills the
        // buffer and sets the true length, to which ids is cut; if it fails, an empty block is
        // written and the save goes on.
        map.SaveData(nullptr, length);
        ids.resize(length + 1);
        // The length goes in as the buffer's size and comes back as the block's.
        length = ids.size();
        if (!map.SaveData(ids.data(), length)) length = 0;
        ids.resize(length);
        r = WriteBlock(out, ids);
    }
    if (r == kNOk) r = WriteBlock(out, GetParams().GetTransOptions());
    if (r == kNOk) {
        std::vector<uint8_t> dict;
        // A dictionary list that can't be saved becomes an empty block instead of failing the
        // save.
        if (!GetParams().SaveDict(dict)) dict.clear();
        r = WriteBlock(out, dict);
    }

    // One buffer of the largest allowed size serves all lines; GetExtraData gets that size as its
    // limit.
    std::vector<uint8_t> extra(kMaxBlock);
    // Every entry's engine data is read: the work file is read once instead of once an entry.
    struct CacheScope
    {
        CdataNWio* wio;
        ~CacheScope()
        {
            // Runs when WriteAll returns, by whatever way, because cache lives in the function's
            // own scope.
            if (wio) wio->DropCache();
        }
    } cache{m_doc.GetWorkFile()};
    if (cache.wio) cache.wio->CacheAll();
    std::vector<uint16_t> derived;
    for (int32_t i = 1; i <= n && r == kNOk; ++i) {
        const uint64_t bits = m_doc.GetBookmarkBits(i, kNNumberLine);
        const char* tag = m_doc.GetSentTag(i, kNNumberLine);
        const char* org = m_doc.GetText(i, kNSideOrg, kNNumberLine);
        const char* trn = m_doc.GetText(i, kNSideTrn, kNNumberLine);
        int32_t extraLength = 0;
        m_doc.GetExtraData(i, kNNumberLine, &extraLength, extra.data(), kMaxBlock, nullptr, nullptr);
        // Keeps the length within the buffer, and so within the limit above which ReadAll refuses
        // a file.
        extraLength = std::clamp(extraLength, 0, kMaxBlock);
        const int16_t* orgRanges = m_doc.GetPhraseRanges(i, kNSideOrg, kNNumberLine);
        const int16_t* trnRanges = m_doc.GetPhraseRanges(i, kNSideTrn, kNNumberLine);
        // The first value of a range array is its phrase count. It is limited to kNMaxPhrases
        // since it also decides how many words are copied from the array below.
        const int16_t orgCount = orgRanges ? std::clamp<int16_t>(orgRanges[0], 0, kNMaxPhrases) : 0;
        const int16_t trnCount = trnRanges ? std::clamp<int16_t>(trnRanges[0], 0, kNMaxPhrases) : 0;
        const size_t tagLength = tag ? std::strlen(tag) : 0;
        // Texts are counted with their NUL, the tag without: a text "abc" has length 4, a tag
        // "abc" has length 3. An empty text is stored as 0, with neither bytes nor attributes.
        const size_t orgLength = (org && *org) ? std::strlen(org) + 1 : 0;
        const size_t trnLength = (trn && *trn) ? std::strlen(trn) + 1 : 0;

        DeditRecord<eLineFields> rec;
        rec.num[ePattern] = m_doc.GetSentPattern(i, kNNumberLine);
        // The flag is set here from the bits; the bits themselves follow in the tail, listed by
        // line number.
        rec.num[eLineFlags] = m_doc.GetSentFlags(i, kNNumberLine) | (bits ? kNFlagHasBookmarks : 0);
        rec.num[eTagLength] = static_cast<int64_t>(tagLength);
        rec.num[eOrgLength] = static_cast<int64_t>(orgLength);
        rec.num[eTrnLength] = static_cast<int64_t>(trnLength);
        rec.num[eExtraLength] = extraLength;
        rec.num[eOrgRanges] = orgCount;
        rec.num[eTrnRanges] = trnCount;
        uint8_t bytes[kRecordSize];
        EncodeFields(kLineFields, eLineFields, rec.num, rec.text, bytes);
        r = out.Write(bytes, sizeof bytes);
        if (r == kNOk && tagLength) r = out.Write(tag, tagLength);
        if (r == kNOk && orgLength) {
            r = out.Write(org, orgLength);
            // There is one attribute word for each byte of the text, its NUL included, so a text
            // of length 4 is followed by 8 bytes of attributes.
            if (r == kNOk) r = WriteWords(out, m_doc.ReadAttrs(i, kNSideOrg, kNNumberLine, derived), orgLength);
        }
        if (r == kNOk && trnLength) {
            r = out.Write(trn, trnLength);
            if (r == kNOk) r = WriteWords(out, m_doc.ReadAttrs(i, kNSideTrn, kNNumberLine, derived), trnLength);
        }
        if (r == kNOk && extraLength) r = out.Write(extra.data(), static_cast<size_t>(extraLength));
        if (r == kNOk && orgCount) {
            // The count word is copied along with the phrases, hence the + 1. It is then
            // overwritten with the limited count, so that the block agrees with the record.
            std::vector<uint16_t> words(orgRanges, orgRanges + orgCount * kNPhraseValues + 1);
            words[0] = static_cast<uint16_t>(orgCount);
            r = WriteWords(out, words.data(), words.size());
        }
        if (r == kNOk && trnCount) {
            std::vector<uint16_t> words(trnRanges, trnRanges + trnCount * kNPhraseValues + 1);
            words[0] = static_cast<uint16_t>(trnCount);
            r = WriteWords(out, words.data(), words.size());
        }
        if (!quiet && i % 10 == 0) CmsgApi::Shared().Display(0x100, 40323, i, n - i);
    }

    // The same numbering as in ReadTail: 0 for EJ, 1 for JE. The setup block is stored and read
    // back per direction.
    const int direction = je ? 1 : 0;
    if (r == kNOk) {
        r = WriteBlock(out, m_services.pSettings ? m_services.pSettings->WriteSetupBlock(direction)
                                                 : std::vector<uint8_t>());
    }
    if (r == kNOk) r = WriteBlock(out, GetParams().GetModeData());
    if (r == kNOk) r = WriteBlock(out, GetParams().GetSpellData());
    if (r == kNOk) {
        std::vector<uint8_t> defwords;
        // Here a block that can't be made fails the save, unlike the dictionary blocks above.
        r = GetParams().MakeDefwordBlock(defwords) ? WriteBlock(out, defwords) : kNShortWrite;
    }
    if (r == kNOk) r = out.WriteLE<int32_t>(static_cast<int32_t>(m_doc.GetCurBookmarkCategory()));
    if (r == kNOk) {
        std::string categories;
        m_doc.GetBookmarkCategoryText(categories);
        // Converted before the size is taken, since the stored length counts Shift-JIS bytes.
        categories = ToSjis(categories);
        r = out.WriteLE<int32_t>(static_cast<int32_t>(categories.size()));
        if (r == kNOk) r = out.WriteText(categories);
    }
    if (r == kNOk) {
        int32_t marked = 0;
        for (int32_t i = 1; i <= n; ++i) marked += m_doc.GetBookmarkBits(i, kNNumberLine) ? 1 : 0;
        r = out.WriteLE<int32_t>(marked);
        for (int32_t i = 1; i <= n && r == kNOk; ++i) {
            const uint64_t bits = m_doc.GetBookmarkBits(i, kNNumberLine);
            if (!bits) continue;
            r = out.WriteLE<int32_t>(i);
            if (r == kNOk) r = out.WriteLE<uint64_t>(bits);
        }
    }
    // The XML payload carries no length written here and stands last in the file; ReadTail hands
    // it the cursor at the same point.
    if (r == kNOk && code == kXmlFormat && !m_pTransDoc->SaveXmlPayload(out)) r = kNShortWrite;
    if (r == kNOk && out.Failed()) r = kNShortWrite;
    return r;
}

// ---------------------------------------------------------------------------------------------
// Reading

int32_t CtaMiroEditFile::LoadDocument(const std::string& path, int16_t* status)
{
    // Parameters of the file's own start anew, as they were made.
    if (!m_pParams || m_pOwnParams) makeOwnParams();
    else GetParams().Reset();
    // Kept for ShowBlockRefused, which names the file when ReadAll or ReadTail has to drop a
    // block.
    m_strLoadPath = path;
    // This comes before the file is read, so a file that can't be opened still leaves the document
    // reset.
    m_doc.Reset(0, 0);
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) {
        CmsgApi::Shared().Display(m_services.pFrame, 0x2202, 40222, errno);
        m_nLastLoadStatus = kNOpenFailed;
        if (status) *status = kNOpenFailed;
        return kNOpenFailed;
    }
    int32_t lines = 0, sentences = 0;
    int16_t r = kNOk;
    {
        // The braces end the lock before the messages are shown; the flush still happens under it.
        CredrawLock lock(m_doc.GetEditor());
        r = ReadAll(bytes, lines, sentences);
        m_doc.FlushCurSent();
    }
    CmsgApi& msg = CmsgApi::Shared();
    if (sentences > 0) msg.Display(0x100, 40008, sentences);
    else msg.Display(0x100, 40013);
    // A failure does not undo what was inserted. If the file breaks off in its eighth record, the
    // result is 7 lines with status kNShortRead, so a caller has to look at the status and not
    // only at the returned count.
    if (r != kNOk) ShowLoadFailure(r);
    m_nLastLoadStatus = r;
    if (status) *status = r;
    return lines;
}

void CtaMiroEditFile::ShowBlockRefused(unsigned messageId) const
{
    // Tells the user that one block was dropped; loading itself continues after it.
    CmsgApi::Shared().Display(m_services.pFrame, 0x202, "%s\n%s", CmsgApi::LoadString(messageId), m_strLoadPath);
}

void CtaMiroEditFile::ShowLoadFailure(int16_t code) const
{
    const std::string text = CmsgFormatWith(CmsgApi::LoadString(40224), static_cast<int>(code));
    CmsgApi::Shared().Display(m_services.pFrame, 0x2202, "%s(%s)", text, std::string(ReasonText(code)));
}

bool CtaMiroEditFile::CatalogAllowed(const std::string& path) const
{
    // Without settings there is no folder to compare with, so the answer is no.
    if (path.empty() || !m_services.pSettings) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(fs::path(m_services.pSettings->GetPath().m_strCommonPath) / "DTD", ec);
    if (ec || folder.empty()) return false;
    const fs::path catalog = fs::weakly_canonical(fs::path(path), ec);
    if (ec) return false;
    // Both paths are made canonical first, so ".." steps and links in their existing part are
    // resolved before the comparison. For a folder /app/DTD, /app/DTD/x/cat gives "x/cat" and is
    // accepted; /app/DTD/../cat gives "../cat" and is refused, as is the folder itself, which
    // gives ".". Paths without a common root give an empty result and are refused too.
    const fs::path relative = catalog.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

int16_t CtaMiroEditFile::ReadAll(const std::vector<uint8_t>& bytes, int32_t& lines, int32_t& sentences)
{
    CeditByteCursor in(bytes.data(), bytes.size());
    const uint8_t* head = in.Take(kHeaderSize);
    if (!head) return kNShortRead;
    DeditRecord<eHeaderFields> header;
    DecodeFields(kHeaderFields, eHeaderFields, head, header.num, header.text);
    // Checked before anything is taken over from the file, since the rest of the layout depends on
    // the version.
    if (header.num[eVersion] != kFileVersion) return kBadVersion;
    GetParams().SetFileRead(1);
    const auto flags = static_cast<uint16_t>(header.num[eFlags]);
    // A difference is reported but does not stop the reading. Format bits and 0x1000 are left out
    // of the comparison: 0x0810 leaves 0x0010, which fits a JE document and brings the message in
    // an EJ one.
    const uint16_t expected = m_doc.IsEJ() ? 0 : kJEFlag;
    const auto code = static_cast<uint16_t>(flags & kFormatMask);
    m_doc.SetOrgFormat(code);
    if ((flags & ~(kFormatMask | 0x1000)) != expected) CmsgApi::Shared().Display(m_services.pFrame, 0x202, 40224, 0);
    m_doc.SetImportTypeName(header.text[eTypeName].c_str());

    if (HasCatalog(code)) {
        int32_t length = 0;
        if (!in.Read(length)) return kNShortRead;
        if (length > kMaxCatalogPath) return kFormatError;
        std::string catalog;
        if (!ReadText(in, length, catalog)) return kNShortRead;
        // Drops the stored NUL and whatever may follow it, so that a path stored as a lone NUL
        // counts as empty.
        catalog = catalog.c_str();
        // A stored path is somebody else's: it is opened only inside this installation's catalogs.
        if (CatalogAllowed(catalog)) m_pTransDoc->FindCatalog(catalog);
        else if (!catalog.empty()) CtraceApi::TraceFile("使わないカタログ %s\n", catalog);
    }
    if (IsOoxml(code)) {
        if (!m_pTransDoc->LoadOOXML(in, code)) return kNShortRead;
        int32_t count = 0;
        if (!in.Read(count)) return kNShortRead;
        // Each name needs at least its length word.
        if (count < 0) return kFormatError;
        // Divided instead of multiplied, so that a huge count can't overflow: with 100 bytes left,
        // a count above 25 is refused before the loop starts.
        if (static_cast<size_t>(count) > in.Remaining() / 4) return kNShortRead;
        for (int32_t k = 0; k < count; ++k) {
            int32_t length = 0;
            std::string name;
            if (!in.Read(length)) return kNShortRead;
            if (!ReadText(in, length, name)) return kNShortRead;
            m_doc.GetPartNames().push_back(name);
        }
    }

    int32_t count = 0;
    if (!in.Read(count)) return kNShortRead;
    if (count < 0 || count > kCodeWords) return kFormatError;
    std::vector<uint16_t> codes;
    if (!ReadWords(in, static_cast<size_t>(count), codes)) return kNShortRead;
    // A file may hold fewer codes than the table; the rest are set to 0, because SetCodeTable gets
    // a pointer without a count.
    codes.resize(kCodeWords, 0);
    if (m_doc.GetColorTable()) m_doc.GetColorTable()->SetCodeTable(codes.data());

    std::vector<uint8_t> block;
    int16_t r = ReadBlock(in, block, kMaxBlock);
    // The line records must still follow, so a missing block is an error here.
    if (r <= 0) return r == 0 ? kNShortRead : r;
    // A damaged parameter block costs the document its settings for that block, not its
    // sentences: the blocks' lengths still say where the lines begin.
    if (!block.empty()) {
        CengineAccessManageDictID& map = GetParams().GetDictIdMap();
        if (map.LoadData(block.data(), block.size())) {
            GetParams().ApplyDictIds();
        } else {
            // A refused map is emptied, so that no partly loaded numbers remain. An empty block
            // skips this and leaves the map as it was.
            map.Clear();
            ShowBlockRefused(40461);
        }
    }
    r = ReadBlock(in, block, kMaxBlock);
    if (r <= 0) return r == 0 ? kNShortRead : r;
    if (!GetParams().SetTransOptions(block.data(), block.size())) ShowBlockRefused(40460);
    r = ReadBlock(in, block, kMaxBlock);
    if (r <= 0) return r == 0 ? kNShortRead : r;
    if (!GetParams().LoadDict(block.data(), block.size())) {
        ShowBlockRefused(40461);
        // The list is cleared first and then filled from the ini file and the registry, in that
        // order, so that nothing of the refused block is mixed in.
        GetParams().ClearDictList();
        GetParams().LoadDictFromIni();
        GetParams().LoadDictFromRegistry();
    }

    if (m_doc.IsEmpty() && m_doc.GetLineCount() == 1) m_doc.DeleteSent(1, kNNumberLine);
    const int32_t lineCount = static_cast<int32_t>(header.num[eLineCount]);
    if (lineCount < 0) return kFormatError;
    const int32_t total = lineCount;
    std::string tag, org, trn;
    std::vector<uint16_t> orgAttrs, trnAttrs, orgRanges, trnRanges;
    for (int32_t k = 1; k <= total; ++k) {
        const uint8_t* recBytes = in.Take(kRecordSize);
        if (!recBytes) return kNShortRead;
        DeditRecord<eLineFields> rec;
        DecodeFields(kLineFields, eLineFields, recBytes, rec.num, rec.text);
        const auto tagLength = static_cast<int32_t>(rec.num[eTagLength]);
        const auto orgLength = static_cast<int32_t>(rec.num[eOrgLength]);
        const auto trnLength = static_cast<int32_t>(rec.num[eTrnLength]);
        const auto extraLength = static_cast<int32_t>(rec.num[eExtraLength]);
        const auto orgCount = static_cast<int32_t>(rec.num[eOrgRanges]);
        const auto trnCount = static_cast<int32_t>(rec.num[eTrnRanges]);
        // Each length must fit in what is left of the file; a range count in the record's limit.
        const size_t left = in.Remaining();
        for (int32_t length : {tagLength, orgLength, trnLength}) {
            if (length > 0 && static_cast<size_t>(length) > left) return kNShortRead;
        }
        // Negative counts and lengths pass this test and are treated as "none" further down.
        if (extraLength > kMaxBlock || orgCount > kNMaxPhrases || trnCount > kNMaxPhrases) return kFormatError;

        if (!ReadText(in, tagLength, tag)) return kNShortRead;
        if (!ReadText(in, orgLength, org)) return kNShortRead;
        if (orgLength > 0 && !ReadWords(in, static_cast<size_t>(orgLength), orgAttrs)) return kNShortRead;
        if (!ReadText(in, trnLength, trn)) return kNShortRead;
        if (trnLength > 0 && !ReadWords(in, static_cast<size_t>(trnLength), trnAttrs)) return kNShortRead;
        // Points into the loaded file bytes without a copy; they belong to LoadDocument and
        // outlive this call.
        const uint8_t* extra = nullptr;
        if (extraLength > 0 && !(extra = in.Take(static_cast<size_t>(extraLength)))) return kNShortRead;
        // One zero word is the form of "no phrases", so the insert below gets a valid array for
        // either side.
        orgRanges.assign(1, 0);
        trnRanges.assign(1, 0);
        if (orgCount > 0 && !ReadWords(in, static_cast<size_t>(orgCount * kNPhraseValues + 1), orgRanges)) {
            return kNShortRead;
        }
        if (trnCount > 0 && !ReadWords(in, static_cast<size_t>(trnCount * kNPhraseValues + 1), trnRanges)) {
            return kNShortRead;
        }
        // The record's count holds; a stored count word beyond it is not believed.
        orgRanges[0] = static_cast<uint16_t>(std::max(orgCount, 0));
        trnRanges[0] = static_cast<uint16_t>(std::max(trnCount, 0));

        const auto flags = static_cast<uint16_t>(rec.num[eLineFlags]);
        // The bookmark flag only marks the file's record: the entry keeps the flags an edit keeps.
        const DdataNHeaderEntry entry = MakeEntryHeader(flags & kNFlagBufferMask, static_cast<uint16_t>(rec.num[ePattern]),
                                                        (flags & kNFlagHasBookmarks) ? 1 : 0, 0, 0, -1);
        // The stored words replace derived ones; a stored side shorter than its text (a NUL inside
        // the stored bytes) still has words enough for the text.
        if (orgLength > 0) orgAttrs.resize(std::max<size_t>(orgAttrs.size(), std::strlen(org.c_str()) + 1), kNAttrNul);
        // Example: three stored bytes "abc" without a NUL bring three words, but the C string
        // needs four, so one kNAttrNul is added. The vector is never made shorter.
        if (trnLength > 0) trnAttrs.resize(std::max<size_t>(trnAttrs.size(), std::strlen(trn.c_str()) + 1), kNAttrNul);
        r = m_doc.InsertStoredEntry(lines, entry, tagLength > 0 ? tag.c_str() : nullptr, org.c_str(),
                                    orgLength > 0 ? orgAttrs.data() : nullptr,
                                    reinterpret_cast<const int16_t*>(orgRanges.data()), trn.c_str(),
                                    trnLength > 0 ? trnAttrs.data() : nullptr,
                                    reinterpret_cast<const int16_t*>(trnRanges.data()), extra, std::max(extraLength, 0));
        // Negative codes other than kNNoMemory are reported as a short read; kNNoMemory and
        // positive codes go out unchanged.
        if (r != kNOk) return r < 0 && r != kNNoMemory ? kNShortRead : r;
        // Raised only after a successful insert, because it is also the position handed to the
        // next one.
        ++lines;
        if (!(flags & kNFlagUnnumbered)) ++sentences;
        if (k % 10 == 0) CmsgApi::Shared().Display(0x100, 40322, k, total - k);
    }
    return ReadTail(in, lineCount);
}

int16_t CtaMiroEditFile::ReadTail(CeditByteCursor& in, int32_t lineCount)
{
    CdataAppParam* settings = m_services.pSettings;
    const int direction = m_doc.IsEJ() ? 0 : 1;
    std::vector<uint8_t> block;
    // Older files end anywhere in the tail: what is missing keeps its default.
    int16_t r = ReadBlock(in, block, kMaxBlock);
    // A damaged block is an error, but a missing one is not: in the steps below ReadBlock's 0 is
    // returned as it is, and the caller takes it for success.
    if (r < 0) return r;
    if (r == 0) {
        if (settings) settings->ReadSetupBlock(direction, nullptr, 0);
        return kNOk;
    }
    if (settings) {
        if (!settings->ReadSetupBlock(direction, block.data(), block.size())) return kNOk;
        std::string style = settings->GetStyleName(direction);
        // The style is looked up by direction first and by the parameters' kind only when that
        // gives no name.
        if (style.empty()) style = settings->GetStyleName(GetParams().GetKind());
        GetParams().SetStyleName(style);
    }
    r = ReadBlock(in, block, kMaxBlock);
    if (r <= 0) return r;
    // An empty block keeps the present mode data; a refused one costs a message only, and the
    // blocks behind it are still read. The same holds for the spelling and defword blocks.
    if (!block.empty() && !GetParams().SetModeData(block.data(), block.size())) ShowBlockRefused(40460);
    r = ReadBlock(in, block, kMaxBlock);
    if (r <= 0) return r;
    if (!block.empty() && !GetParams().SetSpellData(block.data(), block.size())) ShowBlockRefused(40460);
    r = ReadBlock(in, block, kMaxBlock);
    if (r <= 0) return r;
    if (!block.empty() && !GetParams().ReadDefwordBlock(block.data(), block.size())) ShowBlockRefused(40460);

    int32_t current = 0;
    // Only read here; it is applied after the category names and bookmark bits are in place.
    if (!in.Read(current)) return kNOk;
    int32_t length = 0;
    if (!in.Read(length)) return kNOk;
    if (length > kMaxBlock) return kFormatError;
    std::string categories;
    if (!ReadText(in, length, categories)) return kNShortRead;
    m_doc.SetBookmarkCategoryText(FromSjis(categories));

    int32_t marked = 0;
    // Each line is listed at most once by the writer, so more entries than lines can't be right.
    // Reading then ends quietly, before the present bits are cleared.
    if (!in.Read(marked) || marked < 0 || marked > lineCount) return kNOk;
    m_doc.ClearAllBookmarkBits();
    for (int32_t k = 0; k < marked; ++k) {
        int32_t line = 0;
        uint64_t bits = 0;
        if (!in.Read(line) || !in.Read(bits)) return kNShortRead;
        // Tested after both values were read, so that skipping one pair leaves the cursor at the
        // next.
        if (line < 1 || line > m_doc.GetLineCount()) continue;
        // The document takes the 64 bits as two halves, low one first: 0x0000000100000002 is
        // passed as 2 and 1.
        m_doc.SetBookmarkBits(line, static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32), kNNumberLine, 0);
    }
    m_doc.SetCurBookmarkCategory(static_cast<uint32_t>(std::max(current, 0)));
    // Asks for the format that ReadAll set from the header, the counterpart of the writer's test,
    // so the payload is expected just where it was written.
    if (m_doc.GetIo() && (m_doc.GetIo()->GetOrgFormat() & kFormatMask) == kXmlFormat &&
        !m_pTransDoc->LoadXmlPayload(in)) {
        return kNShortRead;
    }
    return kNOk;
}
