/*
 * Reads the trace log as one string and counts how often a text occurs in another.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "WaitUntil.h"
#include "notifex/CtraceApi.h"

// The trace log written so far.
inline std::string TraceText()
{
    std::ifstream in(CtraceApi::GetLogFilePath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    // Moves on by one character, so overlaps count: "aa" occurs twice in "aaa".
    for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1))
        ++count;
    return count;
}
