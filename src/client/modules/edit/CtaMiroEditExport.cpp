#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/edit/CeditFileIo.h"
#include "modules/edit/CtaMiroEditFile.h"
#include "modules/importexport/CdataSaveNotice.h"
#include "notifex/CmsgApi.h"
#include "notifex/CmsgFormat.h"

#include <cstring>
#include <utility>
#include <vector>

// Exports of one side of the pair document. Texts are written as they are stored (Shift-JIS); line
// feeds go out as CR LF, the text files' line end.

namespace {

const char kMissingMark[] = "<font color=\"red\"><sup><small>*</small></sup></font>";

bool IsJapaneseStop(const std::string& tail)
{
    static const char* const kStops[] = {"\x81\x42", "\x81\x44", "\x81\x49", "\x81\x48", "\x81\x41", "\x81\x43"};
    if (tail.size() != 2) return false;
    for (const char* stop : kStops) {
        if (tail == stop) return true;
    }
    return false;
}

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The joining state of one export: the tail of the last translation, the last byte of the last JE
// translation and the spacing state of the originals.
class Cjoiner
{
public:
    Cjoiner(CeditFileWriter& out, bool ej) : m_out(out), m_bEJ(ej) {}

    int16_t Original(const std::string& text)
    {
        int16_t r = kNOk;
        if (!text.empty() && !IsWhite(text.front())) {
            if (m_nSpacing == 1) r = m_out.WriteText("  ");
            else if (m_nSpacing == 2) r = m_out.WriteText(" ");
        }
        if (r == kNOk) r = m_out.WriteText(text);
        const char last = text.empty() ? '\0' : text.back();
        m_nSpacing = (last == '!' || last == '.' || last == '?') ? 1 : ((last == ':' || last == ';') ? 2 : 0);
        return r;
    }

    // EJ: a run of one to three spaces after a Japanese stop is left out.
    int16_t TranslationEJ(const std::string& text)
    {
        const uint16_t spaces = SpaceOnlyLength(text.c_str());
        int16_t r = kNOk;
        if (!(spaces >= 1 && spaces <= 3 && IsJapaneseStop(m_strTail))) r = m_out.WriteText(text);
        m_strTail = text.size() >= 2 ? text.substr(text.size() - 2) : std::string();
        return r;
    }

    // JE: English sentences are set apart by blanks (two after a full stop). An unnumbered entry (a
    // tag of a tagged document, or text between sentences) holds the document's own text on both
    // sides, white space included: no blank goes before it or right after it, so that
    // "<title>" "Examination" "</title>" are written as they join.
    int16_t TranslationJE(const std::string& text, bool unnumbered)
    {
        int16_t r = kNOk;
        if (unnumbered || m_bAfterUnnumbered) {
            // Joined as the document has them.
        } else if (!m_bHaveLast) {
            r = m_out.WriteText(" ");
        } else if (m_cLast == '!' || m_cLast == '.' || m_cLast == '?') {
            r = m_out.WriteText("  ");
        } else if (m_cLast != ' ') {
            r = m_out.WriteText(" ");
        }
        if (r == kNOk) r = m_out.WriteText(text);
        m_bHaveLast = !text.empty();
        m_cLast = text.empty() ? '\0' : text.back();
        m_bAfterUnnumbered = unnumbered;
        return r;
    }

    int16_t Translation(const std::string& text, bool unnumbered)
    {
        return m_bEJ ? TranslationEJ(text) : TranslationJE(text, unnumbered);
    }

    // An entry without a translation: no tail, and the next JE translation starts as the first does.
    void NoTranslation()
    {
        m_strTail.clear();
        m_bHaveLast = false;
    }

private:
    CeditFileWriter& m_out;
    bool m_bEJ;
    std::string m_strTail;
    bool m_bHaveLast = false;
    bool m_bAfterUnnumbered = false;
    char m_cLast = '\0';
    int m_nSpacing = 0;
};

bool IsNameByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool StartsWithNoCase(const std::string& text, size_t at, const char* word)
{
    for (size_t i = 0; word[i] != '\0'; ++i) {
        if (at + i >= text.size()) return false;
        char c = text[at + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

// Replaces the value of the first "name=" attribute of the markup between begin and end (the name
// not part of a longer one); answers the new end of the markup.
size_t ReplaceDeclaredValue(std::string& text, size_t begin, size_t end, const char* name, const std::string& value)
{
    const size_t nameLength = std::strlen(name);
    for (size_t at = begin; at + nameLength < end; ++at) {
        if (!StartsWithNoCase(text, at, name) || (at > begin && IsNameByte(text[at - 1]))) continue;
        size_t v = at + nameLength;
        while (v < end && (text[v] == ' ' || text[v] == '\t')) ++v;
        if (v >= end || text[v] != '=') continue;
        ++v;
        while (v < end && (text[v] == ' ' || text[v] == '\t')) ++v;
        if (v < end && (text[v] == '"' || text[v] == '\'')) ++v;
        size_t stop = v;
        while (stop < end && IsNameByte(text[stop])) ++stop;
        if (stop == v) return end;
        text.replace(v, stop - v, value);
        return end - (stop - v) + value.size();
    }
    return end;
}

} // namespace

std::string RewriteDeclaredCharset(std::string text, const std::string& charset)
{
    if (charset.empty()) return text;
    for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
        const bool meta = StartsWithNoCase(text, open + 1, "meta") && open + 5 < text.size() &&
                          !IsNameByte(text[open + 5]);
        const bool xmlDeclaration = StartsWithNoCase(text, open + 1, "?xml") && open + 5 < text.size() &&
                                    !IsNameByte(text[open + 5]);
        if (!meta && !xmlDeclaration) continue;
        const size_t close = text.find('>', open);
        if (close == std::string::npos) break;
        ReplaceDeclaredValue(text, open, close, meta ? "charset" : "encoding", charset);
    }
    return text;
}

// Where the text of a line of an OOXML part starts and ends when its markup is left aside: the
// first and one past the last byte outside "<...>"; both npos when it holds markup only.
std::pair<size_t, size_t> VisibleTextBounds(const std::string& text)
{
    size_t first = std::string::npos, end = std::string::npos;
    bool inTag = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (inTag) {
            inTag = text[i] != '>';
        } else if (text[i] == '<') {
            inTag = true;
        } else {
            if (first == std::string::npos) first = i;
            end = i + 1;
        }
    }
    return {first, end};
}

// Japanese sentences follow each other with nothing between them; their English translations need a
// blank. It goes before the first letter of the later sentence, inside its text element; a text
// element that starts there keeps a leading blank only when it says so.
class CooxmlJoinerJE
{
public:
    std::string Line(std::string text, bool translation)
    {
        const size_t first = VisibleTextBounds(text).first;
        // A sentence that starts a paragraph, a line or a cell follows nothing on its line.
        if (BreaksLine(text.substr(0, first))) m_bAfterStop = false;
        if (first == std::string::npos) return text;
        if (translation && m_bAfterStop && !IsWhite(text[first])) {
            static const std::string kPlain = "<w:t>", kPreserved = "<w:t xml:space=\"preserve\">";
            size_t at = first;
            if (first >= kPlain.size() && text.compare(first - kPlain.size(), kPlain.size(), kPlain) == 0) {
                text.replace(first - kPlain.size(), kPlain.size(), kPreserved);
                at += kPreserved.size() - kPlain.size();
            }
            text.insert(at, " ");
        }
        const char last = text[VisibleTextBounds(text).second - 1];
        m_bAfterStop = translation && (last == '.' || last == '!' || last == '?' || last == ':' || last == ';');
        return text;
    }

private:
    static bool BreaksLine(const std::string& markup)
    {
        for (const char* tag : {"</w:p>", "<w:br", "<w:tab", "<w:cr", "</a:p>", "<a:br", "</si>"})
            if (markup.find(tag) != std::string::npos) return true;
        return false;
    }

    bool m_bAfterStop = false;
};

uint16_t SpaceOnlyLength(const char* text)
{
    if (text == nullptr || *text == '\0') return 0;
    size_t n = 0;
    for (; text[n] != '\0'; ++n) {
        if (text[n] != ' ') return 0;
    }
    return static_cast<uint16_t>(std::min<size_t>(n, 0xFFFF));
}

int CtaMiroEditFile::SaveSideText(const std::string& path, uint16_t mode, int first, int last, int html,
                                  const std::string& title, const std::string& charset)
{
    CmsgApi& msg = CmsgApi::Shared();
    CeditFileWriter out;
    if (!out.Open(path, true)) {
        msg.Display(m_services.pFrame, 0x2302, 40220);
        return kNOpenFailed;
    }
    m_doc.FlushCurSent();
    const int32_t lines = m_doc.GetLineCount();
    first = std::max(first, 1);
    if (last < 0 || last > lines) last = lines;
    const bool xml = m_doc.IsXmlOrg();
    Cjoiner join(out, m_doc.IsEJ() == 1);

    int16_t r = kNOk;
    if (html) {
        r = out.WriteText(CmsgFormatWith("<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
                                         "charset=%s\">\n<title>%s</title>\n</head>\n<body>\n",
                                         charset, title));
    }
    for (int32_t i = first; i <= last && r == kNOk; ++i) {
        if (mode == 0) {
            std::string text = m_doc.GetRawDispText(i, kNSideOrg, kNNumberLine, 0);
            if (text.empty()) continue;
            if (xml) text += '\n';
            r = join.Original(text);
            continue;
        }
        std::string text = m_doc.GetRawDispText(i, kNSideTrn, kNNumberLine, 0);
        const uint16_t flags = m_doc.GetSentFlags(i, kNNumberLine);
        if (text.empty()) {
            if (mode == 1) {
                join.NoTranslation();
                continue;
            }
            std::string org = m_doc.GetRawDispText(i, kNSideOrg, kNNumberLine, 0);
            if (org.empty()) continue;
            if (xml && !html) org += '\n';
            r = out.WriteText(kMissingMark);
            if (r == kNOk) r = join.Original(org);
            continue;
        }
        if (xml && !html) text += '\n';
        // A page written back declares the encoding it is written in, whatever the original said.
        if (!html && !xml && (flags & kNFlagUnnumbered) && !charset.empty()) text = RewriteDeclaredCharset(text, charset);
        r = join.Translation(text, (flags & kNFlagUnnumbered) != 0);
        if (r == kNOk && html && (flags & kNFlagUnnumbered) && text.front() == '\n') r = out.WriteText("<br>\n");
        if (r == kNOk && html && xml) r = out.WriteText("<br>\n");
    }
    if (html) {
        const int16_t end = out.WriteText("\n</body>\n</html>\n");
        if (r == kNOk) r = end;
    }
    if (r == kNOk && !out.Commit()) r = kNShortWrite;
    if (r != kNOk) {
        out.Abort();
        if (CdataSaveNotice::WriterTells()) msg.Display(m_services.pFrame, 0x2202, 40230, path);
        return kNShortWrite;
    }
    if (CdataSaveNotice::WriterTells()) msg.Display(0x100, 40009);
    return kNOk;
}

int CtaMiroEditFile::SaveOoxmlPartText(const std::string& path, int& startLine, std::string& partName)
{
    CmsgApi& msg = CmsgApi::Shared();
    CeditFileWriter out;
    if (!out.Open(path, true)) {
        msg.Display(m_services.pFrame, 0x2302, 40220);
        return kNOpenFailed;
    }
    m_doc.FlushCurSent();
    const int32_t n = m_doc.GetLineCount();
    const bool ej = m_doc.IsEJ() == 1;
    Cjoiner join(out, true);
    CooxmlJoinerJE joinJE;
    int16_t r = kNOk;
    bool separated = false;
    if (n < startLine) startLine = 0;
    for (int32_t i = std::max(startLine, 1); startLine != 0 && i <= n && r == kNOk; ++i) {
        if (m_services.pumpMessages) m_services.pumpMessages();
        std::string text = m_doc.GetOoxmlPartText(i);
        if (m_doc.GetSentFlags(i, kNNumberLine) & kNFlagSeparator) {
            const char* tag = m_doc.GetSentTag(i, kNNumberLine);
            partName = tag ? tag : "";
            startLine = i + 1;
            separated = true;
            break;
        }
        if (text.empty()) {
            text = m_doc.GetRawDispText(i, kNSideOrg, kNNumberLine, 1);
            if (!text.empty()) r = out.WriteText(ej ? text : joinJE.Line(text, false));
            continue;
        }
        if (ej) r = join.TranslationEJ(text);
        else r = out.WriteText(joinJE.Line(text, !m_doc.IsUnnumbered(i, kNNumberLine)));
    }
    // A part of one last line after the last separator is a part too: only a start beyond the
    // document ends the repetition.
    if (!separated || startLine > n) startLine = 0;
    if (r == kNOk && !out.Commit()) r = kNShortWrite;
    if (r != kNOk) {
        out.Abort();
        if (CdataSaveNotice::WriterTells()) msg.Display(m_services.pFrame, 0x2202, 40230, path);
        // The caller repeats while the start line is not 0: a failed part ends the repetition.
        startLine = 0;
        return kNShortWrite;
    }
    if (CdataSaveNotice::WriterTells()) msg.Display(0x100, 40014);
    return kNOk;
}

int CtaMiroEditFile::SaveOriginalText(const std::string& path)
{
    CmsgApi& msg = CmsgApi::Shared();
    CeditFileWriter out;
    if (!out.Open(path, true)) {
        msg.Display(m_services.pFrame, 0x2302, 40220);
        return kNOpenFailed;
    }
    m_doc.FlushCurSent();
    const uint16_t numbering = m_doc.GetEditor() && m_doc.GetEditor()->GetIndexKind() == 1 ? kNNumberSent : kNNumberLine;
    const int32_t count = numbering == kNNumberSent ? m_doc.GetSentCount() : m_doc.GetLineCount();
    int16_t r = kNOk;
    std::vector<char> buffer;
    for (int32_t i = 1; i <= count && r == kNOk; ++i) {
        // The whole original: its visible text is never longer than its stored one.
        const char* stored = m_doc.GetText(i, kNSideOrg, numbering);
        buffer.assign((stored ? std::strlen(stored) : 0) + 1, '\0');
        m_doc.GetVisibleText(i, kNSideOrg, buffer.data(), static_cast<int32_t>(buffer.size()), numbering);
        const std::string text(buffer.data());
        r = out.WriteText(text);
        if (r == kNOk && (text.empty() || text.back() != '\n')) r = out.WriteText("\n");
    }
    if (r == kNOk && !out.Commit()) r = kNShortWrite;
    if (r != kNOk) {
        out.Abort();
        if (CdataSaveNotice::WriterTells()) msg.Display(m_services.pFrame, 0x2202, 40230, path);
        return kNShortWrite;
    }
    if (CdataSaveNotice::WriterTells()) msg.Display(0x100, 40009);
    return kNOk;
}
