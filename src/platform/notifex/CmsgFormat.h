#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// One argument of a message or trace format. Arguments are captured by value with their kind, so a
// format whose conversion does not match its argument prints the argument as it is instead of
// reading the wrong type, and a format with more conversions than arguments prints nothing for the
// missing ones: a text that reaches a format can never make it read memory it was not given.
class CmsgArg {
public:
    enum class Kind { Signed, Unsigned, Real, Text };

    template <std::signed_integral T>
    CmsgArg(T value) : m_kind(Kind::Signed), m_signed(value) {}
    template <std::unsigned_integral T>
    CmsgArg(T value) : m_kind(Kind::Unsigned), m_unsigned(value) {}
    template <std::floating_point T>
    CmsgArg(T value) : m_kind(Kind::Real), m_real(static_cast<double>(value)) {}
    CmsgArg(const char* text) : m_kind(Kind::Text), m_text(text ? text : "") {}
    CmsgArg(std::string_view text) : m_kind(Kind::Text), m_text(text) {}
    CmsgArg(const std::string& text) : m_kind(Kind::Text), m_text(text) {}

    Kind kind() const { return m_kind; }
    long long asSigned() const;
    unsigned long long asUnsigned() const;
    double asReal() const;
    std::string asText() const;

private:
    Kind m_kind;
    long long m_signed = 0;
    unsigned long long m_unsigned = 0;
    double m_real = 0.0;
    std::string m_text;
};

// Formats a C-style format ("%d", "%s", "%5.2f", "%%", "%*d", length modifiers accepted and
// ignored) with the given arguments, in order.
std::string CmsgFormat(std::string_view format, std::span<const CmsgArg> args);

template <class... A>
std::string CmsgFormatWith(std::string_view format, const A&... args)
{
    const CmsgArg list[] = {CmsgArg(args)..., CmsgArg("")};
    return CmsgFormat(format, std::span<const CmsgArg>(list, sizeof...(A)));
}
