/*
 * Packs calendar fields into one hour count and spells it as four base-23 letters; the time
 * variant first splits its value into local fields.
 */
#include "text/DateCode.h"

#include <ctime>

namespace {

constexpr char kDateAlphabet[] = "ABCDEFGHJKMNPQRSTUVWXYZ";
constexpr int kBase = 23;

int InRangeOrZero(int v, int low, int high)
{
    return v >= low && v <= high ? v : 0;
}

}  // namespace

const char* MakeDateCode(int year, int month, int day, int hour)
{
    static char buffer[5];
    // Small years count from 1900, as tm_year does: 95 becomes 1995.
    if (year < 1000)
        year += 1900;
    const int y = InRangeOrZero(year - 1990, 0, 30);
    const int m = InRangeOrZero(month - 1, 0, 11);
    const int d = InRangeOrZero(day - 1, 0, 30);
    const int h = InRangeOrZero(hour, 0, 23);
    // The largest value, 276767, stays below 23^4 = 279841, so four letters suffice.
    int v = ((y * 12 + m) * 31 + d) * 24 + h;
    // Filled from the right: 24 hours gives "AABB".
    for (int i = 3; i >= 0; --i) {
        buffer[i] = kDateAlphabet[v % kBase];
        v /= kBase;
    }
    buffer[4] = '\0';
    return buffer;
}

const char* MakeDateCodeFromTime(std::int64_t time)
{
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return MakeDateCode(0, 0, 0, 0);
    return MakeDateCode(local.tm_year, local.tm_mon + 1, local.tm_mday, local.tm_hour);
}
