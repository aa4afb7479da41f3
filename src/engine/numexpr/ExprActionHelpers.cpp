/*
 * Supplies the rule actions of the number grammar with symbol filtering, text tests, number and
 * unit joining, and marker handling. Character tests on digits go through ForEachChar, so that a
 * two-byte Shift-JIS character is judged whole. For joining, CombineCountedUnit and
 * CombineFormPair pick forms out of a "singular,plural" text and leave the placing to
 * CombineNumberUnit. Functions that take a context read daughters from index 1 up, as item 0 is
 * the mother, and a composed text reaches the mother through ExprAcceptText.
 */
#include "numexpr/ExprActionHelpers.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "numexpr/ExprNumberWords.h"
#include "regex/JRegexp.h"
#include "text/SJISText.h"

namespace {

// The Korean word "몇" (several) in the engine's extension encoding: a number that begins with it
// is written apart from its counter.
constexpr char kKoreanSeveral[] = "\xF0\x76\xF7\xD8";
// "{{呼応:" in Shift-JIS.
constexpr char kCorrespondenceOpen[] = "{{\x8C\xC4\x89\x9E:";

// Bytes 0xA0 to 0xDF fall between the two ranges because Shift-JIS uses them for single-byte
// characters.
bool IsLead(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Splits Shift-JIS text into characters (one or two bytes; a final lone lead byte stands alone).
template <typename F>
void ForEachChar(const std::string& text, F f)
{
    // The callback returns false to stop the walk early. A full-width digit followed by an ASCII
    // one arrives as a two-byte piece and a one-byte piece.
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = IsLead(b) && i + 1 < text.size() ? 2 : 1;
        if (!f(text.substr(i, n)))
            return;
        i += n;
    }
}

// Expects one character as ForEachChar cuts it; an empty string must not be passed, since the
// second byte is read for any size but 1.
bool IsDigitChar(const std::string& c)
{
    if (c.size() == 1)
        return c[0] >= '0' && c[0] <= '9';
    const auto b1 = static_cast<unsigned char>(c[1]);
    return static_cast<unsigned char>(c[0]) == 0x82 && b1 >= 0x4F && b1 <= 0x58;
}

bool IsCommaChar(const std::string& c)
{
    return c == "," || c == "\x81\x43";
}

bool IsPointChar(const std::string& c)
{
    return c == "." || c == "\x81\x44" || c == "\x81\x45";
}

bool IsBlankChar(const std::string& c)
{
    return c == " " || c == "\x81\x40";
}

}  // namespace

bool IsExprForeignTarget()
{
    return !IsPlainJEMode();
}

// The first group of symbols is off in every mode but the plain one, the second only in JC or JK
// mode: 11007 is refused in all non-plain modes, 9008 just in those two. StartExprRule asks before
// it makes a mother, so a refused symbol costs no store space there.
bool IsExprSymbolEnabled(int symbol)
{
    if (IsPlainJEMode())
        return true;
    if ((symbol >= 11005 && symbol <= 11010) || symbol == 12006 || (symbol >= 12031 && symbol <= 12039) ||
        (symbol >= 12041 && symbol <= 12051) || (symbol >= 21002 && symbol <= 21006))
        return false;
    if (!IsJCMode() && !IsJKMode())
        return true;
    return !(symbol == 9008 || symbol == 9009 || symbol == 11025 || symbol == 20004);
}

// No digit is needed before the point: ".5" passes, while "5." lacks the digit after it and
// "1.2.3" has two points. Empty text fails for want of a point.
bool IsExprDecimalText(const std::string& text)
{
    int points = 0;
    bool digitAfterPoint = false;
    bool other = false;
    ForEachChar(text, [&](const std::string& c) {
        if (IsDigitChar(c)) {
            if (points == 1)
                digitAfterPoint = true;
        } else if (IsPointChar(c)) {
            ++points;
        } else {
            other = true;
        }
        return !other;
    });
    return !other && points == 1 && digitAfterPoint;
}

bool HasExprNonDigitChar(const std::string& text)
{
    bool found = false;
    ForEachChar(text, [&](const std::string& c) {
        // The walk must stop at the first hit, or a later digit would overwrite found. An ASCII
        // comma counts as a hit here, unlike the full-width one.
        found = !IsDigitChar(c) && c != "\x81\x43";
        return !found;
    });
    return found;
}

int ExprUngroupDigits(const std::string& text, std::string& out)
{
    std::vector<std::string> chars;
    ForEachChar(text, [&](const std::string& c) {
        chars.push_back(c);
        return true;
    });
    if (chars.size() < 5)
        return 0;
    // Digits are gathered aside so that out is untouched when a later character breaks the
    // grouping.
    std::string digits;
    int count = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // Counted from the right starting at 1, each fourth character has to be a comma. In
        // "12,345" the comma has fromRight 4, and the result is "12345" with count 5.
        const std::size_t fromRight = chars.size() - i;
        if (fromRight % 4 == 0) {
            if (!IsCommaChar(chars[i]))
                return 0;
        } else {
            if (!IsDigitChar(chars[i]))
                return 0;
            digits += chars[i];
            ++count;
        }
    }
    out += digits;
    return count;
}

// A text without a comma serves as both forms. "box,boxes" splits into "box" here and "boxes" in
// ExprPluralText, which cuts at the first comma and keeps any later ones.
std::string ExprSingularText(const std::string& text)
{
    const std::size_t comma = text.find(',');
    return comma == std::string::npos ? text : text.substr(0, comma);
}

std::string ExprPluralText(const std::string& text)
{
    const std::size_t comma = text.find(',');
    return comma == std::string::npos ? text : text.substr(comma + 1);
}

// Only a left side ending in an ASCII letter can clash, and then anything but a blank, "-" or "/"
// does: "five" with "km" and "km" with "5" are true, "5" with "km" is false.
bool WouldJoinWords(const std::string& left, const std::string& right)
{
    if (left.empty() || right.empty())
        return false;
    const auto last = static_cast<unsigned char>(left.back());
    if (last >= 0x80 || !std::isalpha(last))
        return false;
    return right[0] != ' ' && right[0] != '-' && right[0] != '/';
}

// For number "5" and unit "km", 'p' gives "km 5", 'n' gives "5 km" and 'c' gives "5km"; 's' is
// refused because "km" ends in a letter, though "$" would give "$5". An unknown placement drops
// the unit. A refusal leaves out unchanged.
bool CombineNumberUnit(const std::string& number, const std::string& unit, char placement, std::string& out)
{
    if (unit.empty()) {
        out = number;
        return true;
    }
    switch (placement) {
    case 'p':
        out = unit + " " + number;
        return true;
    case 's':
        if (WouldJoinWords(unit, number))
            return false;
        out = unit + number;
        return true;
    case 'n':
        out = number + " " + unit;
        return true;
    case 'c':
        if (WouldJoinWords(number, unit))
            return false;
        // The number is written before the unit is read, so out must not be the same string as
        // unit.
        out = number;
        if (IsJKMode() && number.compare(0, 4, kKoreanSeveral) == 0)
            out += ' ';
        out += unit;
        return true;
    case 'f': {
        const std::size_t at = unit.find("{{$}}");
        if (at == std::string::npos)
            return false;
        // The 5 is the length of "{{$}}": "about {{$}} km" with "5" becomes "about 5 km". Just the
        // first slot is filled.
        out = unit.substr(0, at) + number + unit.substr(at + 5);
        return true;
    }
    default:
        out = number;
        return true;
    }
}

bool CombineCountedUnit(const std::string& number, const std::string& unit, char plurality, char unitForm,
                        char placement, std::string& out)
{
    std::string chosen = unit;
    if (unitForm == 'c')
        chosen = plurality == 'p' ? ExprPluralText(unit) : ExprSingularText(unit);
    return CombineNumberUnit(number, chosen, placement, out);
}

// Joins each form separately and puts the comma back, so that the result can be split again:
// "mile,miles" with "per hour" placed 'n' gives "mile per hour,miles per hour". That holds only
// while the other text has no comma of its own. Nothing is written unless both joins succeed.
bool CombineFormPair(const std::string& forms, char unitForm, const std::string& other, char placement,
                     std::string& out)
{
    if (unitForm != 'c')
        return CombineNumberUnit(forms, other, placement, out);
    std::string singular;
    std::string plural;
    if (!CombineNumberUnit(ExprSingularText(forms), other, placement, singular) ||
        !CombineNumberUnit(ExprPluralText(forms), other, placement, plural))
        return false;
    out = singular + "," + plural;
    return true;
}

// Never refuses, unlike CombineNumberUnit, and writes the unit first for any placement other than
// 'n' and 'c'. The number keeps its raw text when it is too long for the buffer or
// FormatExprNumber fails.
void FormatNumberUnit(const ExprRuleContext* ctx, int numberDaughter, int unitDaughter, std::string& out)
{
    char buffer[512];
    const char* numberText = ctx->Text(numberDaughter);
    std::string number = numberText;
    if (std::strlen(numberText) < sizeof buffer && FormatExprNumber(numberText, buffer) == 0)
        number = buffer;
    const std::string unit = ctx->Text(unitDaughter);
    const signed char placement = ctx->Mark(0, unitDaughter);
    std::string chosen = unit;
    // Mark 1 of the unit equal to 'u' keeps the unit text as it is; otherwise mark 2 of the number
    // picks the singular on 's' and the plural on anything else.
    if (ctx->Mark(1, unitDaughter) != 'u')
        chosen = ctx->Mark(2, numberDaughter) == 's' ? ExprSingularText(unit) : ExprPluralText(unit);
    if (placement == 'n')
        out = number + " " + chosen;
    else if (placement == 'c')
        out = number + unit;
    else
        out = chosen + " " + number;
}

bool IsExprApproxWord(const std::string& text, bool exact)
{
    for (const char* word : {"approximately", "about", "around"}) {
        if (exact) {
            if (text == word)
                return true;
            continue;
        }
        const std::size_t n = std::strlen(word);
        // The word has to end there: "around 5" passes and "arounds" does not.
        if (text.compare(0, n, word) == 0 && (text.size() == n || text[n] == ' '))
            return true;
    }
    return false;
}

// The order of the arguments matters: "about" and "around 5" give true, swapped they give false.
bool AreBothExprApproxWords(const std::string& first, const std::string& second)
{
    return IsExprApproxWord(first, true) && IsExprApproxWord(second, false);
}

// Markers do not nest, as the first "}}" closes: "a{{x}}b" becomes "ab", but "{{a{{b}}c}}" leaves
// "c}}".
void StripExprMarkers(std::string& text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find("{{", i);
        if (open == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        const std::size_t close = text.find("}}", open + 2);
        if (close == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, open - i);
        i = close + 2;
    }
    text = out;
}

bool EndsWithUnmarkedText(const std::string& text, const std::string& tail)
{
    std::string stripped = text;
    StripExprMarkers(stripped);
    // The tail must be shorter than the stripped text, so "5km" ends with "km" but "km" alone does
    // not. The size test also keeps the subtraction from wrapping below zero.
    return stripped.size() > tail.size() && stripped.compare(stripped.size() - tail.size(), tail.size(), tail) == 0;
}

bool HasCorrespondenceMarker(const std::string& text, const std::string& key)
{
    return text.find(kCorrespondenceOpen + key + "}}") != std::string::npos;
}

// The count is taken from the daughter's slice of the input, not from its composed text.
void AppendLengthMarker(const ExprRuleContext* ctx, int i, std::string& out)
{
    std::string source;
    GetExprItemSource(ctx, i, source);
    out += "{{Length>" + std::to_string(SJISLength(source)) + "}}";
}

// Applies in plain mode, or in JT mode when neither JC nor JK is on. A daughter that does not
// exist also has feature 0, but its text is empty, so it adds nothing.
void AppendLoctNumOf(const ExprRuleContext* ctx, int i, std::string& out)
{
    const bool thai = IsJTMode() && !IsJCMode() && !IsJKMode();
    if (!IsPlainJEMode() && !thai)
        return;
    if (ctx->Feature(i) != 0)
        return;
    const std::string text = ctx->Text(i);
    std::string stripped = text;
    StripExprMarkers(stripped);
    // A text made of markers alone counts as empty, and one that already holds a "{{no:" marker is
    // left without this one.
    if (stripped.empty() || text.find("{{no:") != std::string::npos)
        return;
    out += "{{loct_num_of}}";
}

bool ExprZeroPad(std::size_t width, const std::string& digits, std::string& out)
{
    // Has to come before the subtraction, which is unsigned. Width 4 with "7" gives "0007"; the
    // characters themselves are not checked.
    if (digits.size() > width)
        return false;
    out = std::string(width - digits.size(), '0') + digits;
    return true;
}

// Empty text passes here, while IsExprDigitsText needs at least one digit.
bool IsAsciiDigitText(const std::string& text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool IsExprDigitsText(const std::string& text)
{
    // Compiled once, on the first call. The literal is split before "0-9" because "\x58" would
    // otherwise take the following 0 as another hex digit.
    static JRegexp pattern("^[\x82\x4F-\x82\x58"
                           "0-9]+$");
    return pattern.Match(text);
}

bool IsExprClockText(const std::string& text)
{
    // Checks the shape and not the values: "99:99" matches, "10:30:00" does not, since one colon
    // is allowed.
    static JRegexp pattern("^[\x82\x4F-\x82\x58"
                           "0-9]+[\x81\x46:][\x82\x4F-\x82\x58"
                           "0-9]+$");
    return pattern.Match(text);
}

// An empty head matches any text that is not null.
bool ExprStartsWith(const char* text, const char* head)
{
    if (!head || !text)
        return false;
    const std::size_t n = std::strlen(head);
    return n <= std::strlen(text) && std::strncmp(text, head, n) == 0;
}

// Tells a number written in digits from one written in words: a source of full-width digits with
// the text "15" passes, a source in kanji numerals with the same text fails.
bool IsDigitWrittenItem(const ExprRuleContext* ctx, int i)
{
    if (i < 1 || i >= ctx->count)
        return false;
    std::string source;
    GetExprItemSource(ctx, i, source);
    bool ok = true;
    ForEachChar(source, [&](const std::string& c) {
        ok = IsDigitChar(c) || IsBlankChar(c);
        return ok;
    });
    return ok && IsAsciiDigitText(ctx->Text(i));
}

// Turns the unset mark, which is compared by address, into null. The array still belongs to the
// word store and may be reused after FreeExprResults.
ExprWordRef* ExprItemWords(const ExprRuleContext* ctx, int i)
{
    if (i < 1 || i >= ctx->count || ctx->items[i].words == kExprWordsUnset)
        return nullptr;
    return ctx->items[i].words;
}

int ExprAcceptText(ExprRuleContext* ctx, const std::string& text)
{
    // A return of 1 makes CallExprAction refuse the rule, and CompleteRule then takes the edge and
    // its item back.
    if (text.size() > kExprComposeLimit)
        return 1;
    // SetText copies into the pool, so the caller's string may go away. A full pool still returns
    // 0 here; it surfaces as an error when a mother with unset text inherits the field.
    ctx->SetText(text);
    return 0;
}
