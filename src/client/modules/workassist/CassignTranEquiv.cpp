/*
 * Builds the pairing of phrases between an original and its translation and turns it into an HTML
 * page with the translation as ruby text over the original. The pairing comes either from the
 * tables inside a decoded translation record or from asking the engine position by position. Both
 * sources give ranges in Shift-JIS bytes, which ToWideRange converts to UTF-16 units before Insert
 * files them by their place in the original. MakeRubyHtml relies on that order to walk the
 * original once, and MakeRubyResultPage joins the pieces and converts them back to Shift-JIS for
 * the template.
 */
#include "modules/workassist/CassignTranEquiv.h"

#include "modules/cmd/CcmdEngineData.h"
#include "modules/data/DdataSettings.h"
#include "codepage/CodePage.h"
#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "tomecat/tomecat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <map>

namespace {

// The result code that tells BuildEquivByRequests to try the next byte; any other failure code
// ends its search.
constexpr int kNoEquivHere = -1012;

std::u16string toWide(std::string_view sjis)
{
    std::u16string out;
    codepage::ToUTF16(codepage::kShiftJIS, sjis, out);
    return out;
}

std::string toSjis(std::u16string_view text)
{
    std::string out;
    codepage::FromUTF16(codepage::kShiftJIS, text, out);
    return out;
}

// offset counts bytes, so callers multiply a word's index by 2. A word that would reach past the
// record reads as 0, and memcpy allows odd offsets, which the record's own tables may produce.
uint16_t wordAt(const std::vector<uint8_t>& buffer, size_t offset)
{
    uint16_t word = 0;
    if (offset + sizeof word <= kTranslationRecordBytes)
        std::memcpy(&word, buffer.data() + offset, sizeof word);
    return word;
}

// The NUL-terminated text at offset, or false when it does not end inside the record.
bool textAt(const std::vector<uint8_t>& buffer, size_t offset, std::string& out)
{
    if (offset >= kTranslationRecordBytes)
        return false;
    const void* nul = std::memchr(buffer.data() + offset, 0, kTranslationRecordBytes - offset);
    if (!nul)
        return false;
    out.assign(reinterpret_cast<const char*>(buffer.data() + offset),
               static_cast<const uint8_t*>(nul) - (buffer.data() + offset));
    return true;
}

// A decoded translation record and its two Shift-JIS texts.
struct Decoded {
    // Filled with zeros, so what a decoder leaves unwritten reads as 0.
    std::vector<uint8_t> buffer = std::vector<uint8_t>(kTranslationRecordBytes + 1, 0);
    std::string original;
    std::string translation;
};

// The two directions pack their records differently, hence the two decoders; a negative result is
// a failure. In the decoded record, words 5 and 6 hold the byte offsets of the original and the
// translation, and both texts must end inside the record.
bool decode(const std::vector<uint8_t>& record, bool ej, Decoded& out)
{
    if (record.empty())
        return false;
    const int result = ej ? td_get_data_ej(record.data(), record.size(), out.buffer.data(), kTranslationRecordBytes)
                          : DecodeVarIntList(record.data(), record.size(), out.buffer.data(), kTranslationRecordBytes);
    if (result < 0)
        return false;
    if (!ej && wordAt(out.buffer, 13 * 2) == 4095)
        return false;
    return textAt(out.buffer, wordAt(out.buffer, 5 * 2), out.original)
           && textAt(out.buffer, wordAt(out.buffer, 6 * 2), out.translation);
}

// Turns the byte ranges of a record or an answer into a phrase in UTF-16 units; false when a count
// or a range does not fit.
bool toPhrase(const int32_t* byteRanges, int orgCount, int trnCount, const Decoded& texts, DassignTranPhrase& phrase)
{
    if (orgCount < 1 || trnCount < 1 || orgCount + trnCount > DassignTranPhrase::kMaxRanges)
        return false;
    phrase.orgCount = static_cast<int16_t>(orgCount);
    phrase.trnCount = static_cast<int16_t>(trnCount);
    // The original's ranges come first: with orgCount 2 and trnCount 1, entries 0 and 1 are
    // measured on the original and entry 2 on the translation. A failure leaves the phrase half
    // filled, so callers drop it.
    for (int i = 0; i < orgCount + trnCount; ++i)
        if (!ToWideRange(i < orgCount ? texts.original : texts.translation, byteRanges[i], phrase.ranges[i]))
            return false;
    return true;
}

// A negative or too large start, or a length of 0 or less, gives an empty text; a length running
// past the end is cut there by substr.
std::u16string sub(const std::u16string& text, int start, int length)
{
    if (start < 0 || length <= 0 || static_cast<size_t>(start) >= text.size())
        return {};
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(length));
}

// The pattern must hold two %s, as the ruby templates do. Only the pattern is searched, so a %s
// inside the inserted texts stays as it is.
void appendFormatted(std::u16string& out, std::u16string_view pattern, const std::u16string& first,
                     const std::u16string& second)
{
    const std::u16string_view mark = u"%s";
    const size_t one = pattern.find(mark);
    const size_t two = pattern.find(mark, one + 2);
    out.append(pattern.substr(0, one));
    out.append(first);
    out.append(pattern.substr(one + 2, two - one - 2));
    out.append(second);
    out.append(pattern.substr(two + 2));
}

// A COLORREF keeps red in its lowest byte: 0x0000FF gives "rgb(255, 0, 0)".
std::string rgbText(COLORREF colour)
{
    char text[48];
    std::snprintf(text, sizeof text, "rgb(%d, %d, %d)", static_cast<int>(colour & 0xFF),
                  static_cast<int>((colour >> 8) & 0xFF), static_cast<int>((colour >> 16) & 0xFF));
    return text;
}

// strnlen stops at the size of the array, in case the name fills it without a NUL.
std::string faceName(const LOGFONTA& font)
{
    return std::string(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName));
}

}  // namespace

// Keeps m_phrases sorted by the start of the first original range, with no two phrases sharing a
// start. Of two phrases with the same start the first one stays and the second is refused, as is a
// phrase with a range outside its text.
bool CassignTranEquivInfo::Insert(const DassignTranPhrase& phrase)
{
    const int orgCount = phrase.orgCount;
    const int trnCount = phrase.trnCount;
    if (orgCount < 1 || trnCount < 1 || orgCount + trnCount > DassignTranPhrase::kMaxRanges)
        return false;
    for (int i = 0; i < orgCount + trnCount; ++i) {
        const int start = DassignTranPhrase::RangeStart(phrase.ranges[i]);
        const int length = DassignTranPhrase::RangeLength(phrase.ranges[i]);
        const bool original = i < orgCount;
        // A negative translation range is left out of the ruby; an original range must be real.
        if (!original && (start < 0 || length < 0))
            continue;
        const size_t size = original ? m_strOrg.size() : m_strTrn.size();
        if (start < 0 || length < 0 || static_cast<size_t>(start) + static_cast<size_t>(length) > size)
            return false;
    }
    const int start = DassignTranPhrase::RangeStart(phrase.ranges[0]);
    // Finds the first phrase that does not start earlier: with starts 0 and 7 present, a phrase
    // starting at 4 goes between them.
    auto at = std::lower_bound(m_phrases.begin(), m_phrases.end(), start, [](const DassignTranPhrase& p, int s) {
        return DassignTranPhrase::RangeStart(p.ranges[0]) < s;
    });
    if (at != m_phrases.end() && DassignTranPhrase::RangeStart(at->ranges[0]) == start)
        return false;
    m_phrases.insert(at, phrase);
    return true;
}

// Copies the original from left to right, with q as the end of what has been written, and wraps
// the first original range of each phrase in a RUBY element. Further original ranges of a phrase
// get no ruby of their own. The templates follow RubiPos: the space after, around, before or
// absent; an alignment outside 0 to 3 uses the first. Without phrases it answers false and leaves
// out untouched.
bool CassignTranEquivInfo::MakeRubyHtml(std::u16string& out, int alignment) const
{
    static constexpr std::u16string_view kTemplates[] = {
        u"<RUBY class=\"QrHTML_RUBY\">%s<RT>%s&nbsp;</RUBY>",
        u"<RUBY class=\"QrHTML_RUBY\">%s<RT>&nbsp;%s&nbsp;</RUBY>",
        u"<RUBY class=\"QrHTML_RUBY\">%s<RT>&nbsp;%s</RUBY>",
        u"<RUBY class=\"QrHTML_RUBY\">%s<RT>%s</RUBY>",
    };
    const std::u16string_view pattern = kTemplates[alignment >= 0 && alignment <= 3 ? alignment : 0];
    std::u16string body;
    int q = 0;
    for (const DassignTranPhrase& phrase : m_phrases) {
        const int start = DassignTranPhrase::RangeStart(phrase.ranges[0]);
        const int length = DassignTranPhrase::RangeLength(phrase.ranges[0]);
        // The text between the previous phrase and this one goes out without ruby.
        if (start > q)
            body += EscapeHtmlWide(sub(m_strOrg, q, start - q));
        const std::u16string base = sub(m_strOrg, start, length);
        const int32_t firstTrn = phrase.ranges[phrase.orgCount];
        std::u16string ruby = sub(m_strTrn, DassignTranPhrase::RangeStart(firstTrn), DassignTranPhrase::RangeLength(firstTrn));
        if (phrase.trnCount > 1) {
            // The map puts the pieces into the order of the translation, whatever order the phrase
            // lists them in; a second range with the same start is dropped.
            std::map<int, int> byStart;  // one range per start
            for (int i = phrase.orgCount; i < phrase.orgCount + phrase.trnCount; ++i) {
                const int s = DassignTranPhrase::RangeStart(phrase.ranges[i]);
                const int l = DassignTranPhrase::RangeLength(phrase.ranges[i]);
                if (s >= 0 && l >= 0)
                    byStart.emplace(s, l);
            }
            std::u16string joined;
            bool havePrevious = false;
            int prevStart = 0, prevEnd = 0;
            for (const auto& [s, l] : byStart) {
                // A wave mark shows a gap between two pieces. Ranges (2, length 3) and (8, length
                // 2) get one because 5 is not 8; (2, length 3) and (5, length 2) touch and are
                // joined directly.
                if (havePrevious && prevEnd != s && s + l != prevStart)
                    joined += u'\uFF5E';
                joined += sub(m_strTrn, s, l);
                havePrevious = true;
                prevStart = s;
                prevEnd = s + l;
            }
            // If the pieces gave no text, the ruby of the first translation range stays.
            if (!joined.empty())
                ruby = joined;
        }
        appendFormatted(body, pattern, EscapeHtmlWide(base), EscapeHtmlWide(ruby));
        q = start + length;
    }
    // The rest of the original after the last phrase. Without phrases nothing is added, so body
    // stays empty and the result is false.
    if (q >= 0 && static_cast<size_t>(q) < m_strOrg.size() && !m_phrases.empty())
        body += EscapeHtmlWide(m_strOrg.substr(static_cast<size_t>(q)));
    if (body.empty())
        return false;
    out = u"<DIV>" + body + u"</DIV>";
    return true;
}

// The low 16 bits hold the start and the high 16 bits the length, both in Shift-JIS bytes. The
// text before the range and the range itself are converted separately and their UTF-16 units
// counted. In "A日本", 0x00020003 means start 3 and length 2: "A日" gives start 2 and "本" gives
// length 1.
bool ToWideRange(std::string_view sjis, int32_t byteRange, int32_t& out)
{
    const size_t start = static_cast<uint32_t>(byteRange) & 0xFFFF;
    const size_t length = (static_cast<uint32_t>(byteRange) >> 16) & 0xFFFF;
    if (start + length > sjis.size())
        return false;
    const size_t wideStart = toWide(sjis.substr(0, start)).size();
    const size_t wideLength = toWide(sjis.substr(start, length)).size();
    // Start and length must each fit a signed 16-bit number; Insert gives negative values a
    // meaning of their own.
    if (wideStart > 0x7FFF || wideLength > 0x7FFF)
        return false;
    out = DassignTranPhrase::MakeRange(static_cast<int>(wideStart), static_cast<int>(wideLength));
    return true;
}

std::u16string EscapeHtmlWide(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        switch (c) {
        case u'&': out += u"&amp"; break;
        case u'<': out += u"&lt"; break;
        case u'>': out += u"&gt"; break;
        case u'"': out += u"&quot"; break;
        default: out += c;
        }
    }
    return out;
}

// Works byte by byte, which suits Shift-JIS too: the second byte of a double-byte character is
// never below 0x40, while the brackets are 0x3C and 0x3E. Ampersands stay, so entities already in
// the text survive.
void EscapeAngleBrackets(std::string& text)
{
    if (text.empty())
        return;
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    text = std::move(out);
}

// Word 0 is the number of entries, words 2 and 3 the byte offsets of the entry table and the range
// table. Answers null only when the record cannot be decoded; entries that do not fit are skipped,
// so the result may hold no phrases.
std::unique_ptr<CassignTranEquivInfo> BuildEquivFromRecord(const std::vector<uint8_t>& record, bool ej)
{
    Decoded decoded;
    if (!decode(record, ej, decoded))
        return nullptr;
    auto info = std::make_unique<CassignTranEquivInfo>(toWide(decoded.original), toWide(decoded.translation));
    const auto& buffer = decoded.buffer;
    const size_t entries = wordAt(buffer, 0);
    const size_t entryTable = wordAt(buffer, 2 * 2);
    const size_t rangeTable = wordAt(buffer, 3 * 2);
    for (size_t i = 0; i < entries; ++i) {
        // An entry is seven words: word 0 is the index of its first range, words 1 and 2 are the
        // counts of original and translation ranges, and words 4 and 5 are the markers tested
        // below.
        const size_t entry = entryTable + 14 * i;
        // Later entries would lie even further out, so the loop ends; a bad range table position
        // below costs only its own entry.
        if (entry + 14 > kTranslationRecordBytes)
            break;
        const size_t first = wordAt(buffer, entry);
        // Read as signed, so 0xFFFF becomes -1 and is skipped below.
        const int orgCount = static_cast<int16_t>(wordAt(buffer, entry + 2));
        const int trnCount = static_cast<int16_t>(wordAt(buffer, entry + 4));
        const int marker4 = static_cast<int16_t>(wordAt(buffer, entry + 8));
        const int marker5 = static_cast<int16_t>(wordAt(buffer, entry + 10));
        if ((ej && marker4 >= 1) || marker5 < 0 || orgCount < 1 || trnCount < 1)
            continue;
        // Must come before the memcpy, which fills an array of kMaxRanges elements.
        if (orgCount + trnCount > DassignTranPhrase::kMaxRanges)
            continue;
        // Each range takes 4 bytes: a first index of 3 starts 12 bytes into the range table.
        const size_t ranges = rangeTable + 4 * first;
        if (ranges + 4 * static_cast<size_t>(orgCount + trnCount) > kTranslationRecordBytes)
            continue;
        int32_t byteRanges[DassignTranPhrase::kMaxRanges] = {};
        std::memcpy(byteRanges, buffer.data() + ranges, 4 * static_cast<size_t>(orgCount + trnCount));
        DassignTranPhrase phrase;
        if (toPhrase(byteRanges, orgCount, trnCount, decoded, phrase))
            info->Insert(phrase);
    }
    return info;
}

// Uses the record only for its two texts; the pairing comes from the engine. p walks over the
// original in Shift-JIS bytes, not in UTF-16 units, because the engine's positions and ranges are
// in bytes.
std::unique_ptr<CassignTranEquivInfo> BuildEquivByRequests(CengineAccessBase& engine, const std::vector<uint8_t>& record,
                                                           bool ej)
{
    Decoded decoded;
    if (!decode(record, ej, decoded))
        return nullptr;
    auto info = std::make_unique<CassignTranEquivInfo>(toWide(decoded.original), toWide(decoded.translation));
    const int length = static_cast<int>(decoded.original.size());
    int p = 0;
    while (p < length) {
        CengineAccessParam param;
        param.SetEquivWhichStart(0, p);
        if (!engine.Request(EengineRequest::kGetEquiv, &param)) {
            // Any other failure gives up the whole result, including the phrases already
            // collected.
            if (engine.GetResultCode() != kNoEquivHere)
                return nullptr;
            ++p;
            continue;
        }
        const EG_TRAN_EQUIV_T& equiv = param.GetEquiv();
        // The next position unless a phrase reaches further, so the loop moves on even after an
        // answer that cannot be used.
        int next = p + 1;
        DassignTranPhrase phrase;
        if (equiv.orgCount >= 1 && equiv.trnCount >= 1 && toPhrase(equiv.ranges, equiv.orgCount, equiv.trnCount, decoded, phrase)) {
            info->Insert(phrase);
            // Goes on behind the phrase's first original range: at position 4 a range with start 4
            // and length 6 leads to 10.
            const int end = static_cast<int>(equiv.ranges[0] & 0xFFFF) + static_cast<int>((equiv.ranges[0] >> 16) & 0xFFFF);
            if (end > p)
                next = end;
        }
        p = next;
    }
    return info;
}

// Puts the arguments in place of the %s marks in order and turns %% into one %; any other % is
// copied as it is. The inserted texts are not scanned again, so a % inside them stays.
std::string FormatHtmlTemplate(std::string_view pattern, const std::vector<std::string_view>& args)
{
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == 's') {
                // A mark with no argument left disappears from the page.
                if (next < args.size())
                    out.append(args[next]);
                ++next;
                ++i;
                continue;
            }
            if (pattern[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string MakeRubyStyleText(const DtransRubiSetting& setting)
{
    static const char* const kWords[] = {"left", "center", "right", "distribute-space"};
    const char* word = setting.RubiPos >= 0 && setting.RubiPos <= 3 ? kWords[setting.RubiPos] : "";
    // A LOGFONT height may be negative, so the absolute values are added: -16 and -9 give a line
    // height of 25pt.
    const int lineHeight = std::abs(setting.lfOrgFont.lfHeight) + std::abs(setting.lfRubiFont.lfHeight);
    std::string style;
    char line[256];
    // Only numbers go through the fixed buffer; the font names are appended to the string
    // directly.
    std::snprintf(line, sizeof line, "BODY { font-size: %dpt; font-family: ", setting.OrgFontSize);
    style += line;
    style += faceName(setting.lfOrgFont) + "; color: " + rgbText(setting.OrgFontColor) + ";} \n";
    style += std::string("RUBY { ruby-align: ") + word + ";} \n";
    std::snprintf(line, sizeof line, "RT { font-size: %dpt; font-family: ", setting.RubiFontSize);
    style += line;
    style += faceName(setting.lfRubiFont) + "; color: " + rgbText(setting.RubiFontColor)
             + ";vertical-align:text-bottom;} \n";
    std::snprintf(line, sizeof line, "DIV { line-height: %dpt;} \n", lineHeight);
    style += line;
    return style;
}

// The template takes the style at its first %s and the body at its second. The body grows in
// UTF-16 and is converted once at the end, since the templates are Shift-JIS.
std::string MakeRubyResultPage(std::string_view pattern, const DtransRubiSetting& setting,
                               const CassignTranEquivInfoList& list)
{
    const int alignment = setting.RubiPos >= 0 && setting.RubiPos <= 3 ? setting.RubiPos : 0;
    std::u16string body;
    for (size_t i = 0; i < list.GetCount(); ++i) {
        // The rule goes before each entry but the first, even when that entry then yields no ruby.
        if (i > 0)
            body += u"<hr>";
        std::u16string ruby;
        if (list.GetAt(i)->MakeRubyHtml(ruby, alignment))
            body += ruby;
    }
    const std::string style = MakeRubyStyleText(setting);
    const std::string sjisBody = toSjis(body);
    return FormatHtmlTemplate(pattern, {style, sjisBody});
}
