/*
 * Builds a message from a C-style format and a list of typed arguments. CmsgFormat copies plain
 * text and hands each "%" to parseSpec, takeStars then replaces stars with argument values, and
 * formatArg picks the conversion for the next argument's kind. The length modifier passed to
 * snprintf comes from that choice and not from the format, so it matches the C++ type being
 * printed. One ArgCursor serves the stars and the values alike, so the order of these steps
 * decides which argument goes where.
 */
#include "notifex/CmsgFormat.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr std::string_view kFlags = "-+ #0";
constexpr std::string_view kLengths = "hlLqjztI";
// "n" is absent, so "%n" is copied as text and never reaches snprintf.
constexpr std::string_view kConversions = "diouxXcsSfFeEgGaAp";

struct Spec {
    std::string flags;
    std::string width;  // digits, or "*"
    // A lone "." counts as precision zero, as in C.
    std::string precision;  // with its ".", or empty; ".*" takes an argument
    char conversion = 0;
};

class ArgCursor {
public:
    explicit ArgCursor(std::span<const CmsgArg> args) : m_args(args) {}
    // Past the end it answers null and stays there, so callers may keep asking.
    const CmsgArg* next() { return m_pos < m_args.size() ? &m_args[m_pos++] : nullptr; }

private:
    std::span<const CmsgArg> m_args;
    size_t m_pos = 0;
};

// Reads a conversion specification after its "%"; answers the index after it, or npos when the text
// after "%" is not a specification (it is then copied as it stands).
size_t parseSpec(std::string_view format, size_t pos, Spec& spec)
{
    while (pos < format.size() && kFlags.find(format[pos]) != std::string_view::npos)
        spec.flags += format[pos++];
    if (pos < format.size() && format[pos] == '*') {
        spec.width = "*";
        ++pos;
    } else {
        while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9')
            spec.width += format[pos++];
    }
    if (pos < format.size() && format[pos] == '.') {
        spec.precision = ".";
        ++pos;
        if (pos < format.size() && format[pos] == '*') {
            spec.precision += '*';
            ++pos;
        } else {
            while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9')
                spec.precision += format[pos++];
        }
    }
    // Length modifiers, the Windows "I64" included, change nothing: arguments carry their own type.
    while (pos < format.size()) {
        // Tested before the single letters: skipping only the "I" of "%I64d" would leave "6",
        // which is no conversion, and the whole specification would be rejected.
        if (format.substr(pos, 3) == "I64" || format.substr(pos, 3) == "I32")
            pos += 3;
        else if (kLengths.find(format[pos]) != std::string_view::npos)
            ++pos;
        else
            break;
    }
    // "50%)" ends here at ")", while "100% sure" is a specification: a space flag, then "s". On
    // npos the spec may be partly filled and must be dropped.
    if (pos >= format.size() || kConversions.find(format[pos]) == std::string_view::npos)
        return std::string_view::npos;
    spec.conversion = format[pos];
    return pos + 1;
}

// The conversion in spec must fit T, because snprintf cannot check it.
template <class T>
std::string printOne(const std::string& spec, T value)
{
    char small[128];
    int n = std::snprintf(small, sizeof small, spec.c_str(), value);
    if (n < 0)
        return {};
    // snprintf answers the full length without the terminator, so 127 characters still fit in the
    // buffer and 128 need the second pass.
    if (static_cast<size_t>(n) < sizeof small)
        return std::string(small, static_cast<size_t>(n));
    // The extra byte holds the terminator snprintf writes; the resize below cuts it off again.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), spec.c_str(), value);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string limitedSpec(const Spec& spec, char conversion, const char* length)
{
    // The format's own length modifier was not kept in the spec: "%-5hd" becomes "%-5lld" for a
    // signed value.
    return "%" + spec.flags + spec.width + spec.precision + length + conversion;
}

std::string formatArg(const Spec& spec, const CmsgArg& arg)
{
    switch (spec.conversion) {
    case 'd':
    case 'i':
        // A text keeps its flags, width and precision under a number's conversion: "%5d" with
        // "abc" gives "  abc".
        if (arg.kind() == CmsgArg::Kind::Text)
            return printOne(limitedSpec(spec, 's', ""), arg.asText().c_str());
        return printOne(limitedSpec(spec, 'd', "ll"), arg.asSigned());
    case 'o':
    case 'u':
    case 'x':
    case 'X':
        if (arg.kind() == CmsgArg::Kind::Text)
            return printOne(limitedSpec(spec, 's', ""), arg.asText().c_str());
        // Values were widened when captured, so an int of -1 under "%x" prints sixteen f's, not
        // eight.
        return printOne(limitedSpec(spec, spec.conversion, "ll"), arg.asUnsigned());
    case 'c':
        if (arg.kind() == CmsgArg::Kind::Text)
            return printOne(limitedSpec(spec, 's', ""), arg.asText().c_str());
        return printOne(limitedSpec(spec, 'c', ""), static_cast<int>(static_cast<unsigned char>(arg.asUnsigned())));
    case 'p':
        return printOne(limitedSpec(spec, 'x', "ll"), arg.asUnsigned());
    case 's':
    case 'S':
        return printOne(limitedSpec(spec, 's', ""), arg.asText().c_str());
    // Only the floating-point conversions are left here; an integer is converted first, so 3 under
    // "%.2f" prints "3.00".
    default:
        if (arg.kind() == CmsgArg::Kind::Text)
            return printOne(limitedSpec(spec, 's', ""), arg.asText().c_str());
        return printOne(limitedSpec(spec, spec.conversion, ""), arg.asReal());
    }
}

// Replaces "*" in width and precision by the next argument's value.
void takeStars(Spec& spec, ArgCursor& cursor)
{
    // Width is taken before precision, as C orders them: "%*.*f" with 8, 2 and 3.14159 becomes
    // "%8.2f". A missing argument counts as 0.
    if (spec.width == "*") {
        const CmsgArg* w = cursor.next();
        long long v = w ? w->asSigned() : 0;
        // As in C, a negative width means left alignment: -6 becomes the flag "-" and width 6.
        if (v < 0) {
            spec.flags += '-';
            v = -v;
        }
        // The cap bounds the padding an argument can ask for: 9999 becomes 4096.
        spec.width = std::to_string(v > 4096 ? 4096 : v);
    }
    if (spec.precision == ".*") {
        const CmsgArg* p = cursor.next();
        long long v = p ? p->asSigned() : 0;
        // A negative precision counts as none given, so the conversion's default applies.
        spec.precision = v < 0 ? "" : "." + std::to_string(v > 4096 ? 4096 : v);
    }
}

}  // namespace

long long CmsgArg::asSigned() const
{
    switch (m_kind) {
    case Kind::Signed:
        return m_signed;
    case Kind::Unsigned:
        return static_cast<long long>(m_unsigned);
    case Kind::Real:
        return static_cast<long long>(m_real);
    case Kind::Text:
        break;
    }
    return 0;
}

unsigned long long CmsgArg::asUnsigned() const
{
    // Other kinds go through asSigned, so a signed -1 wraps to the largest unsigned value.
    return m_kind == Kind::Unsigned ? m_unsigned : static_cast<unsigned long long>(asSigned());
}

double CmsgArg::asReal() const
{
    switch (m_kind) {
    case Kind::Signed:
        return static_cast<double>(m_signed);
    case Kind::Unsigned:
        return static_cast<double>(m_unsigned);
    case Kind::Real:
        return m_real;
    case Kind::Text:
        break;
    }
    return 0.0;
}

std::string CmsgArg::asText() const
{
    switch (m_kind) {
    case Kind::Signed:
        return std::to_string(m_signed);
    case Kind::Unsigned:
        return std::to_string(m_unsigned);
    case Kind::Real:
        // "%g" keeps six significant digits: 1234567.0 gives "1.23457e+06".
        return printOne("%g", m_real);
    case Kind::Text:
        break;
    }
    return m_text;
}

std::string CmsgFormat(std::string_view format, std::span<const CmsgArg> args)
{
    std::string out;
    ArgCursor cursor(args);
    size_t pos = 0;
    while (pos < format.size()) {
        size_t percent = format.find('%', pos);
        if (percent == std::string_view::npos) {
            out.append(format.substr(pos));
            break;
        }
        out.append(format.substr(pos, percent - pos));
        if (percent + 1 < format.size() && format[percent + 1] == '%') {
            out += '%';
            pos = percent + 2;
            continue;
        }
        Spec spec;
        size_t end = parseSpec(format, percent + 1, spec);
        if (end == std::string_view::npos) {
            // Only the "%" is copied; the scan resumes right after it, so the characters parseSpec
            // looked at are still output as plain text.
            out += '%';
            pos = percent + 1;
            continue;
        }
        takeStars(spec, cursor);
        // Without an argument the whole conversion vanishes: "%d-%d" with only 7 gives "7-".
        // Arguments left over at the end are ignored.
        if (const CmsgArg* arg = cursor.next())
            out += formatArg(spec, *arg);
        pos = end;
    }
    return out;
}
