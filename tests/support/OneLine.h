#pragma once

// Source text on one line, for comparing entries written back as text: line ends and runs of
// spaces become one space, and leading blanks are dropped.

#include <string>

inline std::string OneLine(const std::string& text)
{
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == '\n' || c == ' ') {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}
