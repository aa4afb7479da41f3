/*
 * Splits a time into local calendar fields for MakeDateCode, passing four zeros when the
 * conversion fails.
 */
#include "text/DateCodeFromTime.h"

#include "base/DateCode.h"

#include <ctime>

const char* MakeDateCodeFromTime(std::int64_t time)
{
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return MakeDateCode(0, 0, 0, 0);
    return MakeDateCode(local.tm_year, local.tm_mon + 1, local.tm_mday, local.tm_hour);
}
