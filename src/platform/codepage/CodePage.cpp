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
    if (codePage != kUTF8) {
        err = U_ZERO_ERROR;
        ucnv_setSubstChars(conv.get(), "?", 1, &err);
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

}  // namespace

bool IsSupported(unsigned codePage)
{
    return Converter(codePage) != nullptr;
}

bool ToUTF16(unsigned codePage, std::string_view bytes, std::u16string& out)
{
    out.clear();
    UConverter* conv = Converter(codePage);
    if (!conv)
        return false;
    if (bytes.empty())
        return true;
    // Every byte yields at most two UTF-16 units (a substitute or a supplementary character).
    out.resize(bytes.size() * 2 + 2);
    UChar* target = reinterpret_cast<UChar*>(out.data());
    UChar* const targetStart = target;
    const char* source = bytes.data();
    UErrorCode err = U_ZERO_ERROR;
    ucnv_toUnicode(conv, &target, targetStart + out.size(), &source, bytes.data() + bytes.size(), nullptr, true, &err);
    out.resize(U_SUCCESS(err) ? static_cast<size_t>(target - targetStart) : 0);
    return true;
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
        // At most four bytes per unit for every code page served here.
        out.resize(text.size() * 4 + 4);
        char* target = out.data();
        const UChar* source = reinterpret_cast<const UChar*>(text.data());
        err = U_ZERO_ERROR;
        ucnv_fromUnicode(conv, &target, out.data() + out.size(), &source, source + text.size(), nullptr, true, &err);
        out.resize(U_SUCCESS(err) ? static_cast<size_t>(target - out.data()) : 0);
        if (U_FAILURE(err))
            substituted = true;
    }
    if (usedDefault)
        *usedDefault = substituted;
    return true;
}

}  // namespace codepage
