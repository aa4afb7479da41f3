// The actions of the dates and quantities table that build numbers, ranges, ordinals, numbering,
// amounts of money and units, counted quantities, rates, angles and temperatures.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dict/SemanticFeature.h"
#include "numexpr/ExprActionHelpers.h"
#include "numexpr/ExprNumberWords.h"
#include "numexpr/ExprText.h"
#include "numexpr/ExprQuantityActions.h"
#include "regex/JRegexp.h"
#include "text/SJISText.h"

namespace {

using namespace ExprDaughter;

// Words of the other targets, in the engine's extension encoding.
constexpr char kThaiPlusMinus[] = "\xF0\x44\xF5\xAF\xF0\x44\xF5\xBC\xF0\x44\xF5\x96\xF0\x44\xF5\xBA\xF0\x44\xF5\xAF";  // บวกลบ
constexpr char kThaiOf[] = "\xF0\x44\xF5\xD8\xF0\x44\xF5\xAE";                                                       // ใน
constexpr char kKoreanOrdinalPrefix[] = "\xF0\x7A\xF7\xC1";                                                          // 제
// Goes after the counter in CounterWithMe, while the prefix above goes before the number in
// OrdinalNumber and OrdinalPrefixed.
constexpr char kKoreanOrdinalSuffix[] = "\xF0\x7B\xF5\x90";                                                          // 째
// The per-unit words in Thai: /วัน, /ชั่วโมง, /นาที, /วินาที.
const struct {
    // UnitPerWord compares this with the whole text of the per-unit word, slash included, so a
    // different spelling such as "/hour" would stay untranslated.
    const char* english;
    const char* thai;
} kThaiPerUnits[] = {
    {"/day", "/\xF0\x44\xF5\xBC\xF0\x44\xF5\xC6\xF0\x44\xF5\xAE"},
    {"/h", "/\xF0\x44\xF5\x9F\xF0\x44\xF5\xC6\xF0\x44\xF5\xDD\xF0\x44\xF5\xBC\xF0\x44\xF5\xD7\xF0\x44\xF5\xB6\xF0\x44\xF5\x9C"},
    {"/m", "/\xF0\x44\xF5\xAE\xF0\x44\xF5\xC7\xF0\x44\xF5\xAC\xF0\x44\xF5\xCA"},
    {"/s", "/\xF0\x44\xF5\xBC\xF0\x44\xF5\xC9\xF0\x44\xF5\xAE\xF0\x44\xF5\xC7\xF0\x44\xF5\xAC\xF0\x44\xF5\xCA"},
};
constexpr char kDegreeSign[] = "\x81\x8B";  // °
// One double-byte character, which is why SignedNumber compares exactly two bytes with it.
constexpr char kWideBlank[] = "\x81\x40";  // the full-width blank
constexpr char kKanjiCho[] = "\x92\x9A";    // 丁
constexpr char kKanjiNani[] = "\x89\xBD";   // 何

// The numbering word before a number and its plural, for 第5号 and 第3～5号.
constexpr char kNumberingWord[] = "No.";
constexpr char kNumberingPlural[] = "Nos.";

// Requires the Chinese and Korean modes to be off as well, so a caller can ask without ruling them
// out first. The actions that test IsJTMode() directly have already returned for Korean, and they
// either return for Chinese too or treat it like Thai.
bool IsThai()
{
    return IsJTMode() && !IsJCMode() && !IsJKMode();
}

bool MatchesDottedNumber(const std::string& text)
{
    // At least three characters are needed: a digit at each end and one or more digits or dots
    // between. "1.2" and "123" match, while "12" and "1,234" do not.
    static JRegexp pattern("^[0-9][0-9.]+[0-9]$");
    return pattern.Match(text);
}

// Empty text counts as not being digits, so callers may go on to convert or split the text without
// a separate test.
bool IsDigitsOnly(const std::string& s)
{
    return !s.empty() && IsAsciiDigitText(s);
}

// --- Numbers, signs and ranges ---

int NumberSeparatorNumber(ExprRuleContext* c, ExprItem*, char*)  // 109 + 12008 + 109
{
    // Nothing is put between the three texts, so any blank has to come from the separator's own
    // text.
    return Accept(c, Tx(c, 1) + Tx(c, 2) + Tx(c, 3));
}

int AHalf(ExprRuleContext* c, ExprItem*, char*)  // 二分の一
{
    // The denominator comes first in Japanese, so 二分の一 has "2" as daughter 1 and "1" as daughter
    // 3. A result of 0 accepts the reading without composing a text here; 1 refuses it.
    return IsExprForeignTarget() || Tx(c, 1) != "2" || Tx(c, 3) != "1" ? 1 : 0;
}

int AQuarter(ExprRuleContext* c, ExprItem*, char*)  // 四分の一
{
    return IsExprForeignTarget() || Tx(c, 1) != "4" || Tx(c, 3) != "1" ? 1 : 0;
}

// Builds the English fraction from an ordinal denominator and a cardinal numerator. The daughters
// arrive in Japanese order, denominator first, so both renderings swap them.
int Fraction(ExprRuleContext* c, ExprItem*, char*)  // 三分の二
{
    // 三分の二 has "3" as daughter 1 and "2" as daughter 3, and becomes "2/3".
    if (IsExprForeignTarget())
        return Accept(c, Tx(c, 3) + "/" + Tx(c, 1));
    std::string denominator;
    if (!Num(c, 1, denominator))
        return 1;
    char ordinal[512];
    char numerator[512];
    // Both texts go into functions that work on fixed 512-byte buffers, so the lengths are checked
    // before either call.
    if (denominator.size() > kExprComposeLimit || Tx(c, 3).size() > kExprComposeLimit)
        return 1;
    // A non-digit in the denominator, such as "?" or a hyphen, leaves ordinal empty, and the test
    // below then refuses the fraction.
    EnglishOrdinal(denominator.c_str(), ordinal);
    NumberToEnglish(Tx(c, 3).c_str(), numerator);
    if (!*ordinal || !*numerator)
        return 1;
    // One part is "a third", as with a half and a quarter.
    if (Tx(c, 3) == "1")
        return Accept(c, std::string("a ") + ordinal);
    // Mark 2 carries the number: 's' singular, 'p' plural. A numerator marked singular takes the
    // article and leaves the ordinal without its plural s.
    if (Mk(c, 2, 3) == 's')
        return Accept(c, std::string("a ") + numerator + "-" + ordinal);
    return Accept(c, std::string(numerator) + "-" + ordinal + "s");
}

int SignedNumber(ExprRuleContext* c, ExprItem*, char*)  // ＋5
{
    // A blank between the sign and the number makes the sign an operator between two terms
    // (MTU - 40): joined, the subtraction would read as a negative number.
    std::string number;
    GetExprItemSource(c, 2, number);
    if (number.compare(0, 2, kWideBlank) == 0)
        return 1;
    // The sign has no effect on singular or plural, so the mark of the number itself is handed up.
    c->SetMark(2, Mk(c, 2, 2));
    return Accept(c, Tx(c, 1) + Tx(c, 2));
}

int PlusMinusBefore(ExprRuleContext* c, ExprItem*, char*)  // プラスマイナス before a number
{
    if (IsJCMode() || IsJKMode())
        return 1;
    // The blank at the end is part of the sign's text, because PlusMinusNumber joins sign and
    // number with nothing between them.
    return Accept(c, IsJTMode() ? std::string(kThaiPlusMinus) + " " : "plus or minus ");
}

int PlusMinusBetween(ExprRuleContext* c, ExprItem*, char*)  // プラスマイナス between numbers
{
    if (IsJCMode() || IsJKMode())
        return 1;
    // This form needs a blank on both sides, since NumberPlusMinusNumber joins its three texts
    // directly.
    return Accept(c, IsJTMode() ? std::string(" ") + kThaiPlusMinus + " " : " plus or minus ");
}

int PlusMinusNumber(ExprRuleContext* c, ExprItem*, char*)  // ±5
{
    return Accept(c, Tx(c, 1) + Tx(c, 2));
}

int NumberPlusMinusNumber(ExprRuleContext* c, ExprItem*, char*)  // 5±2
{
    return Accept(c, Tx(c, 1) + Tx(c, 2) + Tx(c, 3));
}

int DecimalNumber(ExprRuleContext* c, ExprItem*, char*)  // 1.5
{
    // A decimal counts as plural whatever its value, so 1.0 is plural too.
    c->SetMark(2, 'p');
    return Accept(c, Tx(c, 1));
}

// Fills the places below the unit. Daughter 2 is the unit as a run of zeros, and its length is the
// width that the rest must occupy: 3万5000 gives "3" and "5000", or "35000", while 3万50 pads "50"
// to "0050" and gives "30050". A rest wider than the unit refuses, as it would spill into the
// higher places.
int MyriadAndRest(ExprRuleContext* c, ExprItem*, char*)  // 3万5000
{
    std::string rest;
    if (!ExprZeroPad(Tx(c, 2).size(), Tx(c, 3), rest))
        return 1;
    return Accept(c, Tx(c, 1) + rest);
}

// The unit's text is its zeros, so multiplying is appending: "3" and "0000" make "30000".
int Myriads(ExprRuleContext* c, ExprItem*, char*)  // 3万
{
    return Accept(c, Tx(c, 1) + Tx(c, 2));
}

int LongNumberTimesUnit(ExprRuleContext* c, ExprItem*, char*)  // 10003 + 102
{
    const std::size_t zeros = Tx(c, 2).size();
    const std::size_t digits = Tx(c, 1).size();
    // A unit of four or more zeros needs at least five digits before it, and a smaller unit at
    // least two. "12" with "000" gives "12000", but "5" with "000" and "1234" with "0000" refuse.
    if ((zeros > 3 && digits < 5) || (zeros <= 3 && digits < 2))
        return 1;
    return Accept(c, Tx(c, 1) + Tx(c, 2));
}

// Sets the singular mark for the exact text "1" and the plural mark for the rest, including "0"
// and numbers with an open digit. CountedQuantity later reads this mark to choose the form of the
// counter.
int PluralUnlessOne(ExprRuleContext* c)
{
    c->SetMark(2, Tx(c, 1) == "1" ? 's' : 'p');
    return Accept(c, Tx(c, 1));
}

int LongNumber(ExprRuleContext* c, ExprItem*, char*)  // 10003
{
    return PluralUnlessOne(c);
}

int ShortNumber(ExprRuleContext* c, ExprItem*, char*)  // 10008
{
    return PluralUnlessOne(c);
}

// Multiplies by moving the decimal point through the text, so no floating-point rounding can
// occur. For 1.5万 the whole part is "1", the fraction "5" and the unit "0000"; the fraction uses
// up one zero and the result is "15000".
int DecimalTimesUnit(ExprRuleContext* c, ExprItem*, char*)  // 1.5万
{
    const std::string decimal = Tx(c, 1);
    const std::string zeros = Tx(c, 2);
    const std::size_t point = decimal.find('.');
    if (point == std::string::npos)
        return 1;
    std::string whole = decimal.substr(0, point);
    std::string fraction = decimal.substr(point + 1);
    // An empty whole part is allowed, but the fraction must have digits. A fraction longer than
    // the unit's zeros refuses, because digits would remain after the point: 1.23456万 is 12345.6.
    if ((!whole.empty() && !IsAsciiDigitText(whole)) || !IsDigitsOnly(fraction) || fraction.size() > zeros.size())
        return 1;
    // Each digit of the fraction takes the place of one zero of the unit.
    const std::string remaining = zeros.substr(fraction.size());
    whole.erase(0, whole.find_first_not_of('0') == std::string::npos ? whole.size() : whole.find_first_not_of('0'));
    // With no whole part left, zeros at the head of the fraction would lead the number. For 0.05万
    // the whole part "0" is gone, "05" becomes "5" and the two remaining zeros give "500".
    if (whole.empty())
        fraction.erase(0, std::min(fraction.find_first_not_of('0'), fraction.size()));
    return Accept(c, whole + fraction + remaining);
}

// Plain digits and dots of three characters or more pass through as they are; other texts, such as
// "1,234", also get a length marker.
int DigitsWithSigns(ExprRuleContext* c, ExprItem*, char*)  // 10004
{
    std::string text = Tx(c, 1);
    if (!MatchesDottedNumber(text))
        AppendLengthMarker(c, 1, text);
    c->SetMark(2, 's');
    return Accept(c, text);
}

// Turns the comma between two neighbouring digits into "or" for English, so "1,2" becomes "1 or
// 2". The other targets keep the comma.
int NeighbourPair(ExprRuleContext* c, ExprItem*, char*)  // 一、二
{
    std::string text = Tx(c, 1);
    if (!IsExprForeignTarget()) {
        const std::size_t comma = text.find(',');
        // Without a comma there is no pair to word, so the reading refuses.
        if (comma == std::string::npos)
            return 1;
        text.replace(comma, 1, " or ");
    }
    AppendLengthMarker(c, 1, text);
    return Accept(c, text);
}

// Applies the unit to both ends of the range: "2-3" with "0000" becomes "20000-30000".
// ExprSuffixRange reports success with 0, and any other result refuses.
int RangeTimesUnit(ExprRuleContext* c, ExprItem*, char*)  // ２～３万 as 20000-30000
{
    char out[kExprComposeLimit + 1];
    if (ExprSuffixRange(Tx(c, 1).c_str(), Tx(c, 2).c_str(), out, sizeof out) != 0)
        return 1;
    return Accept(c, out);
}

// The second reading of the same two daughters: the zeros go after the whole text, so they reach
// only the upper end and "2-3" becomes "2-30000".
int RangeLastTimesUnit(ExprRuleContext* c, ExprItem*, char*)  // ２～３万 as 2-30000
{
    return Accept(c, Tx(c, 1) + Tx(c, 2));
}

// Writes the hyphen without blanks whatever range sign the source had. Unlike the action of the
// same name in the numeral table, it does not compare the two ends.
int NumberRange(ExprRuleContext* c, ExprItem*, char*)  // 109 + ～ + 109
{
    return Accept(c, Tx(c, 1) + "-" + Tx(c, 3));
}

int NumeralRange(ExprRuleContext* c, ExprItem*, char*)  // 10010
{
    return Accept(c, Tx(c, 1));
}

// --- Ordinals and numbering ---

int OrdinalNumber(ExprRuleContext* c, ExprItem*, char*)  // 第3
{
    // Clears the feature, so the ordinal carries no semantic class from its daughters.
    c->SetFeature(0);
    if (IsJKMode())
        return Accept(c, kKoreanOrdinalPrefix + Tx(c, 2));
    if (IsJCMode() || IsJTMode())
        return Accept(c, Tx(c, 2));
    char ordinal[512];
    // An open digit or a range such as "3-5" has no ordinal: EnglishOrdinal then returns 0 and the
    // reading refuses.
    if (Tx(c, 2).size() > kExprComposeLimit || EnglishOrdinal(Tx(c, 2).c_str(), ordinal) != 1 || !*ordinal)
        return 1;
    return Accept(c, std::string("the ") + ordinal);
}

int NumberOrdinalCounter(ExprRuleContext* c, ExprItem*, char*)  // 3番目
{
    // The counter decides what the phrase means, so its feature is handed up, not that of the
    // number.
    c->SetFeature(c->Feature(2));
    if (IsJKMode() || IsJCMode())
        return Accept(c, Tx(c, 1) + Tx(c, 2));
    if (IsJTMode())
        return Accept(c, Tx(c, 1));
    char ordinal[512];
    if (Tx(c, 1).size() > kExprComposeLimit || EnglishOrdinal(Tx(c, 1).c_str(), ordinal) != 1 || !*ordinal)
        return 1;
    // A counter without a text of its own gives the bare ordinal, with no blank left at the end.
    if (Tx(c, 2).empty())
        return Accept(c, std::string("the ") + ordinal);
    return Accept(c, std::string("the ") + ordinal + " " + Tx(c, 2));
}

int OrdinalPrefixed(ExprRuleContext* c, ExprItem*, char*)  // 第 + 113
{
    c->SetFeature(c->Feature(2));
    // Only Korean writes the prefix 第 here; for the other targets the text passes through
    // unchanged.
    return Accept(c, IsJKMode() ? kKoreanOrdinalPrefix + Tx(c, 2) : Tx(c, 2));
}

int OrdinalWithMe(ExprRuleContext* c, ExprItem*, char*)  // 113 + 目
{
    c->SetFeature(c->Feature(1));
    // The 目 adds no text, since daughter 1 already reads as an ordinal.
    return Accept(c, Tx(c, 1));
}

int PrefixedOrdinalWithMe(ExprRuleContext* c, ExprItem*, char*)  // 114 + 目
{
    c->SetFeature(c->Feature(1));
    return Accept(c, Tx(c, 1));
}

// Makes an ordinal counter out of a plain one. Korean adds its suffix, Chinese and Thai keep the
// counter as it is, and English needs the singular, because an ordinal picks out one item.
int CounterWithMe(ExprRuleContext* c, ExprItem*, char*)  // counter + 目
{
    // 丁目 names a block in a Japanese address and is not an ordinal, so this counter refuses for
    // every target.
    if (Source(c, 1) == kKanjiCho)
        return 1;
    c->SetFeature(c->Feature(1));
    if (IsJKMode())
        return Accept(c, Tx(c, 1) + kKoreanOrdinalSuffix);
    if (IsJCMode() || IsJTMode())
        return Accept(c, Tx(c, 1));
    // For English the counter must be marked 'n' and 'c'; UnitPerUnit tests the same 'c' before it
    // asks for a singular.
    if (Mk(c, 0, 1) != 'n' || Mk(c, 1, 1) != 'c')
        return 1;
    return Accept(c, ExprSingularText(Tx(c, 1)));
}

int KoreanOrdinalCounter(ExprRuleContext* c, ExprItem*, char*)  // counter as ordinal counter
{
    if (!IsJKMode())
        return 1;
    c->SetFeature(c->Feature(1));
    return Accept(c, Tx(c, 1));
}

int NumberedNumber(ExprRuleContext* c, ExprItem*, char*)  // 第3号
{
    // Hands up the bare number and drops 第 and 号. The word "No." is written by Numbering, so
    // adding it here would double it.
    return IsExprForeignTarget() ? 1 : Accept(c, Tx(c, 2));
}

int NumberedRange(ExprRuleContext* c, ExprItem*, char*)  // 第3～5号
{
    return IsExprForeignTarget() ? 1 : Accept(c, Tx(c, 2));
}

int Numbering(ExprRuleContext* c, ExprItem*, char*)  // No. 5; Nos. 3-5 for 第3～5号
{
    c->SetFeature(78);
    const std::string number = Tx(c, 1);
    // A hyphen or comma shows that the text names more than one number: "3-5" gives "Nos. 3-5" and
    // "5" gives "No. 5". The other targets keep "No." for both.
    const bool several = number.find_first_of("-,") != std::string::npos && !IsExprForeignTarget();
    return Accept(c, std::string(several ? kNumberingPlural : kNumberingWord) + " " + number);
}

int NumberedDivision(ExprRuleContext* c, ExprItem*, char*)  // 第3条: Article 3
{
    if (IsExprForeignTarget())
        return 1;
    c->SetFeature(78);
    // English puts the division word before its number, so daughter 3 moves to the front and 第 is
    // left out.
    return Accept(c, Tx(c, 3) + " " + Tx(c, 2));
}

int NumberedChapter(ExprRuleContext* c, ExprItem*, char*)  // 13章: Chapter 13
{
    if (IsExprForeignTarget())
        return 1;
    c->SetFeature(78);
    // Without 第 the number is daughter 1 and the word daughter 2, so the indices differ from those
    // in NumberedDivision.
    return Accept(c, Tx(c, 2) + " " + Tx(c, 1));
}

int NumberingRange(ExprRuleContext* c, ExprItem*, char*)  // Nos. 3-5
{
    if (IsExprForeignTarget())
        return 1;
    c->SetFeature(78);
    // The range sign, daughter 2, is replaced by a plain hyphen.
    return Accept(c, std::string(kNumberingPlural) + " " + Tx(c, 1) + "-" + Tx(c, 3));
}

int NumberingOpenRange(ExprRuleContext* c, ExprItem*, char*)  // 115 + ～ + 109 + 号
{
    if (IsExprForeignTarget())
        return 1;
    c->SetFeature(78);
    // The closing 号 adds nothing, as "Nos." at the front already covers both numbers.
    return Accept(c, std::string(kNumberingPlural) + " " + Tx(c, 1) + "-" + Tx(c, 3));
}

int OrdinalOfNumbering(ExprRuleContext* c, ExprItem*, char*)  // 第 + 20009
{
    c->SetFeature(c->Feature(2));
    return Accept(c, Tx(c, 2));
}

int NumberingAfterWord(ExprRuleContext* c, ExprItem*, char*)  // 183 + 12009
{
    std::string out;
    // CombineCountedUnit takes the number and the word, then mark 2 of the number and marks 1 and
    // 0 of the word. Here the numbering is daughter 1.
    if (!CombineCountedUnit(Tx(c, 1), Tx(c, 2), Mk(c, 2, 1), Mk(c, 1, 2), Mk(c, 0, 2), out))
        return 1;
    c->SetFeature(c->Feature(2));
    return Accept(c, out);
}

int NumberingBeforeWord(ExprRuleContext* c, ExprItem*, char*)  // 12007 + 183
{
    std::string out;
    // The word comes first in the source, but the arguments keep their order of number and then
    // word, so the daughter indices are the reverse of those in NumberingAfterWord.
    if (!CombineCountedUnit(Tx(c, 2), Tx(c, 1), Mk(c, 2, 2), Mk(c, 1, 1), Mk(c, 0, 1), out))
        return 1;
    c->SetFeature(c->Feature(1));
    return Accept(c, out);
}

int DottedNumbering(ExprRuleContext* c, ExprItem*, char*)  // 10004 as a numbering number
{
    // The grammar category also covers texts with other signs, so only digits and dots of at least
    // three characters are accepted here: "1.2" passes and "1,2" refuses.
    return MatchesDottedNumber(Tx(c, 1)) ? Accept(c, Tx(c, 1)) : 1;
}

// --- Amounts, money and units ---

int ApproximateAmount(ExprRuleContext* c, ExprItem*, char*)  // 約 + amount
{
    // A word with feature 0 goes with any amount; one with a feature of its own needs an amount of
    // the same feature.
    if (c->Feature(1) != 0 && c->Feature(1) != c->Feature(2))
        return 1;
    std::string out;
    // When both texts already express approximation, the outer word is dropped so that it is not
    // said twice.
    if (AreBothExprApproxWords(Tx(c, 1), Tx(c, 2)))
        out = Tx(c, 2);
    else if (!CombineCountedUnit(Tx(c, 2), Tx(c, 1), Mk(c, 2, 2), Mk(c, 1, 1), Mk(c, 0, 1), out))
        return 1;
    c->SetMark(2, Mk(c, 2, 2));
    // Both branches yield the amount's feature, because the test at the top lets through no other
    // nonzero value.
    c->SetFeature(c->Feature(1) != 0 ? c->Feature(1) : c->Feature(2));
    return Accept(c, out);
}

// Lets the currency actions refuse a leading yen sign for all but the plain English target.
bool YenOutsideEnglish(const ExprRuleContext* c)
{
    return Tx(c, 1) == "yen" && !IsPlainJEMode();
}

int CurrencyNumber(ExprRuleContext* c, ExprItem*, char*)  // ＄5
{
    std::string out;
    // The currency stands first in the source, so the number is daughter 2 and the unit daughter
    // 1.
    if (YenOutsideEnglish(c) || !CombineNumberUnit(Tx(c, 2), Tx(c, 1), Mk(c, 0, 1), out))
        return 1;
    c->SetMark(2, Mk(c, 2, 2));
    c->SetFeature(c->Feature(1));
    return Accept(c, out);
}

int FractionLimit(ExprRuleContext* c, ExprItem*, char*)  // 110 + 103
{
    std::string out;
    if (!CombineNumberUnit(Tx(c, 1), Tx(c, 2), Mk(c, 0, 2), out))
        return 1;
    // The tag follows the combined text, after the limit word, and is added for plain English
    // alone.
    if (IsPlainJEMode())
        out += "{{nsfx}}";
    return Accept(c, out);
}

int NumberLimit(ExprRuleContext* c, ExprItem*, char*)  // 10014 + 104
{
    std::string number;
    std::string out;
    if (!Num(c, 1, number) || !CombineNumberUnit(number, Tx(c, 2), Mk(c, 0, 2), out))
        return 1;
    // The plurality stays that of the number; the limit word does not change it.
    c->SetMark(2, Mk(c, 2, 1));
    return Accept(c, out);
}

int FractionAmount(ExprRuleContext* c, ExprItem*, char*)  // 110
{
    std::string out = Tx(c, 1);
    if (IsPlainJEMode())
        out += "{{nsfx}}";
    return Accept(c, out);
}

int CurrencyFraction(ExprRuleContext* c, ExprItem*, char*)  // ￥ + 110
{
    std::string out;
    if (YenOutsideEnglish(c) || !CombineNumberUnit(Tx(c, 2), Tx(c, 1), Mk(c, 0, 1), out))
        return 1;
    c->SetFeature(c->Feature(1));
    return Accept(c, out);
}

int PlainAmount(ExprRuleContext* c, ExprItem*, char*)  // 10014 as an amount
{
    const std::string text = Tx(c, 1);
    std::string number;
    // A lone "?" says nothing about the size and is refused, while "?00" still goes on to Num.
    if (text == "?" || !Num(c, 1, number))
        return 1;
    // The signs are looked for in the daughter's own text, not in what Num made of it. A range or
    // decimal such as "3-5" or "1.5" gets 76, and a number such as "300" gets 89.
    c->SetFeature(text.find_first_of("-.") != std::string::npos ? 76 : 89);
    c->SetMark(2, Mk(c, 2, 1));
    return Accept(c, number);
}

int TenThousand(ExprRuleContext*, ExprItem*, char*)  // 万 alone
{
    // Accepts without composing a text, and only for plain English.
    return IsPlainJEMode() ? 0 : 1;
}

int HundredMillion(ExprRuleContext*, ExprItem*, char*)  // 億 alone
{
    return IsPlainJEMode() ? 0 : 1;
}

// Gives a compound unit the marks and feature of its first unit, so that CountedQuantity can treat
// km/h just as it treats km.
int TakeUnitFields(ExprRuleContext* c, const std::string& text)
{
    c->SetMark(0, Mk(c, 0, 1));
    c->SetMark(1, Mk(c, 1, 1));
    c->SetFeature(c->Feature(1));
    return Accept(c, text);
}

int SquareUnit(ExprRuleContext* c, ExprItem*, char*)  // km + 平方
{
    return IsExprForeignTarget() ? 1 : TakeUnitFields(c, Tx(c, 1) + " sq.");
}

int CubicUnit(ExprRuleContext* c, ExprItem*, char*)  // m + 立方
{
    return IsExprForeignTarget() ? 1 : TakeUnitFields(c, Tx(c, 1) + " cu.");
}

int UnitPerWord(ExprRuleContext* c, ExprItem*, char*)  // km + 毎時
{
    // Chinese refuses altogether, and Korean does so when the per-unit word has table flag 1.
    if (IsJCMode() || (IsJKMode() && c->TableFlag(2) == 1))
        return 1;
    std::string per = Tx(c, 2);
    // A word that is not in the table keeps its English text.
    if (IsThai())
        for (const auto& word : kThaiPerUnits)
            if (per == word.english)
                per = word.thai;
    std::string out;
    if (!CombineFormPair(Tx(c, 1), Mk(c, 1, 1), per, Mk(c, 0, 2), out))
        return 1;
    return TakeUnitFields(c, out);
}

int UnitPerUnit(ExprRuleContext* c, ExprItem*, char*)  // km／h
{
    // The unit after the slash stands for one of its kind, so a countable one is put in the
    // singular: "meters" and "seconds" give "second" after the slash.
    const std::string second = Mk(c, 1, 3) == 'c' ? ExprSingularText(Tx(c, 3)) : Tx(c, 3);
    std::string out;
    if (!CombineFormPair(Tx(c, 1), Mk(c, 1, 1), "/" + second, 'c', out))
        return 1;
    return TakeUnitFields(c, out);
}

// --- Counted quantities, rates, ranges, angles and temperatures ---

int PriorCounter(ExprRuleContext* c, ExprItem*, char*)  // 12004
{
    const std::string text = Tx(c, 1);
    // The prefix is six bytes long and chooses the tag: "prior:" is cut off and the remainder goes
    // into plc, while a text without it goes into lc whole.
    if (text.compare(0, 6, "prior:") == 0)
        return Accept(c, "{{plc:" + text.substr(6) + "}}");
    return Accept(c, "{{lc:" + text + "}}");
}

int FractionCounted(ExprRuleContext* c, ExprItem*, char*)  // 半日
{
    std::string number;
    if (!Num(c, 1, number))
        return 1;
    char placement = Mk(c, 0, 2);
    // Placement 'c' is kept only for a unit whose text begins with a hyphen; with any other text,
    // or none, it becomes 'n'.
    if (placement == 'c' && (Tx(c, 2).empty() || Tx(c, 2)[0] != '-'))
        placement = 'n';
    std::string out;
    if (!CombineCountedUnit(number, Tx(c, 2), 's', Mk(c, 1, 2), placement, out))
        return 1;
    AppendLoctNumOf(c, 2, out);
    if (c->Feature(2) == 0)
        out += "{{nsfx}}";
    // The mother gets the unit's own mark, not the placement adjusted above.
    c->SetMark(0, Mk(c, 0, 2));
    c->SetFeature(c->Feature(2));
    return Accept(c, out);
}

// Joins number and counter, then appends tags in a fixed order. The mother's placement and feature
// come from the counter, while its plurality is worked out from both daughters.
int CountedQuantity(ExprRuleContext* c, ExprItem*, char*)  // 3人
{
    std::string number;
    if (!Num(c, 1, number))
        return 1;
    // The tag is attached to the number before the counter is joined, so it stays next to the
    // number. Thai wants 何 to be the entire source and the number to be the one-digit vague
    // phrase; Chinese accepts 何 anywhere in the source as long as a "?" remains.
    if (IsThai() && Source(c, 1) == kKanjiNani && number == ExprVaguePhrase(1))
        number += "{{howmany}}";
    else if (IsJCMode() && Source(c, 1).find(kKanjiNani) != std::string::npos && number.find('?') != std::string::npos)
        number += "{{howmany}}";
    std::string out;
    if (!CombineCountedUnit(number, Tx(c, 2), Mk(c, 2, 1), Mk(c, 1, 2), Mk(c, 0, 2), out))
        return 1;
    c->SetMark(0, Mk(c, 0, 2));
    char plurality = Mk(c, 2, 1) == 'p' ? 'p' : 's';
    // A plural mark on either the number or the counter makes the phrase plural.
    if (Mk(c, 2, 2) == 'p')
        plurality = 'p';
    // A feature of the UNI class overrides both marks. The test for a positive value comes first,
    // so SemanticFeature is not built from 0 or a negative one.
    if (c->Feature(2) > 0 && SemanticFeature(c->Feature(2)).IsUNI())
        plurality = 'u';
    c->SetMark(2, plurality);
    AppendLoctNumOf(c, 2, out);
    if (c->Feature(2) != 0) {
        if (!IsPlainJEMode() && Tx(c, 2).empty())
            out += "{{nent}}";
    } else {
        out += "{{nsfx}}";
    }
    // Records the Japanese source of the counter, after all the other tags.
    out += "{{js:" + Source(c, 2) + "}}";
    c->SetFeature(c->Feature(2));
    return Accept(c, out);
}

// Japanese gives the total first and the part second, and the output turns them round: 10人中3人 puts
// the 3 before "of" and the counted total after it.
int PartOfTotal(ExprRuleContext* c, ExprItem*, char*)  // 10人中3人
{
    if (IsJKMode() || IsJCMode())
        return 1;
    // Both counters must agree in source, translation and feature, because the result writes the
    // counter once, with the total.
    if (Source(c, 2) != Source(c, 5) || Tx(c, 2) != Tx(c, 5) || c->Feature(2) != c->Feature(5))
        return 1;
    std::string total;
    FormatNumberUnit(c, 1, 2, total);
    std::string out = Tx(c, 4) + (IsThai() ? std::string(" ") + kThaiOf + " " : " of ") + total;
    AppendLoctNumOf(c, 5, out);
    if (c->Feature(5) == 0)
        out += "{{nsfx}}";
    // With an empty counter text the plurality is that of the total; otherwise it is that of the
    // part.
    c->SetMark(2, Tx(c, 2).empty() ? Mk(c, 2, 1) : Mk(c, 2, 4));
    c->SetFeature(c->Feature(5));
    return Accept(c, out);
}

int QuantityLimit(ExprRuleContext* c, ExprItem*, char*)  // 118 + 105
{
    std::string out;
    if (!CombineNumberUnit(Tx(c, 1), Tx(c, 2), Mk(c, 0, 2), out))
        return 1;
    // The placement comes from the limit word, but plurality and feature stay those of the
    // quantity.
    c->SetMark(0, Mk(c, 0, 2));
    c->SetMark(2, Mk(c, 2, 1));
    c->SetFeature(c->Feature(1));
    return Accept(c, out);
}

// A rate of k number-unit pairs (割, 分, 厘) in tenths of a percent.
int Rate(ExprRuleContext* c, int pairs)
{
    static const std::string wari = "\x8A\x84";  // 割
    static const std::string bu = "\x95\xAA";    // 分
    static const std::string rin = "\x97\xD0";   // 厘
    // For 3割2分5厘 the sum is 300 + 20 + 5 = 325, which is written as 32.5 with a unit text or as
    // .325 without one.
    int value = 0;
    bool seenBu = false;
    bool seenRin = false;
    for (int i = 1; i <= pairs; ++i) {
        const std::string number = Tx(c, 2 * i - 1);
        // Each figure is 0 to 10, so 10割 is allowed. The length is tested before the conversion,
        // which keeps atoi within range.
        if (!IsDigitsOnly(number) || number.size() > 2 || std::atoi(number.c_str()) > 10)
            return 1;
        const int n = std::atoi(number.c_str());
        const std::string unit = Source(c, 2 * i);
        if (unit == wari) {
            if (i != 1)
                return 1;
            value += 100 * n;
        } else if (unit == bu) {
            // 分 on its own refuses, since it can equally mean minutes. Of three pairs it must be
            // the middle one; of two it may come first, as in 5分3厘, or second.
            if (seenBu || seenRin || pairs == 1 || (pairs == 3 && i != 2))
                return 1;
            seenBu = true;
            value += 10 * n;
        } else if (unit == rin) {
            // 厘 is the smallest unit and must close the rate, though it may also stand alone.
            if (i != pairs || seenRin)
                return 1;
            seenRin = true;
            value += n;
        } else {
            return 1;
        }
    }
    if (!Tx(c, 2).empty()) {
        char number[32];
        // A whole percentage is written without a decimal: 250 gives "25" and 325 gives "32.5".
        if (value % 10 == 0)
            std::snprintf(number, sizeof number, "%d", value / 10);
        else
            std::snprintf(number, sizeof number, "%d.%d", value / 10, value % 10);
        std::string out;
        if (!CombineNumberUnit(number, Tx(c, 2), Mk(c, 0, 2), out))
            return 1;
        return Accept(c, out);
    }
    // The form without a unit has three digits after the point and no whole part, so 10割, which is
    // 1000, cannot be written and refuses.
    if (value > 999)
        return 1;
    char out[16];
    std::snprintf(out, sizeof out, ".%03d", value);
    return Accept(c, out);
}

int RateOne(ExprRuleContext* c, ExprItem*, char*)  // 2割
{
    return Rate(c, 1);
}

int RateTwo(ExprRuleContext* c, ExprItem*, char*)  // 2割5分
{
    return Rate(c, 2);
}

int RateThree(ExprRuleContext* c, ExprItem*, char*)  // 3割2分5厘
{
    return Rate(c, 3);
}

int QuantityRange(ExprRuleContext* c, ExprItem*, char*)  // 10016 + ～ + 10016
{
    if (c->Feature(1) != c->Feature(3))
        return 1;
    c->SetFeature(c->Feature(1));
    // The hyphen has blanks around it because each side is a complete quantity with its own unit,
    // unlike the bare numbers in NumberRange.
    return Accept(c, Tx(c, 1) + " - " + Tx(c, 3));
}

int QuantityPlusMinus(ExprRuleContext* c, ExprItem*, char*)  // 10016 + ± + 10016
{
    if (c->Feature(1) != c->Feature(3))
        return 1;
    c->SetFeature(c->Feature(1));
    // No blanks are added, as the sign's text from PlusMinusBetween brings its own.
    return Accept(c, Tx(c, 1) + Tx(c, 2) + Tx(c, 3));
}

int DegreesMinutesSeconds(ExprRuleContext* c, ExprItem*, char*)  // 30度15分10秒
{
    std::string degrees;
    std::string minutes;
    std::string seconds;
    // The three parts are combined separately, and one failure refuses the whole angle.
    if (!CombineNumberUnit(Tx(c, 1), kDegreeSign, 'c', degrees) || !CombineNumberUnit(Tx(c, 3), "'", 'c', minutes) ||
        !CombineNumberUnit(Tx(c, 5), "\"", 'c', seconds))
        return 1;
    return Accept(c, degrees + minutes + seconds);
}

// Decides between a body temperature and an angle, as 度 and 分 serve both: in a temperature 分 is a
// tenth of a degree, in an angle a minute.
int DegreesMinutes(ExprRuleContext* c, ExprItem*, char*)  // 37度5分, 30度15分
{
    const std::string d = Tx(c, 1);
    const std::string m = Tx(c, 3);
    // The length limits keep both conversions within range and refuse figures too long for either
    // reading.
    if (!IsDigitsOnly(d) || !IsDigitsOnly(m) || d.size() > 3 || m.size() > 2)
        return 1;
    const int degrees = std::atoi(d.c_str());
    const int minutes = std::atoi(m.c_str());
    std::string out;
    // Body temperatures are often said without their tens, so 5 to 9 degrees are read as 35 to 39:
    // 37度5分 and 7度5分 both give 37.5 degrees C. With ten or more 分 the value cannot be tenths, so
    // 37度15分 goes on as an angle.
    if (((degrees >= 35 && degrees <= 40) || (degrees >= 5 && degrees <= 9)) && minutes < 10) {
        if (!CombineNumberUnit((degrees <= 9 ? "3" + d : d) + "." + m, "degrees C", 'n', out))
            return 1;
        c->SetFeature(99);
        return Accept(c, out);
    }
    std::string minutePart;
    if (!CombineNumberUnit(d, kDegreeSign, 'c', out) || !CombineNumberUnit(m, "'", 'c', minutePart))
        return 1;
    c->SetFeature(97);
    return Accept(c, out + minutePart);
}

// Shared by the four actions below. The caller names the daughters that hold the number and the
// word, because an opening word can shift them, and tail is appended after the combined text.
int CountedWith(ExprRuleContext* c, int number, int unit, const char* tail)
{
    std::string n;
    std::string out;
    if (!Num(c, number, n) ||
        !CombineCountedUnit(n, Tx(c, unit), Mk(c, 2, number), Mk(c, 1, unit), Mk(c, 0, unit), out))
        return 1;
    c->SetFeature(c->Feature(unit));
    return Accept(c, out + tail);
}

int NumberWithWord(ExprRuleContext* c, ExprItem*, char*)  // 10014 + 12028
{
    return CountedWith(c, 1, 2, "{{mnum}}");
}

int NumberWithPlainWord(ExprRuleContext* c, ExprItem*, char*)  // 10014 + 12029
{
    return CountedWith(c, 1, 2, "");
}

int NumberWithFrontWord(ExprRuleContext* c, ExprItem*, char*)  // 10014 + 12014
{
    return CountedWith(c, 1, 2, "{{ZEN_NSX}}{{mnum}}");
}

int NumberBetweenWords(ExprRuleContext* c, ExprItem*, char*)  // 12011 + 10014 + 12015
{
    // The closing word must carry a marker that corresponds to the source of the opening word;
    // otherwise the two do not form a pair and the reading refuses.
    if (!HasCorrespondenceMarker(Tx(c, 3), Source(c, 1)))
        return 1;
    // The opening word adds no text of its own; number and closing word are daughters 2 and 3.
    return CountedWith(c, 2, 3, "{{mnum}}");
}

}  // namespace

// Maps a rule number of the dates and quantities table to its action. The numbers tie each action
// to one rule's daughters, so they must change together with the table. A number without a case
// here yields nullptr, which a caller has to tell apart from an action.
ExprAction ExprQuantityAction(int rule)
{
    switch (rule) {
    case 32: return NumberSeparatorNumber;
    case 33: return AHalf;
    case 34: return AQuarter;
    case 35: return Fraction;
    case 36: return SignedNumber;
    case 37: return PlusMinusBefore;
    case 38: return PlusMinusBetween;
    case 39: return PlusMinusNumber;
    case 40: return NumberPlusMinusNumber;
    case 44: return DecimalNumber;
    case 45: return MyriadAndRest;
    case 46: return Myriads;
    case 47: return LongNumberTimesUnit;
    case 48: return LongNumber;
    case 49: return ShortNumber;
    case 50: return DecimalTimesUnit;
    case 51: return DigitsWithSigns;
    case 52: return NeighbourPair;
    case 53: return RangeTimesUnit;
    case 54: return RangeLastTimesUnit;
    case 55: return NumberRange;
    case 56: return NumeralRange;
    case 57: return OrdinalNumber;
    case 58: return NumberOrdinalCounter;
    case 59: return OrdinalPrefixed;
    case 60: return OrdinalWithMe;
    case 62: return PrefixedOrdinalWithMe;
    case 65: return CounterWithMe;
    case 66: return KoreanOrdinalCounter;
    case 67: return NumberedNumber;
    case 68: return NumberedRange;
    case 69: return Numbering;
    case 70: return NumberingRange;
    case 71: return NumberingOpenRange;
    case 72: return ApproximateAmount;
    case 73: return CurrencyNumber;
    case 74: return FractionLimit;
    case 75: return NumberLimit;
    case 76: return FractionAmount;
    case 77: return CurrencyFraction;
    case 78: return PlainAmount;
    case 83: return TenThousand;
    case 84: return HundredMillion;
    case 85: return SquareUnit;
    case 86: return CubicUnit;
    case 88: return UnitPerWord;
    case 89: return UnitPerUnit;
    case 113: return PriorCounter;
    case 114: return FractionCounted;
    case 115: return CountedQuantity;
    case 116: return PartOfTotal;
    case 117: return QuantityLimit;
    case 118: return RateOne;
    case 119: return RateTwo;
    case 120: return RateThree;
    case 121: return QuantityRange;
    case 122: return QuantityPlusMinus;
    case 124: return DegreesMinutesSeconds;
    case 125: return DegreesMinutes;
    case 394: return OrdinalOfNumbering;
    case 395: return NumberingAfterWord;
    case 396: return NumberingBeforeWord;
    case 398: return DottedNumbering;
    case 399: return NumberWithWord;
    case 400: return NumberWithPlainWord;
    case 404: return NumberWithFrontWord;
    case 405: return NumberBetweenWords;
    case 413: return NumberedDivision;
    case 414: return NumberedChapter;
    default: return nullptr;
    }
}
