// Tagged documents (SGML, HTML, the text parts of OOXML packages): the text of the elements to
// translate becomes sentences, tags and the text of other elements unnumbered entries that keep the
// document's structure for the export.
#include "modules/importexport/CdataNIo.h"
#include "modules/importexport/CdataNIoText.h"

#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/data/PairText.h"
#include "modules/importexport/ToHalfWidth.h"
#include "modules/markup/CSegmentMgr.h"
#include "modules/markup/CSgmlDocument.h"
#include "modules/markup/CSpExtTagTbl.h"

#include "notifex/CmsgApi.h"

#include <cstdio>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int32_t kChunk = 0x7FFF;
constexpr int32_t kFailed = -1;
constexpr int32_t kNoFile = -2000;
constexpr int32_t kTooManyBadChunks = -2002;
constexpr int32_t kMaxBadChunks = 10;

constexpr unsigned kStatus = CmsgType::kStatus;
constexpr unsigned kErrorBox = CmsgType::kBox | CmsgType::kError;
constexpr unsigned kYesNo = CmsgType::kQuestion | CmsgType::kYesNo;

constexpr uint16_t kFlagsCopied = kNFlagUnnumbered | 0x01; // markup kept on both sides
constexpr uint16_t kFlagsLocked = 0x03;                     // translated and locked
constexpr uint16_t kClassGroup = 3;
constexpr uint16_t kClassHeading = 1;
constexpr uint16_t kClassSegFlag = 2;
constexpr int32_t kSegFlagSecond = 0x100;

CmsgApi& Msg() { return CmsgApi::Shared(); }

using nio_text::HasLetters;
using nio_text::IsLead;
using nio_text::Unescape;
using nio_text::WholeCharacters;

// The problems of the running tagged import: 0 at its start, negative after errors (an error after
// warnings starts from -1), else the number of warnings. One import runs at a time.
int32_t g_nProblems = 0;

// Errors count downwards and wipe out the warnings before them: with two warnings counted, three
// errors take the count from 2 to -1, -2 and -3, so its negative is the number of errors.
void CountErrors(int32_t errors)
{
    for (int32_t i = 0; i < errors; ++i) g_nProblems = g_nProblems >= 0 ? -1 : g_nProblems - 1;
}

// Once an error has been counted the number is negative, and adding warnings would falsify the
// error count, so they are dropped.
void CountWarnings(int32_t warnings)
{
    if (g_nProblems >= 0) g_nProblems += warnings;
}

// Empty text counts as blank too.
bool AllBlank(std::string_view text)
{
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

// The first bytes of a name, at most max, never splitting a double-byte character.
std::string CutName(const std::string& name, size_t max)
{
    // With max 8, seven single-byte characters followed by a double-byte one give seven bytes: 7 +
    // 2 would pass the limit. A lead byte at the very end of the name counts as one byte.
    size_t i = 0;
    while (i < name.size()) {
        const size_t width = IsLead(static_cast<uint8_t>(name[i])) && i + 1 < name.size() ? 2 : 1;
        if (i + width > max) break;
        i += width;
    }
    return name.substr(0, i);
}

bool ReadWhole(const std::string& path, std::string& out)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    out.clear();
    char buffer[kChunk];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, got);
    // fread answers 0 at the end of the file and on an error alike; only ferror tells them apart,
    // so a part read is not taken for the whole.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool WriteWhole(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that it runs even after a short write. It also flushes the buffered
    // bytes, so a full disk may show up only here.
    return std::fclose(file) == 0 && written;
}

std::unique_ptr<CSpExtTagTbl> LoadTable(const std::string& path)
{
    if (path.empty()) return nullptr;
    auto table = std::make_unique<CSpExtTagTbl>();
    table->Load(path.c_str());
    return table;
}

} // namespace

int32_t CdataNIo::GetProblemCount() { return g_nProblems; }

// Must run before the other steps of an import: they use the two paths set here, and the problem
// count starts again at 0. For number 7 and a document named "handbook1.sgm" the paths end in
// "#sgml00007.tmp" and "handbook_00007_err.txt".
void CdataNIo::MakeTaggedWorkNames(const char* documentPath)
{
    char name[64];
    std::snprintf(name, sizeof name, "#sgml%05d.tmp", m_nNumber);
    m_strParseFile = m_strWorkFolder + name;
    const std::string base = CutName(fs::path(documentPath).stem().string(), 8);
    std::snprintf(name, sizeof name, "_%05d_err.txt", m_nNumber);
    m_strProblemFile = m_strWorkFolder + base + name;
    g_nProblems = 0;
}

// Writes the document to m_strWorkFile, which ParseTaggedFile then uses up. With neither check nor
// convert the bytes go through unchanged; otherwise they are converted chunk by chunk, and check
// also looks for chunks that are not text.
int32_t CdataNIo::CopyTaggedWorkFile(const char* path, bool check, bool convert)
{
    std::string bytes;
    if (!ReadWhole(path, bytes)) {
        Msg().Display(kErrorBox, 40001);
        return kNoFile;
    }
    std::string out;
    if (!check && !convert) {
        out = std::move(bytes);
    } else {
        // The chunks are converted straight into this buffer, one after another, so the converted
        // text must fit in the input's size plus one byte.
        out.resize(bytes.size() + 1);
        const bool english = m_pDoc->IsEJ() != 0;
        size_t at = 0;
        size_t written = 0;
        int32_t bad = 0;
        while (at < bytes.size()) {
            auto have = static_cast<int32_t>(std::min<size_t>(kChunk, bytes.size() - at));
            // Only a chunk with more bytes after it is cut back to whole characters; the last one
            // is taken as it is. At least one byte is kept so that the loop moves on.
            if (at + static_cast<size_t>(have) < bytes.size())
                have = std::max(1, WholeCharacters(reinterpret_cast<const uint8_t*>(bytes.data() + at), have));
            bool text = true;
            const int32_t n = check ? ToHalfWidthChecked(out.data() + written, bytes.data() + at, have, english, text)
                                    : ToHalfWidth(out.data() + written, bytes.data() + at, have, english, 0);
            if (!text) {
                ++bad;
                // The user is asked once, at the first bad chunk. After a yes, up to ten bad
                // chunks are accepted and the eleventh ends the import.
                if (bad == 1 && Msg().Display(kYesNo, 40086) != CmsgResult::kYes) return kFailed;
                if (bad > kMaxBadChunks) {
                    Msg().Display(kErrorBox, 40088);
                    return kTooManyBadChunks;
                }
            }
            written += static_cast<size_t>(n);
            at += static_cast<size_t>(have);
        }
        out.resize(written);
    }
    if (!WriteWhole(m_strWorkFile, out)) {
        Msg().Display(kErrorBox, 40089);
        return kNoFile;
    }
    Msg().Display(kStatus, 40080);
    return 0;
}

// Turns the work file into the parse file, reads that into text and parses it into markup.
// Negative answers are for file failures only: problems in the document itself still give 0 and
// are found in g_nProblems.
int32_t CdataNIo::ParseTaggedFile(const std::string& translate, const std::string& ignore, const std::string& remove,
                                  int caseFlag, bool showProblems, std::string& text, CSgmlDocument& markup)
{
    std::error_code ec;
    fs::remove(m_strParseFile, ec);
    // Either way the work file is gone afterwards: filtered into the parse file and deleted, or
    // simply renamed to it.
    if (!remove.empty()) {
        CTagFilter filter(caseFlag);
        if (filter.FilterFile(m_strParseFile.c_str(), remove.c_str(), m_strWorkFile.c_str(), caseFlag) != 0)
            return kNoFile;
        fs::remove(m_strWorkFile, ec);
    } else {
        fs::rename(m_strWorkFile, m_strParseFile, ec);
        if (ec) return kNoFile;
    }
    if (!ReadWhole(m_strParseFile, text)) return kNoFile;
    Msg().Display(kStatus, 40083);

    markup.SetTagTables(LoadTable(translate), LoadTable(ignore));
    std::vector<std::string> folders;
    if (!m_strCatalog.empty()) folders.push_back(fs::path(m_strCatalog).parent_path().string());
    markup.SetEntityFolders(std::move(folders));
    Msg().Display(kStatus, 40081, static_cast<int32_t>(text.size()));

    // The array only borrows the strings' pointers, so the path members must not change until
    // Parse returns. Places not filled stay null, and DTD paths beyond kMaxDtdPaths are left out.
    const char* paths[CSgmlDocument::kPathCount] = {};
    paths[CSgmlDocument::kDocumentPath] = m_strParseFile.c_str();
    for (size_t i = 0; i < m_dtdPaths.size() && i < static_cast<size_t>(CSgmlDocument::kMaxDtdPaths); ++i)
        paths[CSgmlDocument::kFirstDtdPath + i] = m_dtdPaths[i].c_str();
    paths[CSgmlDocument::kErrorLogPath] = m_strProblemFile.c_str();
    // Problems are counted, never shown one by one: the import tells of them once it ends.
    const int parsed = markup.Parse(paths, [&](int kind) {
        if (kind == 1) CountErrors(markup.GetParseErrorCount());
        if (kind == 2 && showProblems) CountWarnings(markup.GetStructureWarningCount());
        return 0;
    });
    // A step that failed without a counted error (an unreadable DTD) is an error all the same.
    if (parsed != 0 && g_nProblems >= 0) CountErrors(1);
    return 0;
}

// Inserts one sentence after entry at and moves at on to it. Blank text becomes an unnumbered
// entry and is not counted; text without letters needs no translator, so it is locked with its
// unescaped form on both sides; anything else gets an empty translation.
int32_t CdataNIo::InsertTaggedSentence(int32_t& at, std::string_view raw, uint16_t segClass, int32_t& sentences)
{
    const std::string text = CleanInlineControls(raw);
    uint16_t flags = 0;
    std::string org = text;
    std::string trn;
    if (AllBlank(text)) {
        flags = kNFlagUnnumbered;
    } else if (!HasLetters(text)) {
        flags = kFlagsLocked;
        org = Unescape(text);
        trn = org;
    }
    const int16_t r = m_pDoc->InsertSent(at, org.c_str(), trn.c_str(), MakeEntryHeader(flags, segClass, 0, 0, 0, -1),
                                         text.c_str(), kNNumberLine, 1);
    // The answer is 16 bits wide: a set top bit makes it negative, and it stays negative when
    // widened to the 32-bit result that callers test with r < 0.
    if (r & 0x8000) return r;
    ++at;
    if (!(flags & kNFlagUnnumbered)) ++sentences;
    if (!(flags & 0x02))
        MarkTagPhrases(at, kNNumberLine);
    else if (!(flags & kNFlagUnnumbered))
        MarkRunMarks(at, kNNumberLine);
    return 0;
}

// Keeps markup between sentences, with the same text on both sides. Text that is empty after
// cleaning adds no entry and leaves at unchanged, so callers may pass the empty gap between two
// adjoining sentences.
int32_t CdataNIo::InsertCopiedEntry(int32_t& at, std::string_view raw)
{
    const std::string text = CleanInlineControls(raw);
    if (text.empty()) return 0;
    const int16_t r = m_pDoc->InsertSent(at, text.c_str(), text.c_str(), MakeEntryHeader(kFlagsCopied, 0, 0, 0, 0, -1),
                                         nullptr, kNNumberLine, 1);
    if (r & 0x8000) return r;
    ++at;
    return 0;
}

// The first match wins: a heading that also belongs to a group gets the group's class, 3, and not
// 1.
uint16_t CdataNIo::SentenceClass(const CSegPos& seg)
{
    if (seg.nGroup != 0) return kClassGroup;
    if (seg.nFlags & kSegHeading) return kClassHeading;
    if (seg.nFlags & kSegFlagSecond) return kClassSegFlag;
    return 0;
}

// Shared end of the SGML and OOXML imports. An import that inserted nothing gets the document's
// empty entry back; then errors, warnings or the plain sentence count are reported, in that order
// of precedence.
int32_t CdataNIo::EndTaggedImport(int32_t sentences, int32_t inserted)
{
    std::error_code ec;
    fs::remove(m_strParseFile, ec);
    if (inserted == 0) RestoreEmptySentence();
    // A box reports problems, not the status line: the last progress count would stay on it as if
    // the document were still being read.
    if (g_nProblems != 0) SetStatusText("");
    if (g_nProblems < 0) {
        Msg().Display(kErrorBox, 40084, -g_nProblems);
    } else {
        if (g_nProblems > 0)
            Msg().Display(0x201u, 40085);
        else
            Msg().Display(kStatus, 40008, sentences);
        // The problem file stays only for errors, for the user to read.
        fs::remove(m_strProblemFile, ec);
    }
    return sentences;
}

int32_t CdataNIo::LoadSgml(const char* path, const char* catalogKey, int16_t showProblems, int16_t lineBreakMode)
{
    if (m_pDoc == nullptr || path == nullptr) return kFailed;
    SetStatusText("");
    MakeTaggedWorkNames(path);
    SetImportTypeName(fs::path(path).extension().string().substr(0, 16).c_str());

    std::string translate, ignore, remove;
    const int32_t found = FindCatalog(catalogKey, &translate, &ignore, &remove);
    if (found < 0) return found;

    const bool english = m_pDoc->IsEJ() != 0;
    // The text check is left out only for English originals with m_bNoEnglishCheck set; the
    // conversion takes place in both cases.
    int32_t r = CopyTaggedWorkFile(path, !(english && m_bNoEnglishCheck), true);
    if (r < 0) return r;

    std::string text;
    CSgmlDocument markup;
    r = ParseTaggedFile(translate, ignore, remove, 0, showProblems != 0, text, markup);
    if (r < 0) return r;
    // This question has to come before RemoveEmptySentence, while the document is still untouched.
    // A refusal answers 0, not an error.
    if (showProblems && g_nProblems < 0 &&
        Msg().Display(kYesNo, 40098, m_strProblemFile) != CmsgResult::kYes) {
        // The document stays as it was, its empty entry included.
        std::error_code ec;
        fs::remove(m_strParseFile, ec);
        return 0;
    }

    auto seg = MakeSegmenter(english, lineBreakMode);
    markup.FeedSegmenterFromText(*seg, text, static_cast<int32_t>(text.size()));

    if (!RemoveEmptySentence()) return kFailed;
    int32_t at = m_pDoc->GetLineCount();
    const int32_t first = at;
    int32_t sentences = 0;
    // Everything in text before done has already been entered. For "<p>Hi.</p>" with one segment
    // from 3 to 6, "<p>" is copied, "Hi." becomes the sentence, done is 6 and "</p>" is left for
    // the copy after the loop.
    size_t done = 0;
    auto fail = [&](int32_t code) {
        Msg().Display(kErrorBox, 40018, code);
        std::error_code ec;
        fs::remove(m_strParseFile, ec);
        // Entries inserted before the failure stay; the empty entry returns only when the document
        // would otherwise have no line at all.
        if (m_pDoc->GetLineCount() == 0) RestoreEmptySentence();
        return code;
    };
    for (int32_t i = 0; i < seg->GetCount(); ++i) {
        const CSegPos& s = seg->GetSegmentAt(i);
        const auto start = static_cast<size_t>(std::max(0, s.nStart));
        const size_t end = std::min(text.size(), static_cast<size_t>(std::max(0, s.GetEnd())));
        // A segment that is empty or reaches back into entered text is skipped without moving
        // done, so its text not yet entered goes into the next gap and is not lost.
        if (start < done || end <= start) continue;
        r = InsertCopiedEntry(at, std::string_view(text).substr(done, start - done));
        // The sentence goes in only after its gap did, which keeps the entries in document order.
        if (r == 0) r = InsertTaggedSentence(at, std::string_view(text).substr(start, end - start), SentenceClass(s), sentences);
        if (r < 0) return fail(r);
        done = end;
        if (sentences % 10 == 0 && sentences > 0) Msg().Display(kStatus, 40082, sentences, seg->GetCount() - i - 1);
    }
    // Without any usable segment done is still 0, and the whole text becomes a single copied
    // entry.
    r = InsertCopiedEntry(at, std::string_view(text).substr(done));
    if (r < 0) return fail(r);
    return EndTaggedImport(sentences, at - first);
}
