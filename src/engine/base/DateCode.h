#pragma once

// The four-letter date code that stamps dictionaries and the engine's version text: the hours since
// 1990-01-01 00:00 (every month counted as 31 days) as four base-23 digits in the letters
// "ABCDEFGHJKMNPQRSTUVWXYZ". A year below 1000 counts from 1900; a field out of its range (years
// 1990-2020, months 1-12, days 1-31, hours 0-23) counts as its first value.
// Answers a process-wide buffer of four letters and a NUL, overwritten by the next call.
const char* MakeDateCode(int year, int month, int day, int hour);
