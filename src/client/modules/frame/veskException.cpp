/*
 * Builds the exception's fields: the wide message, a UTF-8 copy of it, and the source path cut
 * down to its file name.
 */
#include "modules/frame/veskException.h"

#include <filesystem>

namespace vesk {

namespace {

std::string toUtf8(const std::wstring& text)
{
    std::string out;
    for (wchar_t wc : text) {
        // Each wide unit is encoded on its own by its range: U+3042 takes the three-byte branch
        // and gives E3 81 82.
        const auto c = static_cast<char32_t>(wc);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

// m_what converts m_message because the parameter has been moved from by then. Members are
// initialised in declaration order, so m_message must be declared before m_what.
Exception::Exception(std::wstring message, const std::string& sourcePath, int line, ExceptionType type)
    : m_message(std::move(message)), m_line(line), m_type(type), m_what(toUtf8(m_message))
{
    // Either separator ends a folder: the paths come from the compiler of any system.
    const auto slash = sourcePath.find_last_of("/\\");
    // A path without a separator is taken whole.
    const std::string name = slash == std::string::npos ? sourcePath : sourcePath.substr(slash + 1);
    m_source.assign(name.begin(), name.end());
}

void GetAccessViolationText(std::wstring& text) { text = L"アクセス違反が発生しました。"; }

}  // namespace vesk
