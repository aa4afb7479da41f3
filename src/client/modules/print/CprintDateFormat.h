#pragma once

#include <chrono>
#include <string>
#include <string_view>

// Dates and times of page headers and footers. The stored pictures are Windows date and time
// pictures ("yyyy/MM/dd", "ggyy'年'M'月'd'日'", "tth'時'm'分'"); ICU formats them once they are
// turned into its own patterns. Texts are UTF-8.
class CprintDateFormat {
public:
    // The ICU pattern of a Windows picture: "gg" is the era, "t"/"tt" the day period, "ddd"/"dddd"
    // the weekday; quoted literals stay quoted, other letters that ICU would read are quoted.
    static std::string ToIcuPattern(std::string_view picture);

    // Formats when with the picture. locale is an ICU locale id ("" the user's default);
    // japaneseCalendar counts years by era. timeZone is an ICU zone id ("" the default one).
    // An empty text when ICU refuses the pattern.
    static std::string Format(std::string_view picture, std::chrono::system_clock::time_point when,
                              const std::string& locale, bool japaneseCalendar, const std::string& timeZone = "");
};
