/*
 * Guesses the code page of a byte string in three stages and stops at the first that settles it. A
 * byte order mark decides first, then text without high bytes is split into ISO-2022-JP and
 * US-ASCII by its escape sequences, and what remains goes to ICU's detector. The first two stages
 * give one guess at full confidence; ICU's matches are filtered through a table and keep their
 * order.
 */
#include "codepage/CodePageDetect.h"

#include "codepage/CodePage.h"

#include <unicode/ucsdet.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace codepage {
namespace {

struct DetectorClose {
    void operator()(UCharsetDetector* d) const { ucsdet_close(d); }
};

struct NamedCodePage {
    const char* icuName;
    unsigned codePage;
};

// The names must match ICU's spelling exactly; a charset without a row maps to 0 and is dropped by
// DetectWithIcu().
constexpr NamedCodePage kDetectable[] = {
    {"Shift_JIS", kShiftJIS},   {"EUC-JP", kEUCJP},     {"ISO-2022-JP", kISO2022JP},
    {"UTF-8", kUTF8},           {"UTF-16LE", kUTF16LE}, {"UTF-16BE", kUTF16BE},
    {"windows-1252", kWindows1252}, {"ISO-8859-1", kLatin1},
};

// ICU gives every sample a token confidence of 10 for the UTF-16 readings; below that is no guess.
constexpr int32_t kLeastConfidence = 11;

unsigned CodePageOfIcuName(const char* name)
{
    for (const NamedCodePage& row : kDetectable) {
        if (std::strcmp(row.icuName, name) == 0)
            return row.codePage;
    }
    return 0;
}

int32_t LanguageIdOf(const char* language)
{
    if (!language)
        return 0;
    if (std::strcmp(language, "ja") == 0)
        return 0x0411;
    if (std::strcmp(language, "en") == 0)
        return 0x0409;
    return 0;
}

bool StartsWith(std::string_view bytes, std::string_view prefix)
{
    // substr() stops at the end of short input, which then compares unequal.
    return bytes.substr(0, prefix.size()) == prefix;
}

unsigned CodePageOfByteOrderMark(std::string_view bytes)
{
    if (StartsWith(bytes, "\xEF\xBB\xBF"))
        return kUTF8;
    if (StartsWith(bytes, "\xFF\xFE"))
        return kUTF16LE;
    if (StartsWith(bytes, "\xFE\xFF"))
        return kUTF16BE;
    return 0;
}

bool HasISO2022JPEscape(std::string_view bytes)
{
    for (std::string_view escape : {"\x1B$B", "\x1B$@", "\x1B(J", "\x1B(I"}) {
        if (bytes.find(escape) != std::string_view::npos)
            return true;
    }
    return false;
}

bool IsSevenBit(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::vector<DetectedCodePage> DetectWithIcu(std::string_view bytes, size_t maxGuesses)
{
    std::vector<DetectedCodePage> guesses;
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, DetectorClose> detector(ucsdet_open(&err));
    if (U_FAILURE(err))
        return guesses;
    // With the filter on, ICU ignores text inside angle brackets, so markup does not weigh on the
    // guess.
    ucsdet_enableInputFilter(detector.get(), true);
    ucsdet_setText(detector.get(), bytes.data(), static_cast<int32_t>(bytes.size()), &err);
    int32_t count = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &err);
    if (U_FAILURE(err))
        return guesses;
    // The limit counts accepted guesses, not matches looked at: with maxGuesses 1, an unlisted
    // first match is skipped and the second can still be returned.
    for (int32_t i = 0; i < count && guesses.size() < maxGuesses; ++i) {
        UErrorCode matchErr = U_ZERO_ERROR;
        const int32_t confidence = ucsdet_getConfidence(matches[i], &matchErr);
        const unsigned codePage = CodePageOfIcuName(ucsdet_getName(matches[i], &matchErr));
        if (U_FAILURE(matchErr) || codePage == 0 || confidence < kLeastConfidence)
            continue;
        guesses.push_back({codePage, LanguageIdOf(ucsdet_getLanguage(matches[i], &matchErr)), 100, confidence});
    }
    return guesses;
}

}  // namespace

std::vector<DetectedCodePage> Detect(std::string_view bytes, size_t maxGuesses)
{
    if (bytes.empty() || maxGuesses == 0)
        return {};
    if (const unsigned marked = CodePageOfByteOrderMark(bytes))
        return {{marked, 0, 100, 100}};
    // ISO-2022-JP also stays below 0x80, so the escape search is what tells it from plain ASCII.
    if (IsSevenBit(bytes))
        return {{HasISO2022JPEscape(bytes) ? kISO2022JP : kUSASCII, 0, 100, 100}};
    return DetectWithIcu(bytes, maxGuesses);
}

}  // namespace codepage
