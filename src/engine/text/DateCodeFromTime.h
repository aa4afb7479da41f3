#pragma once

#include <cstdint>

// The date code (MakeDateCode) of a time value in seconds since 1970, taken in local time. The
// answer lives in the date code's process-wide buffer.
const char* MakeDateCodeFromTime(std::int64_t time);
