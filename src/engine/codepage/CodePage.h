#pragma once

#include <string>
#include <string_view>

// The one conversion module between Windows code pages and UTF-16, over ICU. Code page 932 follows
// the Windows mapping (0x8160 is U+FF5E, 0x817C is U+FF0D), which ICU calls "windows-31j".
// Thread safety: every function may be called from any thread; converters are kept per thread.
namespace codepage {

constexpr unsigned kShiftJIS = 932;
constexpr unsigned kGBK = 936;
constexpr unsigned kUHC = 949;
constexpr unsigned kUTF8 = 65001;
constexpr unsigned kUTF16LE = 1200;
constexpr unsigned kUTF16BE = 1201;
constexpr unsigned kWindows1252 = 1252;
constexpr unsigned kUSASCII = 20127;
constexpr unsigned kLatin1 = 28591;
constexpr unsigned kISO2022JP = 50220;
constexpr unsigned kEUCJP = 51932;

// True when the code page has a converter here.
bool IsSupported(unsigned codePage);

// Converts bytes of codePage to UTF-16. Bytes that are not valid in the code page become the
// converter's substitute character, so every input converts. Returns false only when the code page
// is not supported; out is emptied first in every case.
bool ToUTF16(unsigned codePage, std::string_view bytes, std::u16string& out);

// Converts UTF-16 to codePage. A character the code page cannot represent (or an unpaired
// surrogate) is written as "?" (in UTF-8 as U+FFFD) and sets *usedDefault when it is given. Returns
// false only when the code page is not supported; out is emptied first in every case.
bool FromUTF16(unsigned codePage, std::u16string_view text, std::string& out, bool* usedDefault = nullptr);

// Converts bytes of one code page into another through UTF-16, each call on its own (a stateful
// encoding starts in its initial state and ends back in it). Bytes invalid in the source and
// characters the target cannot hold become substitutes and set *replaced when it is given. Returns
// false only when either code page is not supported; out is emptied first in every case.
bool Convert(unsigned fromCodePage, unsigned toCodePage, std::string_view bytes, std::string& out,
             bool* replaced = nullptr);

// Code points (UTF-32) to codePage and back, through UTF-16: what wide strings and single
// characters hold. A value that is no Unicode scalar value becomes U+FFFD on the way in.
bool FromUTF32(unsigned codePage, std::u32string_view text, std::string& out, bool* usedDefault = nullptr);
bool ToUTF32(unsigned codePage, std::string_view bytes, std::u32string& out);

}  // namespace codepage
