/*
 * Folds the clamped date fields into one hour count, then writes its digits into a static buffer
 * without locking.
 */
#include "base/DateCode.h"

namespace {

constexpr char kDateCodeLetters[] = "ABCDEFGHJKMNPQRSTUVWXYZ";
constexpr int kBase = 23;

char g_dateCode[5] = {};

int InRangeOrZero(int value, int low, int high)
{
    return value >= low && value <= high ? value - low : 0;
}

}  // namespace

const char* MakeDateCode(int year, int month, int day, int hour)
{
    if (year < 1000)
        year += 1900;
    const int y = InRangeOrZero(year, 1990, 2020);
    const int m = InRangeOrZero(month, 1, 12);
    const int d = InRangeOrZero(day, 1, 31);
    const int h = InRangeOrZero(hour, 0, 23);
    // The largest fields (30, 11, 30, 23) give 276767, below 23^4 = 279841, so four digits
    // suffice.
    int v = ((y * 12 + m) * 31 + d) * 24 + h;
    // Remainders yield the lowest digit first, hence the backward fill.
    for (int i = 3; i >= 0; --i) {
        g_dateCode[i] = kDateCodeLetters[v % kBase];
        v /= kBase;
    }
    g_dateCode[4] = '\0';
    return g_dateCode;
}
