#include "codepage/CodePage.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <map>
#include <memory>

namespace codepage {
namespace {

const char* IcuName(unsigned codePage)
{
    switch (codePage) {
    case kShiftJIS: return "windows-31j";
    case kGBK: return "windows-936-2000";
    case kUHC: return "windows-949-2000";
    case kUTF8: return "UTF-8";
    case kUTF16LE: return "UTF-16LE";
    case kUTF16BE: return "UTF-16BE";
    case kWindows1252: return "windows-1252";
    case kUSASCII: return "US-ASCII";
    case kLatin1: return "ISO-8859-1";
    case kISO2022JP: return "ISO-2022-JP";
    case kEUCJP: return "EUC-JP";
    default: return nullptr;
    }
}

struct ConverterClose {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterClose>;

// Opening a converter costs far more than a short conversion, and the engine converts one
// character at a time in places; keep one open converter per code page and thread.
UConverter* Converter(unsigned codePage)
{
    thread_local std::map<unsigned, ConverterPtr> converters;
    auto it = converters.find(codePage);
    if (it != converters.end()) {
        ucnv_reset(it->second.get());
        return it->second.get();
    }
    const char* name = IcuName(codePage);
    if (!name)
        return nullptr;
    UErrorCode err = U_ZERO_ERROR;
    ConverterPtr conv(ucnv_open(name, &err));
    if (U_FAILURE(err) || !conv)
        return nullptr;
    // UTF-8 holds every character; the one thing it cannot take, an unpaired surrogate, becomes its own
    // replacement character U+FFFD, as the engine's text layer writes UTF-8.
    if (codePage != kUTF8) {
        err = U_ZERO_ERROR;
        ucnv_setSubstString(conv.get(), u"?", 1, &err);
    }
    return converters.emplace(codePage, std::move(conv)).first->second.get();
}

// Substitutes like ICU's own callback, and records that it had to.
void FlagAndSubstitute(const void* context, UConverterFromUnicodeArgs* args, const UChar* units, int32_t length,
                       UChar32 codePoint, UConverterCallbackReason reason, UErrorCode* err)
{
    if (reason == UCNV_UNASSIGNED || reason == UCNV_ILLEGAL || reason == UCNV_IRREGULAR)
        *static_cast<bool*>(const_cast<void*>(context)) = true;
    UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, units, length, codePoint, reason, err);
}

// Substitutes like ICU's own callback, and records that it had to.
void FlagAndSubstituteToUnicode(const void* context, UConverterToUnicodeArgs* args, const char* bytes, int32_t length,
                                UConverterCallbackReason reason, UErrorCode* err)
{
    if (reason == UCNV_UNASSIGNED || reason == UCNV_ILLEGAL || reason == UCNV_IRREGULAR)
        *static_cast<bool*>(const_cast<void*>(context)) = true;
    UCNV_TO_U_CALLBACK_SUBSTITUTE(nullptr, args, bytes, length, reason, err);
}

// Decodes bytes into target, which holds room for two units per byte and one more pair (a
// substitute or a supplementary character per byte at most). Answers the units written.
size_t DecodeInto(UConverter* conv, std::string_view bytes, UChar* targetStart, size_t capacity, bool* substituted)
{
    bool flagged = false;
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setToUCallBack(conv, FlagAndSubstituteToUnicode, &flagged, nullptr, nullptr, &err);
    UChar* target = targetStart;
    const char* source = bytes.data();
    err = U_ZERO_ERROR;
    ucnv_toUnicode(conv, &target, targetStart + capacity, &source, bytes.data() + bytes.size(), nullptr, true, &err);
    const size_t count = U_SUCCESS(err) ? static_cast<size_t>(target - targetStart) : 0;
    err = U_ZERO_ERROR;
    ucnv_setToUCallBack(conv, UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &err);
    if (substituted)
        *substituted = flagged;
    return count;
}

bool ToUnits(unsigned codePage, std::string_view bytes, std::u16string& out, bool* substituted)
{
    out.clear();
    UConverter* conv = Converter(codePage);
    if (!conv)
        return false;
    if (bytes.empty())
        return true;
    out.resize(bytes.size() * 2 + 2);
    out.resize(DecodeInto(conv, bytes, reinterpret_cast<UChar*>(out.data()), out.size(), substituted));
    return true;
}

}  // namespace

bool IsSupported(unsigned codePage)
{
    return Converter(codePage) != nullptr;
}

bool ToUTF16(unsigned codePage, std::string_view bytes, std::u16string& out)
{
    return ToUnits(codePage, bytes, out, nullptr);
}

bool FromUTF16(unsigned codePage, std::u16string_view text, std::string& out, bool* usedDefault)
{
    out.clear();
    bool substituted = false;
    UConverter* conv = Converter(codePage);
    if (!conv)
        return false;
    if (!text.empty()) {
        UErrorCode err = U_ZERO_ERROR;
        ucnv_setFromUCallBack(conv, FlagAndSubstitute, &substituted, nullptr, nullptr, &err);
        // Four bytes per unit serve most code pages; a stateful one that switches its mode around
        // every character needs more, and the buffer grows until the output fits.
        out.resize(text.size() * 4 + 8);
        size_t written = 0;
        const UChar* source = reinterpret_cast<const UChar*>(text.data());
        const UChar* const sourceEnd = source + text.size();
        do {
            err = U_ZERO_ERROR;
            char* target = out.data() + written;
            ucnv_fromUnicode(conv, &target, out.data() + out.size(), &source, sourceEnd, nullptr, true, &err);
            written = static_cast<size_t>(target - out.data());
            if (err == U_BUFFER_OVERFLOW_ERROR)
                out.resize(out.size() * 2);
        } while (err == U_BUFFER_OVERFLOW_ERROR);
        out.resize(U_SUCCESS(err) ? written : 0);
        if (U_FAILURE(err))
            substituted = true;
    }
    if (usedDefault)
        *usedDefault = substituted;
    return true;
}

bool Convert(unsigned fromCodePage, unsigned toCodePage, std::string_view bytes, std::string& out, bool* replaced)
{
    out.clear();
    if (replaced)
        *replaced = false;
    UConverter* conv = IsSupported(toCodePage) ? Converter(fromCodePage) : nullptr;
    if (!conv)
        return false;
    // The units are passed on at once: a buffer that nothing zero-fills, of which only the part
    // written is read (a file's text would otherwise be zeroed four bytes per byte first).
    bool unreadable = false;
    size_t count = 0;
    std::unique_ptr<UChar[]> units;
    if (!bytes.empty()) {
        const size_t capacity = bytes.size() * 2 + 2;
        units.reset(new UChar[capacity]);
        count = DecodeInto(conv, bytes, units.get(), capacity, &unreadable);
    }
    bool unwritable = false;
    FromUTF16(toCodePage, std::u16string_view(reinterpret_cast<const char16_t*>(units.get()), count), out,
              &unwritable);
    if (replaced)
        *replaced = unreadable || unwritable;
    return true;
}

}  // namespace codepage

namespace codepage {

bool FromUTF32(unsigned codePage, std::u32string_view text, std::string& out, bool* usedDefault)
{
    std::u16string units;
    units.reserve(text.size() * 2);
    for (char32_t c : text) {
        if (c >= 0x10000 && c <= 0x10FFFF) {
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            units.push_back(u'\uFFFD');
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    return FromUTF16(codePage, units, out, usedDefault);
}

bool ToUTF32(unsigned codePage, std::string_view bytes, std::u32string& out)
{
    out.clear();
    std::u16string units;
    if (!ToUTF16(codePage, bytes, units))
        return false;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            out.push_back(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            out.push_back(u);
        }
    }
    return true;
}

}  // namespace codepage
