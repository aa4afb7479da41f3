/*
 * Rewrites kana as Latin letters in one pass over the text, looking each kana up by its offset in
 * a shared table. Some kana depend on their neighbours: a small tsu sets a flag that doubles the
 * next consonant, while a small ya, yu or yo and the long vowel mark look back at the output
 * already written. Other characters are copied and clear the flag.
 */
#include "standin/KanaRomaniser.h"

#include "text/SJISText.h"

#include <array>

namespace {

// Romaji of the kana from U+3041 (ぁ) to U+3096, by offset; katakana use the same offsets from U+30A1.
constexpr std::array<const char*, 86> kKanaRomaji = {
    "a",  "a",  "i",  "i",  "u",   "u",  "e",  "e",  "o",  "o",                                    // ぁ-お
    "ka", "ga", "ki", "gi", "ku",  "gu", "ke", "ge", "ko", "go",                                   // か-ご
    "sa", "za", "shi", "ji", "su", "zu", "se", "ze", "so", "zo",                                   // さ-ぞ
    "ta", "da", "chi", "ji", "",   "tsu", "zu", "te", "de", "to", "do",                            // た-ど
    "na", "ni", "nu", "ne", "no",                                                                  // な-の
    "ha", "ba", "pa", "hi", "bi",  "pi", "fu", "bu", "pu", "he", "be", "pe", "ho", "bo", "po",     // は-ぽ
    "ma", "mi", "mu", "me", "mo",                                                                  // ま-も
    "ya", "ya", "yu", "yu", "yo",  "yo",                                                           // ゃ-よ
    "ra", "ri", "ru", "re", "ro",                                                                  // ら-ろ
    "wa", "wa", "wi", "we", "wo",  "n",  "vu", "ka", "ke",                                        // ゎ-ゖ
};

// These are positions in kKanaRomaji and must follow any change to its rows. The table's entry for
// the small tsu is empty, because it has no sound of its own.
constexpr int kSmallTsu = 34;
constexpr int kSmallYa = 66;
constexpr int kSmallYu = 68;
constexpr int kSmallYo = 70;
constexpr unsigned kLongVowelMark = 0x815B;

// Offset of a kana character in kKanaRomaji, -1 for any other character.
int KanaOffset(unsigned code)
{
    // Hiragana end at ん, offset 82; the last three table entries are reached by katakana only.
    if (code >= 0x829F && code <= 0x82F1)
        return static_cast<int>(code - 0x829F);
    if (code >= 0x8340 && code <= 0x837E)
        return static_cast<int>(code - 0x8340);
    // Shift-JIS does not use 0x7F as a second byte, so the katakana codes skip 0x837F and the base
    // moves by one. ミ (0x837E) gives 62 and ム (0x8380) gives 63.
    if (code >= 0x8380 && code <= 0x8396)
        return static_cast<int>(code - 0x8341);
    return -1;
}

bool IsVowel(char c)
{
    return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o';
}

// Appends a small ya, yu or yo to the syllable before it: き+ゃ -> "kya", し+ゃ -> "sha".
void AppendSmallY(std::string& out, const char* small)
{
    // Merging needs a consonant before the final i. After a bare "i", or at the start of the text,
    // the small kana is written out whole.
    if (out.size() >= 2 && out.back() == 'i' && !IsVowel(out[out.size() - 2])) {
        out.pop_back();
        // With the i gone, "j", "sh" and "ch" already carry the y sound, so small + 1 skips the y:
        // "ji" and "ya" give "ja", "chi" and "yu" give "chu".
        const bool palatal = out.back() == 'j' || (out.size() >= 2 && out.back() == 'h' &&
                                                    (out[out.size() - 2] == 's' || out[out.size() - 2] == 'c'));
        out += palatal ? small + 1 : small;
        return;
    }
    out += small;
}

}  // namespace

std::string RomaniseKana(const std::string& text)
{
    std::string out;
    bool doubleNext = false;
    for (std::size_t at = 0; at < text.size();) {
        const SJISChar c = SJISCharAtByte(text, at);
        // A character of length 0 still moves on by one byte, otherwise the loop would not end.
        const std::size_t width = c.Length() == 0 ? 1 : c.Length();
        at += width;
        const int offset = c.IsDoubleByte() ? KanaOffset(c.Code()) : -1;
        if (offset < 0) {
            // Repeats the vowel just written, so カー gives "kaa". Without a vowel before it the
            // mark is copied as it stands.
            if (c.IsDoubleByte() && c.Code() == kLongVowelMark && !out.empty() && IsVowel(out.back()))
                out += out.back();
            else
                out += c.c_str();
            doubleNext = false;
            continue;
        }
        if (offset == kSmallTsu) {
            doubleNext = true;
            continue;
        }
        const char* romaji = kKanaRomaji[static_cast<std::size_t>(offset)];
        if (offset == kSmallYa || offset == kSmallYu || offset == kSmallYo) {
            AppendSmallY(out, romaji);
        } else {
            // Before "ch" the doubled letter is t: まっちゃ becomes "ma", then "matchi", then
            // "matcha". Before a vowel the small tsu leaves no trace.
            if (doubleNext && !IsVowel(romaji[0]))
                out += romaji[0] == 'c' ? 't' : romaji[0];
            out += romaji;
        }
        doubleNext = false;
    }
    return out;
}
