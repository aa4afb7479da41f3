#pragma once

#include <cstdint>
#include <string>

// Result codes of the XML layer: 0 success, 1 a successful call that found nothing, negative a
// failure. A parse error's code carries libxml2's own error number in its low twelve bits.
namespace xml {

constexpr int32_t kOk = 0;
constexpr int32_t kFalse = 1;
constexpr int32_t kParseErrorBase = static_cast<int32_t>(0xC00CE000u);
constexpr int32_t kErrorFileUnreadable = static_cast<int32_t>(0xC00CF001u);
constexpr int32_t kErrorInvalidArgument = static_cast<int32_t>(0xC00CF002u);
constexpr int32_t kErrorXPath = static_cast<int32_t>(0xC00CF003u);
constexpr int32_t kErrorNoDocument = static_cast<int32_t>(0xC00CF004u);

// The first error a parse met: kind 1 error, 2 fatal error, 3 warning; the reason is libxml2's
// message (UTF-8, without its line end); url names the file as loaded; line and column count from 1
// (0 when the parser did not know them).
struct XmlParseError {
    int32_t code = kOk;
    int kind = 0;
    std::string reason;
    std::string url;
    int line = 0;
    int column = 0;
};

}  // namespace xml
