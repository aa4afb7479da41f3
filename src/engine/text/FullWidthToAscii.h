#pragma once

#include <string>

// A copy of a Shift-JIS text whose full-width digits and Latin letters, full-width signs (0x8140 to
// 0x81FC) that have an ASCII form and box-drawing characters (0x849F to 0x84BE: lines become "-" and
// "|", corners and crossings "+") are written in ASCII; every other character is copied as it is.
std::string FullWidthToAscii(const std::string& text);
