/*
 * Finds which word classes and conjugation types a Shift-JIS word may have, judging by its last
 * characters, and how many of those characters to strip to reach the stem. JDFindEndingRows copies
 * a spec into a JDEndingFilter, then calls Next until it fails; each call resumes in kEndingTable
 * behind the row that matched last, so a filter serves one word at a time. Two kinds of number
 * meet here: codes of the installed registry, used by the filter, and values of the schema, used
 * by JDConjTypeValue and JDFormValue, with the symbol name as the bridge between them. A second
 * table gives the conjugation suffixes by index.
 */
#include "dict/JDEnding.h"

#include "codes/JDCodeRegistry.h"
#include "codes/JDCodeSchemaRegistry.h"

#include <map>

namespace {

// "？": matches any two-byte character.
constexpr unsigned char kAnyLead = 0x81;
// Both bytes must agree for a wildcard: "！" (0x81 0x49) shares the lead byte but is compared
// literally. A row that starts with "！" therefore matches ordinary words only when a conjugation
// type is filtered, because RowMatches then stops before it reaches that character.
constexpr unsigned char kAnyTrail = 0x48;

// Row order is the order in which Next reports hits, so the specific endings stand before the
// general ones: 行く meets its own K1 row before "？く" gives K5. The last column counts the
// characters to strip. In each row it is smaller than the length of the ending, and a wildcard
// stands only in first place, so the stripped part never contains one. Each character must take
// two bytes, as CharCount and RowMatches step by two.
const std::vector<JDEndingRow> kEndingTable = {
    {"\x97\x88\x82\xE9", "V", "K2", 1},  // 来る
    {"\x81\x48\x82\xAD\x82\xE9", "V", "K3", 2},  // ？くる
    {"\x81\x48\x82\xB7\x82\xE9", "V", "S1", 2},  // ？する
    {"\x81\x48\x82\xB7\x82\xE9", "V", "S2", 2},  // ？する
    {"\x81\x49\x82\xB7\x82\xE9", "V", "S3", 1},  // ！する
    {"\x81\x48\x82\xB8\x82\xE9", "V", "Z1", 2},  // ？ずる
    {"\x81\x48\x82\xB6\x82\xE9", "V", "Z1", 2},  // ？じる
    {"\x82\xA2\x82\xE9", "V", "UL", 1},  // いる
    {"\x82\xAB\x82\xE9", "V", "UL", 1},  // きる
    {"\x81\x48\x82\xBF\x82\xE9", "V", "UL", 1},  // ？ちる
    {"\x82\xC9\x82\xE9", "V", "UL", 1},  // にる
    {"\x82\xD1\x82\xE9", "V", "UL", 1},  // びる
    {"\x8C\xA9\x82\xE9", "V", "UL", 1},  // 見る
    {"\x82\xDD\x82\xE9", "V", "UL", 1},  // みる
    {"\x82\xE8\x82\xE9", "V", "UL", 1},  // りる
    {"\x93\xBE\x82\xE9", "V", "UL", 1},  // 得る
    {"\x82\xA6\x82\xE9", "V", "UL", 1},  // える
    {"\x82\xAF\x82\xE9", "V", "UL", 1},  // ける
    {"\x82\xB0\x82\xE9", "V", "UL", 1},  // げる
    {"\x82\xB9\x82\xE9", "V", "UL", 1},  // せる
    {"\x82\xBA\x82\xE9", "V", "UL", 1},  // ぜる
    {"\x81\x48\x82\xC4\x82\xE9", "V", "UL", 1},  // ？てる
    {"\x82\xC5\x82\xE9", "V", "UL", 1},  // でる
    {"\x82\xCB\x82\xE9", "V", "UL", 1},  // ねる
    {"\x82\xD6\x82\xE9", "V", "UL", 1},  // へる
    {"\x82\xD7\x82\xE9", "V", "UL", 1},  // べる
    {"\x82\xDF\x82\xE9", "V", "UL", 1},  // める
    {"\x82\xEA\x82\xE9", "V", "UL", 1},  // れる
    {"\x82\xA0\x82\xE9", "V", "RR", 1},  // ある
    {"\x97\x4C\x82\xE9", "V", "RR", 1},  // 有る
    {"\x81\x48\x82\xE9", "V", "R5", 1},  // ？る
    {"\x81\x48\x82\xE9", "V", "UL", 1},  // ？る
    {"\x8D\x73\x82\xAD", "V", "K1", 1},  // 行く
    {"\x90\xC0\x82\xAD", "V", "K1", 1},  // 逝く
    {"\x89\x9D\x82\xAD", "V", "K1", 1},  // 往く
    {"\x82\xA2\x82\xAD", "V", "K1", 1},  // いく
    {"\x81\x48\x82\xAD", "V", "K5", 1},  // ？く
    {"\x81\x48\x82\xAE", "V", "G5", 1},  // ？ぐ
    {"\x81\x48\x82\xB7", "V", "S5", 1},  // ？す
    {"\x81\x48\x82\xC2", "V", "T5", 1},  // ？つ
    {"\x81\x48\x82\xCA", "V", "N5", 1},  // ？ぬ
    {"\x81\x48\x82\xD4", "V", "B5", 1},  // ？ぶ
    {"\x81\x48\x82\xDE", "V", "M5", 1},  // ？む
    {"\x81\x48\x82\xA4", "V", "W5", 1},  // ？う
    {"\x81\x48\x82\xA2", "A", "A1", 1},  // ？い
    {"\x81\x48\x82\xC8", "A", "D1", 1},  // ？な
    {"\x81\x48\x82\xBE", "A", "D1", 1},  // ？だ
    {"\x81\x48\x82\xCC", "A", "DN", 1},  // ？の
    {"\x81\x48\x82\xBE", "A", "DN", 1},  // ？だ
    {"\x81\x48\x82\xBD\x82\xE9", "A", "D3", 1},  // ？たる
    {"\x81\x48\x82\xCC", "A", "DX", 1},  // ？の
    {"\x81\x48\x82\xCC", "A", "DNX", 1},  // ？の
    {"\x81\x48\x82\xC8", "A", "D1X", 1},  // ？な
    {"\x81\x48\x82\xCC", "A", "NX", 1},  // ？の
    {"\x81\x48\x82\xCA", "A", "XN", 1},  // ？ぬ
    {"\x81\x48\x89\xBA\x82\xB3\x82\xE9", "V", "RX", 1},  // ？下さる
    {"\x81\x48\x82\xAD\x82\xBE\x82\xB3\x82\xE9", "V", "RX", 1},  // ？くださる
    {"\x81\x48\x82\xBD\x82\xE9", "A", "DT", 2},  // ？たる
    {"\x82\xD7\x82\xB5", "V", "XB", 1},  // べし
    {"\x81\x48\x82\xC5\x82\xB7", "V", "DS", 1},  // ？です
    {"\x81\x48\x82\xDC\x82\xB7", "V", "MS", 1},  // ？ます
    {"\x81\x49", "V", "_DA", 0},  // ！
    {"\x81\x49", "V", "_TA", 0},  // ！
    {"\x81\x48\x82\xC9", "D", "DI", 1},  // ？に
    {"\x81\x48\x82\xB9\x82\xE9", "V", "SR", 2},  // ？せる
    {"\x81\x49\x82\xE9", "V", "ULCAN", 1},  // ！る
    {"\x81\x48", "N", "OO", 0},  // ？
    {"\x81\x48", "A", "OO", 0},  // ？
    {"\x81\x48", "D", "OO", 0},  // ？
    {"\x81\x48", "JSKAK", "OO", 0},  // ？
    {"\x81\x48", "JSTAI", "OO", 0},  // ？
};

// A null text closes each list, and its number may be nonzero (0x1053 under key 1, 0x0 under key
// 2), so the end shows in the text and not in the number. The same text can occur twice in a list
// with different numbers, as "\x82\xB8" does under key 22; a search that stops at the first equal
// text misses the second. Keys 0 and 24 are not used.
const std::map<int32_t, std::vector<JDConjSuffix>> kConjSuffixes = {
    {1, {{"\x82\xE9", 0x180}, {"\x82\xE6", 0x408}, {"\x82\xEA", 0x44200}, {"\x82\xEB", 0x400}, {nullptr, 0x1053}}},  // UL
    {2, {{"\x82\xAD", 0x180}, {"\x82\xA9", 0x7}, {"\x82\xB1", 0x8}, {"\x82\xAB", 0x40}, {"\x82\xA2", 0x10}, {"\x82\xAF", 0x44600}, {nullptr, 0x0}}},  // K5
    {3, {{"\x82\xAE", 0x180}, {"\x82\xAA", 0x7}, {"\x82\xB2", 0x8}, {"\x82\xAC", 0x40}, {"\x82\xA2", 0x20}, {"\x82\xB0", 0x44600}, {nullptr, 0x0}}},  // G5
    {4, {{"\x82\xB7", 0x180}, {"\x82\xB3", 0x7}, {"\x82\xBB", 0x8}, {"\x82\xB5", 0x50}, {"\x82\xB9", 0x44600}, {nullptr, 0x0}}},  // S5
    {5, {{"\x82\xC2", 0x180}, {"\x82\xBD", 0x7}, {"\x82\xC6", 0x8}, {"\x82\xBF", 0x40}, {"\x82\xC1", 0x10}, {"\x82\xC4", 0x44600}, {nullptr, 0x0}}},  // T5
    {6, {{"\x82\xCA", 0x180}, {"\x82\xC8", 0x7}, {"\x82\xCC", 0x8}, {"\x82\xC9", 0x40}, {"\x82\xF1", 0x20}, {"\x82\xCB", 0x44600}, {nullptr, 0x0}}},  // N5
    {7, {{"\x82\xD4", 0x180}, {"\x82\xCE", 0x7}, {"\x82\xDA", 0x8}, {"\x82\xD1", 0x40}, {"\x82\xF1", 0x20}, {"\x82\xD7", 0x44600}, {nullptr, 0x0}}},  // B5
    {8, {{"\x82\xDE", 0x180}, {"\x82\xDC", 0x7}, {"\x82\xE0", 0x8}, {"\x82\xDD", 0x40}, {"\x82\xF1", 0x20}, {"\x82\xDF", 0x44600}, {nullptr, 0x0}}},  // M5
    {9, {{"\x82\xE9", 0x180}, {"\x82\xE7", 0x7}, {"\x82\xEB", 0x8}, {"\x82\xE8", 0x40}, {"\x82\xC1", 0x10}, {"\x82\xEA", 0x44600}, {nullptr, 0x0}}},  // R5
    {10, {{"\x82\xA4", 0x180}, {"\x82\xED", 0x7}, {"\x82\xA8", 0x8}, {"\x82\xA2", 0x40}, {"\x82\xC1", 0x10}, {"\x82\xA6", 0x44600}, {nullptr, 0x0}}},  // W5
    {11, {{"\x82\xAD", 0x180}, {"\x82\xA9", 0x7}, {"\x82\xB1", 0x8}, {"\x82\xAB", 0x40}, {"\x82\xC1", 0x10}, {"\x82\xAF", 0x44600}, {nullptr, 0x0}}},  // K1
    {12, {{"\x82\xE9", 0x180}, {"\x82\xE6", 0x8}, {"\x82\xEA", 0x44200}, {"\x82\xA2", 0x400}, {nullptr, 0x1053}}},  // K2
    {13, {{"\x82\xAD\x82\xE9", 0x180}, {"\x82\xB1\x82\xE6", 0x8}, {"\x82\xB1\x82\xA2", 0x400}, {"\x82\xB1", 0x1003}, {"\x82\xAB", 0x50}, {"\x82\xAD\x82\xEA", 0x200}, {nullptr, 0x0}}},  // K3
    {14, {{"\x82\xB7\x82\xE9", 0x180}, {"\x82\xB7\x82\xEA", 0x200}, {"\x82\xB5\x82\xEB", 0x400}, {"\x82\xB9\x82\xE6", 0x400}, {"\x82\xB3", 0x4}, {"\x82\xB9", 0x1}, {"\x82\xB5\x82\xE6", 0x8}, {"\x82\xB5", 0x52}, {nullptr, 0x800}}},  // S1
    {15, {{"\x82\xB7\x82\xE9", 0x180}, {"\x82\xB7", 0x80}, {"\x82\xB7\x82\xEA", 0x200}, {"\x82\xB5\x82\xEB", 0x400}, {"\x82\xB9\x82\xE6", 0x400}, {"\x82\xB3", 0x4}, {"\x82\xB9", 0x1}, {"\x82\xB5", 0x52}, {"\x82\xB5\x82\xE6", 0x8}, {"\x82\xC5\x82\xAB", 0x44000}, {"\x8F\x6F\x97\x88", 0x44000}, {"\x82\xA2\x82\xBD\x82\xB7", 0x180}, {"\x92\x76\x82\xB7", 0x180}, {"\x82\xA2\x82\xBD\x82\xB5", 0x40}, {"\x92\x76\x82\xB5", 0x40}, {"\x82\xAD\x82\xBE\x82\xB3\x82\xE7", 0x7}, {"\x89\xBA\x82\xB3\x82\xE7", 0x7}, {"\x82\xAD\x82\xBE\x82\xB3\x82\xE8", 0x40}, {"\x89\xBA\x82\xB3\x82\xE8", 0x40}, {"\x82\xAD\x82\xBE\x82\xB3\x82\xA2", 0x440}, {"\x89\xBA\x82\xB3\x82\xA2", 0x440}, {"\x82\xAD\x82\xBE\x82\xB3\x82\xC1", 0x10}, {"\x89\xBA\x82\xB3\x82\xC1", 0x10}, {"\x82\xAD\x82\xBE\x82\xB3\x82\xEA", 0x600}, {"\x89\xBA\x82\xB3\x82\xEA", 0x600}, {nullptr, 0x0}}},  // S2
    {16, {{"\x82\xB7\x82\xE9", 0x180}, {"\x82\xB7\x82\xEA", 0x200}, {"\x82\xB5\x82\xEB", 0x400}, {"\x82\xB9\x82\xE6", 0x400}, {"\x82\xB3", 0x4}, {"\x82\xB9", 0x1}, {"\x82\xB5\x82\xE6", 0x8}, {"\x82\xB5", 0x52}, {nullptr, 0x800}}},  // S3
    {17, {{"\x82\xB8", 0x80}, {"\x82\xB6\x82\xE9", 0x180}, {"\x82\xB8\x82\xE9", 0x180}, {"\x82\xB6\x82\xEA", 0x200}, {"\x82\xB8\x82\xEA", 0x200}, {"\x82\xB6\x82\xEB", 0x400}, {"\x82\xB6\x82\xE6", 0x408}, {"\x82\xBA\x82\xE6", 0x400}, {"\x82\xBA", 0x1001}, {"\x82\xB6", 0x1053}, {nullptr, 0x800}}},  // Z1
    {18, {{"\x82\xA2", 0x180}, {"\x82\xAB", 0x100}, {"\x82\xA9\x82\xE7", 0x1}, {"\x82\xA9\x82\xEB", 0x8}, {"\x82\xAD", 0x42}, {"\x82\xA9\x82\xC1", 0x10}, {"\x82\xAF\x82\xEA", 0x200}, {nullptr, 0x800}}},  // A1
    {19, {{"\x82\xBE", 0x80}, {"\x82\xBE\x82\xEB", 0x8}, {"\x82\xBE\x82\xC1", 0x10}, {"\x82\xC5", 0x8042}, {"\x82\xC5\x82\xB5", 0x80010}, {"\x82\xC5\x82\xB5\x82\xE5", 0x80008}, {"\x82\xC5\x82\xB7", 0x80180}, {"\x82\xC9", 0x10040}, {"\x82\xC8", 0x100}, {"\x82\xC8\x82\xE9", 0x100}, {"\x82\xC8\x82\xE7", 0x200}, {nullptr, 0x800}}},  // D1
    {20, {{"\x82\xBE", 0x80}, {"\x82\xBE\x82\xEB", 0x8}, {"\x82\xBE\x82\xC1", 0x10}, {"\x82\xC5", 0x8042}, {"\x82\xC5\x82\xB5", 0x80010}, {"\x82\xC5\x82\xB5\x82\xE5", 0x80008}, {"\x82\xC5\x82\xB7", 0x80180}, {"\x82\xC9", 0x10040}, {"\x82\xCC", 0x20100}, {"\x82\xC8", 0x100}, {"\x82\xC8\x82\xE9", 0x100}, {"\x82\xC8\x82\xE7", 0x200}, {nullptr, 0x800}}},  // DN
    {21, {{"\x82\xE9", 0x180}, {"\x82\xE7", 0x1}, {"\x82\xEB", 0x8}, {"\x82\xE8", 0x40}, {"\x82\xC1", 0x10}, {"\x82\xEA", 0x600}, {nullptr, 0x0}}},  // RR
    {22, {{"\x82\xCA", 0x180}, {"\x82\xF1", 0x180}, {"\x82\xB8", 0x40}, {"\x82\xB8", 0x200}, {"\x82\xCB", 0x200}, {nullptr, 0x0}}},  // XN
    {23, {{"\x82\xB5", 0x80}, {"\x82\xA9\x82\xE7", 0x1}, {"\x82\xAD", 0x40}, {"\x82\xA9\x82\xE8", 0x40}, {"\x82\xAB", 0x100}, {"\x82\xA9\x82\xE9", 0x100}, {"\x82\xAF\x82\xEA", 0x200}, {nullptr, 0x0}}},  // XB
    {25, {{"\x82\xC1", 0x10}, {"\x82\xEB", 0x8}, {nullptr, 0x80}}},  // _DA
    {26, {{"\x82\xE7", 0x200}, {"\x82\xEB\x82\xA4", 0x8}, {nullptr, 0x180}}},  // _TA
    {27, {{"\x82\xB7", 0x180}, {"\x82\xB5\x82\xE5", 0x8}, {"\x82\xB5", 0x10}, {nullptr, 0x0}}},  // DS
    {28, {{"\x82\xB7", 0x180}, {"\x82\xB9", 0x401}, {"\x82\xB5\x82\xE5", 0x8}, {"\x82\xB5", 0x10}, {nullptr, 0x0}}},  // MS
    {29, {{"\x82\xE9", 0x180}, {"\x82\xE7", 0x7}, {"\x82\xEB", 0x8}, {"\x82\xE8", 0x40}, {"\x82\xA2", 0x440}, {"\x82\xC1", 0x10}, {"\x82\xEA", 0x647}, {nullptr, 0x0}}},  // RX
    {30, {{nullptr, 0x50}}},  // none
    {31, {{"\x82\xBE", 0x80}, {"\x82\xBE\x82\xEB", 0x8}, {"\x82\xBE\x82\xC1", 0x10}, {"\x82\xC5", 0x8042}, {"\x82\xC5\x82\xB5", 0x80010}, {"\x82\xC5\x82\xB5\x82\xE5", 0x80008}, {"\x82\xC5\x82\xB7", 0x80180}, {"\x82\xC9", 0x10040}, {"\x82\xC8", 0x100}, {"\x82\xC8\x82\xE9", 0x100}, {"\x82\xCC", 0x100}, {"\x82\xC8\x82\xE7", 0x200}, {nullptr, 0x800}}},  // none
    {32, {{"\x82\xE9", 0x100}, {"\x82\xEA", 0x600}, {nullptr, 0x0}}},  // D3
    {33, {{"\x82\xBD\x82\xE9", 0x100}, {"\x82\xBD\x82\xEA", 0x600}, {"\x82\xC6", 0x40}, {"\x82\xC6\x82\xB5", 0x40}, {"\x82\xC6\x82\xB5\x82\xBD", 0x100}, {nullptr, 0x0}}},  // DT
    {34, {{"\x82\xBE", 0x80}, {"\x82\xBE\x82\xEB", 0x8}, {"\x82\xBE\x82\xC1", 0x10}, {"\x82\xC5", 0x8042}, {"\x82\xC5\x82\xB5", 0x80010}, {"\x82\xC5\x82\xB5\x82\xE5", 0x80008}, {"\x82\xC5\x82\xB7", 0x80180}, {"\x82\xC8", 0x100}, {"\x82\xC8\x82\xE9", 0x100}, {"\x82\xC8\x82\xE7", 0x200}, {nullptr, 0x800}}},  // none
    {35, {{nullptr, 0x4}}},  // none
    {36, {{"\x82\xEB", 0x400}, {"\x82\xE6", 0x8}, {nullptr, 0x52}}},  // none
    {37, {{"\x82\xE9", 0x180}, {"\x82\xEA", 0x200}, {nullptr, 0x80}}},  // none
    {38, {{"\x82\xE6", 0x400}, {nullptr, 0x1}}},  // none
    {39, {{"\x82\xE9", 0x180}, {"\x82\xEA", 0x200}, {nullptr, 0x0}}},  // none
    {40, {{"\x82\xE6", 0x8}, {"\x82\xA2", 0x400}, {nullptr, 0x1003}}},  // none
    {41, {{"\x82\xCC", 0x20100}, {nullptr, 0x100}}},  // NX
    {42, {{"\x82\xC9", 0x40}, {nullptr, 0x800}}},  // DI
    {43, {{"\x82\xB9\x82\xE9", 0x180}, {"\x82\xB9\x82\xE6", 0x408}, {"\x82\xB9\x82\xEA", 0x200}, {"\x82\xB9\x82\xEB", 0x400}, {"\x82\xB9", 0x1053}, {"\x82\xB7", 0x180}, {"\x82\xB3", 0x7}, {"\x82\xBB", 0x8}, {"\x82\xB5", 0x50}, {nullptr, 0x0}}},  // SR
    {44, {{"\x82\xE9", 0x180}, {"\x82\xE6", 0x8}, {"\x82\xEA", 0x200}, {nullptr, 0x53}}},  // ULCAN
    {45, {{"\x82\xBE", 0x80}, {"\x82\xBE\x82\xEB", 0x8}, {"\x82\xBE\x82\xC1", 0x10}, {"\x82\xC5", 0x8042}, {"\x82\xC5\x82\xB5", 0x80010}, {"\x82\xC5\x82\xB5\x82\xE5", 0x80008}, {"\x82\xC5\x82\xB7", 0x80180}, {"\x82\xC9", 0x10040}, {"\x82\xC8", 0x100}, {"\x82\xC8\x82\xE9", 0x100}, {"\x82\xC8\x82\xE7", 0x200}, {nullptr, 0x800}}},  // D1X
    {46, {{"\x82\xBE", 0x80}, {"\x82\xBE\x82\xEB", 0x8}, {"\x82\xBE\x82\xC1", 0x10}, {"\x82\xC5", 0x8042}, {"\x82\xC5\x82\xB5", 0x80010}, {"\x82\xC5\x82\xB5\x82\xE5", 0x80008}, {"\x82\xC5\x82\xB7", 0x80180}, {"\x82\xC9", 0x10040}, {"\x82\xCC", 0x20100}, {"\x82\xC8", 0x100}, {"\x82\xC8\x82\xE9", 0x100}, {"\x82\xC8\x82\xE7", 0x200}, {nullptr, 0x800}}},  // DNX, DX
};

// The valued code of the schema that name stands for, when it belongs to field. Records carry the
// codes of the installed registry, so internal values are found through the code's name.
const JDCodeRecord* SchemaCode(const std::string& name, JDField field)
{
    const JDNameEntry* entry = jdcode_lookup(name, true);
    return entry != nullptr && entry->code->field == field && entry->code->hasValue ? entry->code : nullptr;
}

// True when code lies in the half-open range of codes the installed registry assigns to field.
// Without a registry, or for a code of 0 or less, the answer is false.
bool InField(int32_t code, JDField field)
{
    const JDCodeRegistry* registry = JDCodeRegistry::Installed();
    int32_t first = 0;
    int32_t count = 0;
    return registry != nullptr && code > 0 && registry->FieldCodes(field, first, count) && code >= first &&
           code < first + count;
}

std::size_t CharCount(const char* ending)
{
    std::size_t n = 0;
    // The terminator is looked for at even offsets only, so an ending with an odd number of bytes
    // would be read past its end. "？する" has 6 bytes and gives 3.
    while (ending[2 * n] != '\0') {
        ++n;
    }
    return n;
}

}  // namespace

const std::vector<JDEndingRow>& JDEndingTable()
{
    return kEndingTable;
}

// The registry code of a symbol, which depends on the registry installed at the time of the call.
// With none installed every symbol gives 0, and codes then no longer tell the symbols apart.
int32_t JDSymbolCode(const char* symbol)
{
    const JDCodeRegistry* registry = JDCodeRegistry::Installed();
    return registry == nullptr ? 0 : registry->CodeByName(symbol);
}

int32_t JDNoConjugationCode()
{
    return JDSymbolCode("OO");
}

// Gives the schema's value, not a registry code, so the result must not be compared with
// JDEndingFilter::conjType. -1 marks a symbol without a valued conjugation type, which keeps it
// distinct from a value of 0.
int32_t JDConjTypeValue(const std::string& symbol)
{
    const JDCodeRecord* code = SchemaCode(symbol, JDFieldIT);
    return code == nullptr ? -1 : code->value;
}

// Goes from the registry code to its name and from the name to the schema value, since the two
// numberings are separate. 0 stands for an absent registry, a code of 0 or less, and a name that
// is no valued form, so callers can't tell these cases apart.
int32_t JDFormValue(int32_t code)
{
    const JDCodeRegistry* registry = JDCodeRegistry::Installed();
    if (registry == nullptr || code <= 0) {
        return 0;
    }
    const JDCodeRecord* schema = SchemaCode(registry->CodeName(code), JDFieldKFORM);
    return schema == nullptr ? 0 : schema->value;
}

// Switches all three conditions off and goes back to the first row. It is needed before the filter
// is used for another word, because the setters leave the row position alone.
void JDEndingFilter::Init()
{
    classCode = 0;
    conjType = 0;
    strip = 0;
    useClass = false;
    useConjType = false;
    useStrip = false;
    row = 0;
}

// Resets only the spec that is passed in; the filter's own conditions and row position stay as
// they are.
void JDEndingFilter::Clear(JDEndingSpec& spec)
{
    spec = JDEndingSpec{};
}

void JDEndingFilter::SetClass(int32_t code)
{
    classCode = code;
    useClass = true;
}

void JDEndingFilter::SetConjType(int32_t code)
{
    // A code of 0 means "does not conjugate" and is replaced by the code of "OO", which is what
    // the table rows carry. Kept as 0, it would not equal that code.
    conjType = code == 0 ? JDNoConjugationCode() : code;
    useConjType = true;
}

void JDEndingFilter::SetStrip(int32_t count)
{
    strip = count;
    useStrip = true;
}

// The condition is switched on even when the name is refused. After false the filter keeps the
// class code it had before, 0 after Init, and does not go back to accepting every class.
bool JDEndingFilter::SetClassByName(const std::string& symbol)
{
    useClass = true;
    const int32_t code = JDSymbolCode(symbol.c_str());
    if (!InField(code, JDFieldPOS)) {
        return false;
    }
    classCode = code;
    return true;
}

// An empty symbol selects "OO", just as 0 does in SetConjType. As in SetClassByName, a refused
// name returns false but leaves the condition on with the earlier code.
bool JDEndingFilter::SetConjTypeByName(const std::string& symbol)
{
    useConjType = true;
    const int32_t code = JDSymbolCode(symbol.empty() ? "OO" : symbol.c_str());
    if (!InField(code, JDFieldIT)) {
        return false;
    }
    conjType = code;
    return true;
}

// Compares the ending with the end of the text, walking backwards one two-byte character at a
// time. For 見る and the row "？る", る is equal and the wildcard takes 見, so the row matches.
bool JDEndingFilter::RowMatches(const JDEndingRow& r, const char* text, std::size_t length) const
{
    const char* start = r.ending;
    const char* e = r.ending + 2 * CharCount(r.ending);
    std::size_t t = length;
    int32_t compared = 0;
    while (e > start) {
        // Tested before the strip count, so at least one character must remain in front of the
        // stripped part, even with a conjugation type filtered. The word する alone fails on "？する":
        // る and す agree, then no character is left for the wildcard.
        if (t < 2) {
            return false;
        }
        // When the conjugation type is already known, only the characters to be stripped have to
        // agree; what precedes them merely helps to guess the type. 着る with UL thus matches the
        // row "いる" after comparing る. A row with strip 0 accepts any text of at least two bytes
        // here.
        if (useConjType && compared == r.strip) {
            return true;
        }
        e -= 2;
        t -= 2;
        const auto lead = static_cast<unsigned char>(e[0]);
        const auto trail = static_cast<unsigned char>(e[1]);
        const bool any = lead == kAnyLead && trail == kAnyTrail;
        if (!any && (e[0] != text[t] || e[1] != text[t + 1])) {
            return false;
        }
        ++compared;
    }
    return true;
}

// Moves to the next row that meets the conditions and fits the text, and leaves its class,
// conjugation type and strip count in the filter. Call it repeatedly with the same text; after
// false it stays at the end until Init, with the values of the last hit still in place.
bool JDEndingFilter::Next(const char* text, std::size_t length)
{
    for (; row < kEndingTable.size(); ++row) {
        const JDEndingRow& r = kEndingTable[row];
        const int32_t rowClass = JDSymbolCode(r.classSymbol);
        const int32_t rowConj = JDSymbolCode(r.conjSymbol);
        if ((useClass && rowClass != classCode) || (useConjType && rowConj != conjType) ||
            (useStrip && r.strip != strip)) {
            continue;
        }
        if (RowMatches(r, text, length)) {
            // Overwriting these fields does not narrow the next call: a field whose condition is
            // off is not tested, and one whose condition is on already holds the row's value.
            classCode = rowClass;
            conjType = rowConj;
            strip = r.strip;
            // Steps past the hit before returning; otherwise the next call would report the same
            // row again and the loop in JDFindEndingRows would not end.
            ++row;
            return true;
        }
    }
    return false;
}

namespace JDEnding {

int32_t GetClass(const JDEndingFilter& filter)
{
    return filter.classCode;
}

int32_t GetConjType(const JDEndingFilter& filter)
{
    return filter.conjType;
}

int32_t GetStripCount(const JDEndingFilter& filter)
{
    return filter.strip;
}

// Empty when no registry is installed or no class has been set or found yet (code 0 after Init).
std::string GetClassName(const JDEndingFilter& filter)
{
    const JDCodeRegistry* registry = JDCodeRegistry::Installed();
    return registry == nullptr || filter.classCode <= 0 ? std::string() : registry->CodeName(filter.classCode);
}

std::string GetConjTypeName(const JDEndingFilter& filter)
{
    const JDCodeRegistry* registry = JDCodeRegistry::Installed();
    const std::string name =
        registry == nullptr || filter.conjType <= 0 ? std::string() : registry->CodeName(filter.conjType);
    // A missing name is reported as "OO", so callers get a usable symbol in every case, unlike
    // GetClassName, which may answer with an empty string.
    return name.empty() ? std::string("OO") : name;
}

}  // namespace JDEnding

// Replaces rows with all matches in table order. With no condition set, 見る gives UL, R5, UL again
// from "？る", and then the five OO rows. Duplicates are kept: with UL as the conjugation type, the
// same word matches all 22 UL rows and yields 22 equal entries.
void JDFindEndingRows(const std::string& word, std::vector<JDEndingMatch>& rows, const JDEndingSpec& spec)
{
    JDEndingFilter filter;
    if (spec.useClass) {
        filter.SetClass(spec.classCode);
    }
    if (spec.useConjType) {
        filter.SetConjType(spec.conjType);
    }
    if (spec.useStrip) {
        filter.SetStrip(spec.strip);
    }
    rows.clear();
    rows.reserve(10);
    while (filter.Next(word)) {
        rows.push_back({filter.classCode, filter.conjType, filter.strip});
    }
}

// Gives the dictionary-form ending that is stripped for a conjugation type, taken from the first
// table row of that type. value is a schema value as returned by JDConjTypeValue, not a registry
// code. out is empty for 0, for a value without a row, and for a type whose row strips nothing.
void JDGetEndingOfConjType(int32_t value, std::string& out)
{
    out.clear();
    if (value == 0) {
        return;
    }
    for (const JDEndingRow& r : kEndingTable) {
        if (JDConjTypeValue(r.conjSymbol) == value) {
            const std::size_t chars = CharCount(r.ending);
            // Limited to the length of the ending so that the offset below can't wrap around, both
            // numbers being unsigned.
            const std::size_t keep = static_cast<std::size_t>(r.strip) < chars ? r.strip : chars;
            // Copies the last keep characters. For S1, "？する" has 3 characters and strip 2, so the
            // copy starts at byte 2 and takes 4 bytes: する.
            out.assign(r.ending + 2 * (chars - keep), 2 * keep);
            return;
        }
    }
}

// Null for a negative index, one beyond the last key, and the unused keys 0 and 24, so callers
// must test the result. The list belongs to the static map and must not be freed.
const std::vector<JDConjSuffix>* JDGetConjSuffixes(int32_t index)
{
    // Asked for every word every look-up finds: a table by index instead of the map.
    static const std::vector<const std::vector<JDConjSuffix>*> byIndex = [] {
        // Built once, on the first call, with one place more than the highest key: 47 places for
        // key 46. That call must come after kConjSuffixes has been constructed, so not from a
        // static initializer in another source file that may run earlier.
        std::vector<const std::vector<JDConjSuffix>*> out(
            static_cast<std::size_t>(kConjSuffixes.empty() ? 0 : kConjSuffixes.rbegin()->first + 1), nullptr);
        // The binding has to be a reference: the address of rows is stored, and with a copy it
        // would dangle after each pass. The addresses stay good because the map is const.
        for (const auto& [key, rows] : kConjSuffixes)
            if (key >= 0)
                out[static_cast<std::size_t>(key)] = &rows;
        return out;
    }();
    // The sign is tested first, since a negative index cast to size_t would turn into a huge
    // number.
    if (index < 0 || static_cast<std::size_t>(index) >= byIndex.size())
        return nullptr;
    return byIndex[static_cast<std::size_t>(index)];
}
