#include "modules/importexport/CdataNIo.h"
#include "modules/importexport/CdataNIoText.h"

#include "modules/data/CdataCsvRecord.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/data/CdataNSentList.h"
#include "modules/data/PairText.h"
#include "modules/importexport/CdataSaveNotice.h"
#include "modules/importexport/ToHalfWidth.h"
#include "modules/markup/CSegmentMgr.h"
#include "modules/markup/CSpExtTagTbl.h"
#include "modules/markup/SgmlEntityFiles.h"

#include "notifex/CmsgApi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int32_t kChunk = 0x7FFF;
constexpr int32_t kFailed = -1;
constexpr int32_t kNoFile = -2000;
constexpr int32_t kNoMemory = -1000;
constexpr int32_t kAskAbove = 2000;
constexpr uint16_t kXmlOriginal = 0x800;
// Sentences handed to the document at once; progress is shown after each batch.
constexpr size_t kInsertBatch = 256;

constexpr unsigned kStatus = CmsgType::kStatus;
constexpr unsigned kErrorBox = CmsgType::kBox | CmsgType::kError;
constexpr unsigned kNoticeBox = CmsgType::kBox | CmsgType::kNotice;
constexpr unsigned kYesNo = CmsgType::kQuestion | CmsgType::kYesNo;

CmsgApi& Msg() { return CmsgApi::Shared(); }

using nio_text::HasLetters;
using nio_text::IsLead;
using nio_text::Unescape;
using nio_text::WholeCharacters;

// Closes a file on every path out.
struct DfileCloser
{
    void operator()(std::FILE* f) const
    {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, DfileCloser>;

// Whether a Shift-JIS text holds Japanese words: kana (also half-width), kanji, the prolonged
// sound mark or the repeat mark.
bool HoldsJapaneseWords(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<uint8_t>(text[i]);
        if (b >= 0xA6 && b <= 0xDF) return true;
        if (!IsLead(b) || i + 1 >= text.size()) continue;
        const unsigned c = (unsigned{b} << 8) | static_cast<uint8_t>(text[++i]);
        if ((c >= 0x829F && c <= 0x82F1) || (c >= 0x8340 && c <= 0x8396) || (c >= 0x889F && c <= 0xEAA4) ||
            c == 0x815B || c == 0x8158)
            return true;
    }
    return false;
}

// A sentence the segmenter judged not prose (a line of symbols and numbers) is copied to both
// sides as it stands. The English scanner counts no words in Japanese, so Japanese opened as
// English would all be judged so and land translated on both sides: Japanese words are text to
// translate, whatever the direction.
bool CopiedAsItStands(int32_t segFlags, std::string_view sentence, bool english)
{
    if (!HasLetters(sentence)) return true;
    return (segFlags & kSegNotProse) && !(english && HoldsJapaneseWords(sentence));
}

bool AllBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return IsBlankChar(static_cast<uint8_t>(c)) != 0; });
}

// Whether the byte at `at` is a character of its own. A lead byte takes the next byte with it
// whatever that is, so a byte right after a lead byte that starts a character is that character's
// trail. start is a character boundary at or before at: the bytes between the last byte before at
// that is no lead (or start) and at are leads read in pairs, and at is a trail exactly when that
// run is odd.
bool StartsCharacter(std::string_view text, size_t start, size_t at)
{
    size_t k = at;
    while (k > start && IsLead(static_cast<uint8_t>(text[k - 1]))) --k;
    return (at - k) % 2 == 0;
}

// The first byte c of text at or after from that is a character of its own, or npos; start is a
// character boundary at or before from.
size_t FindCharacter(std::string_view text, size_t start, size_t from, char c)
{
    while (from < text.size()) {
        const void* hit = std::memchr(text.data() + from, c, text.size() - from);
        if (hit == nullptr) return std::string_view::npos;
        const auto at = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
        if (StartsCharacter(text, start, at)) return at;
        from = at + 1;
    }
    return std::string_view::npos;
}

// The first line feed of text at or after from that ends a line, or npos.
size_t FindLineEnd(std::string_view text, size_t start, size_t from) { return FindCharacter(text, start, from, '\n'); }

// Sentence text as it enters the document: English line breaks become one blank (a break after a
// hyphen goes away), Japanese ones go away; the next line's indentation goes with the break.
// Appends the joined text to out; the runs between breaks are copied whole. end is the text's first
// line end (npos when it has none).
void JoinLinesInto(std::string_view text, size_t end, bool english, std::string& out)
{
    const size_t begin = out.size();
    size_t i = 0;
    for (;; end = FindLineEnd(text, i, i)) {
        if (end == std::string_view::npos) {
            out.append(text.substr(i));
            return;
        }
        out.append(text.substr(i, end - i));
        i = end + 1;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (!english) continue;
        while (out.size() > begin && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
        if (out.size() > begin && out.back() == '-') continue;
        out += ' ';
    }
}

// Texts made on the way in, kept until their batch is inserted. A text keeps its place while more
// are added: the blocks never move, so the batch's views of earlier texts stay valid. Clear keeps
// the blocks for the next batch.
class CkeptTexts
{
public:
    std::string_view Add(std::string_view v)
    {
        while (m_block < m_blocks.size() && m_used + v.size() > m_blocks[m_block].size) {
            ++m_block;
            m_used = 0;
        }
        if (m_block == m_blocks.size()) {
            const size_t size = std::max(kBlockSize, v.size());
            m_blocks.push_back({std::unique_ptr<char[]>(new char[size]), size});
        }
        char* at = m_blocks[m_block].bytes.get() + m_used;
        if (!v.empty()) std::memcpy(at, v.data(), v.size());
        m_used += v.size();
        return {at, v.size()};
    }
    void Clear()
    {
        m_block = 0;
        m_used = 0;
    }

private:
    static constexpr size_t kBlockSize = size_t{64} << 10;
    struct Dblock
    {
        std::unique_ptr<char[]> bytes;
        size_t size = 0;
    };
    std::vector<Dblock> m_blocks;
    size_t m_block = 0;
    size_t m_used = 0;
};

// Where a byte next occurs in a text whose pieces are looked at in order: each stretch of the
// text is searched once for the whole walk, not once for every piece that holds it.
class CnextByte
{
public:
    CnextByte(std::string_view text, char c) : m_text(text), m_c(c) {}
    // The first place of the byte at or after from, or the text's size when there is none.
    size_t From(size_t from)
    {
        // No byte lies between m_from and m_at: an answer for a place among them stands.
        if (from >= m_from && from <= m_at) return m_at;
        const void* hit = from < m_text.size() ? std::memchr(m_text.data() + from, m_c, m_text.size() - from) : nullptr;
        m_from = from;
        m_at = hit ? static_cast<size_t>(static_cast<const char*>(hit) - m_text.data()) : m_text.size();
        return m_at;
    }

private:
    std::string_view m_text;
    char m_c;
    size_t m_from = std::string_view::npos;
    size_t m_at = 0;
};

std::string Extension(const char* path)
{
    std::string ext = fs::path(path).extension().string();
    if (ext.size() > 16) ext.resize(16);
    return ext;
}

// Whether a file the catalog names can be read. It is read through the cache of fixed files, where
// the import finds it again at once.
bool IsReadable(const std::string& path)
{
    std::string text;
    return SgmlReadFixedFile(path, text);
}

std::string CsvField(const std::string& text)
{
    if (text.empty()) return {};
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::vector<std::string> SplitTextLines(const std::string& text, size_t maxLength)
{
    std::vector<std::string> lines;
    std::string line;
    auto push = [&] {
        lines.push_back(std::move(line));
        line.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            push();
            continue;
        }
        line += c;
        if (line.size() >= maxLength) push();
    }
    if (!line.empty()) push();
    return lines;
}

CdataNIo::CdataNIo() = default;

CdataNIo::~CdataNIo()
{
    std::error_code ec;
    if (!m_strWorkFile.empty()) fs::remove(m_strWorkFile, ec);
    if (!m_privateFolder.empty()) fs::remove_all(m_privateFolder, ec);
}

int16_t CdataNIo::Init(CdataNBase* doc, const char* dataFolder, const char* workFolder, int32_t number)
{
    if (doc == nullptr) return kNBadArg;
    m_nNumber = number;
    m_pDoc = doc;
    char name[32];
    std::snprintf(name, sizeof name, "%s%05d.tmp", doc->IsEJ() ? "#ej" : "#je", number);

    // The work file never lands in the current directory: without a work folder it goes to a
    // private temporary folder of this document.
    fs::path folder = (workFolder && *workFolder) ? fs::path(workFolder) : fs::path();
    if (folder.empty()) {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "brennic-io-XXXXXX").string();
        if (ec || mkdtemp(pattern.data()) == nullptr) return kNBadArg;
        m_privateFolder = pattern;
        folder = m_privateFolder;
    }
    m_strWorkFolder = folder.string();
    if (m_strWorkFolder.back() != '/') m_strWorkFolder += '/';
    m_strWorkFile = (folder / name).string();

    if (dataFolder != nullptr && doc->IsEJ()) {
        const fs::path tables = fs::path(dataFolder) / "ej" / "data";
        m_strNonEndTable = (tables / "non_end_abbrev.tbl").string();
        m_strGeneralTable = (tables / "gen_abbrev.tbl").string();
    }
    return kNOk;
}

int16_t CdataNIo::Reset()
{
    m_wOrgFormat = 0;
    m_szExt[0] = '\0';
    // The tag data of the last tagged import goes with it.
    m_strCatalog.clear();
    m_pTranslate.reset();
    m_pIgnore.reset();
    return kNOk;
}

void CdataNIo::SetImportTypeName(const char* name)
{
    std::snprintf(m_szExt, sizeof m_szExt, "%s", name ? name : "");
}


std::unique_ptr<CSegMgrBase> CdataNIo::MakeSegmenter(bool english, int16_t lineBreakMode) const
{
    std::unique_ptr<CSegMgrBase> seg;
    if (english) {
        seg = std::make_unique<CSegmentMgr_E>(m_strNonEndTable.empty() ? nullptr : m_strNonEndTable.c_str(),
                                              m_strGeneralTable.empty() ? nullptr : m_strGeneralTable.c_str());
    } else {
        seg = std::make_unique<CSegmentMgr_J>();
    }
    seg->SetFlags(1);
    seg->SetLineBreakMode(static_cast<uint8_t>(lineBreakMode));
    return seg;
}

int32_t CdataNIo::SegmentText(const char* text, int32_t length, int16_t lineBreakMode)
{
    if (m_pDoc == nullptr) return 0;
    auto seg = MakeSegmenter(m_pDoc->IsEJ() != 0, lineBreakMode);
    seg->Segment(text, length);
    return seg->GetCount();
}

int32_t CdataNIo::ToLine(int32_t line, int16_t relative) const
{
    if (line < 1) return 0;
    if (relative != 1) return std::min(line, m_pDoc->GetLineCount());
    const int32_t sentences = m_pDoc->GetSentCount();
    if (line > sentences) return m_pDoc->GetLineCount();
    return m_pDoc->SentToLine(line);
}

bool CdataNIo::RemoveEmptySentence()
{
    if (!m_pDoc->IsEmpty() || m_pDoc->GetLineCount() != 1) return true;
    return (m_pDoc->DeleteSent(1, kNNumberLine) & 0x8000) == 0;
}

// An import that read nothing leaves the document as it found it: one empty sentence.
void CdataNIo::RestoreEmptySentence()
{
    if (m_pDoc->GetLineCount() == 0) m_pDoc->InsertSent(0, "", "", MakeEntryHeader(0, 0, 0, 0, 0, -1), nullptr, 0, 1);
}

bool CdataNIo::DreadText::Reserve(size_t need)
{
    if (need <= room) return true;
    // A text that outgrows its room at least doubles it, so that growing stays linear.
    const size_t grown = std::max(need, room * 2);
    std::unique_ptr<char[]> block(new (std::nothrow) char[grown]);
    if (!block) return false;
    if (size > 0) std::memcpy(block.get(), bytes.get(), size);
    bytes = std::move(block);
    room = grown;
    return true;
}

// Reads a text file in chunks for the pair document. 0 and the text, or a negative code; a user
// who stops at the question about invalid text gets 1 (nothing to import).
int32_t CdataNIo::ReadTextFile(const char* path, bool english, DreadText& out)
{
    SetImportTypeName(Extension(path).c_str());
    FilePtr file(std::fopen(path, "rb"));
    if (!file) {
        Msg().Display(kErrorBox, 40001);
        return kNoFile;
    }
    // Reads go straight into the text: the stream's own buffer would only split them in two and
    // copy a part once more.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    const bool check = !(english && m_bNoEnglishCheck);
    // The file's bytes are read after the text in one read, as far as the file reached when it was
    // opened, and converted a chunk at a time to their place in the text: the converted text never
    // outgrows its source, so it may be written over the bytes it comes from. Room for the whole
    // file and one chunk more is asked for at once (room never written costs nothing); a file that
    // grows while it is read is read on a chunk at a time.
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    const size_t expected = !ec && size < static_cast<uintmax_t>(INT32_MAX) ? static_cast<size_t>(size) : 0;
    if (!out.Reserve(out.size + expected + kChunk + 1)) return kNoMemory;
    // The bytes read but not yet converted lie from next to read; the one byte of a character or
    // CR LF pair that a chunk end cuts lies just before next and goes with the next chunk.
    size_t next = out.size;
    size_t read = next + std::fread(out.bytes.get() + next, 1, expected, file.get());
    int32_t carry = 0;
    int32_t invalid = 0;
    int64_t total = 0;
    for (;;) {
        // The chunk, and the NUL the conversion ends it with.
        const size_t end = next + static_cast<size_t>(kChunk);
        if (read < end && !std::feof(file.get())) {
            if (!out.Reserve(end + 1)) return kNoMemory;
            read += std::fread(out.bytes.get() + read, 1, end - read, file.get());
        }
        const auto got = static_cast<int32_t>(std::min(read, end) - next);
        char* chunk = out.bytes.get() + next - carry;
        int32_t have = carry + got;
        if (have == 0) break;
        // The last chunk is one that the file ended in.
        const bool last = got == 0 || (got < kChunk && std::feof(file.get()));
        const int32_t whole = last ? have : WholeCharacters(reinterpret_cast<uint8_t*>(chunk), have);
        // The conversion's NUL may land on the first byte it leaves for the next chunk.
        const size_t rest = next - static_cast<size_t>(carry) + static_cast<size_t>(whole);
        const char kept = rest < read ? out.bytes[rest] : '\0';
        bool text = true;
        bool plain = false;
        char* to = out.bytes.get() + out.size;
        const int32_t n = check ? ToHalfWidthChecked(to, chunk, whole, english ? 1 : 0, text, &plain)
                                : ToHalfWidth(to, chunk, whole, english ? 1 : 0, 0);
        if (rest < read) out.bytes[rest] = kept;
        // Chunks follow each other in the text: plain ones next to each other make one stretch.
        if (plain && n > 0) {
            if (!out.plain.empty() && out.plain.back().first + out.plain.back().second == out.size) {
                out.plain.back().second += static_cast<size_t>(n);
            } else {
                out.plain.emplace_back(out.size, static_cast<size_t>(n));
            }
        }
        if (!text) {
            ++invalid;
            if (invalid == 1 && Msg().Display(kYesNo, 40086) != CmsgResult::kYes) return 1;
            if (invalid > 10) {
                Msg().Display(kErrorBox, 40088);
                return kFailed;
            }
        }
        out.size += static_cast<size_t>(n);
        total += whole;
        carry = have - whole;
        next += static_cast<size_t>(got);
        Msg().Display(kStatus, 40080);
        ReportProgress(total, 0);
        if (last && carry == 0) break;
        if (got == 0) break;
    }
    return 0;
}

void CdataNIo::BeginProgress(const char* text, int64_t range)
{
    m_strProgressText = text;
    m_nProgressRange = range;
    if (m_pProgress) m_pProgress->Update(m_strProgressText, 0, range);
}

// A range of 0 keeps the stage's own (the file size while reading).
void CdataNIo::ReportProgress(int64_t position, int64_t range)
{
    if (!m_pProgress) return;
    if (range == 0) range = m_nProgressRange;
    m_pProgress->Update(m_strProgressText, position, range);
}

int32_t CdataNIo::LoadText(int32_t length, const char* text, int32_t line, int16_t relative, int16_t transSide,
                           int16_t lineBreakMode, int16_t progress)
{
    if (m_pDoc == nullptr || text == nullptr) return kFailed;
    // The progress window lives for this run only; a nested import (an XML group) shows none.
    struct DprogressScope
    {
        std::unique_ptr<IdataNIoProgress>& window;
        bool owner;
        ~DprogressScope()
        {
            if (owner) window.reset();
        }
    } progressScope{m_pProgress, progress != 0 && !m_pProgress};
    if (progress) SetStatusText("");
    if (progressScope.owner) m_pProgress = MakeIoProgress();
    const bool english = (m_pDoc->IsEJ() != 0) != (transSide == 1);
    // The text to cut into sentences: a file's as read, or the given text converted.
    DreadText read;
    if (length <= 0) {
        if (progress) {
            Msg().Display(kStatus, "ファイルを読み込んでいます...");
            std::error_code ec;
            const auto size = fs::file_size(text, ec);
            BeginProgress("ファイルを読み込んでいます...", ec ? 0 : static_cast<int64_t>(size));
        }
        const int32_t r = ReadTextFile(text, english, read);
        if (r == 1) return 0;
        if (r < 0) return r;
    } else {
        if (!read.Reserve(static_cast<size_t>(length) + 1)) return kNoMemory;
        read.size = static_cast<size_t>(ToHalfWidth(read.bytes.get(), text, length, english ? 1 : 0, 0));
    }
    const std::string_view buffer(read.bytes.get(), read.size);

    if (progress) {
        BeginProgress("テキストを解析しています...", 0);
        Msg().Display(kStatus, "テキストを解析しています...");
        Msg().Display(kStatus, 40081, static_cast<int32_t>(buffer.size()));
    }
    auto seg = MakeSegmenter(english, lineBreakMode);
    seg->Segment(buffer.data(), static_cast<int32_t>(buffer.size()));
    if (seg->SawJisInput()) return 0;

    int32_t at = 0;
    if (line >= 1) {
        const int32_t docSentences = m_pDoc->GetSentCount();
        if (docSentences > kAskAbove && seg->GetCount() > kAskAbove &&
            Msg().Display(kYesNo, 40087, docSentences, seg->GetCount()) != CmsgResult::kYes) {
            return 0;
        }
        at = ToLine(line, relative);
        // Translations are filled from the entry at the position on; originals go after it.
        if (transSide == 1) at = std::max(at - 1, 0);
    } else {
        if (m_wOrgFormat != kXmlOriginal && !RemoveEmptySentence()) {
            Msg().Display(kErrorBox, 40000);
            return kFailed;
        }
        if (m_wOrgFormat != kXmlOriginal) m_wOrgFormat = 0;
    }
    if (progress) {
        Msg().Display(kStatus, "文を挿入しています...");
        BeginProgress("文を挿入しています...", seg->GetCount());
    }
    int32_t sentences = 0;
    if (transSide != 1 && buffer.size() < static_cast<size_t>(INT32_MAX / 8)) {
        // Sentences with their gaps: the original holds the text about once, and the gaps fill
        // both sides; a tag that is its original takes no room. Asking for it all first lets the
        // document grow once. A refusal only means the document grows as it goes.
        const auto bytes = static_cast<int32_t>(buffer.size());
        m_pDoc->ReserveEntries(2 * seg->GetCount() + 1, bytes, bytes / 8, 0);
    }
    const int32_t entries = InsertSentences(buffer, *seg, at, english, transSide, sentences, progress, read.plain);
    if (entries < 0) {
        Msg().Display(kErrorBox, 40019, entries);
        RestoreEmptySentence();
        return entries;
    }
    if (sentences == 0) {
        Msg().Display(kStatus, line >= 1 ? 40093 : 40092);
        RestoreEmptySentence();
    } else {
        Msg().Display(kStatus, 40008, sentences);
    }
    return relative == 1 ? sentences : entries;
}

int32_t CdataNIo::InsertSentences(std::string_view text, CSegMgrBase& seg, int32_t at, bool english,
                                  int16_t transSide, int32_t& sentences, int16_t progress,
                                  std::span<const std::pair<size_t, size_t>> plain)
{
    int32_t inserted = 0;
    int32_t cur = at;
    // New entries are gathered and handed to the document a batch at a time; progress is shown
    // between batches. Most texts are pieces of the text as they stand and go in as views of it;
    // the texts that cleaning or joining lines changes are kept until their batch is inserted.
    DdataNEntryBatch batch;
    batch.entries.reserve(kInsertBatch);
    // Whether a piece of the text (a view of it) lies in a stretch of plain text.
    auto plainPiece = [&](std::string_view raw) {
        if (plain.empty()) return false;
        const auto from = static_cast<size_t>(raw.data() - text.data());
        const auto after = std::upper_bound(plain.begin(), plain.end(), from,
                                            [](size_t at, const std::pair<size_t, size_t>& s) { return at < s.first; });
        return after != plain.begin() && from - (after - 1)->first + raw.size() <= (after - 1)->second;
    };
    CkeptTexts kept;
    std::string joined;
    int32_t batchStart = cur;
    const int32_t count = seg.GetCount();
    // A text ends at its first NUL, as a C string does. Cleaning and joining lines only drop and
    // add blanks: a text without a NUL gives pieces without one.
    const bool hasNul = std::memchr(text.data(), 0, text.size()) != nullptr;
    auto entryText = [&](std::string_view v) { return hasNul ? v.substr(0, v.find('\0')) : v; };
    auto flush = [&]() -> int32_t {
        if (batch.Size() == 0) return 0;
        const int16_t r = m_pDoc->InsertBatch(batchStart, batch, kNNumberLine, 1);
        if (r & 0x8000) return r;
        inserted += static_cast<int32_t>(batch.Size());
        batch.Clear();
        kept.Clear();
        if (progress) {
            Msg().Display(kStatus, 40082, sentences, count - sentences);
            ReportProgress(sentences, count);
        }
        return 0;
    };
    // A full batch goes to the document between segments, never while a segment's texts are made:
    // the texts it keeps stay until then. Called for every entry, it is made part of the walk.
    auto insert = [&](std::string_view org, std::string_view trn, uint16_t flags, uint16_t pattern, bool tagIsOrg,
                      bool plainTexts) __attribute__((always_inline)) {
        if (batch.Size() == 0) batchStart = cur;
        const bool trnIsOrg = org.data() == trn.data() && org.size() == trn.size();
        org = entryText(org);
        trn = trnIsOrg ? org : entryText(trn);
        batch.Add(flags, pattern, org, trn, tagIsOrg ? org : std::string_view(), trnIsOrg, plainTexts);
        ++cur;
    };
    // A piece's lines joined, kept until the batch is inserted; end is its first line end.
    auto join = [&](std::string_view raw, size_t end) {
        joined.clear();
        JoinLinesInto(raw, end, english, joined);
        return kept.Add(joined);
    };
    // Whether the last piece cleaned lost inline controls. Joining lines only drops line breaks
    // and blanks and adds blanks: a piece of plain text stays plain text unless controls went.
    bool controlsGone = false;
    // Inline controls go; line breaks are joined. A piece without a control and with at most a
    // last line break in Japanese stays a view of the text.
    auto cleanAny = [&](std::string_view raw, bool joinLines) -> std::string_view {
        std::string cleaned;
        bool controls = false;
        // Every control starts with a backslash that is a character of its own; most backslashes
        // are trail bytes of double-byte characters. Cleaning only removes controls: a text as
        // long as before holds none and stays a view.
        if (const size_t slash = raw.find('\\');
            slash != std::string_view::npos && FindCharacter(raw, 0, slash, '\\') != std::string_view::npos) {
            cleaned = CleanInlineControls(raw);
            controls = cleaned.size() != raw.size();
            controlsGone = controls;
            if (controls) raw = cleaned;
        }
        const size_t end = joinLines ? FindLineEnd(raw, 0, 0) : std::string_view::npos;
        if (end == std::string_view::npos) return controls ? kept.Add(raw) : raw;
        if (!english && !controls && raw.find_first_not_of(" \t", end + 1) == std::string_view::npos) {
            return raw.substr(0, end);
        }
        return join(raw, end);
    };
    // Most pieces hold no backslash and no line break to join: they are told apart as part of the
    // walk, and only the others go through the cleaning. Every piece is a view of the text, taken
    // in order: the next backslash and line feed are found once for the walk.
    CnextByte slashes(text, '\\');
    CnextByte feeds(text, '\n');
    auto clean = [&](std::string_view raw, bool joinLines) __attribute__((always_inline)) -> std::string_view {
        const auto from = static_cast<size_t>(raw.data() - text.data());
        controlsGone = false;
        if (slashes.From(from) < from + raw.size()) return cleanAny(raw, joinLines);
        if (!joinLines) return raw;
        // The first line feed is mostly a character of its own: no search is needed to know.
        const size_t feed = feeds.From(from) - from;
        const size_t end = feed >= raw.size()                 ? std::string_view::npos
                           : StartsCharacter(raw, 0, feed) ? feed
                                                           : FindLineEnd(raw, 0, feed + 1);
        if (end == std::string_view::npos) return raw;
        if (!english && raw.find_first_not_of(" \t", end + 1) == std::string_view::npos) return raw.substr(0, end);
        return join(raw, end);
    };
    // A text without letters loses its backslash-bracket pairs.
    auto unescape = [&](std::string_view v) {
        if (v.find('\\') == std::string_view::npos) return v;
        return kept.Add(Unescape(v));
    };
    int32_t prevEnd = 0;
    for (int32_t k = 0; k < count; ++k) {
        if (batch.Size() >= kInsertBatch) {
            if (const int32_t r = flush(); r < 0) return r;
        }
        const CSegPos& pos = seg.GetSegment(k);
        const std::string_view raw(text.data() + pos.nStart, static_cast<size_t>(pos.GetLength()));
        const uint16_t pattern = (pos.nFlags & 0x100) ? 2 : (pos.nFlags & kSegHeading) ? 1 : pos.nGroup ? 3 : 0;
        std::string_view sentence = clean(raw, true);
        const bool noLetters = CopiedAsItStands(pos.nFlags, sentence, english);
        // Unescaping makes a text of its own, which is not called plain.
        auto plainSentence = [&, plainRaw = !controlsGone && plainPiece(raw), made = sentence](std::string_view v) {
            return plainRaw && v.data() == made.data();
        };

        if (transSide == 1) {
            // Fill the translations of the numbered entries from the position on.
            while (cur < m_pDoc->GetLineCount() && m_pDoc->IsUnnumbered(cur + 1, kNNumberLine)) ++cur;
            if (noLetters) sentence = unescape(sentence);
            if (cur < m_pDoc->GetLineCount()) {
                const int32_t index = cur + 1;
                const std::string trn(sentence);
                int16_t r = m_pDoc->SetText(index, kNSideTrn, trn.c_str(), kNNumberLine, 1, 0);
                if (!(r & 0x8000)) {
                    r = m_pDoc->PutSentFlags(index, m_pDoc->GetSentFlags(index, kNNumberLine) | 3, kNNumberLine, 0);
                }
                if (r & 0x8000) return r;
                m_pDoc->FlushCurSent();
                ++cur;
                ++inserted;
            } else {
                insert(std::string_view(), sentence, 3, pattern, false, plainSentence(sentence));
            }
            ++sentences;
            prevEnd = pos.GetEnd();
            continue;
        }

        const std::string_view gapRaw(text.data() + prevEnd, static_cast<size_t>(pos.nStart - prevEnd));
        if (!gapRaw.empty()) {
            bool drop = false;
            if (english && k > 0 && gapRaw.size() <= 3 && std::all_of(gapRaw.begin(), gapRaw.end(), [](char c) { return c == ' '; })) {
                const char last = text[static_cast<size_t>(prevEnd - 1)];
                drop = std::strchr(".!?:;", last) != nullptr;
            }
            if (!drop) {
                const std::string_view gap = clean(gapRaw, false);
                if (!gap.empty()) insert(gap, gap, kNFlagUnnumbered, 0, false, !controlsGone && plainPiece(gapRaw));
            }
        }
        prevEnd = pos.GetEnd();
        if (noLetters) {
            const std::string_view unescaped = unescape(sentence);
            insert(unescaped, unescaped, 3, pattern, false, plainSentence(unescaped));
        } else {
            const uint16_t flags = AllBlank(sentence) ? kNFlagUnnumbered : 0;
            insert(sentence, std::string_view(), flags, pattern, true, plainSentence(sentence));
        }
        ++sentences;
    }
    if (transSide == 1) {
        if (const int32_t r = flush(); r < 0) return r;
    }
    const size_t tailFrom = std::min<size_t>(static_cast<size_t>(prevEnd), text.size());
    const std::string_view tail = clean(text.substr(tailFrom), false);
    if (!tail.empty() && !(transSide == 1 && cur < m_pDoc->GetLineCount())) {
        insert(tail, tail, kNFlagUnnumbered | kNFlagTranslated, 0, false,
               !controlsGone && plainPiece(text.substr(tailFrom)));
    }
    if (const int32_t r = flush(); r < 0) return r;
    return inserted;
}

// ---------------------------------------------------------------------------------------------
// Line and pair text

int32_t CdataNIo::ReadLines(int32_t length, const char* text, std::vector<std::string>& lines, std::string& raw)
{
    if (length > 0) {
        if (text == nullptr) {
            Msg().Display(kStatus, 40013);
            return 0;
        }
        raw.assign(text, static_cast<size_t>(length));
        if (!CheckSjisTail(reinterpret_cast<const uint8_t*>(raw.data()), static_cast<int32_t>(raw.size()))) {
            Msg().Display(kErrorBox, 40015);
            return kFailed;
        }
    } else {
        if (text == nullptr) return kFailed;
        SetImportTypeName(Extension(text).c_str());
        FilePtr file(std::fopen(text, "rb"));
        if (!file) {
            Msg().Display(kErrorBox, 40001);
            return kNoFile;
        }
        char buf[65536];
        size_t got;
        while ((got = std::fread(buf, 1, sizeof buf, file.get())) > 0) raw.append(buf, got);
        if (raw.empty()) {
            Msg().Display(kStatus, 40013);
            return 0;
        }
        const int32_t head = WholeCharacters(reinterpret_cast<const uint8_t*>(raw.data()),
                                             static_cast<int32_t>(std::min<size_t>(raw.size(), kChunk)));
        if (!CheckSjisTail(reinterpret_cast<const uint8_t*>(raw.data()), raw.size() <= kChunk ? static_cast<int32_t>(raw.size()) : head)) {
            Msg().Display(kErrorBox, 40015);
            return kFailed;
        }
    }
    lines = SplitTextLines(raw);
    return 1;
}

int32_t CdataNIo::LoadLine(int32_t length, const char* text, int32_t line, int16_t transSide, int16_t relative)
{
    if (m_pDoc == nullptr) return kFailed;
    std::vector<std::string> lines;
    std::string raw;
    const int32_t r = ReadLines(length, text, lines, raw);
    if (r <= 0) return r;
    if (!RemoveEmptySentence()) {
        Msg().Display(kErrorBox, 40000);
        return kFailed;
    }
    const uint16_t side = transSide == 1 ? kNSideTrn : kNSideOrg;
    // Lines fill the entries from the one at the position on.
    int32_t cur = std::max(ToLine(line, relative) - 1, 0);
    int32_t count = 0;
    int16_t failure = 0;
    for (const std::string& l : lines) {
        if (l.empty()) continue;
        // Unnumbered entries are passed over: a line only fills a sentence.
        while (cur < m_pDoc->GetLineCount() && m_pDoc->IsUnnumbered(cur + 1, kNNumberLine)) ++cur;
        if (cur < m_pDoc->GetLineCount()) {
            const int32_t index = cur + 1;
            const char* existing = m_pDoc->GetText(index, side, kNNumberLine);
            std::string have = existing ? existing : "";
            have.erase(std::remove(have.begin(), have.end(), ' '), have.end());
            if (have.empty()) {
                failure = m_pDoc->SetText(index, side, l.c_str(), kNNumberLine, 1, 0);
                if (!(failure & 0x8000)) failure = m_pDoc->FlushCurSent();
                if (failure & 0x8000) break;
                ++cur;
                ++count;
                continue;
            }
        }
        const std::string org = side == kNSideOrg ? l : std::string();
        const std::string trn = side == kNSideTrn ? l : std::string();
        failure = m_pDoc->InsertSent(cur, "", "", MakeEntryHeader(kNFlagUnnumbered, 0, 0, 0, 0, -1), nullptr, kNNumberLine, 1);
        if (!(failure & 0x8000)) {
            failure = m_pDoc->InsertSent(cur + 1, org.c_str(), trn.c_str(),
                                         MakeEntryHeader(side == kNSideTrn ? 3 : 0, 0, 0, 0, 0, -1), nullptr, kNNumberLine, 1);
        }
        if (failure & 0x8000) break;
        cur += 2;
        ++count;
        if (count % 10 == 0) Msg().Display(kStatus, 40082, count, static_cast<int32_t>(lines.size()) - count);
    }
    if (count == 0) {
        Msg().Display(kStatus, 40013);
        RestoreEmptySentence();
    } else {
        Msg().Display(kStatus, 40008, count);
    }
    if (failure & 0x8000) return failure;
    return relative == 1 ? count : 2 * count;
}

int32_t CdataNIo::LoadPair(int32_t length, const char* text, int32_t line, int16_t pairMode, int16_t relative,
                           int16_t comma)
{
    if (m_pDoc == nullptr) return kFailed;
    if (!RemoveEmptySentence()) {
        Msg().Display(kErrorBox, 40000);
        return kFailed;
    }
    std::vector<std::string> lines;
    std::string raw;
    const int32_t read = ReadLines(length, text, lines, raw);
    if (read <= 0) {
        RestoreEmptySentence();
        return read;
    }

    struct Dpair
    {
        std::string org, trn;
        uint16_t origin = 0;
    };
    std::vector<Dpair> pairs;
    int32_t total = 0;
    if (comma == 1) {
        std::istringstream in(raw);
        CdataCsvRecord record;
        auto pos = CdataCsvRecord::Iterator(in);
        const CdataCsvRecord::Iterator end;
        while (pos != end) {
            record.ClearFields();
            const bool ok = record.Read(pos, end);
            pos = record.GetPosition();
            const auto& f = record.GetFields();
            if (!ok) {
                // Skip the rest of the bad record's line.
                while (pos != end && *pos != '\n') ++pos;
                if (pos != end) ++pos;
                continue;
            }
            if (f.size() < 2) continue;
            Dpair p{f[0], f[1], 0};
            if (f.size() >= 3 && !f[2].empty() && (f[2][0] == 'M' || f[2][0] == 'm')) p.origin = 0x100;
            pairs.push_back(std::move(p));
        }
        total = static_cast<int32_t>(pairs.size());
    } else {
        bool lineFormat;
        if (pairMode == 2) {
            lineFormat = false;
        } else if (!lines.empty() && !lines[0].empty() && lines[0][0] == '-') {
            lineFormat = true;
        } else if (Msg().Display(kYesNo, 40002) == CmsgResult::kYes) {
            Msg().Display(kNoticeBox, 40003);
            RestoreEmptySentence();
            return 0;
        } else {
            lineFormat = false;
        }
        if (lineFormat) {
            total = static_cast<int32_t>(lines.size()) / 3;
            for (size_t i = 0; i < lines.size();) {
                const std::string& l = lines[i++];
                if (!StartsWith(l, "--")) continue;
                Dpair p;
                p.origin = (l.size() >= 4 && l[2] == '/' && (l[3] == 'M' || l[3] == 'm')) ? 0x100 : 0;
                if (i < lines.size()) p.org = lines[i++];
                if (i < lines.size()) p.trn = lines[i++];
                pairs.push_back(std::move(p));
            }
        } else {
            total = static_cast<int32_t>(lines.size()) / 2;
            for (size_t i = 0; i < lines.size(); i += 2) {
                pairs.push_back({lines[i], i + 1 < lines.size() ? lines[i + 1] : std::string(), 0});
            }
        }
    }

    int32_t cur = ToLine(line, relative);
    int32_t count = 0;
    int16_t failure = 0;
    for (Dpair& p : pairs) {
        uint16_t flags = p.origin;
        if (pairMode == 0) {
            if (StartsWith(p.org, "<$T=>")) p.org.erase(0, 5);
            if (StartsWith(p.trn, "<$T=>")) p.trn.erase(0, 5);
            else if (StartsWith(p.trn, "<$T>")) p.trn.erase(0, 4);
            const bool bothTagged = p.org.find("<$") != std::string::npos && p.trn.find("<$") != std::string::npos;
            if (!p.org.empty() && !p.trn.empty() && !bothTagged) flags |= 3;
        } else if (!p.trn.empty()) {
            flags |= 3;
        }
        failure = m_pDoc->InsertSent(cur, "", "", MakeEntryHeader(kNFlagUnnumbered, 0, 0, 0, 0, -1), nullptr, kNNumberLine, 1);
        if (!(failure & 0x8000)) {
            failure = m_pDoc->InsertSent(cur + 1, p.org.c_str(), p.trn.c_str(), MakeEntryHeader(flags, 0, 0, 0, 0, -1),
                                         nullptr, kNNumberLine, 1);
        }
        if (failure & 0x8000) break;
        cur += 2;
        ++count;
        if (count % 10 == 0) Msg().Display(kStatus, 40082, count, total - count);
    }
    if (failure & 0x8000) {
        Msg().Display(kErrorBox, 40000);
        RestoreEmptySentence();
        return failure;
    }
    if (count == 0) {
        Msg().Display(kStatus, 40013);
        RestoreEmptySentence();
    } else {
        Msg().Display(kStatus, 40008, count);
    }
    return relative == 1 ? count : 2 * count;
}

int32_t CdataNIo::SavePair(const char* path, int32_t first, int32_t last, int16_t /*numbering*/, int16_t comma)
{
    if (m_pDoc == nullptr || m_pDoc->GetEditor() == nullptr || path == nullptr) return kFailed;
    const int32_t sentences = m_pDoc->GetSentCount();
    first = std::max(first, 1);
    if (last < 0 || last > sentences) last = sentences;
    FilePtr file(std::fopen(path, "wb"));
    if (!file) {
        Msg().Display(kErrorBox, 40001);
        return kNoFile;
    }
    bool failed = false;
    for (int32_t s = first; s <= last && !failed; ++s) {
        const int32_t lineIndex = m_pDoc->SentToLine(s);
        const uint16_t flags = m_pDoc->GetSentFlags(lineIndex, kNNumberLine);
        const char marker = (flags & kNFlagOriginMask) == 0x100 ? 'M' : (flags & kNFlagSeparator) ? 'P' : 'H';
        const std::string org = m_pDoc->GetDispText(lineIndex, kNSideOrg, kNNumberLine, 0);
        const std::string trn = m_pDoc->GetDispText(lineIndex, kNSideTrn, kNNumberLine, 0);
        std::string record;
        if (comma == 1) {
            record = CsvField(org) + "," + CsvField(trn) + ",\"" + marker + "\"\r\n";
        } else {
            record = std::string("--/") + marker + "\r\n" + org + "\r\n" + trn + "\r\n";
        }
        failed = std::fwrite(record.data(), 1, record.size(), file.get()) != record.size();
        const int32_t done = s - first + 1;
        if (done % 10 == 0) Msg().Display(kStatus, 40091, done, last - s);
    }
    failed = std::fflush(file.get()) != 0 || failed || std::ferror(file.get());
    failed = std::fclose(file.release()) != 0 || failed;
    if (failed) {
        // A write error is a failure for the caller too, not only a message.
        if (CdataSaveNotice::WriterTells()) Msg().Display(kErrorBox, 40230, path);
        return kFailed;
    }
    if (CdataSaveNotice::WriterTells()) Msg().Display(kStatus, 40011);
    return 0;
}

int16_t CdataNIo::SaveText(const char* path, int16_t side, int32_t first, int32_t last, int16_t /*numbering*/)
{
    if (m_pDoc == nullptr || path == nullptr) return kFailed;
    const int32_t lines = m_pDoc->GetLineCount();
    first = std::max(first, 1);
    if (last < 0 || last > lines) last = lines;
    FilePtr file(std::fopen(path, "wb"));
    if (!file) {
        Msg().Display(kErrorBox, 40001);
        return static_cast<int16_t>(kNoFile);
    }
    bool failed = false;
    char lastChar = 0;
    for (int32_t l = first; l <= last && !failed; ++l) {
        const uint16_t s = side < 0 ? static_cast<uint16_t>(m_pDoc->GetFlagSide(l, kNNumberLine)) : static_cast<uint16_t>(side);
        const char* stored = m_pDoc->GetText(l, s, kNNumberLine);
        const std::string text = stored ? stored : "";
        std::string out;
        if (side == 0 && !text.empty() && !IsBlankChar(static_cast<uint8_t>(text[0]))) {
            if (lastChar == '!' || lastChar == '.' || lastChar == '?') out = "  ";
            else if (lastChar == ':' || lastChar == ';') out = " ";
        }
        for (char c : text) {
            if (c == '\n') out += '\r';
            out += c;
        }
        if (!text.empty()) lastChar = text.back();
        failed = std::fwrite(out.data(), 1, out.size(), file.get()) != out.size();
        if ((l - first + 1) % 10 == 0) Msg().Display(kStatus, 40091, l - first + 1, last - l);
    }
    failed = std::fflush(file.get()) != 0 || failed || std::ferror(file.get());
    failed = std::fclose(file.release()) != 0 || failed;
    if (failed) {
        if (CdataSaveNotice::WriterTells()) Msg().Display(kErrorBox, 40230, path);
        return kFailed;
    }
    if (CdataSaveNotice::WriterTells()) Msg().Display(kStatus, 40011);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Catalog

int32_t CdataNIo::FindCatalog(const char* catalog, std::string* translate, std::string* ignore, std::string* remove)
{
    if (catalog == nullptr || translate == nullptr || ignore == nullptr) return kFailed;
    if (*catalog == '\0') return kNoFile;
    std::vector<std::string> lines;
    {
        std::string raw;
        if (!SgmlReadFixedFile(catalog, raw)) return kNoFile;
        lines = SplitTextLines(raw);
    }
    m_strCatalog = catalog;
    translate->clear();
    ignore->clear();
    if (remove) remove->clear();
    m_dtdPaths.clear();

    std::string ext = fs::path(catalog).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext != ".cat") {
        // Not a catalog: the file itself is the one DTD.
        m_dtdPaths.push_back(catalog);
        return 0;
    }

    const fs::path folder = fs::path(catalog).parent_path();
    // The path after a keyword and its separator; a line too short for one gives an empty path.
    auto pathAfter = [&](const std::string& line, size_t skip) -> std::string {
        if (line.size() <= skip) return {};
        std::string p = line.substr(skip);
        while (!p.empty() && (p.back() == ' ' || p.back() == '\t')) p.pop_back();
        if (p.empty()) return {};
        const bool absolute = p[0] == '\\' || p[0] == '/' || (p.size() > 1 && p[1] == ':');
        std::replace(p.begin(), p.end(), '\\', '/');
        return absolute ? p : (folder / p).string();
    };
    struct Dkey
    {
        const char* keyword;
        size_t skip;
        std::string* out;
    } keys[] = {{"TRANSLATE", 10, translate}, {"IGNORE", 7, ignore}, {"REMOVE", 7, remove}};
    for (const std::string& line : lines) {
        for (Dkey& k : keys) {
            if (k.out == nullptr || !k.out->empty() || !StartsWith(line, k.keyword)) continue;
            const std::string p = pathAfter(line, k.skip);
            if (!p.empty() && IsReadable(p)) *k.out = p;
        }
    }
    m_pTranslate.reset();
    m_pIgnore.reset();
    if (!translate->empty()) {
        m_pTranslate = std::make_unique<CSpExtTagTbl>();
        m_pTranslate->Load(translate->c_str());
    }
    if (!ignore->empty()) {
        m_pIgnore = std::make_unique<CSpExtTagTbl>();
        m_pIgnore->Load(ignore->c_str());
    }

    for (const std::string& line : lines) {
        if (!StartsWith(line, "DTD")) continue;
        const std::string p = pathAfter(line, 4);
        if (p.empty()) continue;
        if (!IsReadable(p)) {
            Msg().Display(kNoticeBox, 40036, p);
            continue;
        }
        m_dtdPaths.push_back(p);
        if (m_dtdPaths.size() == 16) {
            Msg().Display(kNoticeBox, 40035, p);
            break;
        }
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// XML original

// The place of each node's text in a joined sentence, as a plain phrase range of the original, so
// that the translation can be written back node by node. Only a sentence of two or more non-empty
// nodes needs them, and only as many as a sentence holds; the places are measured on the text as the
// document stores it (half-width katakana become full-width).
void CdataNIo::MarkNodePlaces(int32_t sentence, const std::vector<DdataXmlTextNode>& nodes,
                              const std::vector<size_t>& group)
{
    // The document keeps a text as it is unless it holds half-width katakana; then it stores it
    // normalised, and each node's part is measured normalised too.
    std::vector<int32_t> raw, normalised;
    const int16_t quote = m_pDoc->IsEJ() ? 1 : 0;
    for (size_t n : group) {
        const std::string& t = nodes[n].strText;
        if (t.empty()) continue;
        raw.push_back(static_cast<int32_t>(t.size()));
        std::vector<uint8_t> out(t.size() * 2 + 1);
        normalised.push_back(NormalizeText(out.data(), reinterpret_cast<const uint8_t*>(t.data()),
                                           static_cast<int32_t>(t.size()), quote, 0));
    }
    if (raw.size() < 2 || raw.size() > static_cast<size_t>(kNMaxPhrases)) return;
    const char* stored = m_pDoc->GetText(sentence, kNSideOrg, kNNumberSent);
    if (stored == nullptr) return;
    const auto storedLength = static_cast<int64_t>(std::strlen(stored));
    auto sum = [](const std::vector<int32_t>& v) {
        int64_t total = 0;
        for (int32_t l : v) total += l;
        return total;
    };
    const std::vector<int32_t>* lengthsOf = sum(raw) == storedLength ? &raw
                                            : sum(normalised) == storedLength ? &normalised
                                                                              : nullptr;
    if (lengthsOf == nullptr) return;
    const std::vector<int32_t>& lengths = *lengthsOf;
    int32_t start = 0;
    for (int32_t l : lengths) {
        const int16_t r = m_pDoc->AddPhraseAt(sentence, start, start + l - 1, kNNumberSent, 0, 0);
        if (r < 0 || (r & 0x8000)) {
            m_pDoc->ClearPhrases(sentence, kNSideOrg, kNNumberSent, 0);
            break;
        }
        start += l;
    }
    m_pDoc->FlushCurSent();
}

// The tags of an element's inline markup in its sentence: each element around words becomes one
// range whose start and end tags are hidden, so that the engine reads the words alone and the tags
// come back around their English; a tag with no words (an empty element, a comment) is hidden whole.
void CdataNIo::MarkInlineTags(int32_t sentence)
{
    const char* stored = m_pDoc->GetText(sentence, kNSideOrg, kNNumberSent);
    if (stored == nullptr) return;
    const std::string_view text = stored;
    struct Dtag {
        size_t first, last;
    };
    std::vector<Dtag> open;
    std::vector<std::pair<Dtag, Dtag>> pairs;
    std::vector<Dtag> lone;
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
        const size_t end = text.find('>', at);
        if (end == std::string_view::npos) break;
        const Dtag tag{at, end};
        if (text.compare(at, 4, "<!--") == 0 || text.compare(at, 2, "<?") == 0 || text.compare(at, 2, "<!") == 0 ||
            text[end - 1] == '/') {
            lone.push_back(tag);
        } else if (text.compare(at, 2, "</") == 0) {
            if (open.empty()) {
                lone.push_back(tag);
            } else {
                pairs.emplace_back(open.back(), tag);
                open.pop_back();
            }
        } else {
            open.push_back(tag);
        }
        at = end + 1;
    }
    lone.insert(lone.end(), open.begin(), open.end());
    const auto wordsBetween = [&](const Dtag& a, const Dtag& b) {
        for (size_t i = a.last + 1; i < b.first; ++i)
            if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n') return true;
        return false;
    };
    const auto add = [&](size_t start, size_t end, size_t gapStart, size_t gapEnd, int16_t type) {
        const int16_t r = m_pDoc->SetPhraseGap(sentence, static_cast<int32_t>(start), static_cast<int32_t>(end),
                                               static_cast<int16_t>(gapStart), static_cast<int16_t>(gapEnd),
                                               kNNumberSent, type, 0);
        return r >= 0 && !(r & 0x8000);
    };
    constexpr int16_t kTagPair = 16, kSingleTag = 33;
    bool ok = true;
    // Inner elements close first, so they are marked before the elements around them.
    for (const auto& [start, close] : pairs) {
        if (!ok) break;
        if (wordsBetween(start, close))
            ok = add(start.first, close.last, start.last, close.first, kTagPair);
        else
            ok = add(start.first, start.last, start.first, start.last, kSingleTag) &&
                 add(close.first, close.last, close.first, close.last, kSingleTag);
    }
    for (const Dtag& tag : lone) {
        if (!ok) break;
        ok = add(tag.first, tag.last, tag.first, tag.last, kSingleTag);
    }
    // A refused range leaves no half-built set behind.
    if (!ok) m_pDoc->ClearPhrases(sentence, kNSideOrg, kNNumberSent, 0);
    m_pDoc->FlushCurSent();
}

int32_t CdataNIo::LoadJoinedText(const char* argument)
{
    if (m_pDoc == nullptr || m_pXml == nullptr) return kFailed;
    if (!m_pDoc->IsEmpty()) {
        for (int32_t l = m_pDoc->GetLineCount(); l >= 1; --l) m_pDoc->DeleteSent(l, kNNumberLine);
    }
    if (!m_pXml->Load(argument)) {
        Msg().Display(kErrorBox, m_pXml->GetErrorText());
        RestoreEmptySentence();
        return kFailed;
    }
    RemoveEmptySentence();
    m_wOrgFormat = kXmlOriginal;
    std::vector<DdataXmlTextNode>& nodes = m_pXml->GetTextNodes();
    std::vector<int32_t> limited;
    int32_t sentences = 0;
    auto lastSentence = [&] { return m_pDoc->GetSentCount(); };
    size_t i = 0;
    while (i < nodes.size()) {
        // A group: consecutive text nodes of one parent; attribute values wait until after it.
        std::vector<size_t> group, attributes;
        const void* parent = nodes[i].pParent;
        for (; i < nodes.size() && (nodes[i].pParent == parent || nodes[i].bAttribute || nodes[i].bSkipped); ++i) {
            if (nodes[i].bSkipped) continue;
            (nodes[i].bAttribute ? attributes : group).push_back(i);
        }
        std::string joined;
        for (size_t n : group) joined += nodes[n].strText;
        if (!group.empty() && !joined.empty()) {
            if (joined.size() <= 1024) {
                const int16_t r = m_pDoc->InsertSent(m_pDoc->GetLineCount(), joined.c_str(), "",
                                                     MakeEntryHeader(0, 0, 0, 0, 0, -1), joined.c_str(), kNNumberLine, 1);
                if (r & 0x8000) return r;
                ++sentences;
                for (size_t n : group) nodes[n].nFirstSent = nodes[n].nLastSent = lastSentence();
                MarkNodePlaces(lastSentence(), nodes, group);
                if (group.size() == 1 && nodes[group.front()].bUnit) MarkInlineTags(lastSentence());
            } else {
                const int32_t firstSent = lastSentence() + 1;
                for (size_t n : group) {
                    const int32_t before = lastSentence();
                    const std::string& t = nodes[n].strText;
                    if (!t.empty()) LoadText(static_cast<int32_t>(t.size()), t.c_str(), m_pDoc->GetLineCount(), -1, 0, 0, 0);
                    nodes[n].nFirstSent = before + 1;
                    nodes[n].nLastSent = lastSentence();
                }
                sentences += lastSentence() - firstSent + 1;
                limited.push_back(firstSent);
            }
        }
        for (size_t n : attributes) {
            const int32_t before = lastSentence();
            const std::string& t = nodes[n].strText;
            if (!t.empty()) LoadText(static_cast<int32_t>(t.size()), t.c_str(), m_pDoc->GetLineCount(), -1, 0, 0, 0);
            nodes[n].nFirstSent = before + 1;
            nodes[n].nLastSent = lastSentence();
            sentences += lastSentence() - before;
        }
    }
    RestoreEmptySentence();
    m_wOrgFormat = kXmlOriginal;
    m_strXmlEncoding = m_pXml->GetEncodingName();
    m_pXml->RefreshOutline();
    if (!limited.empty()) {
        std::string text = "以下の文番号の文は、テキスト結合を行う際、\r\n読み込み制限数を超えたため、通常文として読み込みました。\r\n\r\n文番号 = ";
        for (size_t k = 0; k < limited.size(); ++k) {
            text += std::to_string(limited[k]);
            if (k + 1 < limited.size()) text += ',';
        }
        Msg().Display(kNoticeBox, std::string_view(text));
    }
    return sentences;
}

// ---------------------------------------------------------------------------------------------
// Readers and writers of later formats

int32_t CdataNIo::SaveXML(const char* path, const char* encodingName, int32_t mode, int32_t)
{
    if (encodingName != nullptr && *encodingName != '\0') m_strXmlEncoding = encodingName;
    if (m_pDoc == nullptr || m_pXml == nullptr || path == nullptr) return kFailed;
    if (!m_pXml->Save(path, m_strXmlEncoding.c_str(), mode == 1 ? 1 : 0)) {
        Msg().Display(kErrorBox, m_pXml->GetErrorText());
        return kFailed;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Paste into new entries

int32_t CdataNIo::PasteLineOf(int32_t position, uint16_t numbering) const
{
    if (position < 1) return 0;
    if (numbering != kNNumberSent) return std::min(position, m_pDoc->GetLineCount());
    return position > m_pDoc->GetSentCount() ? m_pDoc->GetLineCount() : m_pDoc->SentToLine(position);
}

int32_t CdataNIo::PasteLineEntries(int32_t length, const char* text, int32_t position, int16_t lineFlag,
                                   uint16_t numbering)
{
    if (m_pDoc == nullptr || text == nullptr || length <= 0) return kFailed;
    const uint16_t side = lineFlag == 1 ? kNSideTrn : kNSideOrg;
    int32_t at = PasteLineOf(position, numbering);
    int32_t count = 0;
    for (const std::string& l : SplitTextLines(std::string(text, static_cast<size_t>(length)))) {
        if (l.empty()) continue;
        const std::string org = side == kNSideOrg ? l : std::string();
        const std::string trn = side == kNSideTrn ? l : std::string();
        const int16_t r = m_pDoc->InsertSent(at, org.c_str(), trn.c_str(), MakeEntryHeader(0, 0, 0, 0, 0, -1), nullptr,
                                             kNNumberLine, 1);
        if (r & 0x8000) return count > 0 ? count : r;
        ++at;
        ++count;
    }
    return count;
}

int32_t CdataNIo::PastePairEntries(int32_t length, const char* text, int32_t position, int16_t /*kind*/,
                                   uint16_t numbering, int16_t /*commaFlag*/)
{
    if (m_pDoc == nullptr || text == nullptr || length <= 0) return kFailed;
    const std::vector<std::string> lines = SplitTextLines(std::string(text, static_cast<size_t>(length)));
    int32_t at = PasteLineOf(position, numbering);
    int32_t count = 0;
    for (size_t i = 0; i < lines.size(); i += 2) {
        const std::string& org = lines[i];
        const std::string trn = i + 1 < lines.size() ? lines[i + 1] : std::string();
        if (org.empty() && trn.empty()) continue;
        const uint16_t flags = trn.empty() ? 0 : 3;
        const int16_t r = m_pDoc->InsertSent(at, org.c_str(), trn.c_str(), MakeEntryHeader(flags, 0, 0, 0, 0, -1), nullptr,
                                             kNNumberLine, 1);
        if (r & 0x8000) return count > 0 ? count : r;
        ++at;
        ++count;
    }
    return count;
}

int32_t CdataNIo::PasteTextEntries(int32_t length, const char* text, int32_t position, uint16_t numbering,
                                   uint16_t side, int16_t option, int16_t progress)
{
    if (m_pDoc == nullptr || text == nullptr || length <= 0) return kFailed;
    const bool english = (m_pDoc->IsEJ() != 0) != (side == kNSideTrn);
    std::vector<char> converted(static_cast<size_t>(length) * 8 + 1);
    const std::string_view buffer(converted.data(),
                                  static_cast<size_t>(ToHalfWidth(converted.data(), text, length, english ? 1 : 0, 0)));
    auto seg = MakeSegmenter(english, option);
    seg->Segment(buffer.data(), static_cast<int32_t>(buffer.size()));
    if (seg->SawJisInput()) return 0;
    int32_t sentences = 0;
    return InsertSentences(buffer, *seg, PasteLineOf(position, numbering), english, 0, sentences, progress);
}
