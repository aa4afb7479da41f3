// The actions of the dates and quantities table for points and spans of time: relative days,
// weeks and years, dates, years and eras, clock times, periods, ages, ranges and time words.

#include "numexpr/ExprTimeActions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dict/SemanticFeature.h"
#include "numexpr/ExprActionHelpers.h"
#include "numexpr/ExprNumberWords.h"
#include "text/SJISText.h"

namespace {

using namespace ExprDaughter;

// Shift-JIS bytes to compare with a daughter's source. kFiscalYear begins with the two bytes of
// kYear, so a prefix test for kYear accepts both.
constexpr char kDay[] = "\x93\xFA";              // 日
constexpr char kYear[] = "\x94\x4E";             // 年
constexpr char kFiscalYear[] = "\x94\x4E\x93\x78";  // 年度

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// Chooses between English phrases and the field forms with "/" or ":" that Period, TimeFields,
// FormatExprDate and FormatExprClock build.
bool English()
{
    return !IsExprForeignTarget();
}

// The singular of unit u when daughter n is singular, else its plural.
std::string Counted(const ExprRuleContext* c, int unit, int number)
{
    return Mk(c, 2, number) == 's' ? ExprSingularText(Tx(c, unit)) : ExprPluralText(Tx(c, unit));
}

// The modifier before the head when its mark 0 is 'p', else after it.
std::string Placed(const ExprRuleContext* c, int head, int modifier)
{
    if (Mk(c, 0, modifier) == 'p')
        return Tx(c, modifier) + " " + Tx(c, head);
    return Tx(c, head) + " " + Tx(c, modifier);
}

// The length test comes before atoi, so the number cannot overflow. "05" passes as 5. For "45"
// value is set to 45 although the result is false, so callers must test the result first.
bool DayValue(const std::string& text, int& value)
{
    if (text.empty() || text.size() > 2 || !IsAsciiDigitText(text))
        return false;
    value = std::atoi(text.c_str());
    return value >= 1 && value <= 31;
}

// A length of time as years/months/weeks/days. The slashes of empty fields stay, because a
// number's position tells its unit: 3 weeks are "//3/".
std::string Period(const std::string& years, const std::string& months, const std::string& weeks,
                   const std::string& days)
{
    return years + "/" + months + "/" + weeks + "/" + days;
}

// The counterpart of Period for hours:minutes:seconds: 30 minutes are ":30:".
std::string TimeFields(const std::string& hours, const std::string& minutes, const std::string& seconds)
{
    return hours + ":" + minutes + ":" + seconds;
}

// Daughters count from 1, so 0 can stand for a part the rule lacks; it becomes the null that the
// formatters skip.
const char* Part(const ExprRuleContext* c, int i)
{
    return i > 0 ? c->Text(i) : nullptr;
}

// Takes daughter numbers, not texts, with 0 for an absent part.
int SetDate(ExprRuleContext* c, int year, int month, int day, int weekday)
{
    return Accept(c, FormatExprDate(Part(c, year), Part(c, month), Part(c, day), Part(c, weekday)));
}

// Takes texts, unlike SetDate, because a half hour passes the literal "30", which belongs to no
// daughter.
int SetClock(ExprRuleContext* c, const char* hour, const char* minutes, const char* seconds, const char* suffix)
{
    return Accept(c, FormatExprClock(hour, minutes, seconds, suffix));
}

// A relative day, week or year with a fixed English text and, but for "this year", the length of
// its source.
struct RelativeRow {
    int rule;
    const char* text;
    bool lengthMarker;
};
// Relative finds its row here by rule number. A rule that ExprTimeAction sends to Relative needs a
// row, or its action returns 1 without a text.
constexpr RelativeRow kRelative[] = {
    {129, "the year before last", true}, {130, "last year", true},    {131, "this year", false},
    {132, "the same year", true},        {133, "next year", true},    {134, "the year after next", true},
    {153, "two weeks ago", true},        {154, "last week", true},    {155, "this week", true},
    {156, "next week", true},            {157, "the week after next", true},
    {159, "the day before yesterday", true}, {160, "yesterday", true}, {161, "today", true},
    {162, "tomorrow", true},             {163, "the day after tomorrow", true},
};

template <int Rule>
int Relative(ExprRuleContext* c, ExprItem*, char*)
{
    for (const RelativeRow& row : kRelative) {
        if (row.rule != Rule)
            continue;
        // A copy, since the length marker is appended to it and the table is constant.
        std::string text = row.text;
        if (row.lengthMarker)
            AppendLengthMarker(c, 1, text);
        return Accept(c, text);
    }
    return 1;
}

// 先週 (+ の) + weekday and the like.
template <int Rule>
int WeekdayWith(ExprRuleContext* c, ExprItem*, char*)
{
    // Rules 164-166 and 170 have the weekday as daughter 2. Rules 167-169 have one more daughter
    // in between, の, and so take daughter 3: rule 168 gives "this" and the text of daughter 3.
    static_assert(Rule >= 164 && Rule <= 170);
    const char* word = (Rule == 164 || Rule == 167) ? "last" : (Rule == 165 || Rule == 168) ? "this" :
                       (Rule == 166 || Rule == 169) ? "next" : "every";
    const int weekday = Rule >= 167 && Rule <= 169 ? 3 : 2;
    return Accept(c, std::string(word) + " " + Tx(c, weekday));
}

// Declines by returning 1 without a text unless the target is English and the number can be a day
// of the month. A 45 is turned away here before an ordinal is made of it.
int NthDay(ExprRuleContext* c, ExprItem*, char*)  // 5日 as the 5th
{
    int value = 0;
    if (!English() || !DayValue(Tx(c, 1), value))
        return 1;
    char out[512];
    if (EnglishOrdinalSuffix(Tx(c, 1).c_str(), out) != 1 || !*out)
        return 1;
    return Accept(c, out);
}

// Passes the daughter's text on unchanged, so "05" stays "05"; DayValue only checks the range.
// Unlike NthDay it serves other targets too.
template <int Rule>
int DayNumber(ExprRuleContext* c, ExprItem*, char*)  // 5日, a day number
{
    int value = 0;
    return DayValue(Tx(c, 1), value) ? Accept(c, Tx(c, 1)) : 1;
}

template <int Rule>
int AndAHalf(ExprRuleContext* c, ExprItem*, char*)  // 3営業日半, 3ヶ月半, 3年半, 3時間半
{
    std::string number;
    if (!English() || !Num(c, 1, number))
        return 1;
    // The plural is set outright instead of being taken from the number, so 1 and a half also
    // counts as plural, in the mark as in the unit's text.
    c->SetMark(2, 'p');
    // Only the months rule hands on the feature of its unit; the other rules leave the feature
    // alone.
    if (Rule == 184)
        c->SetFeature(c->Feature(2));
    return Accept(c, number + " and a half " + ExprPluralText(Tx(c, 2)));
}

// English counts the unit as it stands. Other targets need to know which Period field the number
// belongs in, and that is read from the start of the unit's English text: "week" or "weeks" gives
// "//3/", "day" or "days" gives "///3". A unit that begins with neither is declined.
int DaysOrWeeks(ExprRuleContext* c, ExprItem*, char*)  // 3営業日, 3週間
{
    std::string number;
    if (!Num(c, 1, number))
        return 1;
    c->SetMark(2, Mk(c, 2, 1));
    if (English())
        return Accept(c, number + " " + Counted(c, 2, 1));
    if (IsJKMode() && Source(c, 2) == kDay)
        return 1;
    const std::string unit = Tx(c, 2);
    if (unit.compare(0, 4, "week") == 0)
        return Accept(c, Period("", "", number, ""));
    if (unit.compare(0, 3, "day") == 0)
        return Accept(c, Period("", "", "", number));
    return 1;
}

// Does not ask for the target: the English phrase, such as "3 days", is the result in each of
// them.
template <int Rule>
int NumberAndUnit(ExprRuleContext* c, ExprItem*, char*)  // 3日, 3月 as counts
{
    std::string number;
    if (!Num(c, 1, number))
        return 1;
    c->SetMark(2, Mk(c, 2, 1));
    return Accept(c, number + " " + Counted(c, 2, 1));
}

template <int Rule>
int EnglishText(ExprRuleContext* c, ExprItem*, char*)  // ついたち, a weekday
{
    return English() ? Accept(c, Tx(c, 1)) : 1;
}

int CountedDays(ExprRuleContext* c, ExprItem*, char*)  // ふつか as 2 days
{
    c->SetMark(2, Mk(c, 2, 1));
    const std::string text = Tx(c, 1);
    // At least six characters are needed, one for the number and five for " days". "2 days" is cut
    // to "2" and becomes "///2"; a text without that ending is accepted as it is.
    if (English() || text.size() < 6 || text.compare(text.size() - 5, 5, " days") != 0)
        return Accept(c, text);
    return Accept(c, Period("", "", "", text.substr(0, text.size() - 5)));
}

// Numbers outside 1-12 are declined by ExprMonthName, which also picks a name or a number to suit
// the mode.
int MonthName(ExprRuleContext* c, ExprItem*, char*)  // 5月
{
    std::string name;
    return ExprMonthName(Tx(c, 1), name) ? Accept(c, name) : 1;
}

// For other targets 3 months become "/3//". The unit's feature is handed on in both cases.
int Months(ExprRuleContext* c, ExprItem*, char*)  // 3ヶ月
{
    std::string number;
    if (!Num(c, 1, number))
        return 1;
    c->SetMark(2, Mk(c, 2, 1));
    c->SetFeature(c->Feature(2));
    if (English())
        return Accept(c, number + " " + Counted(c, 2, 1));
    return Accept(c, Period("", number, "", ""));
}

// The source names the month first, while English puts the part first, so the daughters change
// places. The feature comes from the part, not from the month.
template <int Rule>
int PartOfMonth(ExprRuleContext* c, ExprItem*, char*)  // 5月初, 5月上旬
{
    c->SetFeature(c->Feature(2));
    return Accept(c, Tx(c, 2) + " of " + Tx(c, 1));
}

int Decade(ExprRuleContext* c, ExprItem*, char*)  // 1990年代
{
    std::string number;
    if (!English() || !Num(c, 1, number))
        return 1;
    // Joined without a blank: the text of daughter 2 is an ending of the number.
    return Accept(c, number + Tx(c, 2));
}

int Century(ExprRuleContext* c, ExprItem*, char*)  // 21世紀
{
    char ordinal[512];
    // The length is tested before EnglishOrdinal is called, as that function writes into a buffer
    // of fixed size. An empty ordinal is declined like a failed one.
    if (!English() || Tx(c, 1).size() > kExprComposeLimit || EnglishOrdinal(Tx(c, 1).c_str(), ordinal) != 1 ||
        !*ordinal)
        return 1;
    return Accept(c, std::string("{{DEF}}") + ordinal + " " + Tx(c, 2));
}

// Needs exactly two digits after the mark, which is daughter 1. In JT mode without JC the century
// is filled in, with the border at 30: "29" gives 2029 and "30" gives 1930. Otherwise the short
// form is kept, as in '95.
template <int Rule>
int ShortYear(ExprRuleContext* c, ExprItem*, char*)  // '95
{
    std::string number;
    if (IsJKMode() || !Num(c, 2, number) || number.size() != 2)
        return 1;
    if (IsJTMode() && !IsJCMode()) {
        const int value = std::atoi(number.c_str());
        return Accept(c, std::to_string(value < 30 ? 2000 + value : 1900 + value));
    }
    return Accept(c, "'" + number);
}

int YearNumber(ExprRuleContext* c, ExprItem*, char*)  // 2020年
{
    // 年度 is declined here in both modes. In JC mode FiscalYear and the two era forms beside it
    // write such a year with its unit.
    if ((IsJKMode() || IsJCMode()) && Source(c, 2) == kFiscalYear)
        return 1;
    std::string number;
    return Num(c, 1, number) ? Accept(c, number) : 1;
}

// The common part of the four era rules: the era name is daughter 1, the caller supplies the year,
// and tail follows the formatted year. Both lengths are tested before FormatEraYear fills the
// fixed buffer, and mark 3 is set only once that has succeeded.
int EraYear(ExprRuleContext* c, const std::string& year, const std::string& tail)
{
    char out[512];
    if (Tx(c, 1).size() > kExprComposeLimit || year.size() > kExprComposeLimit ||
        FormatEraYear(Tx(c, 1).c_str(), year.c_str(), out) != 1)
        return 1;
    c->SetMark(3, Mk(c, 3, 1));
    return Accept(c, out + tail);
}

int EraFirstYear(ExprRuleContext* c, ExprItem*, char*)  // 平成元年
{
    // 元 means the first year of an era, so the number is given here instead of being read from a
    // daughter.
    return EraYear(c, "1", "");
}

int EraNthYear(ExprRuleContext* c, ExprItem*, char*)  // 平成3年
{
    return EraYear(c, Tx(c, 2), "");
}

// Puts "//" between the year and its unit, as the tail of the era forms does.
int FiscalYear(ExprRuleContext* c, ExprItem*, char*)  // 2020年度 in Chinese
{
    std::string number;
    if (!IsJCMode() || !Num(c, 1, number))
        return 1;
    return Accept(c, number + "//" + Tx(c, 2));
}

int EraFirstFiscalYear(ExprRuleContext* c, ExprItem*, char*)  // 平成元年度 in Chinese
{
    return IsJCMode() ? EraYear(c, "1", "//" + Tx(c, 3)) : 1;
}

int EraNthFiscalYear(ExprRuleContext* c, ExprItem*, char*)  // 平成3年度 in Chinese
{
    return IsJCMode() ? EraYear(c, Tx(c, 2), "//" + Tx(c, 3)) : 1;
}

// A year with its era year in brackets: 1989（平成元）年 and its three other orders.
template <int Rule>
int YearWithEra(ExprRuleContext* c, ExprItem*, char*)
{
    // The number of the daughter that holds the era year: 3 or 4 when it stands in the brackets, 1
    // when it comes first in the source.
    const int era = Rule == 247 ? 3 : Rule == 248 ? 4 : 1;
    // An era text that is empty or begins with a digit is declined, since the result needs an era
    // year beside the plain one.
    if (!English() || Tx(c, era).empty() || (Tx(c, era)[0] >= '0' && Tx(c, era)[0] <= '9'))
        return 1;
    c->SetMark(3, Mk(c, 3, era));
    // Each order is written with the plain year first. Rules 249 and 250, whose source begins with
    // the era year, therefore start from daughter 4 or 5 and come back to daughter 1.
    switch (Rule) {
    case 247: return Accept(c, Tx(c, 1) + " " + Tx(c, 2) + Tx(c, 3) + " " + Tx(c, 4) + Tx(c, 5));
    case 248: return Accept(c, Tx(c, 1) + " " + Tx(c, 3) + Tx(c, 4) + " " + Tx(c, 5) + Tx(c, 7));
    case 249: return Accept(c, Tx(c, 4) + " " + Tx(c, 3) + Tx(c, 1) + " " + Tx(c, 2) + Tx(c, 5));
    default: return Accept(c, Tx(c, 5) + " " + Tx(c, 4) + Tx(c, 1) + " " + Tx(c, 2) + Tx(c, 7));
    }
}

// The word for the epoch goes before the number in the result, as in the source, and the unit is
// left out.
int Epoch(ExprRuleContext* c, ExprItem*, char*)  // 紀元前500年
{
    std::string number;
    if (!Num(c, 2, number))
        return 1;
    c->SetMark(3, Mk(c, 3, 1));
    return Accept(c, Tx(c, 1) + " " + number);
}

int Years(ExprRuleContext* c, ExprItem*, char*)  // 3年間
{
    std::string number;
    // Two digits with a leading zero, such as "05", look like a short calendar year and not like a
    // length, so they are declined.
    if (!Num(c, 1, number) || (number.size() == 2 && number[0] == '0'))
        return 1;
    c->SetMark(2, Mk(c, 2, 1));
    if (!English())
        return Accept(c, number + "///");
    if (IsJKMode() && Source(c, 2) == kYear)
        return 1;
    std::string out;
    if (!CombineCountedUnit(number, Tx(c, 2), Mk(c, 2, 1), Mk(c, 1, 2), 'n', out))
        return 1;
    // A number of years written with 年 (年, 年間, 年来) where a calendar year is unlikely.
    if (Source(c, 2).compare(0, 2, kYear) == 0 && IsAsciiDigitText(number) && !number.empty() && number.size() < 9) {
        // At most eight digits get here, so atoi cannot overflow. A number of 51-99 or 1001-2100
        // may be a calendar year and stays unmarked: 30 gets the marker, 95 and 1995 do not.
        const int value = std::atoi(number.c_str());
        if (value <= 50 || (value >= 100 && value <= 1000) || value >= 2101)
            out += "{{COST-}}";
    }
    return Accept(c, out);
}

// For other targets the result is the bare number, where Years adds the slashes of the Period
// form.
int YearCount(ExprRuleContext* c, ExprItem*, char*)  // 3年 as a count
{
    std::string number;
    if (!Num(c, 1, number))
        return 1;
    c->SetMark(2, Mk(c, 2, 1));
    return Accept(c, English() ? number + " " + Counted(c, 2, 1) : number);
}

template <int Rule>
int PartOfYear(ExprRuleContext* c, ExprItem*, char*)  // 2020年上期, 去年 + 3月
{
    std::string out;
    // Rule 265 has the modifier as daughter 1, the other two rules as daughter 2.
    // CombineNumberUnit is given the modified part first and the modifier second in both cases,
    // with mark 0 of the modifier. Only a modifier that follows hands on its feature.
    const bool modifierFirst = Rule == 265;
    if (modifierFirst ? !CombineNumberUnit(Tx(c, 2), Tx(c, 1), Mk(c, 0, 1), out)
                      : !CombineNumberUnit(Tx(c, 1), Tx(c, 2), Mk(c, 0, 2), out))
        return 1;
    c->SetMark(3, Mk(c, 3, 1));
    if (!modifierFirst)
        c->SetFeature(c->Feature(2));
    return Accept(c, out);
}

// Dates: year, month, day and weekday daughters by rule (0 for none); the feature's daughter.
template <int Year, int Month, int Day, int Weekday, int Feature>
int Date(ExprRuleContext* c, ExprItem*, char*)
{
    // Mark 3 comes from daughter 1 whichever part of the date that is. A Feature of 0 leaves the
    // feature alone. In Date<0, 1, 3, 0, 3> daughter 2 is passed over: the month is daughter 1,
    // and the day and the feature come from daughter 3.
    c->SetMark(3, Mk(c, 3, 1));
    if (Feature > 0)
        c->SetFeature(c->Feature(Feature));
    return SetDate(c, Year, Month, Day, Weekday);
}

template <int Rule>
int DayOfMonth(ExprRuleContext* c, ExprItem*, char*)  // the fifth of May (in 2021)
{
    c->SetMark(3, Mk(c, 3, 1));
    // Rules 262 and 263 have year, month and day as daughters 1 to 3 and turn them round for
    // English. Rule 270 has a month and a day with a daughter between them, and the default has
    // them side by side. The feature is taken from the day in each case.
    switch (Rule) {
    case 262:
    case 263:
        c->SetFeature(c->Feature(3));
        return Accept(c, Tx(c, 3) + " of " + Tx(c, 2) + " in " + Tx(c, 1));
    case 270:
        c->SetFeature(c->Feature(3));
        return Accept(c, Tx(c, 3) + " of " + Tx(c, 1));
    default:
        c->SetFeature(c->Feature(2));
        return Accept(c, Tx(c, 2) + " of " + Tx(c, 1));
    }
}

int SlashDate(ExprRuleContext* c, ExprItem*, char*)  // 5/3(月)
{
    std::string month;
    // The pair is checked together, so 2/30 is declined although both numbers are possible alone.
    // Daughter 2 is the slash and is not used.
    if (!IsValidMonthDayText(Tx(c, 1), Tx(c, 3)) || !ExprMonthName(Tx(c, 1), month))
        return 1;
    return Accept(c, FormatExprDate(nullptr, month.c_str(), c->Text(3), c->Text(4)) + "{{KOU_NNI}}");
}

int NthDayAlone(ExprRuleContext* c, ExprItem*, char*)  // 126
{
    c->SetMark(3, Mk(c, 3, 1));
    c->SetFeature(c->Feature(1));
    return Accept(c, Tx(c, 1));
}

// Puts the day into the date form, outside plain JE mode "//5" for a 5, so that it lines up with
// full dates.
int ForeignDay(ExprRuleContext* c, ExprItem*, char*)  // 124 in other targets
{
    if (English())
        return 1;
    c->SetMark(3, Mk(c, 3, 1));
    return SetDate(c, 0, 0, 1, 0);
}

// With no year, month or day, the date form outside plain JE mode is "//", a blank and the
// weekday.
int ForeignWeekday(ExprRuleContext* c, ExprItem*, char*)  // a weekday in other targets
{
    return English() ? 1 : SetDate(c, 0, 0, 0, 1);
}

// In plain JE mode the text is the month itself; otherwise the date form gives "/5/" for a 5.
int MonthAlone(ExprRuleContext* c, ExprItem*, char*)  // 134
{
    c->SetMark(3, Mk(c, 3, 1));
    c->SetFeature(c->Feature(1));
    return SetDate(c, 0, 1, 0, 0);
}

// Outside plain JE mode 2020 becomes "2020//"; in plain JE mode it stays 2020.
int YearAlone(ExprRuleContext* c, ExprItem*, char*)  // 143
{
    c->SetMark(3, Mk(c, 3, 1));
    c->SetFeature(c->Feature(1));
    return SetDate(c, 1, 0, 0, 0);
}

// The order is left to Placed: mark 0 of the limit word decides whether it goes before or after
// the date or time.
template <int Rule>
int WithLimit(ExprRuleContext* c, ExprItem*, char*)  // a date or clock time with a limit word
{
    c->SetMark(3, Mk(c, 3, 1));
    c->SetFeature(c->Feature(1));
    return Accept(c, Placed(c, 1, 2));
}

int Issue(ExprRuleContext* c, ExprItem*, char*)  // 140 + 号
{
    return Accept(c, Tx(c, 1) + " issue");
}

// --- Clock times ---

template <int Rule>
int ClockPart(ExprRuleContext* c, ExprItem*, char*)  // 7時, 30分, 5秒
{
    std::string number;
    // Only plain digits pass, so a range text such as "3-5" cannot become part of a clock time
    // here; ranges have rules of their own.
    if (!IsAsciiDigitText(Tx(c, 1)) || Tx(c, 1).empty() || !Num(c, 1, number))
        return 1;
    return Accept(c, number);
}

// The word for the half of the day is daughter 1 in the source but comes last in a formatted time,
// so it is passed as the suffix.
int SuffixedClock(ExprRuleContext* c, ExprItem*, char*)  // 午後 + 零時 + 零分 + 零秒
{
    return SetClock(c, c->Text(2), c->Text(3), c->Text(4), c->Text(1));
}

// The daughters change places, because the half of the day follows the time in the result.
// ColonTimeWithSuffix finds them in that order already.
int PrefixedColonTime(ExprRuleContext* c, ExprItem*, char*)  // 午前7:30
{
    return Accept(c, Tx(c, 2) + " " + Tx(c, 1));
}

int ColonTimeWithSuffix(ExprRuleContext* c, ExprItem*, char*)  // 7:30 AM
{
    return Accept(c, Tx(c, 1) + " " + Tx(c, 2));
}

int FullClock(ExprRuleContext* c, ExprItem*, char*)  // 零時 + 零分 + 零秒
{
    return SetClock(c, c->Text(1), c->Text(2), c->Text(3), nullptr);
}

int HalfPastWithSuffix(ExprRuleContext* c, ExprItem*, char*)  // 午後7時半
{
    std::string hour;
    if (!Num(c, 2, hour))
        return 1;
    // Other targets get a clock time with 30 minutes in place of the phrase. It takes the hour as
    // daughter 2 holds it; the number read by Num serves the English phrase and the check above.
    if (!English())
        return SetClock(c, c->Text(2), "30", nullptr, c->Text(1));
    return Accept(c, "half past " + hour + " " + Tx(c, 1));
}

int HalfPast(ExprRuleContext* c, ExprItem*, char*)  // 7時半
{
    std::string hour;
    if (!Num(c, 1, hour))
        return 1;
    if (!English())
        return SetClock(c, c->Text(1), "30", nullptr, nullptr);
    return Accept(c, "half past " + hour);
}

// Only for English: FormatExprClock has no form for minutes before the hour. The minutes are
// daughter 4, the hour daughter 2 and the half of the day daughter 1.
int MinutesToWithSuffix(ExprRuleContext* c, ExprItem*, char*)  // 午前7時10分前
{
    std::string hour;
    if (!English() || !Num(c, 2, hour))
        return 1;
    return Accept(c, Tx(c, 4) + " to " + hour + " " + Tx(c, 1));
}

// The form without a half of the day, so the daughters move down by one: the hour is 1 and the
// minutes are 3.
int MinutesTo(ExprRuleContext* c, ExprItem*, char*)  // 7時10分前
{
    std::string hour;
    if (!English() || !Num(c, 1, hour))
        return 1;
    return Accept(c, Tx(c, 3) + " to " + hour);
}

int MinutesPastWithSuffix(ExprRuleContext* c, ExprItem*, char*)  // 午後7時10分過ぎ
{
    std::string hour;
    if (!Num(c, 2, hour))
        return 1;
    // Minutes past the hour are an ordinary clock time for other targets: 10 past 7 is written as
    // 7:10 with the suffix, and the word for "past" is dropped.
    if (!English())
        return SetClock(c, c->Text(2), c->Text(4), nullptr, c->Text(1));
    return Accept(c, Tx(c, 4) + " past " + hour + " " + Tx(c, 1));
}

int MinutesPast(ExprRuleContext* c, ExprItem*, char*)  // 7時10分過ぎ
{
    std::string hour;
    if (!Num(c, 1, hour))
        return 1;
    if (!English())
        return SetClock(c, c->Text(1), c->Text(3), nullptr, nullptr);
    return Accept(c, Tx(c, 3) + " past " + hour);
}

int SuffixedHourMinute(ExprRuleContext* c, ExprItem*, char*)  // 午後7時30分
{
    return SetClock(c, c->Text(2), c->Text(3), nullptr, c->Text(1));
}

int HourMinute(ExprRuleContext* c, ExprItem*, char*)  // 7時30分
{
    // For 7 and 30 plain JE mode gives "7:30" and the other modes "7:30:".
    return SetClock(c, c->Text(1), c->Text(2), nullptr, nullptr);
}

int SuffixedHour(ExprRuleContext* c, ExprItem*, char*)  // 午後7時
{
    return SetClock(c, c->Text(2), nullptr, nullptr, c->Text(1));
}

int Hour(ExprRuleContext* c, ExprItem*, char*)  // 7時
{
    // For 7 plain JE mode gives "7:00" and the other modes "7::", where the empty fields show that
    // only the hour is known.
    return SetClock(c, c->Text(1), nullptr, nullptr, nullptr);
}

// The marker goes on a copy of the text, and the daughter's feature is handed on so that the
// result keeps its kind.
int PartOfDay(ExprRuleContext* c, ExprItem*, char*)  // 朝
{
    std::string text = Tx(c, 1);
    AppendLengthMarker(c, 1, text);
    c->SetFeature(c->Feature(1));
    return Accept(c, text);
}

template <int Rule>
int PartOfDayOfDate(ExprRuleContext* c, ExprItem*, char*)  // 5月3日(の)朝
{
    // Rule 314 has の between the date and the part of the day, which moves the part to daughter 3.
    const int part = Rule == 313 ? 2 : 3;
    c->SetFeature(c->Feature(part));
    return Accept(c, Tx(c, part) + " of " + Tx(c, 1));
}

// --- Periods and relative times ---

template <int Rule>
int TimeUnits(ExprRuleContext* c, ExprItem*, char*)  // 3時間, 3分, 3秒
{
    std::string number;
    if (!Num(c, 1, number))
        return 1;
    c->SetMark(2, Mk(c, 2, 1));
    // Other targets get the number's text without a unit, which is what a field of TimeFields
    // takes.
    return Accept(c, English() ? number + " " + Counted(c, 2, 1) : Tx(c, 1));
}

template <int Rule>
int JoinedTimes(ExprRuleContext* c, ExprItem*, char*)  // hours + minutes (+ seconds)
{
    if (English())
        return Accept(c, Rule == 322 ? Tx(c, 1) + " " + Tx(c, 2) + " " + Tx(c, 3) : Tx(c, 1) + " " + Tx(c, 2));
    // Missing units leave their field empty: hours and minutes give "3:30:", minutes and seconds
    // ":30:5". The parts are not padded here.
    switch (Rule) {
    case 322: return Accept(c, TimeFields(Tx(c, 1), Tx(c, 2), Tx(c, 3)));
    case 323: return Accept(c, TimeFields(Tx(c, 1), Tx(c, 2), ""));
    default: return Accept(c, TimeFields("", Tx(c, 1), Tx(c, 2)));
    }
}

int SecondsAndFraction(ExprRuleContext* c, ExprItem*, char*)  // 3秒5
{
    const std::string seconds = Tx(c, 1);
    if (!English())
        return Accept(c, TimeFields("", "", seconds + "." + Tx(c, 2)));
    // The digits after 秒 are a decimal fraction, so the unit has to be taken off and put back
    // behind them: "3 seconds" and "5" give "3.5 seconds". The plural is used even after "1
    // second". A text with neither ending is joined to the fraction with a blank. Other targets
    // get "::3.5".
    for (const char* unit : {" seconds", " second"}) {
        const std::size_t n = std::strlen(unit);
        if (seconds.size() > n && seconds.compare(seconds.size() - n, n, unit) == 0)
            return Accept(c, seconds.substr(0, seconds.size() - n) + "." + Tx(c, 2) + " seconds");
    }
    return Accept(c, seconds + " " + Tx(c, 2));
}

template <int Rule>
int TimeAlone(ExprRuleContext* c, ExprItem*, char*)  // hours, minutes or seconds alone
{
    c->SetMark(2, Mk(c, 2, 1));
    if (English())
        return Accept(c, Tx(c, 1));
    // The rule tells which unit the number has: for 3 it is "3::", ":3:" or "::3".
    switch (Rule) {
    case 326: return Accept(c, TimeFields(Tx(c, 1), "", ""));
    case 327: return Accept(c, TimeFields("", Tx(c, 1), ""));
    default: return Accept(c, TimeFields("", "", Tx(c, 1)));
    }
}

// The limit after a period: 以内 bounds the time a thing takes, "within" (10日以内に支払う "pay within 10
// days", に adding nothing); after a count it stays "less than" (100 以内のファイル).
std::string PeriodLimitText(const ExprRuleContext* c)
{
    std::string source;
    GetExprItemSource(c, 2, source);
    return English() && source == "\x88\xC8\x93\xE0" ? std::string("within{{ni:}}") : std::string(Tx(c, 2));  // 以内
}

int PeriodWithLimit(ExprRuleContext* c, ExprItem*, char*)  // 157 + 106
{
    c->SetMark(2, Mk(c, 2, 1));
    const std::string limit = PeriodLimitText(c);
    // A difference means that PeriodLimitText has put in "within", which goes before the period
    // whatever mark 0 of the daughter says. Other limit words are placed by that mark.
    if (limit != Tx(c, 2))
        return Accept(c, limit + " " + Tx(c, 1));
    return Accept(c, Placed(c, 1, 2));
}

int PeriodLimit(ExprRuleContext* c, ExprItem*, char*)  // 148 + 106
{
    std::string out;
    // The limit text may be the replaced one, but the mark that places it is still that of
    // daughter 2.
    if (!CombineNumberUnit(Tx(c, 1), PeriodLimitText(c), Mk(c, 0, 2), out))
        return 1;
    c->SetMark(2, Mk(c, 2, 1));
    return Accept(c, out);
}

template <int Rule>
int ApproximateTime(ExprRuleContext* c, ExprItem*, char*)  // 約 + period or time
{
    // A first daughter that has a feature must have one of time. A feature of 0 or less is let
    // through.
    if (c->Feature(1) > 0 && !SemanticFeature(c->Feature(1)).IsTIM())
        return 1;
    std::string out;
    // When both texts are words of approximation, the inner one is enough, and the outer word is
    // dropped so that it is not said twice.
    if (AreBothExprApproxWords(Tx(c, 1), Tx(c, 2)))
        out = Tx(c, 2);
    else if (!CombineNumberUnit(Tx(c, 2), Tx(c, 1), Mk(c, 0, 1), out))
        return 1;
    // Rule 317 hands on the feature of the time and leaves mark 2 alone; rules 292 and 332 do the
    // opposite.
    if (Rule == 317)
        c->SetFeature(c->Feature(2));
    else
        c->SetMark(2, Mk(c, 2, 2));
    return Accept(c, out);
}

template <int Rule>
int RelativeToNow(ExprRuleContext* c, ExprItem*, char*)  // 3日後
{
    std::string out;
    if (!CombineNumberUnit(Tx(c, 1), Tx(c, 2), Mk(c, 0, 2), out))
        return 1;
    // Mark 3 comes from the word that relates the period to now, not from the period as in most
    // date actions.
    c->SetMark(3, Mk(c, 3, 2));
    return Accept(c, out + "{{mnum}}");
}

template <int Rule>
int EarlyIn(ExprRuleContext* c, ExprItem*, char*)  // + はじめ, 初頭, 前半
{
    // The mark is taken from the word and the feature from the date, so the result behaves like
    // the word but keeps the meaning of the date.
    c->SetMark(3, Mk(c, 3, 2));
    c->SetFeature(c->Feature(1));
    return Accept(c, Placed(c, 1, 2));
}

int YearsAndMonths(ExprRuleContext* c, ExprItem*, char*)  // 145 + 136
{
    return Accept(c, English() ? Tx(c, 1) + " " + Tx(c, 2) : Tx(c, 1) + Tx(c, 2));
}

int RecentPeriod(ExprRuleContext* c, ExprItem*, char*)  // ここ3年
{
    std::string out;
    // The word stands first in the source, so the daughters are passed in reverse: the period,
    // then its modifier with that modifier's mark 0.
    if (!CombineNumberUnit(Tx(c, 2), Tx(c, 1), Mk(c, 0, 1), out))
        return 1;
    c->SetMark(3, Mk(c, 3, 1));
    return Accept(c, out);
}

// --- Ages ---

int AgeDecade(ExprRuleContext* c, ExprItem*, char*)  // 30代
{
    // The plural ending makes the decade: "30" becomes "30s". There is no form for other targets.
    return English() ? Accept(c, Tx(c, 1) + "s") : 1;
}

int YearsAndMonthsOld(ExprRuleContext* c, ExprItem*, char*)  // 5歳3ヶ月
{
    // "5 years old" becomes "5 years and 3 months old".
    std::string age = Tx(c, 1);
    // The ending is taken off so that "old" appears once, after the months. An age without that
    // ending is used whole.
    const std::string old = " old";
    if (age.size() > old.size() && age.compare(age.size() - old.size(), old.size(), old) == 0)
        age.resize(age.size() - old.size());
    return Accept(c, age + " and " + Tx(c, 2) + (Mk(c, 2, 2) == 's' ? " month old" : " months old"));
}

int YearsOld(ExprRuleContext* c, ExprItem*, char*)  // 5歳
{
    // Mark 2 of the number chooses "year" or "years".
    return Accept(c, Tx(c, 1) + (Mk(c, 2, 1) == 's' ? " year old" : " years old"));
}

// --- Ranges ---

template <int Rule>
int FromTo(ExprRuleContext* c, ExprItem*, char*)  // ～ between like parts
{
    if (!English())
        return 1;
    // Daughter 2 is the range sign and is not used. Only these two rules add the marker, which
    // WithMnum later looks for when a time word follows the range.
    const bool dates = Rule == 352 || Rule == 367;
    return Accept(c, "from " + Tx(c, 1) + " to " + Tx(c, 3) + (dates ? "{{nomnum}}" : ""));
}

int MonthRange(ExprRuleContext* c, ExprItem*, char*)  // 3～5月
{
    std::string out;
    // Any result but 1 is declined, which covers both a text that is no range and the negative
    // code for one that is too long. "3-5" gives "from March to May" in plain JE mode.
    if (!English() || ExprMonthRange(Tx(c, 1), out) != 1)
        return 1;
    c->SetMark(2, Mk(c, 2, 1));
    return Accept(c, out);
}

template <int Rule>
int RangeOfUnits(ExprRuleContext* c, ExprItem*, char*)  // 3～5ヶ月, 3～5年間, 3～5秒, 3～5分
{
    c->SetMark(2, Mk(c, 2, 1));
    const std::string n = Tx(c, 1);
    if (English()) {
        // Ranges take the plural without asking for a mark, as "3-5" is more than one. Rule 373,
        // the minutes, is the last choice here and the default of the switch below.
        const char* unit = Rule == 354 ? " months" : Rule == 356 ? " years" : Rule == 370 ? " seconds" : " minutes";
        return Accept(c, n + unit);
    }
    // The whole range goes into one field: "3-5" months give "/3-5//", years "3-5///", seconds
    // "::3-5" and minutes ":3-5:".
    switch (Rule) {
    case 354: return Accept(c, Period("", n, "", ""));
    case 356: return Accept(c, Period(n, "", "", ""));
    case 370: return Accept(c, TimeFields("", "", n));
    default: return Accept(c, TimeFields("", n, ""));
    }
}

int MonthsInYear(ExprRuleContext* c, ExprItem*, char*)  // 2021年3～5月
{
    // The mark comes from the range of months, which is the head here; the year only qualifies it.
    c->SetMark(2, Mk(c, 2, 2));
    return Accept(c, Tx(c, 2) + " in " + Tx(c, 1) + "{{nomnum}}");
}

int DaysInMonthAndYear(ExprRuleContext* c, ExprItem*, char*)  // 143 + 134 + 168
{
    // The source runs from year to days and the result from days to year, so the daughters are
    // written in reverse and the mark comes from the last.
    c->SetMark(2, Mk(c, 2, 3));
    return Accept(c, Tx(c, 3) + " on " + Tx(c, 2) + " in " + Tx(c, 1));
}

int DaysInMonth(ExprRuleContext* c, ExprItem*, char*)  // 134 + 168
{
    // As DaysInMonthAndYear without the year, which makes the days daughter 2.
    c->SetMark(2, Mk(c, 2, 2));
    return Accept(c, Tx(c, 2) + " on " + Tx(c, 1));
}

int HourRange(ExprRuleContext* c, ExprItem*, char*)  // 3～5時
{
    if (!English())
        return 1;
    c->SetMark(2, Mk(c, 2, 1));
    return Accept(c, Tx(c, 1) + ":00");
}

int HoursRange(ExprRuleContext* c, ExprItem*, char*)  // 3～5時間
{
    if (!English())
        return 1;
    c->SetMark(2, Mk(c, 2, 1));
    // The plural is fixed, because daughter 1 is a range.
    return Accept(c, Tx(c, 1) + " hours");
}

int MinutesAtHour(ExprRuleContext* c, ExprItem*, char*)  // 7時5～10分
{
    c->SetMark(2, Mk(c, 2, 2));
    return Accept(c, Tx(c, 2) + " minute at " + Tx(c, 1) + ":00");
}

int SecondsAtTime(ExprRuleContext* c, ExprItem*, char*)  // 零時 + 零分 + 174
{
    // The seconds are the head and daughter 3 here, so mark 2 is theirs and not that of the hour.
    c->SetMark(2, Mk(c, 2, 3));
    return Accept(c, Tx(c, 3) + " second at " + Tx(c, 1) + ":" + Tx(c, 2));
}

int SecondsAtMinute(ExprRuleContext* c, ExprItem*, char*)  // 零分 + 174
{
    c->SetMark(2, Mk(c, 2, 2));
    return Accept(c, Tx(c, 2) + " second at " + Tx(c, 1) + " minute");
}

int ClockRange(ExprRuleContext* c, ExprItem*, char*)  // 151 ～ 151
{
    // Either end whose source is already a clock text makes the action decline; a range needs both
    // ends to pass.
    if (!English() || IsExprClockText(Source(c, 1)) || IsExprClockText(Source(c, 3)))
        return 1;
    return Accept(c, "from " + Tx(c, 1) + " to " + Tx(c, 3));
}

// --- Time words from the dictionary ---

std::string WithMnum(std::string text)
{
    // A text that carries {{nomnum}} anywhere, for instance from a range within the span, must not
    // get the opposite marker as well.
    if (text.find("{{nomnum}}") == std::string::npos)
        text += "{{mnum}}";
    return text;
}

// The span, then the dictionary's time word; tail markers by rule.
template <int Rule>
int SpanWithWord(ExprRuleContext* c, ExprItem*, char*)
{
    // Three layouts are told apart. With の (401, 406) or with a word to be matched (403, 408, 410,
    // 412), daughter 1 comes before the span, so the span is daughter 2 and the time word daughter
    // 3. In the others they are daughters 1 and 2.
    const bool afterNo = Rule == 401 || Rule == 406;
    const bool corresponding = Rule == 403 || Rule == 408 || Rule == 410 || Rule == 412;
    const int span = afterNo || corresponding ? 2 : 1;
    const int word = span + 1;
    // Daughter 1 and the time word belong together as a pair; when the word's text has no marker
    // for this source, the combination is declined.
    if (corresponding && !HasCorrespondenceMarker(Tx(c, word), Source(c, 1)))
        return 1;
    std::string out;
    if (!CombineNumberUnit(Tx(c, span), Tx(c, word), Mk(c, 0, word), out))
        return 1;
    // The markers are added before WithMnum, so {{mnum}} comes last. Rules 409 and 411 take the
    // combined text without a tail.
    switch (Rule) {
    case 401: out = WithMnum(out + "{{ZEN_JKJT}}{{$TIM}}"); break;
    case 402: out = WithMnum(out + "{{ZEN_NSX}}{{$TIM}}"); break;
    case 403: out = WithMnum(out + "{{$TIM}}"); break;
    case 406: out = WithMnum(out + "{{ZEN_JKJT}}"); break;
    case 407: out = WithMnum(out + "{{ZEN_NSX}}"); break;
    case 408: out = WithMnum(out); break;
    case 410:
    case 412: out = WithMnum(out); break;
    default: break;
    }
    // Rules 409-412 leave the feature alone; for the others the time word gives it.
    if (Rule != 409 && Rule != 411 && Rule != 410 && Rule != 412)
        c->SetFeature(c->Feature(word));
    return Accept(c, out);
}

}  // namespace

// Plain JE mode writes the parts that are present in the order weekday, month, day, year, such as
// "Monday, May 5, 2021", and a separator is added only when something stands before it. Other
// modes write year/month/day with both slashes kept, then a blank and the weekday. Null and empty
// parts count as absent in either form.
std::string FormatExprDate(const char* year, const char* month, const char* day, const char* weekday)
{
    auto present = [](const char* s) { return s && *s; };
    if (IsPlainJEMode()) {
        std::string out;
        if (present(weekday))
            out = weekday;
        if (present(month))
            out += (out.empty() ? "" : ", ") + std::string(month);
        if (present(day))
            out += (out.empty() ? "" : " ") + std::string(day);
        if (present(year))
            out += (out.empty() ? "" : ", ") + std::string(year);
        return out;
    }
    // Null parts are replaced by empty strings first, because a std::string cannot be built from
    // null.
    std::string out = std::string(year ? year : "") + "/" + (month ? month : "") + "/" + (day ? day : "");
    if (present(weekday))
        out += " " + std::string(weekday);
    return out;
}

// The hour is copied as it stands, while minutes and seconds get at least two digits: 7 and 5 give
// "7:05". In plain JE mode missing minutes become "00" and missing seconds vanish. In other modes
// both colons stay, so 7 and 30 give "7:30:".
std::string FormatExprClock(const char* hour, const char* minutes, const char* seconds, const char* suffix)
{
    auto present = [](const char* s) { return s && *s; };
    char buffer[32];
    std::string out = std::string(hour ? hour : "") + ":";
    if (present(minutes)) {
        // The remainder keeps the number to three digits at most, so it fits the buffer however
        // long the input is.
        std::snprintf(buffer, sizeof buffer, "%02d", std::atoi(minutes) % 1000);
        out += buffer;
    } else if (IsPlainJEMode()) {
        out += "00";
    }
    if (present(seconds)) {
        std::snprintf(buffer, sizeof buffer, ":%02d", std::atoi(seconds) % 1000);
        out += buffer;
    } else if (!IsPlainJEMode()) {
        out += ":";
    }
    if (present(suffix))
        out += " " + std::string(suffix);
    return out;
}

// Returns 1 and sets out for 1-12, else 0 with out untouched. Outside plain JE mode the number is
// written anew, so "05" becomes "5".
int ExprMonthName(const std::string& text, std::string& out)
{
    if (text.empty() || text.size() > 2 || !IsAsciiDigitText(text))
        return 0;
    const int month = std::atoi(text.c_str());
    if (month < 1 || month > 12)
        return 0;
    out = IsPlainJEMode() ? kMonths[month - 1] : std::to_string(month);
    return 1;
}

int ExprMonthRange(const std::string& text, std::string& out)
{
    // A "-" is looked for first and " or " only without one; width is the length of the separator
    // to skip. In "3 or 5" cut is 1 and width 4, so the second part starts at 5.
    std::size_t cut = text.find('-');
    std::size_t width = 1;
    if (cut == std::string::npos) {
        cut = text.find(" or ");
        width = 4;
    }
    if (cut == std::string::npos)
        return 0;
    if (cut > 511)
        return -1002;
    std::string first;
    std::string second;
    // Both ends must be months, and out is written only after that. A second "-" in the text
    // leaves a part that is not all digits, so "3-5-7" gives 0.
    if (!ExprMonthName(text.substr(0, cut), first) || !ExprMonthName(text.substr(cut + width), second))
        return 0;
    out = "from " + first + " to " + second;
    return 1;
}

bool IsValidMonthDayText(const std::string& month, const std::string& day)
{
    // February has 29 days here because no year is known to decide: 2/29 passes and 2/30 does not.
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month.empty() || day.empty() || month.size() > 2 || day.size() > 2 || !IsAsciiDigitText(month) ||
        !IsAsciiDigitText(day))
        return false;
    // Both texts are one or two digits by now, so atoi cannot overflow, and the month is tested
    // before it is used as an index.
    const int m = std::atoi(month.c_str());
    const int d = std::atoi(day.c_str());
    return m >= 1 && m <= 12 && d >= 1 && d <= kDays[m - 1];
}

// Maps the index of a rule to its action, and gives null for a rule that has none here. Where a
// template takes the rule, its argument must equal the case label, since the action picks its
// daughters, wording or fields by it. Date instead takes the positions of its daughters, which
// must fit the rule's right side.
ExprAction ExprTimeAction(int rule)
{
    switch (rule) {
    case 129: return Relative<129>;
    case 130: return Relative<130>;
    case 131: return Relative<131>;
    case 132: return Relative<132>;
    case 133: return Relative<133>;
    case 134: return Relative<134>;
    case 153: return Relative<153>;
    case 154: return Relative<154>;
    case 155: return Relative<155>;
    case 156: return Relative<156>;
    case 157: return Relative<157>;
    case 159: return Relative<159>;
    case 160: return Relative<160>;
    case 161: return Relative<161>;
    case 162: return Relative<162>;
    case 163: return Relative<163>;
    case 164: return WeekdayWith<164>;
    case 165: return WeekdayWith<165>;
    case 166: return WeekdayWith<166>;
    case 167: return WeekdayWith<167>;
    case 168: return WeekdayWith<168>;
    case 169: return WeekdayWith<169>;
    case 170: return WeekdayWith<170>;
    case 171: return NthDay;
    case 172: return DayNumber<172>;
    case 173: return AndAHalf<173>;
    case 174: return DaysOrWeeks;
    case 175: return NumberAndUnit<175>;
    case 176: return EnglishText<176>;
    case 178: return DayNumber<178>;
    case 180: return EnglishText<180>;
    case 181: return CountedDays;
    case 183: return MonthName;
    case 184: return AndAHalf<184>;
    case 185: return Months;
    case 186: return NumberAndUnit<186>;
    case 187: return PartOfMonth<187>;
    case 188: return PartOfMonth<188>;
    case 234: return Decade;
    case 235: return Century;
    case 236: return ShortYear<236>;
    case 237: return ShortYear<237>;
    case 238: return AndAHalf<238>;
    case 239: return YearNumber;
    case 240: return EraFirstYear;
    case 241: return EraNthYear;
    case 242: return FiscalYear;
    case 243: return EraFirstFiscalYear;
    case 244: return EraNthFiscalYear;
    case 247: return YearWithEra<247>;
    case 248: return YearWithEra<248>;
    case 249: return YearWithEra<249>;
    case 250: return YearWithEra<250>;
    case 251: return Epoch;
    case 252: return Years;
    case 253: return YearCount;
    case 254: return PartOfYear<254>;
    case 256: return PartOfYear<256>;
    case 260: return Date<1, 2, 3, 0, 3>;
    case 261: return Date<1, 2, 3, 4, 0>;
    case 262: return DayOfMonth<262>;
    case 263: return DayOfMonth<263>;
    case 264: return Date<1, 2, 0, 0, 2>;
    case 265: return PartOfYear<265>;
    case 266: return Date<1, 3, 0, 0, 3>;
    case 267: return Date<0, 1, 2, 0, 2>;
    case 268: return Date<0, 1, 3, 0, 3>;
    case 269: return DayOfMonth<269>;
    case 270: return DayOfMonth<270>;
    case 271: return Date<0, 1, 2, 3, 2>;
    case 273: return SlashDate;
    case 274: return DayOfMonth<274>;
    case 277: return NthDayAlone;
    case 278: return ForeignDay;
    case 279: return ForeignWeekday;
    case 281: return MonthAlone;
    case 282: return YearAlone;
    case 283: return WithLimit<283>;
    case 286: return YearsAndMonths;
    case 290: return PeriodLimit;
    case 292: return ApproximateTime<292>;
    case 294: return ClockPart<294>;
    case 295: return ClockPart<295>;
    case 296: return ClockPart<296>;
    case 297: return SuffixedClock;
    case 298: return PrefixedColonTime;
    case 299: return ColonTimeWithSuffix;
    case 301: return FullClock;
    case 302: return HalfPastWithSuffix;
    case 303: return HalfPast;
    case 304: return MinutesToWithSuffix;
    case 305: return MinutesTo;
    case 306: return MinutesPastWithSuffix;
    case 307: return MinutesPast;
    case 308: return SuffixedHourMinute;
    case 309: return HourMinute;
    case 310: return SuffixedHour;
    case 311: return Hour;
    case 312: return PartOfDay;
    case 313: return PartOfDayOfDate<313>;
    case 314: return PartOfDayOfDate<314>;
    case 315: return WithLimit<315>;
    case 317: return ApproximateTime<317>;
    case 319: return TimeUnits<319>;
    case 320: return TimeUnits<320>;
    case 321: return TimeUnits<321>;
    case 322: return JoinedTimes<322>;
    case 323: return JoinedTimes<323>;
    case 324: return JoinedTimes<324>;
    case 325: return SecondsAndFraction;
    case 326: return TimeAlone<326>;
    case 327: return TimeAlone<327>;
    case 328: return TimeAlone<328>;
    case 329: return AndAHalf<329>;
    case 330: return PeriodWithLimit;
    case 332: return ApproximateTime<332>;
    case 334: return RelativeToNow<334>;
    case 335: return EarlyIn<335>;
    case 337: return RelativeToNow<337>;
    case 338: return EarlyIn<338>;
    case 348: return AgeDecade;
    case 350: return YearsAndMonthsOld;
    case 351: return YearsOld;
    case 352: return FromTo<352>;
    case 353: return MonthRange;
    case 354: return RangeOfUnits<354>;
    case 355: return FromTo<355>;
    case 356: return RangeOfUnits<356>;
    case 357: return FromTo<357>;
    case 360: return MonthsInYear;
    case 361: return DaysInMonthAndYear;
    case 366: return DaysInMonth;
    case 367: return FromTo<367>;
    case 368: return FromTo<368>;
    case 369: return FromTo<369>;
    case 370: return RangeOfUnits<370>;
    case 371: return FromTo<371>;
    case 372: return FromTo<372>;
    case 373: return RangeOfUnits<373>;
    case 374: return FromTo<374>;
    case 375: return HourRange;
    case 376: return FromTo<376>;
    case 377: return HoursRange;
    case 378: return FromTo<378>;
    case 381: return MinutesAtHour;
    case 382: return SecondsAtTime;
    case 385: return SecondsAtMinute;
    case 386: return ClockRange;
    case 387: return FromTo<387>;
    case 390: return RecentPeriod;
    case 393: return Issue;
    case 401: return SpanWithWord<401>;
    case 402: return SpanWithWord<402>;
    case 403: return SpanWithWord<403>;
    case 406: return SpanWithWord<406>;
    case 407: return SpanWithWord<407>;
    case 408: return SpanWithWord<408>;
    case 409: return SpanWithWord<409>;
    case 410: return SpanWithWord<410>;
    case 411: return SpanWithWord<411>;
    case 412: return SpanWithWord<412>;
    default: return nullptr;
    }
}
