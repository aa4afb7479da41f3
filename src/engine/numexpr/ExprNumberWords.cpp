/*
 * Turns digit texts, in which "?" may stand for an unknown digit, into English words, ordinals,
 * vague phrases and era years. NumberToEnglish filters out what it cannot spell and passes the
 * rest to Spell, which splits long numbers into groups of three and calls back into
 * NumberToEnglish for the pieces. FormatExprNumber lets only texts with a "?" reach that path, and
 * FormatEraYear works out a calendar year or builds on the ordinals. Results are written through
 * Put into buffers of the caller, and the language mode can change or refuse a result.
 */
#include "numexpr/ExprNumberWords.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numexpr/ExprActionHelpers.h"
#include "numexpr/ExprText.h"
#include "text/SJISText.h"

namespace {

// The size Put assumes for an output buffer: it may write up to 511 bytes and the closing zero, so
// callers must provide that much room for long texts.
constexpr std::size_t kOut = 512;
// A text with one of these is copied instead of spelled. The "?" is left out on purpose of the
// set, as it counts as a digit here.
constexpr char kSigns[] = ",.-*+/()[]{}<>:";

const char* const kOnes[] = {"",        "one",     "two",       "three",    "four",
                             "five",    "six",     "seven",     "eight",    "nine",
                             "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                             "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const char* const kTens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
// The index is the number of three-digit groups to the right, so "trillion" serves numbers of 13
// to 15 digits, the longest that Spell puts into words.
const char* const kScales[] = {"", "thousand", "million", "billion", "trillion"};

// The phrases for n digits whose first is "?", by target: English, Thai, Korean.
struct VaguePhrase {
    const char* english;
    const char* thai;
    const char* korean;
};
// The row is the digit count less one: "?00" has three digits and uses row 2, "several hundred".
// ExprVaguePhrase relies on there being exactly 16 rows.
const VaguePhrase kVaguePhrases[16] = {
    {"several",  // หลาย, 몇
     "\xF0\x44\xF5\xC0\xF0\x44\xF5\xBA\xF0\x44\xF5\xC7\xF0\x44\xF5\xB7", "\xF0\x76\xF7\xD8"},
    {"dozens of",  // หลายสิบ, 수십
     "\xF0\x44\xF5\xC0\xF0\x44\xF5\xBA\xF0\x44\xF5\xC7\xF0\x44\xF5\xB7\xF0\x44\xF5\xBF\xF0\x44\xF5\xC9\xF0\x44\xF5\xAF",
     "\xF0\x78\xF8\xE4\xF0\x79\xF5\x5A"},
    {"several hundred",  // หลายร้อย, 수백
     "\xF0\x44\xF5\xC0\xF0\x44\xF5\xBA\xF0\x44\xF5\xC7\xF0\x44\xF5\xB7\xF0\x44\xF5\xB8\xF0\x44\xF5\xDE\xF0\x44\xF5\xC2"
     "\xF0\x44\xF5\xB7",
     "\xF0\x78\xF8\xE4\xF0\x77\xF5\x74"},
    {"several thousand",  // หลายพัน, 수천
     "\xF0\x44\xF5\xC0\xF0\x44\xF5\xBA\xF0\x44\xF5\xC7\xF0\x44\xF5\xB7\xF0\x44\xF5\xB3\xF0\x44\xF5\xC6\xF0\x44\xF5\xAE",
     "\xF0\x78\xF8\xE4\xF0\x7B\xF9\x77"},
    {"tens of thousands of",  // หลายหมื่น, 수만
     "\xF0\x44\xF5\xC0\xF0\x44\xF5\xBA\xF0\x44\xF5\xC7\xF0\x44\xF5\xB7\xF0\x44\xF5\xC0\xF0\x44\xF5\xB6\xF0\x44\xF5\xCC"
     "\xF0\x44\xF5\xDD\xF0\x44\xF5\xAE",
     "\xF0\x78\xF8\xE4\xF0\x76\xF6\xCC"},
    {"hundreds of thousands of",  // หลายแสน, 수십만
     "\xF0\x44\xF5\xC0\xF0\x44\xF5\xBA\xF0\x44\xF5\xC7\xF0\x44\xF5\xB7\xF0\x44\xF5\xD6\xF0\x44\xF5\xBF\xF0\x44\xF5\xAE",
     "\xF0\x78\xF8\xE4\xF0\x79\xF5\x5A\xF0\x76\xF6\xCC"},
    {"millions of",  // หลายล้าน, 수백만
     "\xF0\x44\xF5\xC0\xF0\x44\xF5\xBA\xF0\x44\xF5\xC7\xF0\x44\xF5\xB7\xF0\x44\xF5\xBA\xF0\x44\xF5\xDE\xF0\x44\xF5\xC7"
     "\xF0\x44\xF5\xAE",
     "\xF0\x78\xF8\xE4\xF0\x77\xF5\x74\xF0\x76\xF6\xCC"},
    {"tens of millions of",  // หลายสิบล้าน, 수천만
     "\xF0\x44\xF5\xC0\xF0\x44\xF5\xBA\xF0\x44\xF5\xC7\xF0\x44\xF5\xB7\xF0\x44\xF5\xBF\xF0\x44\xF5\xC9\xF0\x44\xF5\xAF"
     "\xF0\x44\xF5\xBA\xF0\x44\xF5\xDE\xF0\x44\xF5\xC7\xF0\x44\xF5\xAE",
     "\xF0\x78\xF8\xE4\xF0\x7B\xF9\x77\xF0\x76\xF6\xCC"},
    {"hundreds of millions of",  // หลายร้อยล้าน, 수억
     "\xF0\x44\xF5\xC0\xF0\x44\xF5\xBA\xF0\x44\xF5\xC7\xF0\x44\xF5\xB7\xF0\x44\xF5\xB8\xF0\x44\xF5\xDE\xF0\x44\xF5\xC2"
     "\xF0\x44\xF5\xB7\xF0\x44\xF5\xBA\xF0\x44\xF5\xDE\xF0\x44\xF5\xC7\xF0\x44\xF5\xAE",
     "\xF0\x78\xF8\xE4\xF0\x79\xF9\x66"},
    {"several billions of",  // หลายพันล้าน, 수십억
     "\xF0\x44\xF5\xC0\xF0\x44\xF5\xBA\xF0\x44\xF5\xC7\xF0\x44\xF5\xB7\xF0\x44\xF5\xB3\xF0\x44\xF5\xC6\xF0\x44\xF5\xAE"
     "\xF0\x44\xF5\xBA\xF0\x44\xF5\xDE\xF0\x44\xF5\xC7\xF0\x44\xF5\xAE",
     "\xF0\x78\xF8\xE4\xF0\x79\xF5\x5A\xF0\x79\xF9\x66"},
    {"tens of billions of",  // หลายหมื่นล้าน, 수백억
     "\xF0\x44\xF5\xC0\xF0\x44\xF5\xBA\xF0\x44\xF5\xC7\xF0\x44\xF5\xB7\xF0\x44\xF5\xC0\xF0\x44\xF5\xB6\xF0\x44\xF5\xCC"
     "\xF0\x44\xF5\xDD\xF0\x44\xF5\xAE\xF0\x44\xF5\xBA\xF0\x44\xF5\xDE\xF0\x44\xF5\xC7\xF0\x44\xF5\xAE",
     "\xF0\x78\xF8\xE4\xF0\x77\xF5\x74\xF0\x79\xF9\x66"},
    {"hundreds of billions of",  // หลายแสนล้าน, 수천억
     "\xF0\x44\xF5\xC0\xF0\x44\xF5\xBA\xF0\x44\xF5\xC7\xF0\x44\xF5\xB7\xF0\x44\xF5\xD6\xF0\x44\xF5\xBF\xF0\x44\xF5\xAE"
     "\xF0\x44\xF5\xBA\xF0\x44\xF5\xDE\xF0\x44\xF5\xC7\xF0\x44\xF5\xAE",
     "\xF0\x78\xF8\xE4\xF0\x7B\xF9\x77\xF0\x79\xF9\x66"},
    {"several trillions of",  // หลายล้านล้าน, 수조
     "\xF0\x44\xF5\xC0\xF0\x44\xF5\xBA\xF0\x44\xF5\xC7\xF0\x44\xF5\xB7\xF0\x44\xF5\xBA\xF0\x44\xF5\xDE\xF0\x44\xF5\xC7"
     "\xF0\x44\xF5\xAE\xF0\x44\xF5\xBA\xF0\x44\xF5\xDE\xF0\x44\xF5\xC7\xF0\x44\xF5\xAE",
     "\xF0\x78\xF8\xE4\xF0\x7A\xF8\x65"},
    {"tens of trillions of",  // หลายสิบล้านล้าน, 수십조
     "\xF0\x44\xF5\xC0\xF0\x44\xF5\xBA\xF0\x44\xF5\xC7\xF0\x44\xF5\xB7\xF0\x44\xF5\xBF\xF0\x44\xF5\xC9\xF0\x44\xF5\xAF"
     "\xF0\x44\xF5\xBA\xF0\x44\xF5\xDE\xF0\x44\xF5\xC7\xF0\x44\xF5\xAE\xF0\x44\xF5\xBA\xF0\x44\xF5\xDE\xF0\x44\xF5\xC7"
     "\xF0\x44\xF5\xAE",
     "\xF0\x78\xF8\xE4\xF0\x79\xF5\x5A\xF0\x7A\xF8\x65"},
    {"hundreds of trillions of",  // หลายร้อยล้านล้าน, 수백조
     "\xF0\x44\xF5\xC0\xF0\x44\xF5\xBA\xF0\x44\xF5\xC7\xF0\x44\xF5\xB7\xF0\x44\xF5\xB8\xF0\x44\xF5\xDE\xF0\x44\xF5\xC2"
     "\xF0\x44\xF5\xB7\xF0\x44\xF5\xBA\xF0\x44\xF5\xDE\xF0\x44\xF5\xC7\xF0\x44\xF5\xAE\xF0\x44\xF5\xBA\xF0\x44\xF5\xDE"
     "\xF0\x44\xF5\xC7\xF0\x44\xF5\xAE",
     "\xF0\x78\xF8\xE4\xF0\x77\xF5\x74\xF0\x7A\xF8\x65"},
    {"quadrillions of",  // หลายพันล้านล้าน, 수천조
     "\xF0\x44\xF5\xC0\xF0\x44\xF5\xBA\xF0\x44\xF5\xC7\xF0\x44\xF5\xB7\xF0\x44\xF5\xB3\xF0\x44\xF5\xC6\xF0\x44\xF5\xAE"
     "\xF0\x44\xF5\xBA\xF0\x44\xF5\xDE\xF0\x44\xF5\xC7\xF0\x44\xF5\xAE\xF0\x44\xF5\xBA\xF0\x44\xF5\xDE\xF0\x44\xF5\xC7"
     "\xF0\x44\xF5\xAE",
     "\xF0\x78\xF8\xE4\xF0\x7B\xF9\x77\xF0\x7A\xF8\x65"},
};

void Put(char* out, const std::string& s)
{
    const std::size_t n = s.size() < kOut ? s.size() : kOut - 1;
    std::memcpy(out, s.data(), n);
    out[n] = '\0';
}

// The text becomes a std::string before out is written, so text may point into out itself.
void CopyText(const char* text, char* out)
{
    Put(out, text);
}

// True for an empty text as well, so callers that need at least one digit must test for that
// themselves.
bool IsDigits(const char* s)
{
    for (; *s; ++s)
        if (*s < '0' || *s > '9')
            return false;
    return true;
}

// Gives an empty string for zero, which Spell uses to leave out a part, and also for a text that
// is not one or two characters long.
std::string Cardinal(const std::string& digits)
{
    char buffer[kOut];
    EnglishCardinal(digits.c_str(), buffer);
    return buffer;
}

std::string Number(const std::string& digits)
{
    // NumberToEnglish writes nothing when it returns -1, so the buffer must already hold an empty
    // text.
    char buffer[kOut];
    buffer[0] = '\0';
    NumberToEnglish(digits.c_str(), buffer);
    return buffer;
}

// Steps 5 to 8 of the spelling: n leading digits or "?" of a text of nothing else.
std::string Spell(const std::string& d)
{
    const std::size_t n = d.size();
    // Only the length matters once the first digit is unknown; what follows the "?" is ignored. In
    // English "?0" and "?5" both give "dozens of".
    if (d[0] == '?')
        return ExprVaguePhrase(static_cast<int>(n));
    if (n == 1)
        return Cardinal(d);
    if (n == 2) {
        // The unknown last digit is read as zero first: "2?" becomes "20" and gives "twenty and
        // several".
        if (d[1] == '?')
            return Cardinal(d.substr(0, 1) + "0") + " and several";
        return d[0] == '0' ? Cardinal(d.substr(1)) : Cardinal(d);
    }
    if (n == 3) {
        if (d[0] == '0')
            return Cardinal(d.substr(1));
        // An empty rest means the last two digits are zero, so "200" gives "two hundred" and "105"
        // gives "one hundred and five".
        const std::string rest = Cardinal(d.substr(1));
        return Cardinal(d.substr(0, 1)) + (rest.empty() ? " hundred" : " hundred and " + rest);
    }
    // Sixteen digits would make six groups, one more than kScales has words for, so the digits
    // stay as they are.
    if (n == 16)
        return d;
    // Drops one zero per call and starts again with the shorter text: "0012" goes on as "012",
    // which gives "twelve". The recursion ends because Number gets fewer digits each time.
    if (d[0] == '0')
        return Number(d.substr(1));
    // Rounds up, so the leading group has one to three digits and the others exactly three. Seven
    // digits give 3 groups and a lead of 7 - 6 = 1, so "1234567" splits into 1, 234 and 567 and
    // starts with "one million".
    const std::size_t groups = (n + 2) / 3;
    const std::size_t leadLength = n - 3 * (groups - 1);
    const std::string lead = d.substr(0, leadLength);
    const bool cardinalLead = n == 4 || n == 5 || n == 7 || n == 8;
    std::string result = (cardinalLead ? Cardinal(lead) : Number(lead)) + " " + kScales[groups - 1];
    for (std::size_t g = 1; g < groups; ++g) {
        const std::string words = Number(d.substr(leadLength + 3 * (g - 1), 3));
        // A group of zeros yields no words, and its scale word has to go with it: "1000005" gives
        // "one million five", without "thousand".
        if (words.empty())
            continue;
        result += " " + words;
        // The last group stands for the units and takes no scale word.
        if (g + 1 < groups)
            result += std::string(" ") + kScales[groups - 1 - g];
    }
    return result;
}

}  // namespace

// Returns a pointer to static text that the caller must not free. A count outside 1 to 16 gives an
// empty text, and modes other than Korean and Thai get the English phrase.
const char* ExprVaguePhrase(int n)
{
    if (n < 1 || n > 16)
        return "";
    const VaguePhrase& row = kVaguePhrases[n - 1];
    if (IsJKMode())
        return row.korean;
    if (IsJTMode())
        return row.thai;
    return row.english;
}

// Takes one or two characters and returns 0 for other lengths. Zero returns 1 but leaves out
// empty, so the caller must look at the text as well as the result. The length limit keeps the
// value below 100 and so within the tables. Tens and ones are joined by a blank: "42" gives "forty
// two".
int EnglishCardinal(const char* digits, char* out)
{
    out[0] = '\0';
    const std::size_t n = std::strlen(digits);
    if (n != 1 && n != 2)
        return 0;
    int v = 0;
    for (const char* p = digits; *p >= '0' && *p <= '9'; ++p)
        v = v * 10 + (*p - '0');
    if (v == 0)
        return 1;
    if (v < 20) {
        Put(out, kOnes[v]);
    } else {
        std::string words = kTens[v / 10];
        if (v % 10 != 0)
            words += std::string(" ") + kOnes[v % 10];
        Put(out, words);
    }
    return 1;
}

// Returns 0 with an empty out when a character is not a digit, and 1 with an empty out for an
// empty text.
int EnglishOrdinalSuffix(const char* digits, char* out)
{
    out[0] = '\0';
    if (!IsDigits(digits))
        return 0;
    const std::size_t n = std::strlen(digits);
    if (n == 0)
        return 1;
    const char* suffix = "th";
    // A 1 in the tens place keeps "th": "11" and "112" give "11th" and "112th", while "21" gives
    // "21st". The length test comes first so that a single digit does not read before the start of
    // the text.
    if (n < 2 || digits[n - 2] != '1') {
        if (digits[n - 1] == '1')
            suffix = "st";
        else if (digits[n - 1] == '2')
            suffix = "nd";
        else if (digits[n - 1] == '3')
            suffix = "rd";
    }
    Put(out, std::string(digits) + suffix);
    return 1;
}

// Words are used for "0" to "9" and "10" to "13"; longer or higher numbers fall through to the
// suffix form, so "13" gives "thirteenth" but "14" gives "14th".
int EnglishOrdinal(const char* digits, char* out)
{
    static const char* const kFirst[] = {"zeroth", "first",  "second",  "third",  "fourth",
                                         "fifth",  "sixth",  "seventh", "eighth", "ninth"};
    static const char* const kTeens[] = {"tenth", "eleventh", "twelfth", "thirteenth"};
    out[0] = '\0';
    if (!IsDigits(digits))
        return 0;
    const std::size_t n = std::strlen(digits);
    if (n == 1) {
        Put(out, kFirst[digits[0] - '0']);
        return 1;
    }
    if (n == 2 && digits[0] == '1' && digits[1] <= '3') {
        Put(out, kTeens[digits[1] - '0']);
        return 1;
    }
    return EnglishOrdinalSuffix(digits, out);
}

// Returns how many digits or "?" lead the text and puts the remainder into out: "12ab" returns 2
// and leaves "ab".
int SplitNumberPrefix(char* out, const char* text)
{
    int n = 0;
    while ((text[n] >= '0' && text[n] <= '9') || text[n] == '?')
        ++n;
    CopyText(text + n, out);
    return n;
}

// Returns 1 when the number was spelled, 0 when out holds a copy or the fixed time phrase, and -1
// when the text is refused, in which case out is not touched.
int NumberToEnglish(const char* text, char* out)
{
    if (IsJCMode()) {
        CopyText(text, out);
        return 0;
    }
    // The Thai and Korean phrases cover only a leading "?", so one further on, as in "2?", is
    // refused. The test for an empty text keeps text + 1 within the string.
    if ((IsJTMode() || IsJKMode()) && text[0] != '\0' && std::strchr(text + 1, '?'))
        return -1;
    // Has to come before the test for signs, where the colon would have the text copied.
    if (std::strcmp(text, "?:00") == 0) {
        Put(out, "what time");
        return 0;
    }
    if (FindAnyOf(text, kSigns)) {
        CopyText(text, out);
        return 0;
    }
    char rest[kOut];
    const int n = SplitNumberPrefix(rest, text);
    // What passes is 1 to 16 digits or "?" with nothing after them, which Spell needs: it reads
    // the first character unchecked and has no scale words for longer numbers.
    if (n == 0 || n > 16 || rest[0] != '\0') {
        CopyText(text, out);
        return 0;
    }
    Put(out, Spell(std::string(text, static_cast<std::size_t>(n))));
    return 1;
}

// Plain numbers stay in digits: "300" is copied, while "?00" becomes "several hundred" in English.
// A null out returns 1 and a null text gives an empty out. A refusal by NumberToEnglish comes back
// as -1 with out unchanged.
int FormatExprNumber(const char* text, char* out)
{
    if (!out)
        return 1;
    if (!text) {
        out[0] = '\0';
        return 0;
    }
    if (FindAnyOf(text, kSigns) || !FindByte(text, '?')) {
        CopyText(text, out);
        return 0;
    }
    const int r = NumberToEnglish(text, out);
    return r < 0 ? -1 : 0;
}

int FormatEraYear(const char* era, const char* year, char* out)
{
    out[0] = '\0';
    if (FindByte(year, '?'))
        return 0;
    // Years joined by a point are formatted one by one and listed with commas. The call on the
    // part after the point handles further points the same way, so era "1989" with "3.4" gives
    // "1991, 1992".
    if (const char* point = FindByte(year, '.')) {
        const std::string first(year, static_cast<std::size_t>(point - year));
        if (IsExprForeignTarget() || first.size() > 2)
            return 0;
        char one[kOut];
        char two[kOut];
        FormatEraYear(era, first.c_str(), one);
        const int result = FormatEraYear(era, point + 1, two);
        Put(out, std::string(one) + ", " + two);
        return result;
    }
    // An era that starts with a digit is taken as the calendar year of its year 1. The length
    // limits keep both numbers and their sum within an int.
    if (era[0] >= '0' && era[0] <= '9') {
        if (!IsDigits(era) || !IsDigits(year) || year[0] == '\0' || std::strlen(era) > 9 || std::strlen(year) > 3)
            return 0;
        const int y = std::atoi(year);
        if (y < 1 || y > 199)
            return 0;
        char buffer[32];
        // One is taken off because the era's first year is year 1, not 0: 1989 with year 3 gives
        // 1989 + 3 - 1 = 1991.
        std::snprintf(buffer, sizeof buffer, "%4d", std::atoi(era) + y - 1);
        Put(out, buffer);
        return 1;
    }
    // An era given by name makes an English phrase, so other modes get an empty out and 0. Year
    // "3" of Meiji gives "the third year of the Meiji era".
    if (!IsPlainJEMode())
        return 0;
    char ordinal[kOut];
    EnglishOrdinal(year, ordinal);
    Put(out, std::string("the ") + ordinal + " year of the " + era + " era");
    return 1;
}

// Like the two functions below, returns 0 whatever the text, so the result says nothing about
// whether out differs from it.
int ExprSingularOf(const char* text, char* out)
{
    Put(out, ExprSingularText(text));
    return 0;
}

int ExprPluralOf(const char* text, char* out)
{
    Put(out, ExprPluralText(text));
    return 0;
}

int ExprCopyText(const char* text, char* out)
{
    CopyText(text, out);
    return 0;
}
