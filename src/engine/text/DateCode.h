#pragma once

#include <cstdint>

// The four-letter code that stamps dictionaries and the engine's version text: the hours since
// 1990-01-01 00:00 (every month counted as 31 days) in base 23 over the letters A-Z without I, L, O.
// Fields out of range count as their first value. The answer lives in one process-wide buffer.
const char* MakeDateCode(int year, int month, int day, int hour);
// The local time of a time value in seconds since 1970.
const char* MakeDateCodeFromTime(std::int64_t time);
