/*
 * Turns a parse area back into text, one line for each translation, made of a headword part, a
 * pattern part and a translation part. A shared walk goes through headwords, patterns and
 * translations, builds the three strings and hands them to a callback that writes to a file or a
 * buffer. The global output mode steers the part builders and the file writer alike: 0 gives
 * source text with codes, 1 and 2 give plain texts as tab- or comma-separated fields. Codes end in
 * "/", so builders remember a position and take back a slash or marker that nothing followed.
 */
#include "dictsrc/DicSrcWriter.h"

#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDEnding.h"
#include "dictsrc/DicSrcArea.h"
#include "dictsrc/DicSrcText.h"
#include "dictsrc/DicSrcWalk.h"

#include <cstring>
#include <vector>

using namespace dicsrc;

namespace {

int g_mode = 0;

int32_t Id(const char* symbol)
{
    return JDSymbolCode(symbol);
}

// A null text becomes an empty string, so callers only have to test for empty.
std::string Text(const DicSrcArea* area, int handle)
{
    const char* text = dicsrc_text(area, handle);
    return text ? text : "";
}

std::string Quote(const std::string& text)
{
    // The extra three bytes are for two quote marks and the NUL: a three-byte text such as "a b"
    // needs six.
    std::vector<char> out(text.size() + 3);
    dicsrc_quote_word(text.c_str(), out.data());
    return out.data();
}

// A code's symbol and "/"; an English part of speech without its "E_"; nothing for code 0 or an
// unknown code.
void PutCode(std::string& out, int code)
{
    const JDCodeRecord* record = code > 0 ? jdcode_record(code) : nullptr;
    if (!record)
        return;
    std::string name = !record->symbol.empty() ? record->symbol : record->jname;
    if (name.empty())
        return;
    if (record->field == JDF_EPOS && name.size() > 2)
        name.erase(0, 2);
    out += name;
    out += '/';
}

void PutCodes(std::string& out, const DicSrcArea* area, std::size_t list)
{
    for (std::uint16_t code : ListValues(area, list))
        PutCode(out, code);
}

// "key=" and the quoted text for the first value, "," and the text for a further one, then "/".
void PutKeyed(std::string& out, const char* key, const std::vector<std::string>& values)
{
    out += key;
    out += '=';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i)
            out += ',';
        out += Quote(values[i]);
    }
    out += '/';
}

// The same attribute slots are read differently by part of speech: for "N", slots A and B are text
// handles and C to E are codes, while for "D" slots A to C are codes. Other parts of speech write
// nothing. The offset a may lie in a headword or in a pattern, as both carry such a block.
void PutAttributes(std::string& out, const DicSrcArea* area, int32_t pos, std::size_t a)
{
    if (pos == Id("N")) {
        PutCodes(out, area, a + attr::kFeatures);
        for (std::size_t slot : {attr::kSlotC, attr::kSlotD, attr::kSlotE})
            PutCode(out, dicsrc_get(area, a + slot));
        const std::string first = Text(area, dicsrc_get(area, a + attr::kSlotA));
        const std::string second = Text(area, dicsrc_get(area, a + attr::kSlotB));
        if (!first.empty() || !second.empty()) {
            // An empty first text keeps its place so that the second is still read as the second:
            // with only "x" in slot B the result is UNIT=,x/.
            std::vector<std::string> values{first};
            if (!second.empty())
                values.push_back(second);
            PutKeyed(out, "UNIT", values);
        }
    } else if (pos == Id("D")) {
        PutCodes(out, area, a + attr::kFeatures);
        for (std::size_t slot : {attr::kSlotA, attr::kSlotB, attr::kSlotC})
            PutCode(out, dicsrc_get(area, a + slot));
    }
}

// Offset 0 stands for "no such headword", which callers test before reading anything.
std::size_t HeadwordAt(const DicSrcArea* area, int h)
{
    return h >= 0 && h < dicsrc_get_i16(area, kHeadwordCount) ? dicsrc_headword(h) : 0;
}

// p is the position within the headword's chain, not an index into the pattern pool; the chain is
// walked to translate one into the other.
std::size_t PatternAt(const DicSrcArea* area, int h, int p)
{
    const std::size_t head = HeadwordAt(area, h);
    if (!head)
        return 0;
    const std::vector<int> patterns = ChainMembers(area, DICSRC_PATTERNS, head + headword::kPatterns);
    return p >= 0 && static_cast<std::size_t>(p) < patterns.size() ? At(DICSRC_PATTERNS, patterns[p]) : 0;
}

void PutWord(std::string& out, const DicSrcArea* area, std::size_t w)
{
    if (dicsrc_get8(area, w + word::kCaret))
        out += "^ ";
    const std::string text = Text(area, dicsrc_get(area, w + word::kText));
    // A word without text stands for a case element and is written as its case number.
    out += text.empty() ? std::to_string(dicsrc_get_i16(area, w + word::kCase)) : Quote(text);
    out += '/';
    const std::size_t mark = out.size();
    const int32_t epos = dicsrc_get(area, w + word::kEPos);
    PutCode(out, epos);
    const int forms = dicsrc_get_i16(area, w + word::kForms);
    const std::size_t f = forms > 0 ? At(DICSRC_FORMS, forms) : 0;
    // Slots are 16-bit values, slot n at byte 2n of the form record. Without a record each reads
    // as 0, which writes nothing. Whether a slot holds a text handle or a code depends on the
    // English part of speech tested below.
    auto slot = [&](int n) -> std::uint16_t { return f ? dicsrc_get(area, f + 2 * static_cast<std::size_t>(n)) : 0; };
    auto forms_of = [&](int count) {
        // The first form decides whether the list is written at all. Once it is, a later form
        // without text leaves an empty place between the commas, so the remaining ones keep their
        // positions.
        if (slot(0) == 0)
            return;
        std::vector<std::string> values;
        for (int n = 0; n < count; ++n)
            values.push_back(Text(area, slot(n)));
        PutKeyed(out, "IT", values);
    };
    if (f) {
        if (epos == Id("E_N")) {
            forms_of(1);
            if (slot(1))
                PutKeyed(out, "DE", {Text(area, slot(1))});
            if (slot(2))
                PutKeyed(out, "NI", {Text(area, slot(2))});
            for (int n = 3; n <= 6; ++n)
                PutCode(out, slot(n));
        } else if (epos == Id("E_V")) {
            forms_of(4);
        } else if (epos == Id("E_A") || epos == Id("E_DM") || epos == Id("E_QA")) {
            forms_of(2);
            PutCode(out, slot(2));
            PutCode(out, slot(3));
        } else if (epos == Id("E_D") || epos == Id("E_QD")) {
            forms_of(2);
            PutCode(out, slot(2));
        }
    }
    PutCodes(out, area, w + word::kGeneration);
    PutCode(out, dicsrc_get(area, w + word::kAn));
    // With no codes after it the slash is taken back, so a plain word comes out as dog rather than
    // dog/.
    if (out.size() == mark)
        out.pop_back();
}

// Calls line(head, pattern, translation) for every translation of the area.
template <class Line>
int EachLine(const DicSrcArea* area, Line line)
{
    int lines = 0;
    std::string head, pattern, trans;
    const int count = dicsrc_get_i16(area, kHeadwordCount);
    // The second bound keeps the walk inside the headword table even if the stored count is too
    // large.
    for (int h = 0; h < count && h < kMaxHeadwords; ++h) {
        dicsrc_headword_part(area, h, head);
        const std::size_t hw = dicsrc_headword(h);
        const std::vector<int> patterns = ChainMembers(area, DICSRC_PATTERNS, hw + headword::kPatterns);
        for (std::size_t p = 0; p < patterns.size(); ++p) {
            dicsrc_pattern_part(area, h, static_cast<int>(p), pattern);
            const std::size_t pt = At(DICSRC_PATTERNS, patterns[p]);
            // The local string named pattern does not get in the way here: a name before :: is
            // looked up only among namespaces and types. A pattern without translations yields no
            // line.
            const std::size_t translations = ChainMembers(area, DICSRC_TRANS, pt + pattern::kTranslations).size();
            for (std::size_t t = 0; t < translations; ++t) {
                dicsrc_translation_part(area, h, static_cast<int>(p), static_cast<int>(t), trans);
                if (line(head, pattern, trans))
                    ++lines;
            }
        }
    }
    return lines;
}

}  // namespace

void dicsrc_set_output_mode(int mode)
{
    g_mode = mode == 1 || mode == 2 ? mode : 0;
}

int dicsrc_output_mode()
{
    return g_mode;
}

void dicsrc_headword_part(const DicSrcArea* area, int h, std::string& out)
{
    out.clear();
    const std::size_t hw = area ? HeadwordAt(area, h) : 0;
    if (!hw)
        return;
    const std::string text = Text(area, dicsrc_get(area, hw + headword::kText));
    // Outside mode 0 the headword is its bare text, without quoting here; the comma writer adds
    // its own quotes.
    if (g_mode != 0) {
        out = text;
        return;
    }
    out = "*" + Quote(text);
    const std::string reading = Text(area, dicsrc_get(area, hw + headword::kReading));
    if (!reading.empty())
        out += ":" + Quote(reading);
    const std::string second = Text(area, dicsrc_get(area, hw + headword::kSecondForm));
    if (!second.empty())
        out += "|" + Quote(second);
    // The blank is a placeholder whose fate depends on what follows. If a code N/ is added, "*word
    // N/" becomes "*word/N/"; if nothing is added, the blank is removed and "*word" remains.
    const std::size_t blank = out.size();
    out += ' ';
    const int32_t pos = dicsrc_get_i16(area, hw + headword::kPos);
    PutCode(out, pos);
    if (pos != Id("N") && pos != Id("D"))
        PutCode(out, dicsrc_get_i16(area, hw + headword::kInflection));
    PutAttributes(out, area, pos, hw + headword::kAttributes);
    if (out.size() == blank + 1)
        out.pop_back();
    else
        out[blank] = '/';
}

void dicsrc_pattern_part(const DicSrcArea* area, int h, int p, std::string& out)
{
    out.clear();
    const std::size_t pt = area ? PatternAt(area, h, p) : 0;
    if (!pt)
        return;
    out = "+";
    bool first = true;
    for (int index : ChainMembers(area, DICSRC_CASES, pt + pattern::kCases)) {
        const std::size_t c = At(DICSRC_CASES, index);
        if (!first)
            out += ' ';
        first = false;
        const bool optional = dicsrc_get8(area, c + caseelem::kOptional) != 0;
        if (optional)
            out += '(';
        out += std::to_string(dicsrc_get(area, c + caseelem::kNumber));
        out += '/';
        const std::size_t mark = out.size();
        PutCode(out, dicsrc_get(area, c + caseelem::kPos));
        // The kind tells how the content field is to be read: 1 means the head of a code list, 2 a
        // text handle. Other kinds write no content.
        const int kind = dicsrc_get8(area, c + caseelem::kKind);
        if (kind == 1) {
            PutCodes(out, area, c + caseelem::kContent);
        } else if (kind == 2) {
            const std::string content = Text(area, dicsrc_get(area, c + caseelem::kContent));
            if (!content.empty())
                out += content + "/";
        }
        PutCodes(out, area, c + caseelem::kRestrictions);
        const std::string particle = Text(area, dicsrc_get(area, c + caseelem::kParticle));
        // When no code came between number and particle, the slash is dropped and the particle
        // follows the number directly. An element with neither codes nor particle keeps it, as in
        // "1/".
        if (out.size() == mark && !particle.empty())
            out.pop_back();
        out += particle;
        if (optional)
            out += ')';
    }
    // The "$/" marker is written on trial and cut off again, with its leading blank, when the
    // pattern has no restrictions or attributes.
    const std::size_t before = out.size();
    out += first ? "$/" : " $/";
    const std::size_t mark = out.size();
    PutCodes(out, area, pt + pattern::kRestrictions);
    PutAttributes(out, area, dicsrc_get_i16(area, pt + pattern::kPos), pt + pattern::kAttributes);
    if (out.size() == mark)
        out.resize(before);
}

void dicsrc_translation_part(const DicSrcArea* area, int h, int p, int t, std::string& out)
{
    out.clear();
    const std::size_t pt = area ? PatternAt(area, h, p) : 0;
    if (!pt)
        return;
    const std::vector<int> trans = ChainMembers(area, DICSRC_TRANS, pt + pattern::kTranslations);
    if (t < 0 || static_cast<std::size_t>(t) >= trans.size())
        return;
    const std::vector<int> words = ChainMembers(area, DICSRC_WORDS, At(DICSRC_TRANS, trans[t]) + trans::kWords);
    if (g_mode != 0) {
        // Words without text, which stand for cases, are passed over before the blank is added, so
        // no double blanks arise.
        for (int index : words) {
            const std::string text = Text(area, dicsrc_get(area, At(DICSRC_WORDS, index) + word::kText));
            if (text.empty())
                continue;
            if (!out.empty())
                out += ' ';
            out += text;
        }
        return;
    }
    out = "=";
    auto caseOf = [&](std::size_t i) { return dicsrc_get_i16(area, At(DICSRC_WORDS, words[i]) + word::kCase); };
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i)
            out += ' ';
        const int number = caseOf(i);
        // A run of two or more neighbours sharing a case number of 2 or more is a group.
        const bool opens = number >= 2 && (i == 0 || caseOf(i - 1) != number) && i + 1 < words.size() &&
                           caseOf(i + 1) == number;
        // Case numbers 2, 2, 3 put one pair of parentheses round the first two words, and the lone
        // 3 gets none. Neighbours that share 0 or 1 are not grouped.
        const bool closes = number >= 2 && i > 0 && caseOf(i - 1) == number &&
                            (i + 1 == words.size() || caseOf(i + 1) != number);
        if (opens)
            out += '(';
        PutWord(out, area, At(DICSRC_WORDS, words[i]));
        if (closes)
            out += ')';
    }
}

int dicsrc_write_area(const DicSrcArea* area, std::FILE* file)
{
    if (!area || !file)
        return 0;
    return EachLine(area, [&](const std::string& head, const std::string& pattern, const std::string& trans) {
        if (g_mode == 0)
            return std::fprintf(file, "%s %s %s\n", head.c_str(), pattern.c_str(), trans.c_str()) > 0;
        // The field modes leave the pattern out: a line holds just headword and translation, and
        // the null ends the list for the field writers.
        const char* fields[] = {head.c_str(), trans.c_str(), nullptr};
        return (g_mode == 1 ? dicsrc_write_tab(file, fields) : dicsrc_write_comma(file, fields)) > 0;
    });
}

int dicsrc_write_area_buffer(const DicSrcArea* area, char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return 0;
    buffer[0] = '\0';
    if (!area)
        return 0;
    // The part builders read the global mode, so source text is forced for the length of the walk
    // and the caller's mode is put back afterwards.
    const int saved = g_mode;
    g_mode = 0;
    std::size_t used = 0;
    const int lines = EachLine(area, [&](const std::string& head, const std::string& pattern, const std::string& trans) {
        // The three extra bytes are two blanks and the line feed. Parts of 5, 4 and 6 bytes make
        // 18, and the strict comparison asks for at least 19 free bytes so that the NUL fits.
        const std::size_t length = head.size() + pattern.size() + trans.size() + 3;
        if (length >= size - used)
            return false;
        std::snprintf(buffer + used, size - used, "%s %s %s\n", head.c_str(), pattern.c_str(), trans.c_str());
        used += length;
        return true;
    });
    g_mode = saved;
    return lines;
}
