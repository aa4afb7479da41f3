// The text parts of OOXML packages, one part at a time: the runs of a paragraph are joined before
// they are cut into sentences, and the markup between them is kept in the document's part list so
// that the part can be written back.
#include "modules/importexport/CdataNIo.h"

#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/data/PairText.h"
#include "modules/dataxml/CdataOOXML.h"
#include "modules/importexport/ToHalfWidth.h"
#include "modules/markup/CSegmentMgr.h"
#include "modules/markup/CSgmlDocument.h"

#include "notifex/CmsgApi.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int32_t kFailed = -1;
constexpr uint16_t kWordFormat = 0x500;
constexpr uint16_t kFlagsCopied = kNFlagUnnumbered | 0x01;
constexpr uint16_t kFlagsBoundary = kNFlagSeparator | 0x02;
constexpr uint16_t kClassBoundary = 15;
constexpr int16_t kPartMarkPhrase = kNPhrasePartMark | 1;

constexpr unsigned kErrorBox = CmsgType::kBox | CmsgType::kError;
constexpr unsigned kYesNo = CmsgType::kQuestion | CmsgType::kYesNo;

CmsgApi& Msg() { return CmsgApi::Shared(); }

// The markup of a package kind: paragraph, text run and field instruction element names.
struct DooxmlNames
{
    const char* paragraph;
    const char* text;
    const char* instruction; // null: the package has no field instructions
};

DooxmlNames NamesOf(uint16_t format)
{
    if (format == kWordFormat) return {"w:p", "w:t", "w:instrText"};
    return {"a:p", "a:t", nullptr};
}

// The names of the part types in the boundary entry, Shift-JIS.
const char* PartTypeName(int32_t type)
{
    switch (type) {
    case 0: return "\x83\x76\x83\x8D\x83\x70\x83\x65\x83\x42"; // properties
    case 1: return "\x83\x81\x83\x43\x83\x93\x83\x68\x83\x4C\x83\x85\x83\x81\x83\x93\x83\x67"; // main document
    case 2: return "\x83\x77\x83\x62\x83\x5F\x81\x5B"; // header
    case 3: return "\x83\x74\x83\x62\x83\x5E\x81\x5B"; // footer
    case 4: return "\x8B\x72\x92\x8D"; // footnotes
    case 5: return "\x95\xB6\x96\x96\x8B\x72\x92\x8D"; // endnotes
    case 7: return "\x83\x58\x83\x89\x83\x43\x83\x68"; // slide
    case 8: return "\x83\x58\x83\x89\x83\x43\x83\x68\x83\x6D\x81\x5B\x83\x67"; // slide notes
    case 10: return "\x95\xB6\x8E\x9A\x97\xF1\x83\x66\x81\x5B\x83\x5E"; // shared strings
    case 12: return "\x95\x60\x89\xE6\x83\x66\x81\x5B\x83\x5E"; // drawings
    case 6:
    case 9:
    case 11: return "\x83\x52\x83\x81\x83\x93\x83\x67"; // comments
    default: return "";
    }
}

// One tag of markup: its kind for the joining, and whether it closes itself.
enum class Ktag { kOther, kParaStart, kParaEnd, kTextStart, kTextEnd, kFieldStart, kFieldEnd };

bool NameAt(std::string_view tag, size_t at, const char* name)
{
    const size_t n = std::char_traits<char>::length(name);
    if (tag.compare(at, n, name) != 0) return false;
    // Only the whole name: a blank, "/" or ">" ends it.
    const char next = at + n < tag.size() ? tag[at + n] : '>';
    return next == ' ' || next == '\t' || next == '\r' || next == '\n' || next == '>' || next == '/';
}

Ktag Classify(std::string_view tag, const DooxmlNames& names)
{
    const bool end = tag.size() > 1 && tag[1] == '/';
    const size_t at = end ? 2 : 1;
    const bool selfClosing = tag.size() >= 2 && tag[tag.size() - 2] == '/';
    auto is = [&](const char* name) { return name != nullptr && NameAt(tag, at, name); };
    if (is(names.paragraph)) return end ? Ktag::kParaEnd : selfClosing ? Ktag::kOther : Ktag::kParaStart;
    if (is(names.text)) return end ? Ktag::kTextEnd : selfClosing ? Ktag::kOther : Ktag::kTextStart;
    if (is(names.instruction)) return end ? Ktag::kFieldEnd : selfClosing ? Ktag::kOther : Ktag::kFieldStart;
    return Ktag::kOther;
}

// The end of the tag that starts at at ("<"): one past its ">", quoted values skipped; npos when the
// text ends first.
size_t TagEnd(std::string_view text, size_t at)
{
    char quote = 0;
    for (size_t i = at + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether a field instruction is an equation field: the word "eq", in any case, before its
// arguments.
bool IsEquation(const std::string& instruction)
{
    size_t i = 0;
    while (i < instruction.size()) {
        while (i < instruction.size() && IsBlank(instruction[i])) ++i;
        const size_t start = i;
        while (i < instruction.size() && !IsBlank(instruction[i])) ++i;
        const std::string word = instruction.substr(start, i - start);
        if (word.empty() || word[0] == '\\' || word.find('(') != std::string::npos) return false;
        if (word.size() == 2 && (word[0] | 0x20) == 'e' && (word[1] | 0x20) == 'q') return true;
    }
    return false;
}

// The text an equation field shows: what stands inside its parentheses at any depth, without the
// parentheses, the commas between arguments and the switches. Depth is counted, never recursed.
std::string EquationText(const std::string& instruction)
{
    std::string out;
    int depth = 0;
    for (size_t i = 0; i < instruction.size(); ++i) {
        const auto b = static_cast<uint8_t>(instruction[i]);
        if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
            if (depth > 0) out.append(instruction, i, 2);
            ++i;
            continue;
        }
        const char c = instruction[i];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth > 0) --depth;
        } else if (c == '\\') {
            // A switch: the backslash and the letters and digits after it.
            while (i + 1 < instruction.size() && std::isalnum(static_cast<unsigned char>(instruction[i + 1]))) ++i;
        } else if (depth > 0 && c != ',') {
            out += c;
        }
    }
    return out;
}

// Takes out everything from the first run start tag up to the end of the last run end tag.
std::string WithoutRuns(const std::string& markup)
{
    size_t first = std::string::npos;
    for (size_t at = markup.find("<w:r"); at != std::string::npos; at = markup.find("<w:r", at + 1)) {
        const char next = at + 4 < markup.size() ? markup[at + 4] : 0;
        if (next == '>' || IsBlank(next)) {
            first = at;
            break;
        }
    }
    const size_t last = markup.rfind("</w:r>");
    if (first == std::string::npos || last == std::string::npos || last < first) return markup;
    return markup.substr(0, first) + markup.substr(last + 6);
}

} // namespace

// The joining state of one part.
struct CdataNIo::DooxmlJoin
{
    DooxmlNames names;
    bool english = false;
    int16_t lineBreakMode = 0;
    int32_t depth = 0;
    std::string joined;
    std::string collected;
    std::string field;
    bool textOpen = false;
    bool fieldOpen = false;
    int32_t at = 0;
    int32_t sentences = 0;
    // Where the joined text ended after its last run mark, and that mark's part.
    size_t markEnd = std::string::npos;
    size_t markPart = 0;
};

// The markup between the texts of two runs of a paragraph stays where it stands in the sentence,
// as a part mark; markup with no text since the last mark joins that mark.
bool CdataNIo::AddRunMark(DooxmlJoin& j, const std::string& markup)
{
    std::vector<std::string>& parts = m_pDoc->GetPartNames();
    if (j.markEnd == j.joined.size() && j.markPart < parts.size()) {
        parts[j.markPart] += markup;
        return true;
    }
    const std::string mark = PartMarkText(parts.size());
    if (mark.empty()) return false;
    parts.push_back(markup);
    j.markPart = parts.size() - 1;
    j.joined += mark;
    j.markEnd = j.joined.size();
    return true;
}

int32_t CdataNIo::InsertMarkupEntry(DooxmlJoin& j, const std::string& markup)
{
    if (markup.empty()) return 0;
    const int16_t r = m_pDoc->InsertPartMark(j.at, markup, kFlagsCopied, 0, kNNumberLine, 1, 0, 0);
    if (r & 0x8000) return r;
    ++j.at;
    const char* text = m_pDoc->GetText(j.at, kNSideOrg, kNNumberLine);
    const auto length = static_cast<int16_t>(text ? std::strlen(text) : 0);
    const int16_t whole[] = {1, kPartMarkPhrase, 0, static_cast<int16_t>(length - 1), 0, 0};
    m_pDoc->SetPhraseRanges(j.at, kNSideOrg, kNNumberLine, whole, 0);
    m_pDoc->SetPhraseRanges(j.at, kNSideTrn, kNNumberLine, whole, 0);
    return 0;
}

int32_t CdataNIo::InsertXmlSentence(DooxmlJoin& j, std::string_view raw, uint16_t segClass)
{
    std::string text = ConvertXMLEntity(std::string(raw), 1);
    std::string half(text.size() + 1, '\0');
    half.resize(static_cast<size_t>(ToHalfWidth(half.data(), text.data(), static_cast<int32_t>(text.size()),
                                                 j.english ? 1 : 0, 0)));
    return InsertTaggedSentence(j.at, half, segClass, j.sentences);
}

int32_t CdataNIo::FlushParagraph(DooxmlJoin& j)
{
    if (!j.joined.empty()) {
        std::string text(j.joined.size() + 1, '\0');
        text.resize(static_cast<size_t>(ToHalfWidth(text.data(), j.joined.data(), static_cast<int32_t>(j.joined.size()),
                                                    j.english ? 1 : 0, 0)));
        auto seg = MakeSegmenter(j.english, j.lineBreakMode);
        seg->Segment(text.data(), static_cast<int32_t>(text.size()));
        size_t done = 0;
        for (int32_t i = 0; i < seg->GetCount(); ++i) {
            const CSegPos& s = seg->GetSegmentAt(i);
            const auto start = static_cast<size_t>(std::max(0, s.nStart));
            const size_t end = std::min(text.size(), static_cast<size_t>(std::max(0, s.GetEnd())));
            if (start < done || end <= start) continue;
            std::string sentence = text.substr(start, end - start);
            // A run that goes on into the next sentence closes where this one ends: every mark in a
            // sentence has its partner, with no markup in the one added.
            if (FindPartMarks(sentence).size() % 2 != 0) {
                sentence += PartMarkText(m_pDoc->GetPartNames().size());
                m_pDoc->GetPartNames().emplace_back();
            }
            const int32_t r = InsertXmlSentence(j, sentence, SentenceClass(s));
            if (r < 0) return r;
            done = end;
        }
        const std::string_view rest = std::string_view(text).substr(done);
        const auto marks = FindPartMarks(rest);
        int32_t r = 0;
        if (marks.empty()) {
            r = InsertCopiedEntry(j.at, rest);
        } else {
            // Blanks after the last sentence with the markup of runs among them: all markup.
            std::string markup;
            size_t from = 0;
            for (const DpartMarkAt& mark : marks) {
                markup.append(rest.substr(from, mark.first - from));
                if (mark.index < m_pDoc->GetPartNames().size()) markup += m_pDoc->GetPartNames()[mark.index];
                from = mark.last + 1;
            }
            markup.append(rest.substr(from));
            r = InsertMarkupEntry(j, markup);
        }
        if (r < 0) return r;
    }
    const int32_t r = InsertMarkupEntry(j, j.collected);
    j.joined.clear();
    j.collected.clear();
    j.markEnd = std::string::npos;
    return r;
}

// Where the markup of a gap goes once the gap is read.
int32_t CdataNIo::PlaceMarkup(DooxmlJoin& j, std::string& markup, size_t tail)
{
    // Only an equation field shows its text in place of its instruction: any other field (a
    // hyperlink, a page number) keeps its instruction in the markup, written back as it was read.
    if (!j.field.empty() && IsEquation(j.field)) {
        const std::string shown = EquationText(j.field);
        j.field.clear();
        // The field's runs go; the tail (the start tag of the text run after it) stays.
        const size_t head = markup.size() - std::min(tail, markup.size());
        const std::string kept = shown.empty() ? markup : WithoutRuns(markup.substr(0, head)) + markup.substr(head);
        markup.clear();
        // Markup before the paragraph's first text goes before its sentences.
        const bool first = j.joined.empty() && j.collected.empty();
        j.joined += shown;
        if (first) {
            if (const int32_t r = InsertMarkupEntry(j, kept); r < 0) return r;
        } else {
            j.collected += kept;
        }
        return shown.empty() ? FlushParagraph(j) : 0;
    }
    j.field.clear();
    int32_t r = 0;
    if (j.depth == 0 || j.joined.empty())
        r = InsertMarkupEntry(j, markup);
    else if (!j.textOpen || markup.empty() || !AddRunMark(j, markup))
        j.collected += markup;
    markup.clear();
    return r;
}

int32_t CdataNIo::ExamineGap(DooxmlJoin& j, std::string_view gap)
{
    std::string markup;
    size_t i = 0;
    while (i < gap.size()) {
        const size_t tagEnd = gap[i] == '<' ? TagEnd(gap, i) : std::string_view::npos;
        if (tagEnd == std::string_view::npos) {
            // Text: inside an open text run it belongs to the paragraph's text.
            if (j.textOpen && j.depth > 0) {
                // The markup before a run's text goes before the text, blanks included.
                if (!markup.empty() && j.field.empty()) {
                    if (const int32_t r = PlaceMarkup(j, markup); r < 0) return r;
                }
                j.joined += gap[i];
            } else {
                if (j.fieldOpen) j.field += gap[i];
                markup += gap[i];
            }
            ++i;
            continue;
        }
        const std::string_view tag = gap.substr(i, tagEnd - i);
        markup.append(tag);
        i = tagEnd;
        switch (Classify(tag, j.names)) {
        case Ktag::kParaStart:
            ++j.depth;
            break;
        case Ktag::kParaEnd:
            if (j.depth > 0) {
                if (j.joined.empty() && j.collected.empty()) {
                    if (const int32_t r = InsertMarkupEntry(j, markup); r < 0) return r;
                } else {
                    j.collected += markup;
                }
                markup.clear();
                if (const int32_t r = FlushParagraph(j); r < 0) return r;
                --j.depth;
                j.textOpen = false;
            }
            break;
        case Ktag::kTextStart:
            // A field's shown text goes before the text of the run after it.
            if (!j.field.empty() && !j.fieldOpen) {
                if (const int32_t r = PlaceMarkup(j, markup, tag.size()); r < 0) return r;
            }
            j.textOpen = j.depth > 0;
            break;
        case Ktag::kTextEnd:
            j.textOpen = false;
            break;
        case Ktag::kFieldStart:
            j.fieldOpen = true;
            break;
        case Ktag::kFieldEnd:
            j.fieldOpen = false;
            break;
        case Ktag::kOther:
            break;
        }
    }
    return PlaceMarkup(j, markup);
}

int32_t CdataNIo::InsertPartBoundary(DooxmlJoin& j, int32_t partType, int32_t partNumber)
{
    char text[128];
    if (partNumber != 0)
        std::snprintf(text, sizeof text, "-- %s(%d) --", PartTypeName(partType), partNumber);
    else
        std::snprintf(text, sizeof text, "-- %s --", PartTypeName(partType));
    char tag[32];
    std::snprintf(tag, sizeof tag, "%d*%d", partType, partNumber);
    const int16_t r = m_pDoc->InsertSent(j.at, text, "", MakeEntryHeader(kFlagsBoundary, kClassBoundary, 0, 0, 0, -1),
                                         tag, kNNumberLine, 1);
    if (r & 0x8000) return r;
    ++j.at;
    const auto length = static_cast<int16_t>(std::strlen(text));
    const int16_t whole[] = {1, kPartMarkPhrase, 0, static_cast<int16_t>(length - 1), 0, 0};
    m_pDoc->SetPhraseRanges(j.at, kNSideOrg, kNNumberLine, whole, 0);
    return 0;
}

int32_t CdataNIo::LoadOOXML(uint16_t formatCode, const char* partPath, int32_t partType, int32_t partNumber,
                            const char* catalogKey, int32_t showProblems, int32_t lineBreakMode)
{
    if (m_pDoc == nullptr || partPath == nullptr) return kFailed;
    m_wOrgFormat = formatCode;
    SetStatusText("");
    MakeTaggedWorkNames(partPath);

    std::string translate, ignore, remove;
    const int32_t found = FindCatalog(catalogKey, &translate, &ignore, &remove);
    if (found < 0) return found;
    // The part is read as the package wrote it: no text test, no conversion.
    int32_t r = CopyTaggedWorkFile(partPath, false, false);
    if (r < 0) return r;

    std::string text;
    CSgmlDocument markup;
    r = ParseTaggedFile(translate, ignore, remove, 1, showProblems != 0, text, markup);
    if (r < 0) return r;
    if (showProblems && GetProblemCount() < 0 && Msg().Display(kYesNo, 40098, GetProblemFilePath()) != CmsgResult::kYes) {
        std::error_code ec;
        fs::remove(m_strParseFile, ec);
        return 0;
    }
    DooxmlJoin j;
    j.names = NamesOf(formatCode);
    j.english = m_pDoc->IsEJ() != 0;
    j.lineBreakMode = static_cast<int16_t>(lineBreakMode);
    auto seg = MakeSegmenter(j.english, j.lineBreakMode);
    markup.FeedSegmenterFromText(*seg, text, static_cast<int32_t>(text.size()));

    if (seg->GetCount() > 0 && !RemoveEmptySentence()) return kFailed;
    j.at = m_pDoc->GetLineCount();
    const int32_t first = j.at;
    auto fail = [&](int32_t code) {
        Msg().Display(kErrorBox, 40018, code);
        std::error_code ec;
        fs::remove(m_strParseFile, ec);
        return code;
    };
    size_t done = 0;
    for (int32_t i = 0; i < seg->GetCount(); ++i) {
        const CSegPos& s = seg->GetSegmentAt(i);
        const auto start = static_cast<size_t>(std::max(0, s.nStart));
        const size_t end = std::min(text.size(), static_cast<size_t>(std::max(0, s.GetEnd())));
        if (start < done || end <= start) continue;
        r = ExamineGap(j, std::string_view(text).substr(done, start - done));
        if (r < 0) return fail(r);
        const std::string_view sentence = std::string_view(text).substr(start, end - start);
        if (j.depth > 0) {
            j.joined.append(sentence);
        } else if ((r = InsertXmlSentence(j, sentence, SentenceClass(s))) < 0) {
            return fail(r);
        }
        done = end;
    }
    r = ExamineGap(j, std::string_view(text).substr(done));
    // A part that ends inside a paragraph still gives its text and markup.
    if (r >= 0 && (!j.joined.empty() || !j.collected.empty())) r = FlushParagraph(j);
    if (r >= 0) r = InsertPartBoundary(j, partType, partNumber);
    if (r < 0) return fail(r);
    return EndTaggedImport(j.sentences, j.at - first);
}
