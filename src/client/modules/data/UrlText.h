#pragma once

#include <string>

// The text of web addresses: search keywords put into a URL and escaped text read back.

// The keyword percent-encoded for a search URL. A Shift-JIS keyword (as detected) is sent in the
// target code page with every byte escaped ("%" and two upper-case hex digits), letters included:
// for target 932 the keyword's own bytes, otherwise the keyword converted into the target. Any
// other keyword is escaped outside the unreserved characters (letters, digits, "-", ".", "_",
// "~"), so that "&", "#", "?", "+" or blanks in it cannot change the URL around it. A keyword that
// cannot be converted gives the empty text.
std::string EncodeUrlKeyword(const std::string& keyword, int targetCodePage);

// "%" with two hex digits (either case) becomes that byte, "+" a blank; a "%" without two hex
// digits after it is dropped with the character that follows it; the rest is copied.
std::string DecodeUrlText(const std::string& text);
