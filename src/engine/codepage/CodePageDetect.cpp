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

constexpr NamedCodePage kDetectable[] = {
    {"Shift_JIS", kShiftJIS},   {"EUC-JP", kEUCJP},     {"ISO-2022-JP", kISO2022JP},
    {"UTF-8", kUTF8},           {"UTF-16LE", kUTF16LE}, {"UTF-16BE", kUTF16BE},
    {"windows-1252", kWindows1252}, {"ISO-8859-1", kLatin1},
};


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

// How a sample reads in one of the Japanese double-byte encodings: whether every byte fits, how many
// double-byte characters it holds, how many of them have a lead byte of the common rows (symbols, kana,
// the first level of kanji) and how many are full-width kana. Western text read this way gives leads
// of the rare rows (its accented small letters), so the common rows tell Japanese from it. A character
// cut off by the end of the sample does not count against a reading.
struct JapaneseReading {
    bool valid = true;
    int doubleByte = 0;
    int commonRow = 0;
    int kana = 0;

    bool Fits() const { return valid && doubleByte > 0 && commonRow * 2 >= doubleByte; }
};

bool InRange(unsigned char c, unsigned char low, unsigned char high)
{
    return c >= low && c <= high;
}

JapaneseReading ReadAsShiftJis(std::string_view bytes)
{
    JapaneseReading reading;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < bytes.size() && reading.valid; ++i) {
        const unsigned char c = b[i];
        if (c < 0x80 || InRange(c, 0xA1, 0xDF))
            continue;
        if (!InRange(c, 0x81, 0x9F) && !InRange(c, 0xE0, 0xFC)) {
            reading.valid = false;
            break;
        }
        if (i + 1 == bytes.size())
            break;
        const unsigned char trail = b[++i];
        reading.valid = InRange(trail, 0x40, 0x7E) || InRange(trail, 0x80, 0xFC);
        ++reading.doubleByte;
        if (c <= 0x9F)
            ++reading.commonRow;
        if ((c == 0x82 && InRange(trail, 0x9F, 0xF1)) || (c == 0x83 && InRange(trail, 0x40, 0x96)))
            ++reading.kana;
    }
    return reading;
}

JapaneseReading ReadAsEucJp(std::string_view bytes)
{
    JapaneseReading reading;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < bytes.size() && reading.valid; ++i) {
        const unsigned char c = b[i];
        if (c < 0x80)
            continue;
        if (c != 0x8E && c != 0x8F && !InRange(c, 0xA1, 0xFE)) {
            reading.valid = false;
            break;
        }
        const size_t length = c == 0x8F ? 3 : 2;
        if (i + length > bytes.size())
            break;
        for (size_t k = 1; k < length; ++k)
            reading.valid = reading.valid && InRange(b[i + k], 0xA1, c == 0x8E ? 0xDF : 0xFE);
        i += length - 1;
        if (c == 0x8E || c == 0x8F)
            continue;
        ++reading.doubleByte;
        if (c <= 0xCF)
            ++reading.commonRow;
        if (c == 0xA4 || c == 0xA5)
            ++reading.kana;
    }
    return reading;
}

bool IsUTF8WithMultibyte(std::string_view bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    bool multibyte = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = b[i];
        if (c < 0x80)
            continue;
        const size_t length = InRange(c, 0xC2, 0xDF) ? 2 : InRange(c, 0xE0, 0xEF) ? 3 : InRange(c, 0xF0, 0xF4) ? 4 : 0;
        if (length == 0)
            return false;
        for (size_t k = 1; k < length; ++k) {
            if (i + k == bytes.size())
                return multibyte || k > 1;
            if ((b[i + k] & 0xC0) != 0x80)
                return false;
        }
        multibyte = true;
        i += length - 1;
    }
    return multibyte;
}

// Japanese text in UTF-8, Shift-JIS or EUC-JP, decided by which readings fit the bytes; 0 when none
// does (the statistical detector then decides). Short samples, where a statistical detector has too
// little to go on, are the reason for this look.
unsigned JapaneseCodePageOf(std::string_view bytes)
{
    if (IsUTF8WithMultibyte(bytes))
        return kUTF8;
    const JapaneseReading sjis = ReadAsShiftJis(bytes);
    const JapaneseReading euc = ReadAsEucJp(bytes);
    const bool sjisFits = sjis.Fits();
    const bool eucFits = euc.Fits();
    if (sjisFits && eucFits)
        return euc.kana > sjis.kana ? kEUCJP : kShiftJIS;
    if (sjisFits)
        return kShiftJIS;
    if (eucFits)
        return kEUCJP;
    return 0;
}

std::vector<DetectedCodePage> DetectWithIcu(std::string_view bytes, size_t maxGuesses)
{
    std::vector<DetectedCodePage> guesses;
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, DetectorClose> detector(ucsdet_open(&err));
    if (U_FAILURE(err))
        return guesses;
    ucsdet_enableInputFilter(detector.get(), true);
    ucsdet_setText(detector.get(), bytes.data(), static_cast<int32_t>(bytes.size()), &err);
    int32_t count = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &err);
    if (U_FAILURE(err))
        return guesses;
    for (int32_t i = 0; i < count && guesses.size() < maxGuesses; ++i) {
        UErrorCode matchErr = U_ZERO_ERROR;
        const int32_t confidence = ucsdet_getConfidence(matches[i], &matchErr);
        const unsigned codePage = CodePageOfIcuName(ucsdet_getName(matches[i], &matchErr));
        // ICU offers the UTF-16 readings of any sample with a token confidence; without a byte-order
        // mark they are no guess.
        if (U_FAILURE(matchErr) || codePage == 0 || codePage == kUTF16LE || codePage == kUTF16BE)
            continue;
        guesses.push_back({codePage, LanguageIdOf(ucsdet_getLanguage(matches[i], &matchErr)), 100, confidence});
    }
    return guesses;
}

}  // namespace

std::vector<DetectedCodePage> Detect(std::string_view bytes, size_t maxGuesses, SecondGuess second)
{
    if (bytes.empty() || maxGuesses == 0)
        return {};
    if (const unsigned marked = CodePageOfByteOrderMark(bytes))
        return {{marked, 0, 100, 100}};
    if (IsSevenBit(bytes))
        return {{HasISO2022JPEscape(bytes) ? kISO2022JP : kUSASCII, 0, 100, 100}};
    const unsigned japanese = JapaneseCodePageOf(bytes);
    const DetectedCodePage settled{japanese, japanese == kUTF8 ? 0 : 0x0411, 100, 100};
    if (japanese != 0 && (maxGuesses == 1 || second == SecondGuess::kWhenUnsettled))
        return {settled};
    std::vector<DetectedCodePage> guesses = DetectWithIcu(bytes, maxGuesses + 1);
    if (japanese != 0) {
        std::erase_if(guesses, [&](const DetectedCodePage& g) { return g.codePage == japanese; });
        guesses.insert(guesses.begin(), settled);
    }
    // A few Western letters give ICU too little to go on; every byte reads in windows-1252.
    if (guesses.empty())
        guesses.push_back({kWindows1252, 0, 100, 10});
    if (guesses.size() > maxGuesses)
        guesses.resize(maxGuesses);
    return guesses;
}

}  // namespace codepage
