#pragma once

#include <string>

#include "numexpr/ExprChart.h"

// The date, time and period actions of the dates and quantities table by stored rule index (null
// for a rule that has none of them), and the structured texts they write for targets other than
// English.
ExprAction ExprTimeAction(int rule);

// Plain English: "Monday, May 3, 2021" from the parts present; other targets "y/m/d w". A null part
// is absent.
std::string FormatExprDate(const char* year, const char* month, const char* day, const char* weekday);
// "7:30 p.m." in English; "7:30:" and "7::" in the other targets, where an absent part stays empty.
std::string FormatExprClock(const char* hour, const char* minutes, const char* seconds, const char* suffix);
// The month's English name (or its number for other targets); 0 for a text that is not 1 to 12.
int ExprMonthName(const std::string& text, std::string& out);
// "from March to May" for "3-5" or "3 or 5"; 0 without a separator or for a bad month.
int ExprMonthRange(const std::string& text, std::string& out);
bool IsValidMonthDayText(const std::string& month, const std::string& day);
