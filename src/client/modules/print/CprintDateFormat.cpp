/*
 * Formats a moment with a Windows date or time picture by way of ICU. ToIcuPattern cuts the
 * picture into quoted literals and runs of one repeated character and translates them in order,
 * and Format hands the result to a SimpleDateFormat. For example "ggyy'年'M'月'" becomes
 * "Gyy'年'M'月'".
 */
#include "modules/print/CprintDateFormat.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

size_t runLength(std::string_view text, size_t at)
{
    size_t end = at;
    while (end < text.size() && text[end] == text[at]) ++end;
    return end - at;
}

// What a run of one Windows picture letter becomes; empty when the letter is not a picture letter.
std::string translateRun(char letter, size_t count)
{
    // The length of a run selects the form in both languages, but the letters differ: "dddd" is a
    // weekday and becomes "EEEE", while "dd" is the day of the month and stays. Runs longer than
    // Windows knows are cut to the longest form, so "MMMMM" gives "MMMM".
    switch (letter) {
    case 'd':
        if (count >= 4) return "EEEE";
        if (count == 3) return "EEE";
        return std::string(count, 'd');
    case 'M':
        return std::string(count > 4 ? 4 : count, 'M');
    case 'y':
        if (count >= 3) return "yyyy";
        return std::string(count, 'y');
    case 'g':
        return "G";
    case 'h':
    case 'H':
    case 'm':
    case 's':
        return std::string(count > 2 ? 2 : count, letter);
    case 't':
        return "a";
    default:
        return {};
    }
}

}  // namespace

std::string CprintDateFormat::ToIcuPattern(std::string_view picture)
{
    std::string pattern;
    size_t i = 0;
    while (i < picture.size()) {
        const char c = picture[i];
        if (c == '\'') {
            // A quoted literal is the same in both languages, '' included.
            const size_t close = picture.find('\'', i + 1);
            // A literal left open runs to the end of the picture and gets its closing quote here,
            // so "'abc" becomes "'abc'".
            const size_t end = close == std::string_view::npos ? picture.size() : close + 1;
            pattern.append(picture.substr(i, end - i));
            if (close == std::string_view::npos) pattern += '\'';
            i = end;
            continue;
        }
        const size_t count = runLength(picture, i);
        std::string run = translateRun(c, count);
        if (!run.empty()) {
            pattern += run;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            // ICU would read any other ASCII letter as a field.
            pattern += '\'';
            pattern.append(count, c);
            pattern += '\'';
        } else {
            // Digits, punctuation and the bytes of UTF-8 characters pass through unchanged.
            pattern.append(count, c);
        }
        i += count;
    }
    return pattern;
}

std::string CprintDateFormat::Format(std::string_view picture, std::chrono::system_clock::time_point when,
                                     const std::string& locale, bool japaneseCalendar, const std::string& timeZone)
{
    icu::Locale where = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
    if (japaneseCalendar) {
        // The era counting goes with the Japanese names of the eras, whatever the user's locale.
        where = icu::Locale("ja_JP@calendar=japanese");
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::string pattern = ToIcuPattern(picture);
    icu::SimpleDateFormat format(icu::UnicodeString::fromUTF8(pattern), where, status);
    if (U_FAILURE(status)) return {};
    // The format takes ownership of the zone, so it is not deleted here.
    if (!timeZone.empty()) format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)));
    // A UDate counts milliseconds since the start of 1970 in UTC, the same epoch as the system
    // clock's.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    icu::UnicodeString text;
    format.format(static_cast<UDate>(millis), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}
