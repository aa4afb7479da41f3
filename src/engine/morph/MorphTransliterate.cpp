/*
 * Spells text on the ASCII side in two independent ways. Folding replaces full-width letters,
 * digits and symbols with one byte through a sorted table and two fixed offsets. Transliteration
 * makes two passes and a clean-up: characters are first replaced by their readings, the kana of
 * that string are then spelled by longest match from a loaded or the built-in table, and finally a
 * few letter pairs are respelled. The helpers walk Shift-JIS by character while positions and
 * lengths stay in bytes, so the unit matters in each argument. A null table pointer selects the
 * built-in data throughout.
 */
#include "morph/MorphTransliterate.h"

#include "morph/KanjiReadingIndex.h"
#include "text/SJISText.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// One built-in spelling: key holds one to three katakana as Shift-JIS bytes in the rows that have
// a key, value the letters put in their place. A new row has to go in at its sorted position, or
// the binary search in LongestKanaMatch can miss it and its neighbours.
struct KanaPair {
    const char* key;
    const char* value;
};

// The built-in romaji table, sorted by the Shift-JIS bytes of the key for a binary search.
constexpr KanaPair kBuiltinKana[] = {
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"\x81\x5B", "x"},  // ー
    {"\x83\x40", "a"},  // ァ
    {"\x83\x41", "a"},  // ア
    {"\x83\x42", "i"},  // ィ
    {"\x83\x43", "i"},  // イ
    {"\x83\x44", "u"},  // ゥ
    {"\x83\x45", "u"},  // ウ
    {"\x83\x46", "e"},  // ェ
    {"\x83\x47", "e"},  // エ
    {"\x83\x48", "o"},  // ォ
    {"\x83\x49", "o"},  // オ
    {"\x83\x49\x83\x45", "o"},  // オウ
    {"\x83\x49\x83\x49", "o"},  // オオ
    {"\x83\x4A", "ka"},  // カ
    {"\x83\x4B", "ga"},  // ガ
    {"\x83\x4C", "ki"},  // キ
    {"\x83\x4C\x83\x83", "kya"},  // キャ
    {"\x83\x4C\x83\x85", "kyu"},  // キュ
    {"\x83\x4C\x83\x85\x83\x45", "kyu"},  // キュウ
    {"\x83\x4C\x83\x87", "kyo"},  // キョ
    {"\x83\x4C\x83\x87\x83\x45", "kyo"},  // キョウ
    {"\x83\x4D", "gi"},  // ギ
    {"\x83\x4D\x83\x83", "gya"},  // ギャ
    {"\x83\x4D\x83\x85", "gyu"},  // ギュ
    {"\x83\x4D\x83\x85\x83\x45", "gyu"},  // ギュウ
    {"\x83\x4D\x83\x87", "gyo"},  // ギョ
    {"\x83\x4D\x83\x87\x83\x45", "gyo"},  // ギョウ
    {"\x83\x4E", "ku"},  // ク
    {"\x83\x4F", "gu"},  // グ
    {"\x83\x50", "ke"},  // ケ
    {"\x83\x51", "ge"},  // ゲ
    {"\x83\x52", "ko"},  // コ
    {"\x83\x52\x83\x49\x83\x8A", "kori"},  // コオリ
    {"\x83\x53", "go"},  // ゴ
    {"\x83\x53\x83\x45", "go"},  // ゴウ
    {"\x83\x54", "sa"},  // サ
    {"\x83\x55", "za"},  // ザ
    {"\x83\x56", "shi"},  // シ
    {"\x83\x56\x83\x83", "sha"},  // シャ
    {"\x83\x56\x83\x85", "shu"},  // シュ
    {"\x83\x56\x83\x85\x83\x45", "syu"},  // シュウ
    {"\x83\x56\x83\x87", "sho"},  // ショ
    {"\x83\x56\x83\x87\x83\x45", "syo"},  // ショウ
    {"\x83\x57", "ji"},  // ジ
    {"\x83\x57\x83\x83", "ja"},  // ジャ
    {"\x83\x57\x83\x85", "ju"},  // ジュ
    {"\x83\x57\x83\x85\x83\x45", "ju"},  // ジュウ
    {"\x83\x57\x83\x87", "jo"},  // ジョ
    {"\x83\x57\x83\x87\x83\x45", "jo"},  // ジョウ
    {"\x83\x58", "su"},  // ス
    {"\x83\x59", "zu"},  // ズ
    {"\x83\x5A", "se"},  // セ
    {"\x83\x5B", "ze"},  // ゼ
    {"\x83\x5C", "so"},  // ソ
    {"\x83\x5C\x83\x45", "so"},  // ソウ
    {"\x83\x5D", "zo"},  // ゾ
    {"\x83\x5D\x83\x45", "zo"},  // ゾウ
    {"\x83\x5E", "ta"},  // タ
    {"\x83\x5F", "da"},  // ダ
    {"\x83\x60", "chi"},  // チ
    {"\x83\x60\x83\x83", "cha"},  // チャ
    {"\x83\x60\x83\x85", "chu"},  // チュ
    {"\x83\x60\x83\x85\x83\x45", "chu"},  // チュウ
    {"\x83\x60\x83\x87", "cho"},  // チョ
    {"\x83\x60\x83\x87\x83\x45", "cho"},  // チョウ
    {"\x83\x61", "ji"},  // ヂ
    {"\x83\x61\x83\x83", "ja"},  // ヂャ
    {"\x83\x61\x83\x85", "ju"},  // ヂュ
    {"\x83\x61\x83\x87", "jo"},  // ヂョ
    {"\x83\x62", "x"},  // ッ
    {"\x83\x63", "tsu"},  // ツ
    {"\x83\x64", "zu"},  // ヅ
    {"\x83\x65", "te"},  // テ
    {"\x83\x66", "de"},  // デ
    {"\x83\x66\x83\x42", "di"},  // ディ
    {"\x83\x67", "to"},  // ト
    {"\x83\x67\x83\x49\x83\x8A", "tori"},  // トオリ
    {"\x83\x68", "do"},  // ド
    {"\x83\x68\x83\x44", "du"},  // ドゥ
    {"\x83\x68\x83\x45", "do"},  // ドウ
    {"\x83\x68\x83\x49\x83\x8A", "dori"},  // ドオリ
    {"\x83\x69", "na"},  // ナ
    {"\x83\x6A", "ni"},  // ニ
    {"\x83\x6A\x83\x83", "nya"},  // ニャ
    {"\x83\x6A\x83\x85", "nyu"},  // ニュ
    {"\x83\x6A\x83\x85\x83\x45", "nyu"},  // ニュウ
    {"\x83\x6A\x83\x87", "nyo"},  // ニョ
    {"\x83\x6A\x83\x87\x83\x45", "nyo"},  // ニョウ
    {"\x83\x6B", "nu"},  // ヌ
    {"\x83\x6C", "ne"},  // ネ
    {"\x83\x6D", "no"},  // ノ
    {"\x83\x6E", "ha"},  // ハ
    {"\x83\x6F", "ba"},  // バ
    {"\x83\x70", "pa"},  // パ
    {"\x83\x71", "hi"},  // ヒ
    {"\x83\x71\x83\x83", "hya"},  // ヒャ
    {"\x83\x71\x83\x85", "hyu"},  // ヒュ
    {"\x83\x71\x83\x85\x83\x45", "hyu"},  // ヒュウ
    {"\x83\x71\x83\x87", "hyo"},  // ヒョ
    {"\x83\x71\x83\x87\x83\x45", "hyo"},  // ヒョウ
    {"\x83\x72", "bi"},  // ビ
    {"\x83\x72\x83\x83", "bya"},  // ビャ
    {"\x83\x72\x83\x85", "byu"},  // ビュ
    {"\x83\x72\x83\x85\x83\x45", "byu"},  // ビュウ
    {"\x83\x72\x83\x87", "byo"},  // ビョ
    {"\x83\x72\x83\x87\x83\x45", "byo"},  // ビョウ
    {"\x83\x73", "pi"},  // ピ
    {"\x83\x73\x83\x83", "pya"},  // ピャ
    {"\x83\x73\x83\x85", "pyu"},  // ピュ
    {"\x83\x73\x83\x85\x83\x45", "pyu"},  // ピュウ
    {"\x83\x73\x83\x87", "pyo"},  // ピョ
    {"\x83\x73\x83\x87\x83\x45", "pyo"},  // ピョウ
    {"\x83\x74", "fu"},  // フ
    {"\x83\x74\x83\x40", "fa"},  // ファ
    {"\x83\x74\x83\x40\x83\x45", "fa"},  // ファウ
    {"\x83\x74\x83\x42", "fi"},  // フィ
    {"\x83\x74\x83\x44", "fu"},  // フゥ
    {"\x83\x74\x83\x46", "fe"},  // フェ
    {"\x83\x74\x83\x48", "fo"},  // フォ
    {"\x83\x75", "bu"},  // ブ
    {"\x83\x76", "pu"},  // プ
    {"\x83\x77", "he"},  // ヘ
    {"\x83\x78", "be"},  // ベ
    {"\x83\x79", "pe"},  // ペ
    {"\x83\x7A", "ho"},  // ホ
    {"\x83\x7A\x83\x45", "ho"},  // ホウ
    {"\x83\x7B", "bo"},  // ボ
    {"\x83\x7B\x83\x45", "bo"},  // ボウ
    {"\x83\x7C", "po"},  // ポ
    {"\x83\x7C\x83\x45", "po"},  // ポウ
    {"\x83\x7D", "ma"},  // マ
    {"\x83\x7E", "mi"},  // ミ
    {"\x83\x7E\x83\x83", "mya"},  // ミャ
    {"\x83\x7E\x83\x85", "myu"},  // ミュ
    {"\x83\x7E\x83\x85\x83\x45", "myu"},  // ミュウ
    {"\x83\x7E\x83\x87", "myo"},  // ミョ
    {"\x83\x7E\x83\x87\x83\x45", "myo"},  // ミョウ
    {"\x83\x80", "mu"},  // ム
    {"\x83\x81", "me"},  // メ
    {"\x83\x82", "mo"},  // モ
    {"\x83\x83", "ya"},  // ャ
    {"\x83\x84", "ya"},  // ヤ
    {"\x83\x85", "yu"},  // ュ
    {"\x83\x86", "yu"},  // ユ
    {"\x83\x87", "yo"},  // ョ
    {"\x83\x88", "yo"},  // ヨ
    {"\x83\x88\x83\x45", "yo"},  // ヨウ
    {"\x83\x89", "ra"},  // ラ
    {"\x83\x8A", "ri"},  // リ
    {"\x83\x8A\x83\x83", "rya"},  // リャ
    {"\x83\x8A\x83\x85", "ryu"},  // リュ
    {"\x83\x8A\x83\x85\x83\x45", "ryu"},  // リュウ
    {"\x83\x8A\x83\x87", "ryo"},  // リョ
    {"\x83\x8A\x83\x87\x83\x45", "ryo"},  // リョウ
    {"\x83\x8B", "ru"},  // ル
    {"\x83\x8C", "re"},  // レ
    {"\x83\x8D", "ro"},  // ロ
    {"\x83\x8E", "wa"},  // ヮ
    {"\x83\x8F", "wa"},  // ワ
    {"\x83\x90", "i"},  // ヰ
    {"\x83\x91", "e"},  // ヱ
    {"\x83\x92", "o"},  // ヲ
    {"\x83\x93", "n"},  // ン
    {"\x83\x94", "vu"},  // ヴ
    {"\x83\x94\x83\x40", "va"},  // ヴァ
    {"\x83\x94\x83\x42", "vi"},  // ヴィ
    {"\x83\x94\x83\x46", "ve"},  // ヴェ
    {"\x83\x94\x83\x48", "vo"},  // ヴォ
    {"\x83\x95", "ka"},  // ヵ
    {"\x83\x96", "ka"},  // ヶ
};

// Counted in characters, not bytes: the longest built-in keys, such as キュウ, take three characters
// and six bytes. A longer key added to the table would not be tried until this is raised.
constexpr int kBuiltinMaxKeyLength = 3;

// The code is the lead byte times 256 plus the trail byte, as CodeAt computes it, so numeric order
// is also byte order.
struct FoldRow {
    unsigned code;
    char folded;
};

// Full-width symbols and their one-byte forms, sorted by code.
constexpr FoldRow kFolding[] = {
    {0x8140, ' '},  // 　
    {0x8141, ','},  // 、
    {0x8142, '.'},  // 。
    {0x8143, ','},  // ，
    {0x8144, '.'},  // ．
    {0x8146, ':'},  // ：
    {0x8147, ';'},  // ；
    {0x8148, '?'},  // ？
    {0x8149, '!'},  // ！
    {0x814C, '\''},  // ´
    {0x814D, '`'},  // ｀
    {0x814F, '^'},  // ＾
    {0x8150, '~'},  // ￣
    {0x8151, '_'},  // ＿
    {0x815C, '-'},  // ―
    {0x815D, '-'},  // ‐
    {0x815E, '/'},  // ／
    {0x8160, '-'},  // ～
    {0x8162, '|'},  // ｜
    {0x8165, '`'},  // ‘
    {0x8166, '\''},  // ’
    {0x8168, '\"'},  // ”
    {0x8169, '('},  // （
    {0x816A, ')'},  // ）
    {0x816B, '['},  // 〔
    {0x816C, ']'},  // 〕
    {0x816D, '['},  // ［
    {0x816E, ']'},  // ］
    {0x816F, '{'},  // ｛
    {0x8170, '}'},  // ｝
    {0x8175, '\"'},  // 「
    {0x8176, '\"'},  // 」
    {0x8177, '\"'},  // 『
    {0x8178, '\"'},  // 』
    {0x817B, '+'},  // ＋
    {0x817C, '-'},  // －
    {0x8181, '='},  // ＝
    {0x8183, '<'},  // ＜
    {0x8184, '>'},  // ＞
    {0x818C, '\''},  // ′
    {0x818D, '\"'},  // ″
    {0x818F, '\\'},  // ￥
    {0x8190, '$'},  // ＄
    {0x8193, '%'},  // ％
    {0x8194, '#'},  // ＃
    {0x8195, '&'},  // ＆
    {0x8196, '*'},  // ＊
    {0x8197, '@'},  // ＠
    {0x849F, '-'},  // ─
    {0x84A0, '|'},  // │
};

// Reads two bytes without a bounds check, so callers test IsTwoByteAt first. The casts keep bytes
// of 0x80 and above from turning negative where char is signed.
unsigned CodeAt(const std::string& text, std::size_t i)
{
    return static_cast<unsigned char>(text[i]) * 256u + static_cast<unsigned char>(text[i + 1]);
}

// A lead byte that ends the text counts as a single byte, which keeps the callers' two-byte steps
// and reads inside the string.
bool IsTwoByteAt(const std::string& text, std::size_t i)
{
    return IsSJISLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
}

// The two ranges are hiragana and katakana. The long vowel mark 0x815B lies outside both, so
// Transliterate has to deal with it before asking here.
bool IsKanaCode(unsigned code)
{
    return (code >= 0x829F && code <= 0x82F1) || (code >= 0x8340 && code <= 0x8396);
}

// A Thai or Hangul request falls back to the romaji table when its own is not loaded. The result
// may be null, which the matching functions take as the built-in table. The tables object keeps
// ownership.
const KanaYomiTable* ChosenTable(const MorphKanaTables& tables, int mode)
{
    if (mode == 3 && tables.thai)
        return tables.thai.get();
    if (mode == 4 && tables.hangul)
        return tables.hangul.get();
    return tables.romaji.get();
}

// Byte count of n characters of text from byte offset pos (fewer when the text ends).
std::size_t BytesOf(const std::string& text, std::size_t pos, int n)
{
    // Steps by whole characters so that a window never cuts a two-byte character: for カa and n = 2
    // the result is 3 bytes.
    std::size_t at = pos;
    for (int i = 0; i < n && at < text.size(); ++i)
        at += IsTwoByteAt(text, at) ? 2 : 1;
    return at - pos;
}

// Counts a two-byte character as one, the same unit as the key lengths; zero when pos is at or
// past the end.
int CharactersFrom(const std::string& text, std::size_t pos)
{
    int n = 0;
    for (std::size_t at = pos; at < text.size(); ++n)
        at += IsTwoByteAt(text, at) ? 2 : 1;
    return n;
}

}  // namespace

// The result is cleared before the text is read, so the two arguments must be different strings.
// Single bytes, including a lead byte at the very end, are copied as they are.
void ToAsciiText(const std::string& text, std::string& result)
{
    result.clear();
    for (std::size_t i = 0; i < text.size();) {
        if (!IsTwoByteAt(text, i)) {
            result += text[i++];
            continue;
        }
        const unsigned code = CodeAt(text, i);
        // The search yields the first row not below the code, which need not be the same code:
        // 0x8145 lands on the row of 0x8146 and must still be copied unchanged, hence the equality
        // test below.
        const auto row = std::lower_bound(std::begin(kFolding), std::end(kFolding), code,
                                          [](const FoldRow& r, unsigned c) { return r.code < c; });
        // Digits and capitals share one offset: 0x824F gives 0x4F - 31 = 0x30, '0', and 0x8260
        // gives 0x60 - 31 = 0x41, 'A'. Small letters start at 0x8281, where 0x81 - 32 = 0x61, 'a'.
        const unsigned low = code & 0xFF;
        if (row != std::end(kFolding) && row->code == code)
            result += row->folded;
        else if ((code >= 0x824F && code < 0x824F + 10) || (code >= 0x8260 && code < 0x8260 + 26))
            result += static_cast<char>(low - 31);
        else if (code >= 0x8281 && code < 0x8281 + 26)
            result += static_cast<char>(low - 32);
        else
            result.append(text, i, 2);
        i += 2;
    }
}

// The character must be null-terminated, since its length is measured. A loaded table replaces the
// built-in readings entirely: a character it lacks has no reading, with no second lookup. On false
// the result is left untouched.
bool KanjiReading(const char* character, const KanjiYomiTable* table, std::string& result)
{
    if (table != nullptr) {
        const auto it = table->table.find(std::string(character, std::strlen(character)));
        if (it == table->table.end())
            return false;
        result = it->second;
        return true;
    }
    const int index = KanjiReadingIndex(character);
    // An empty built-in entry counts as no reading, so the caller keeps the character instead of
    // deleting it.
    if (index < 0 || kBuiltinKanjiReadings[index][0] == '\0')
        return false;
    result = kBuiltinKanjiReadings[index];
    return true;
}

// A result of 0 makes LongestKanaMatch try no window at all, so with such a table Transliterate
// copies the kana through unspelled.
int ReadMaxKeyLength(const KanaYomiTable* table)
{
    if (table == nullptr)
        return kBuiltinMaxKeyLength;
    if (table->table.count("MAXLENGTH") != 1)
        return 0;
    // std::stoi throws on text that does not start with a number and on values out of int range;
    // both end as 0 rather than leaving this function.
    try {
        return std::stoi(table->table.find("MAXLENGTH")->second.value);
    } catch (...) {
        return 0;
    }
}

// Windows shrink one character at a time and the first accepted key wins, so トオリ is taken whole as
// "tori" before ト alone could begin "toori". On false, consumed and result keep the caller's
// values.
bool LongestKanaMatch(const KanaYomiTable* table, int maxLength, const std::string& text, std::size_t pos,
                      int context, std::size_t& consumed, std::string& result)
{
    // Capping the window at the characters left avoids trying the same tail repeatedly, and it
    // makes the first window the whole remainder when that is short.
    for (int window = std::min(maxLength, CharactersFrom(text, pos)); window >= 1; --window) {
        const std::size_t bytes = BytesOf(text, pos, window);
        const std::string key = text.substr(pos, bytes);
        if (table != nullptr) {
            // A key may have several rows with different anchors; the first one whose anchor bits
            // are all present in context is used, so row order decides between rows that both
            // qualify.
            const auto [first, last] = table->table.equal_range(key);
            for (auto it = first; it != last; ++it) {
                const KanaYomiData& data = it->second;
                if (((data.anchors & 1) && !(context & 1)) || ((data.anchors & 2) && !(context & 2)))
                    continue;
                // The row can hand back trailing bytes for the next match: a four-byte key with
                // unconsumed 2 consumes 2. Clamping keeps consumed between 0 and the window size,
                // and 0 is possible, so a looping caller must check for it.
                const int kept = std::clamp(data.unconsumed, 0, static_cast<int>(bytes));
                consumed = bytes - static_cast<std::size_t>(kept);
                result = data.value;
                return true;
            }
        } else {
            // The binary search relies on the rows being in the order CompareKanaKeys defines. It
            // returns a neighbour when the key is absent, so the bytes are compared again before
            // the row is accepted.
            const auto it = std::lower_bound(std::begin(kBuiltinKana), std::end(kBuiltinKana), key,
                                             [](const KanaPair& p, const std::string& k) {
                                                 return CompareKanaKeys(p.key, k.c_str()) < 0;
                                             });
            if (it != std::end(kBuiltinKana) && key == it->key && !key.empty()) {
                consumed = bytes;
                result = it->value;
                return true;
            }
        }
        // Rows with anchor bit 2 are refused from the second window on. With maxLength 3, a
        // two-character row of this kind matches when exactly two characters remain, because the
        // first window is then already 2.
        context &= ~2;
    }
    return false;
}

std::string Transliterate(const std::string& text, const MorphKanaTables& tables, int mode)
{
    // All readings are joined before any kana is spelled, so a key, a doubled consonant or the
    // n-to-m change can span what were separate characters in the text.
    std::string readings;
    for (std::size_t i = 0; i < text.size();) {
        if (IsTwoByteAt(text, i)) {
            // The terminator is required because KanjiReading measures the string.
            const char character[3] = {text[i], text[i + 1], '\0'};
            std::string reading;
            if (KanjiReading(character, tables.kanjiYomi.get(), reading))
                readings += reading;
            else
                readings.append(text, i, 2);
            i += 2;
        } else {
            readings += text[i++];
        }
    }

    const KanaYomiTable* table = ChosenTable(tables, mode);
    const int maxLength = ReadMaxKeyLength(table);
    // Small tsu doubles the next consonant in romaji modes; in modes 3 and 4 it goes to the table
    // lookup like other kana.
    const bool doubles = mode != 3 && mode != 4;
    std::string out;
    // Kept byte for byte as long as out. A blank marks a single byte copied from the readings, so
    // the final pass does not respell a letter that was already there; each append to out needs
    // its twin here.
    std::string mask;
    bool pendingDouble = false;
    for (std::size_t i = 0; i < readings.size();) {
        if (!IsTwoByteAt(readings, i)) {
            out += readings[i];
            mask += ' ';
            pendingDouble = false;
            ++i;
            continue;
        }
        const unsigned code = CodeAt(readings, i);
        // Nothing is written yet, because the letter to double is known once the next kana is
        // spelled: in ニッポン the mark waits for "po" and gives "nippon".
        if (doubles && (code == 0x8362 || code == 0x82C1)) {  // ッ, っ
            pendingDouble = true;
            i += 2;
            continue;
        }
        // The mark is dropped, so ラーメン becomes "ramen". A pending small tsu stays pending across
        // it.
        if (code == 0x815B) {  // ー
            i += 2;
            continue;
        }
        if (!IsKanaCode(code)) {
            out.append(readings, i, 2);
            mask.append(readings, i, 2);
            pendingDouble = false;
            i += 2;
            continue;
        }
        std::size_t consumed = 0;
        std::string value;
        // Bit 1 refers to the start of the joined readings, not to a word inside them. Bit 2 is
        // set afresh for each position, since LongestKanaMatch clears it in its own copy.
        const int context = 2 | (i == 0 ? 1 : 0);
        // A match that consumes nothing is treated as no match; otherwise i would stand still and
        // the loop would not end. The character is then copied as it is.
        if (!LongestKanaMatch(table, maxLength, readings, i, context, consumed, value) || consumed == 0) {
            out.append(readings, i, 2);
            mask.append(readings, i, 2);
            pendingDouble = false;
            i += 2;
            continue;
        }
        // A kana with an empty spelling has no letter to double, so the flag is kept for the next
        // one.
        if (pendingDouble && !value.empty()) {
            out += value[0];
            mask += value[0];
            pendingDouble = false;
        }
        out += value;
        mask += value;
        i += consumed;
    }
    // A small tsu at the very end has nothing to double and is spelled from its own row instead:
    // アッ gives "ax" with the built-in table. Context 0 rules out rows that carry either anchor
    // bit.
    if (pendingDouble) {
        std::size_t consumed = 0;
        std::string value;
        const std::string smallTsu = "\x83\x62";
        if (LongestKanaMatch(table, maxLength, smallTsu, 0, 0, consumed, value)) {
            out += value;
            mask += value;
        }
    }
    // Writing the bound as i + 1 keeps it correct for empty output, where size() - 1 would wrap
    // around.
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        if (mask[i] == ' ')
            continue;
        // Respells across kana borders, where no single row can: シンブン comes out as "shinbun" and
        // becomes "shimbun", and マッチ as "macchi" becomes "matchi". The replacements keep the
        // length, so mask still lines up.
        if (out[i] == 'n' && (out[i + 1] == 'b' || out[i + 1] == 'm' || out[i + 1] == 'p'))
            out[i] = 'm';
        else if (out[i] == 'c' && i + 2 < out.size() && out[i + 1] == 'c' && out[i + 2] == 'h')
            out[i] = 't';
    }
    return out;
}
