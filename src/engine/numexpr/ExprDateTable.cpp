// The dates, times and quantities rule table, converted once from its written form and kept as data: one row per
// lexicon entry and per rule, in stored order (the order of the results depends on it). The
// item indexes follow from the rows. Surfaces are full-width Shift-JIS, with the text in a comment.

#include <iterator>
#include <vector>

#include "numexpr/ExprBuiltinTables.h"
#include "numexpr/ExprTableActions.h"

namespace {

// Supplies the grammar for Japanese dates, times and quantities as data and turns it into one
// process-wide rule table on first use. Two arrays of lexicon rows, with the era rows placed
// between them, give words their symbols, and the rule rows combine symbols upward into phrases
// with an English text. A rule either carries a fixed or unset template alone or also names an
// action, fetched by number while the rows are made, that may compute the text or refuse the
// combination. Row order is part of the data: item indexes are counted from it and the order of
// results follows it.
constexpr auto T = MakeExprTableItem;

// A row holds surface, symbol, semantic category, four marks and English text. One surface may
// have several rows, and the parser keeps every analysis: 分 is here under 33 as "%", "percent" and
// empty text and under 34, and again in the later array as 92 and 95 for minutes. A null text
// means none, while "" is a real but empty text. Spellings that behave alike share a symbol, as 万
// and 萬 do with 10. Every surface byte is a hex escape because an escape swallows any hex digit
// after it, so a plain letter a to f or a digit must not follow one directly.
const ExprLexRow kLexiconBeforeEras[] = {
    {"\x88\xEA\x81\x41\x93\xF1", 1, 0, {0, 0, 0, 0}, nullptr},  // 一、二
    {"\x88\xEA\x81\x43\x93\xF1", 1, 0, {0, 0, 0, 0}, nullptr},  // 一，二
    {"\x82\x50\x81\x41\x82\x51", 1, 0, {0, 0, 0, 0}, nullptr},  // １、２
    {"\x82\x50\x81\x43\x82\x51", 1, 0, {0, 0, 0, 0}, nullptr},  // １，２
    {"\x93\xF1\x81\x41\x8E\x4F", 2, 0, {0, 0, 0, 0}, nullptr},  // 二、三
    {"\x93\xF1\x81\x43\x8E\x4F", 2, 0, {0, 0, 0, 0}, nullptr},  // 二，三
    {"\x82\x51\x81\x41\x82\x52", 2, 0, {0, 0, 0, 0}, nullptr},  // ２、３
    {"\x82\x51\x81\x43\x82\x52", 2, 0, {0, 0, 0, 0}, nullptr},  // ２，３
    {"\x8E\x4F\x81\x41\x8E\x6C", 3, 0, {0, 0, 0, 0}, nullptr},  // 三、四
    {"\x8E\x4F\x81\x43\x8E\x6C", 3, 0, {0, 0, 0, 0}, nullptr},  // 三，四
    {"\x82\x52\x81\x41\x82\x53", 3, 0, {0, 0, 0, 0}, nullptr},  // ３、４
    {"\x82\x52\x81\x43\x82\x53", 3, 0, {0, 0, 0, 0}, nullptr},  // ３，４
    {"\x8E\x6C\x81\x41\x8C\xDC", 4, 0, {0, 0, 0, 0}, nullptr},  // 四、五
    {"\x8E\x6C\x81\x43\x8C\xDC", 4, 0, {0, 0, 0, 0}, nullptr},  // 四，五
    {"\x82\x53\x81\x41\x82\x54", 4, 0, {0, 0, 0, 0}, nullptr},  // ４、５
    {"\x82\x53\x81\x43\x82\x54", 4, 0, {0, 0, 0, 0}, nullptr},  // ４，５
    {"\x8C\xDC\x81\x41\x98\x5A", 5, 0, {0, 0, 0, 0}, nullptr},  // 五、六
    {"\x8C\xDC\x81\x43\x98\x5A", 5, 0, {0, 0, 0, 0}, nullptr},  // 五，六
    {"\x82\x54\x81\x41\x82\x55", 5, 0, {0, 0, 0, 0}, nullptr},  // ５、６
    {"\x82\x54\x81\x43\x82\x55", 5, 0, {0, 0, 0, 0}, nullptr},  // ５，６
    {"\x98\x5A\x81\x41\x8E\xB5", 6, 0, {0, 0, 0, 0}, nullptr},  // 六、七
    {"\x98\x5A\x81\x43\x8E\xB5", 6, 0, {0, 0, 0, 0}, nullptr},  // 六，七
    {"\x82\x55\x81\x41\x82\x56", 6, 0, {0, 0, 0, 0}, nullptr},  // ６、７
    {"\x82\x55\x81\x43\x82\x56", 6, 0, {0, 0, 0, 0}, nullptr},  // ６，７
    {"\x8E\xB5\x81\x41\x94\xAA", 7, 0, {0, 0, 0, 0}, nullptr},  // 七、八
    {"\x8E\xB5\x81\x43\x94\xAA", 7, 0, {0, 0, 0, 0}, nullptr},  // 七，八
    {"\x82\x56\x81\x41\x82\x57", 7, 0, {0, 0, 0, 0}, nullptr},  // ７、８
    {"\x82\x56\x81\x43\x82\x57", 7, 0, {0, 0, 0, 0}, nullptr},  // ７，８
    {"\x94\xAA\x81\x41\x8B\xE3", 8, 0, {0, 0, 0, 0}, nullptr},  // 八、九
    {"\x94\xAA\x81\x43\x8B\xE3", 8, 0, {0, 0, 0, 0}, nullptr},  // 八，九
    {"\x82\x57\x81\x41\x82\x58", 8, 0, {0, 0, 0, 0}, nullptr},  // ８、９
    {"\x82\x57\x81\x43\x82\x58", 8, 0, {0, 0, 0, 0}, nullptr},  // ８，９
    {"\x90\xE7", 9, 0, {0, 0, 0, 0}, nullptr},  // 千
    {"\x96\x9C", 10, 0, {0, 0, 0, 0}, nullptr},  // 万
    {"\xE4\xDD", 10, 0, {0, 0, 0, 0}, nullptr},  // 萬
    {"\x89\xAD", 11, 0, {0, 0, 0, 0}, nullptr},  // 億
    {"\x92\x9B", 12, 0, {0, 0, 0, 0}, nullptr},  // 兆
    {"\x8B\x9E", 13, 0, {0, 0, 0, 0}, nullptr},  // 京
    {"\x81\x7B", 14, 0, {0, 0, 0, 0}, "+"},  // ＋
    {"\x81\x7C", 14, 0, {0, 0, 0, 0}, "-"},  // －
    {"\x83\x76\x83\x89\x83\x58", 14, 0, {0, 0, 0, 0}, "+"},  // プラス
    {"\x83\x7D\x83\x43\x83\x69\x83\x58", 14, 0, {0, 0, 0, 0}, "-"},  // マイナス
    {"\x91\xE6", 15, 0, {0, 0, 0, 0}, nullptr},  // 第
    {"\x82\xBE\x82\xA2", 15, 0, {0, 0, 0, 0}, nullptr},  // だい
    {"\x96\xDA", 16, 0, {0, 0, 0, 0}, nullptr},  // 目
    {"\x82\xDF", 16, 0, {0, 0, 0, 0}, nullptr},  // め
    {"\x8D\x86", 17, 0, {0, 0, 0, 0}, nullptr},  // 号
    // The divisions of a contract or a law after 第 and a number: 第3条 "Article 3", not "the third article".
    {"\x8F\xF0", 184, 0, {0, 0, 0, 0}, "Article"},  // 条
    {"\x8D\x80", 184, 0, {0, 0, 0, 0}, "paragraph"},  // 項
    // A chapter is named by its number with or without 第 (第 before a numbering keeps it): 13章 is
    // "Chapter 13", a reference to it.
    {"\x8F\xCD", 185, 0, {0, 0, 0, 0}, "Chapter"},  // 章
    {"\x95\xBD\x95\xFB", 18, 0, {0, 0, 0, 0}, nullptr},  // 平方
    {"\x97\xA7\x95\xFB", 19, 0, {0, 0, 0, 0}, nullptr},  // 立方
    {"\x81\x5E", 20, 0, {0, 0, 0, 0}, nullptr},  // ／
    {"\x81\x8F", 21, 95, {'n', 'u', 0, 0}, "yen"},  // ￥
    {"\x81\x8F", 21, 95, {'s', 'u', 0, 0}, "\x81\x8F"},  // ￥ → ￥
    {"\x81\x90", 21, 95, {'s', 'u', 0, 0}, "$"},  // ＄
    {"\x82\x90\x82\x67", 21, 90, {'p', 'u', 0, 0}, "pH"},  // ｐＨ
    {"\x94\x4E\x91\xE3", 22, 0, {0, 0, 0, 0}, "s{{DEF}}"},  // 年代
    {"\x94\x4E\x91\xE3", 22, 0, {0, 0, 0, 0}, "'s{{DEF}}"},  // 年代
    {"\x90\xA2\x8B\x49", 23, 0, {0, 0, 0, 0}, "century"},  // 世紀
    {"\x91\xE3", 24, 0, {0, 0, 0, 0}, nullptr},  // 代
    {"\x8D\xCE\x91\xE3", 24, 0, {0, 0, 0, 0}, nullptr},  // 歳代
    {"\x8D\xCB\x91\xE3", 24, 0, {0, 0, 0, 0}, nullptr},  // 才代
    {"\x81\x60", 25, 0, {0, 0, 0, 0}, nullptr},  // ～
    {"\x81\x7C", 25, 0, {0, 0, 0, 0}, nullptr},  // －
    {"\x81\x5C", 25, 0, {0, 0, 0, 0}, nullptr},  // ―
    {"\x81\x5D", 25, 0, {0, 0, 0, 0}, nullptr},  // ‐
    {"\x81\x5B", 25, 0, {0, 0, 0, 0}, nullptr},  // ー
    {"\x82\xC8\x82\xA2\x82\xB5", 25, 0, {0, 0, 0, 0}, nullptr},  // ないし
    {"\x94\x54\x8E\x8A", 25, 0, {0, 0, 0, 0}, nullptr},  // 乃至
    {"\x81\x69", 26, 0, {0, 0, 0, 0}, "("},  // （
    {"\x81\x6A", 27, 0, {0, 0, 0, 0}, ")"},  // ）
    {"\x81\x7D", 28, 0, {0, 0, 0, 0}, "\x81\x7D"},  // ± → ±
    {"\x81\x7D", 28, 0, {0, 0, 0, 0}, "+-"},  // ±
    {"\x81\x7D", 29, 0, {0, 0, 0, 0}, "\x81\x7D"},  // ± → ±
    {"\x83\x76\x83\x89\x83\x58\x83\x7D\x83\x43\x83\x69\x83\x58", 30, 0, {0, 0, 0, 0}, nullptr},  // プラスマイナス
    {"\x95\xAA\x82\xCC", 31, 0, {0, 0, 0, 0}, nullptr},  // 分の
    {"\x82\xD4\x82\xF1\x82\xCC", 31, 0, {0, 0, 0, 0}, nullptr},  // ぶんの
    {"\x92\x86", 32, 0, {0, 0, 0, 0}, nullptr},  // 中
    {"\x92\x86\x82\xCC", 32, 0, {0, 0, 0, 0}, nullptr},  // 中の
    {"\x82\xC9", 32, 0, {0, 0, 0, 0}, nullptr},  // に
    {"\x82\xCC\x82\xA4\x82\xBF\x82\xCC", 32, 0, {0, 0, 0, 0}, nullptr},  // のうちの
    {"\x82\xCC\x93\xE0\x82\xCC", 32, 0, {0, 0, 0, 0}, nullptr},  // の内の
    {"\x82\xCC\x82\xA4\x82\xBF", 32, 0, {0, 0, 0, 0}, nullptr},  // のうち
    {"\x82\xCC\x82\xA4\x82\xBF\x81\x41", 32, 0, {0, 0, 0, 0}, nullptr},  // のうち、
    {"\x82\xCC\x82\xA4\x82\xBF\x81\x43", 32, 0, {0, 0, 0, 0}, nullptr},  // のうち，
    {"\x82\xCC\x93\xE0", 32, 0, {0, 0, 0, 0}, nullptr},  // の内
    {"\x82\xCC\x93\xE0\x81\x41", 32, 0, {0, 0, 0, 0}, nullptr},  // の内、
    {"\x82\xCC\x93\xE0\x81\x43", 32, 0, {0, 0, 0, 0}, nullptr},  // の内，
    {"\x82\xCC\x92\x86\x82\xC5", 32, 0, {0, 0, 0, 0}, nullptr},  // の中で
    {"\x8A\x84", 33, 0, {'c', 0, 0, 0}, "%"},  // 割
    {"\x95\xAA", 33, 0, {'c', 0, 0, 0}, "%"},  // 分
    {"\x97\xD0", 33, 0, {'c', 0, 0, 0}, "%"},  // 厘
    {"\x8A\x84", 33, 0, {'n', 0, 0, 0}, "percent"},  // 割
    {"\x95\xAA", 33, 0, {'n', 0, 0, 0}, "percent"},  // 分
    {"\x97\xD0", 33, 0, {'n', 0, 0, 0}, "percent"},  // 厘
    {"\x8A\x84", 33, 0, {'c', 0, 0, 0}, ""},  // 割
    {"\x95\xAA", 33, 0, {'c', 0, 0, 0}, ""},  // 分
    {"\x97\xD0", 33, 0, {'c', 0, 0, 0}, ""},  // 厘
    {"\x95\xAA", 34, 0, {0, 0, 0, 0}, "{{\x95\xAA}}"},  // 分 → {{分}}
    {"\x97\xD0", 34, 0, {0, 0, 0, 0}, "{{\x97\xD0}}"},  // 厘 → {{厘}}
    {"\x93\x78", 35, 0, {0, 0, 0, 0}, nullptr},  // 度
    {"\x82\xCC", 36, 0, {0, 0, 0, 0}, nullptr},  // の
    {"\x81\x66", 37, 0, {0, 0, 0, 0}, nullptr},  // ’
    {"\x94\x4E", 38, 0, {0, 0, 0, 0}, nullptr},  // 年
    {"\x94\x4E\x93\x78", 38, 0, {0, 0, 0, 0}, nullptr},  // 年度
    {"\x94\x4E\x93\x78", 39, 0, {0, 0, 0, 0}, "\x93\x78"},  // 年度 → 度
    {"\x94\x4E\x8A\xD4", 40, 0, {0, 0, 0, 0}, nullptr},  // 年間
    {"\x94\x4E\x97\x88", 40, 0, {0, 0, 0, 0}, nullptr},  // 年来
    {"\x94\x4E", 40, 0, {0, 0, 0, 0}, nullptr},  // 年
    {"\x83\x96\x94\x4E", 40, 0, {0, 0, 0, 0}, nullptr},  // ヶ年
    {"\x83\x4A\x94\x4E", 40, 0, {0, 0, 0, 0}, nullptr},  // カ年
    {"\x82\xA9\x94\x4E", 40, 0, {0, 0, 0, 0}, nullptr},  // か年
};

// The first array ends at symbol 40 and this one starts at 42, continuing the stored order after
// the eras. Texts of counted units give singular and plural around a comma, as in "hour,hours"
// with 'c' as second mark, whereas the clock reading of 分 is plain "minute" with 'u'. Several
// words have one row per English position: 前 under 12043 is "ago" with first mark 'n' and "before"
// with 'p'. The fourth mark separates directions in such rows, 'k' for "ago" and 'm' for "later",
// and rules whose template has 0xFF there take it over instead of fixing it.
const ExprLexRow kLexiconAfterEras[] = {
    {"\x8B\x49\x8C\xB3\x91\x4F", 42, 0, {0, 0, 0, 'k'}, "B.C."},  // 紀元前
    {"\x8B\x49\x8C\xB3", 42, 0, {0, 0, 0, 0}, "A.D."},  // 紀元
    {"\x8B\x49\x8C\xB3\x8C\xE3", 42, 0, {0, 0, 0, 0}, "A.D."},  // 紀元後
    {"\x88\xEA\x8D\xF0\x8D\xF0\x94\x4E", 43, 0, {0, 0, 0, 0}, nullptr},  // 一昨昨年
    {"\x82\xB3\x82\xAB\x82\xA8\x82\xC6\x82\xC6\x82\xB5", 43, 0, {0, 0, 0, 0}, nullptr},  // さきおととし
    {"\x90\xE6\x82\xA8\x82\xC6\x82\xC6\x82\xB5", 43, 0, {0, 0, 0, 0}, nullptr},  // 先おととし
    {"\x88\xEA\x8D\xF0\x94\x4E", 44, 0, {0, 0, 0, 0}, nullptr},  // 一昨年
    {"\x82\xA8\x82\xC6\x82\xC6\x82\xB5", 44, 0, {0, 0, 0, 0}, nullptr},  // おととし
    {"\x8D\xF0\x94\x4E", 45, 0, {0, 0, 0, 0}, nullptr},  // 昨年
    {"\x8B\x8E\x94\x4E", 45, 0, {0, 0, 0, 0}, nullptr},  // 去年
    {"\x82\xB1\x82\xC6\x82\xB5", 46, 0, {0, 0, 0, 0}, nullptr},  // ことし
    {"\x8D\xA1\x94\x4E", 46, 0, {0, 0, 0, 0}, nullptr},  // 今年
    {"\x96\x7B\x94\x4E", 46, 0, {0, 0, 0, 0}, nullptr},  // 本年
    {"\x93\xAF\x94\x4E", 47, 0, {0, 0, 0, 0}, nullptr},  // 同年
    {"\x97\x88\x94\x4E", 48, 0, {0, 0, 0, 0}, nullptr},  // 来年
    {"\x96\xBE\x94\x4E", 48, 0, {0, 0, 0, 0}, nullptr},  // 明年
    {"\x8E\x9F\x94\x4E", 48, 0, {0, 0, 0, 0}, nullptr},  // 次年
    {"\x8D\xC4\x97\x88\x94\x4E", 49, 0, {0, 0, 0, 0}, nullptr},  // 再来年
    {"\x82\xB3\x97\x88\x94\x4E", 49, 0, {0, 0, 0, 0}, nullptr},  // さ来年
    {"\x8C\x8E", 50, 0, {0, 0, 0, 0}, nullptr},  // 月
    {"\x82\xAA\x82\xC2", 50, 0, {0, 0, 0, 0}, nullptr},  // がつ
    {"\x83\x95\x8C\x8E\x8A\xD4", 51, 0, {0, 0, 0, 0}, nullptr},  // ヵ月間
    {"\x83\x96\x8C\x8E\x8A\xD4", 51, 0, {0, 0, 0, 0}, nullptr},  // ヶ月間
    {"\x83\x4A\x8C\x8E\x8A\xD4", 51, 0, {0, 0, 0, 0}, nullptr},  // カ月間
    {"\x83\x50\x8C\x8E\x8A\xD4", 51, 0, {0, 0, 0, 0}, nullptr},  // ケ月間
    {"\x82\xA9\x8C\x8E\x8A\xD4", 51, 0, {0, 0, 0, 0}, nullptr},  // か月間
    {"\x89\xD3\x8C\x8E\x8A\xD4", 51, 0, {0, 0, 0, 0}, nullptr},  // 箇月間
    {"\x83\x95\x8C\x8E\x97\x88", 51, 0, {0, 0, 0, 0}, nullptr},  // ヵ月来
    {"\x83\x96\x8C\x8E\x97\x88", 51, 0, {0, 0, 0, 0}, nullptr},  // ヶ月来
    {"\x83\x4A\x8C\x8E\x97\x88", 51, 0, {0, 0, 0, 0}, nullptr},  // カ月来
    {"\x83\x50\x8C\x8E\x97\x88", 51, 0, {0, 0, 0, 0}, nullptr},  // ケ月来
    {"\x82\xA9\x8C\x8E\x97\x88", 51, 0, {0, 0, 0, 0}, nullptr},  // か月来
    {"\x89\xD3\x8C\x8E\x97\x88", 51, 0, {0, 0, 0, 0}, nullptr},  // 箇月来
    {"\x83\x95\x8C\x8E", 51, 0, {0, 0, 0, 0}, nullptr},  // ヵ月
    {"\x83\x96\x8C\x8E", 51, 0, {0, 0, 0, 0}, nullptr},  // ヶ月
    {"\x83\x4A\x8C\x8E", 51, 0, {0, 0, 0, 0}, nullptr},  // カ月
    {"\x83\x50\x8C\x8E", 51, 0, {0, 0, 0, 0}, nullptr},  // ケ月
    {"\x82\xA9\x8C\x8E", 51, 0, {0, 0, 0, 0}, nullptr},  // か月
    {"\x89\xD3\x8C\x8E", 51, 0, {0, 0, 0, 0}, nullptr},  // 箇月
    {"\x82\xC2\x82\xAB", 51, 0, {0, 0, 0, 0}, nullptr},  // つき
    {"\x90\xE6\x90\xE6\x8C\x8E", 52, 0, {0, 0, 0, 0}, nullptr},  // 先先月
    {"\x90\xE6\x81\x58\x8C\x8E", 52, 0, {0, 0, 0, 0}, nullptr},  // 先々月
    {"\x90\xE6\x8C\x8E", 53, 0, {0, 0, 0, 0}, nullptr},  // 先月
    {"\x91\x4F\x8C\x8E", 53, 0, {0, 0, 0, 0}, nullptr},  // 前月
    {"\x8D\xA1\x8C\x8E", 54, 0, {0, 0, 0, 0}, nullptr},  // 今月
    {"\x93\xAF\x8C\x8E", 55, 0, {0, 0, 0, 0}, nullptr},  // 同月
    {"\x97\x88\x8C\x8E", 56, 0, {0, 0, 0, 0}, nullptr},  // 来月
    {"\x8D\xC4\x97\x88\x8C\x8E", 57, 0, {0, 0, 0, 0}, nullptr},  // 再来月
    {"\x82\xB3\x97\x88\x8C\x8E", 57, 0, {0, 0, 0, 0}, nullptr},  // さ来月
    {"\x8F\x74", 58, 0, {0, 0, 0, 0}, nullptr},  // 春
    {"\x89\xC4", 59, 0, {0, 0, 0, 0}, nullptr},  // 夏
    {"\x8F\x48", 60, 0, {0, 0, 0, 0}, nullptr},  // 秋
    {"\x93\x7E", 61, 0, {0, 0, 0, 0}, nullptr},  // 冬
    {"\x93\xFA", 62, 0, {0, 0, 0, 0}, nullptr},  // 日
    {"\x82\xC9\x82\xBF", 62, 0, {0, 0, 0, 0}, nullptr},  // にち
    {"\x93\xFA\x8A\xD4", 63, 0, {0, 0, 0, 0}, nullptr},  // 日間
    {"\x93\xFA\x97\x88", 63, 0, {0, 0, 0, 0}, nullptr},  // 日来
    {"\x83\x96\x93\xFA\x8A\xD4", 63, 0, {0, 0, 0, 0}, nullptr},  // ヶ日間
    {"\x83\x96\x93\xFA", 63, 0, {0, 0, 0, 0}, nullptr},  // ヶ日
    {"\x83\x4A\x93\xFA", 63, 0, {0, 0, 0, 0}, nullptr},  // カ日
    {"\x82\xA9\x93\xFA", 63, 0, {0, 0, 0, 0}, nullptr},  // か日
    {"\x93\xFA", 63, 0, {0, 0, 0, 0}, nullptr},  // 日
    {"\x82\xC9\x82\xBF", 63, 0, {0, 0, 0, 0}, nullptr},  // にち
    {"\x8F\x54\x8A\xD4", 64, 0, {0, 0, 0, 0}, nullptr},  // 週間
    {"\x8F\x54", 64, 0, {0, 0, 0, 0}, nullptr},  // 週
    {"\x89\x63\x8B\xC6\x93\xFA", 65, 110, {'n', 'c', 0, 0}, "business day,business days"},  // 営業日
    {"\x89\x63\x8B\xC6\x93\xFA\x8A\xD4", 65, 110, {'n', 'c', 0, 0}, "business day,business days"},  // 営業日間
    {"\x98\x4A\x93\xAD\x93\xFA", 65, 110, {'n', 'c', 0, 0}, "working day,working days"},  // 労働日
    {"\x98\x4A\x93\xAD\x93\xFA\x8A\xD4", 65, 110, {'n', 'c', 0, 0}, "working day,working days"},  // 労働日間
    {"\x97\xEF\x93\xFA", 65, 110, {'n', 'c', 0, 0}, "calendar day,calendar days"},  // 暦日
    {"\x97\xEF\x93\xFA\x8A\xD4", 65, 110, {'n', 'c', 0, 0}, "calendar day,calendar days"},  // 暦日間
    {"\x8F\x54", 66, 0, {0, 0, 0, 0}, nullptr},  // 週
    {"\x90\xE6\x90\xE6\x8F\x54", 67, 0, {0, 0, 0, 0}, nullptr},  // 先先週
    {"\x90\xE6\x81\x58\x8F\x54", 67, 0, {0, 0, 0, 0}, nullptr},  // 先々週
    {"\x90\xE6\x8F\x54", 68, 0, {0, 0, 0, 0}, nullptr},  // 先週
    {"\x8D\xA1\x8F\x54", 69, 0, {0, 0, 0, 0}, nullptr},  // 今週
    {"\x97\x88\x8F\x54", 70, 0, {0, 0, 0, 0}, nullptr},  // 来週
    {"\x8E\x9F\x8F\x54", 70, 0, {0, 0, 0, 0}, nullptr},  // 次週
    {"\x8D\xC4\x97\x88\x8F\x54", 71, 0, {0, 0, 0, 0}, nullptr},  // 再来週
    {"\x82\xB3\x97\x88\x8F\x54", 71, 0, {0, 0, 0, 0}, nullptr},  // さ来週
    {"\x96\x88\x8F\x54", 72, 0, {0, 0, 0, 0}, nullptr},  // 毎週
    {"\x96\x88", 72, 0, {0, 0, 0, 0}, nullptr},  // 毎
    {"\x88\xEA\x8D\xF0\x8D\xF0\x93\xFA", 73, 0, {0, 0, 0, 0}, nullptr},  // 一昨昨日
    {"\x82\xB3\x82\xAB\x82\xA8\x82\xC6\x82\xC6\x82\xA2", 73, 0, {0, 0, 0, 0}, nullptr},  // さきおととい
    {"\x90\xE6\x82\xA8\x82\xC6\x82\xC6\x82\xA2", 73, 0, {0, 0, 0, 0}, nullptr},  // 先おととい
    {"\x88\xEA\x8D\xF0\x93\xFA", 74, 0, {0, 0, 0, 0}, nullptr},  // 一昨日
    {"\x82\xA8\x82\xC6\x82\xC6\x82\xA2", 74, 0, {0, 0, 0, 0}, nullptr},  // おととい
    {"\x8D\xF0\x93\xFA", 75, 0, {0, 0, 0, 0}, nullptr},  // 昨日
    {"\x8D\xA1\x93\xFA", 76, 0, {0, 0, 0, 0}, nullptr},  // 今日
    {"\x96\x7B\x93\xFA", 76, 0, {0, 0, 0, 0}, nullptr},  // 本日
    {"\x96\xBE\x93\xFA", 77, 0, {0, 0, 0, 0}, nullptr},  // 明日
    {"\x82\xA0\x82\xB5\x82\xBD", 77, 0, {0, 0, 0, 0}, nullptr},  // あした
    {"\x82\xA0\x82\xB7", 77, 0, {0, 0, 0, 0}, nullptr},  // あす
    {"\x96\xBE\x8C\xE3\x93\xFA", 78, 0, {0, 0, 0, 0}, nullptr},  // 明後日
    {"\x82\xA0\x82\xB3\x82\xC1\x82\xC4", 78, 0, {0, 0, 0, 0}, nullptr},  // あさって
    {"\x82\xC2\x82\xA2\x82\xBD\x82\xBF", 79, 0, {0, 0, 0, 0}, "the first"},  // ついたち
    {"\x82\xD3\x82\xC2\x82\xA9", 79, 0, {0, 0, 0, 0}, "the second"},  // ふつか
    {"\x82\xDD\x82\xC1\x82\xA9", 79, 0, {0, 0, 0, 0}, "the third"},  // みっか
    {"\x82\xE6\x82\xC1\x82\xA9", 79, 0, {0, 0, 0, 0}, "the fourth"},  // よっか
    {"\x82\xDE\x82\xA2\x82\xA9", 79, 0, {0, 0, 0, 0}, "the sixth"},  // むいか
    {"\x82\xB1\x82\xB1\x82\xCC\x82\xA9", 79, 0, {0, 0, 0, 0}, "the ninth"},  // ここのか
    {"\x82\xC6\x82\xA8\x82\xA9", 79, 0, {0, 0, 0, 0}, "the tenth"},  // とおか
    {"\x82\xCD\x82\xC2\x82\xA9", 79, 0, {0, 0, 0, 0}, "the twentieth"},  // はつか
    {"\x82\xD3\x82\xC2\x82\xA9", 80, 0, {0, 0, 0, 0}, "2 days"},  // ふつか
    {"\x82\xDD\x82\xC1\x82\xA9", 80, 0, {0, 0, 0, 0}, "3 days"},  // みっか
    {"\x82\xE6\x82\xC1\x82\xA9", 80, 0, {0, 0, 0, 0}, "4 days"},  // よっか
    {"\x82\xDE\x82\xA2\x82\xA9", 80, 0, {0, 0, 0, 0}, "6 days"},  // むいか
    {"\x82\xB1\x82\xB1\x82\xCC\x82\xA9", 80, 0, {0, 0, 0, 0}, "9 days"},  // ここのか
    {"\x82\xC6\x82\xA8\x82\xA9", 80, 0, {0, 0, 0, 0}, "10 days"},  // とおか
    {"\x82\xCD\x82\xC2\x82\xA9", 80, 0, {0, 0, 0, 0}, "twenty days"},  // はつか
    {"\x82\xCD\x82\xC2\x82\xA9", 80, 0, {0, 0, 0, 0}, "20 days"},  // はつか
    {"\x92\xA9", 81, 0, {0, 0, 0, 0}, "a.m."},  // 朝
    {"\x8C\xDF\x91\x4F", 81, 0, {0, 0, 0, 0}, "a.m."},  // 午前
    {"\x82\x60\x82\x6C", 81, 0, {0, 0, 0, 0}, "a.m."},  // ＡＭ
    {"\x82\x81\x82\x8D", 81, 0, {0, 0, 0, 0}, "a.m."},  // ａｍ
    {"\x8C\xDF\x8C\xE3", 81, 0, {0, 0, 0, 0}, "p.m."},  // 午後
    {"\x92\x8B", 81, 0, {0, 0, 0, 0}, "p.m."},  // 昼
    {"\x96\xE9", 81, 0, {0, 0, 0, 0}, "p.m."},  // 夜
    {"\x82\x6F\x82\x6C", 81, 0, {0, 0, 0, 0}, "p.m."},  // ＰＭ
    {"\x82\x90\x82\x8D", 81, 0, {0, 0, 0, 0}, "p.m."},  // ｐｍ
    {"\x82\x60\x82\x6C", 82, 0, {0, 0, 0, 0}, "a.m."},  // ＡＭ
    {"\x82\x81\x82\x8D", 82, 0, {0, 0, 0, 0}, "a.m."},  // ａｍ
    {"\x82\x6F\x82\x6C", 82, 0, {0, 0, 0, 0}, "p.m."},  // ＰＭ
    {"\x82\x90\x82\x8D", 82, 0, {0, 0, 0, 0}, "p.m."},  // ｐｍ
    {"\x93\xFA\x97\x6A\x93\xFA", 83, 0, {0, 0, 0, 0}, "Sunday"},  // 日曜日
    {"\x81\x69\x93\xFA\x97\x6A\x93\xFA\x81\x6A", 83, 0, {0, 0, 0, 0}, "Sunday{{dow_paren}}"},  // （日曜日）
    {"\x93\xFA\x97\x6A", 83, 0, {0, 0, 0, 0}, "Sunday"},  // 日曜
    {"\x81\x69\x93\xFA\x97\x6A\x81\x6A", 83, 0, {0, 0, 0, 0}, "Sunday{{dow_paren}}"},  // （日曜）
    {"\x81\x69\x93\xFA\x81\x6A", 83, 0, {0, 0, 0, 0}, "Sunday{{dow_paren}}{{dow_short}}"},  // （日）
    {"\x8C\x8E\x97\x6A\x93\xFA", 83, 0, {0, 0, 0, 0}, "Monday"},  // 月曜日
    {"\x81\x69\x8C\x8E\x97\x6A\x93\xFA\x81\x6A", 83, 0, {0, 0, 0, 0}, "Monday{{dow_paren}}"},  // （月曜日）
    {"\x8C\x8E\x97\x6A", 83, 0, {0, 0, 0, 0}, "Monday"},  // 月曜
    {"\x81\x69\x8C\x8E\x97\x6A\x81\x6A", 83, 0, {0, 0, 0, 0}, "Monday{{dow_paren}}"},  // （月曜）
    {"\x81\x69\x8C\x8E\x81\x6A", 83, 0, {0, 0, 0, 0}, "Monday{{dow_paren}}{{dow_short}}"},  // （月）
    {"\x89\xCE\x97\x6A\x93\xFA", 83, 0, {0, 0, 0, 0}, "Tuesday"},  // 火曜日
    {"\x81\x69\x89\xCE\x97\x6A\x93\xFA\x81\x6A", 83, 0, {0, 0, 0, 0}, "Tuesday{{dow_paren}}"},  // （火曜日）
    {"\x89\xCE\x97\x6A", 83, 0, {0, 0, 0, 0}, "Tuesday"},  // 火曜
    {"\x81\x69\x89\xCE\x97\x6A\x81\x6A", 83, 0, {0, 0, 0, 0}, "Tuesday{{dow_paren}}"},  // （火曜）
    {"\x81\x69\x89\xCE\x81\x6A", 83, 0, {0, 0, 0, 0}, "Tuesday{{dow_paren}}{{dow_short}}"},  // （火）
    {"\x90\x85\x97\x6A\x93\xFA", 83, 0, {0, 0, 0, 0}, "Wednesday"},  // 水曜日
    {"\x81\x69\x90\x85\x97\x6A\x93\xFA\x81\x6A", 83, 0, {0, 0, 0, 0}, "Wednesday{{dow_paren}}"},  // （水曜日）
    {"\x90\x85\x97\x6A", 83, 0, {0, 0, 0, 0}, "Wednesday"},  // 水曜
    {"\x81\x69\x90\x85\x97\x6A\x81\x6A", 83, 0, {0, 0, 0, 0}, "Wednesday{{dow_paren}}"},  // （水曜）
    {"\x81\x69\x90\x85\x81\x6A", 83, 0, {0, 0, 0, 0}, "Wednesday{{dow_paren}}{{dow_short}}"},  // （水）
    {"\x96\xD8\x97\x6A\x93\xFA", 83, 0, {0, 0, 0, 0}, "Thursday"},  // 木曜日
    {"\x81\x69\x96\xD8\x97\x6A\x93\xFA\x81\x6A", 83, 0, {0, 0, 0, 0}, "Thursday{{dow_paren}}"},  // （木曜日）
    {"\x96\xD8\x97\x6A", 83, 0, {0, 0, 0, 0}, "Thursday"},  // 木曜
    {"\x81\x69\x96\xD8\x97\x6A\x81\x6A", 83, 0, {0, 0, 0, 0}, "Thursday{{dow_paren}}"},  // （木曜）
    {"\x81\x69\x96\xD8\x81\x6A", 83, 0, {0, 0, 0, 0}, "Thursday{{dow_paren}}{{dow_short}}"},  // （木）
    {"\x8B\xE0\x97\x6A\x93\xFA", 83, 0, {0, 0, 0, 0}, "Friday"},  // 金曜日
    {"\x81\x69\x8B\xE0\x97\x6A\x93\xFA\x81\x6A", 83, 0, {0, 0, 0, 0}, "Friday{{dow_paren}}"},  // （金曜日）
    {"\x8B\xE0\x97\x6A", 83, 0, {0, 0, 0, 0}, "Friday"},  // 金曜
    {"\x81\x69\x8B\xE0\x97\x6A\x81\x6A", 83, 0, {0, 0, 0, 0}, "Friday{{dow_paren}}"},  // （金曜）
    {"\x81\x69\x8B\xE0\x81\x6A", 83, 0, {0, 0, 0, 0}, "Friday{{dow_paren}}{{dow_short}}"},  // （金）
    {"\x93\x79\x97\x6A\x93\xFA", 83, 0, {0, 0, 0, 0}, "Saturday"},  // 土曜日
    {"\x81\x69\x93\x79\x97\x6A\x93\xFA\x81\x6A", 83, 0, {0, 0, 0, 0}, "Saturday{{dow_paren}}"},  // （土曜日）
    {"\x93\x79\x97\x6A", 83, 0, {0, 0, 0, 0}, "Saturday"},  // 土曜
    {"\x81\x69\x93\x79\x97\x6A\x81\x6A", 83, 0, {0, 0, 0, 0}, "Saturday{{dow_paren}}"},  // （土曜）
    {"\x81\x69\x93\x79\x81\x6A", 83, 0, {0, 0, 0, 0}, "Saturday{{dow_paren}}{{dow_short}}"},  // （土）
    {"\x93\xFA", 84, 0, {0, 0, 0, 0}, "Sunday"},  // 日
    {"\x8C\x8E", 84, 0, {0, 0, 0, 0}, "Monday"},  // 月
    {"\x89\xCE", 84, 0, {0, 0, 0, 0}, "Tuesday"},  // 火
    {"\x90\x85", 84, 0, {0, 0, 0, 0}, "Wednesday"},  // 水
    {"\x96\xD8", 84, 0, {0, 0, 0, 0}, "Thursday"},  // 木
    {"\x8B\xE0", 84, 0, {0, 0, 0, 0}, "Friday"},  // 金
    {"\x93\x79", 84, 0, {0, 0, 0, 0}, "Saturday"},  // 土
    {"\x81\x5E", 85, 0, {0, 0, 0, 0}, nullptr},  // ／
    {"\x94\xBC", 86, 0, {0, 0, 0, 0}, nullptr},  // 半
    {"\x91\x4F", 87, 0, {0, 0, 0, 0}, nullptr},  // 前
    {"\x91\x4F", 87, 0, {0, 0, 0, 0}, nullptr},  // 前
    {"\x90\xCC", 87, 0, {0, 0, 0, 0}, nullptr},  // 昔
    {"\x82\xB7\x82\xAC", 88, 0, {0, 0, 0, 0}, nullptr},  // すぎ
    {"\x89\xDF\x82\xAC", 88, 0, {0, 0, 0, 0}, nullptr},  // 過ぎ
    {"\x8C\xE3", 89, 0, {0, 0, 0, 0}, nullptr},  // 後
    {"\x90\xE6", 89, 0, {0, 0, 0, 0}, nullptr},  // 先
    {"\x8C\xB3", 90, 0, {0, 0, 0, 0}, nullptr},  // 元
    {"\x8E\x9E", 91, 0, {0, 'u', 0, 0}, "o'clock"},  // 時
    {"\x95\xAA", 92, 0, {0, 'u', 0, 0}, "minute"},  // 分
    {"\x95\x62", 93, 0, {0, 'u', 0, 0}, "second"},  // 秒
    {"\x8E\x9E\x8A\xD4", 94, 0, {0, 'c', 0, 0}, "hour,hours"},  // 時間
    {"\x95\xAA", 95, 0, {0, 'c', 0, 0}, "minute,minutes"},  // 分
    {"\x95\xAA\x8A\xD4", 95, 0, {0, 'c', 0, 0}, "minute,minutes"},  // 分間
    {"\x95\x62", 96, 0, {0, 'c', 0, 0}, "second,seconds"},  // 秒
    {"\x95\x62\x8A\xD4", 96, 0, {0, 'c', 0, 0}, "second,seconds"},  // 秒間
    {"\x97\xEB\x8E\x9E", 97, 0, {0, 0, 0, 0}, "0"},  // 零時
    {"\x97\xEB\x95\xAA", 98, 0, {0, 0, 0, 0}, "0"},  // 零分
    {"\x97\xEB\x95\x62", 99, 0, {0, 0, 0, 0}, "0"},  // 零秒
    {"\x8D\xCE", 167, 0, {0, 0, 0, 0}, nullptr},  // 歳
    {"\x8D\x86", 182, 0, {0, 0, 0, 0}, nullptr},  // 号
    {"\x81\x5E\x93\xFA", 12003, 0, {'c', 0, 0, 0}, "/day"},  // ／日
    {"\x81\x5E\x8E\x9E", 12003, 0, {'c', 0, 0, 0}, "/h"},  // ／時
    {"\x96\x88\x8E\x9E", 12003, 0, {'c', 0, 0, 0}, "/h"},  // 毎時
    {"\x81\x5E\x95\xAA", 12003, 0, {'c', 0, 0, 0}, "/m"},  // ／分
    {"\x96\x88\x95\xAA", 12003, 0, {'c', 0, 0, 0}, "/m"},  // 毎分
    {"\x81\x5E\x95\x62", 12003, 0, {'c', 0, 0, 0}, "/s"},  // ／秒
    {"\x96\x88\x95\x62", 12003, 0, {'c', 0, 0, 0}, "/s"},  // 毎秒
    {"\x8F\x89\x8F\x74", 12033, 108, {0, 0, 0, 0}, "early spring"},  // 初春
    {"\x94\xD3\x8F\x74", 12033, 108, {0, 0, 0, 0}, "late spring"},  // 晩春
    {"\x8F\x89\x89\xC4", 12033, 108, {0, 0, 0, 0}, "early summer"},  // 初夏
    {"\x8F\x89\x8F\x48", 12033, 108, {0, 0, 0, 0}, "early autumn"},  // 初秋
    {"\x94\xD3\x8F\x48", 12033, 108, {0, 0, 0, 0}, "late autumn"},  // 晩秋
    {"\x8F\x89\x93\x7E", 12033, 108, {0, 0, 0, 0}, "early winter"},  // 初冬
    {"\x90\xB7\x89\xC4", 12033, 108, {0, 0, 0, 0}, "midsummer"},  // 盛夏
    {"\x82\xB1\x82\xCC\x8F\x74", 12033, 108, {0, 0, 0, 0}, "this spring"},  // この春
    {"\x8D\xA1\x8F\x74", 12033, 108, {0, 0, 0, 0}, "this spring"},  // 今春
    {"\x82\xB1\x82\xCC\x89\xC4", 12033, 108, {0, 0, 0, 0}, "this summer"},  // この夏
    {"\x8D\xA1\x89\xC4", 12033, 108, {0, 0, 0, 0}, "this summer"},  // 今夏
    {"\x82\xB1\x82\xCC\x8F\x48", 12033, 108, {0, 0, 0, 0}, "this autumn"},  // この秋
    {"\x8D\xA1\x8F\x48", 12033, 108, {0, 0, 0, 0}, "this autumn"},  // 今秋
    {"\x82\xB1\x82\xCC\x93\x7E", 12033, 108, {0, 0, 0, 0}, "this winter"},  // この冬
    {"\x97\x88\x8F\x74", 12033, 108, {0, 0, 0, 'm'}, "next spring"},  // 来春
    {"\x93\xAF\x93\xFA", 12035, 0, {0, 0, 0, 0}, "the same day"},  // 同日
    {"\x93\x96\x93\xFA", 12035, 0, {0, 0, 0, 0}, "the day"},  // 当日
    {"\x8F\xE3\x8A\xFA", 12036, 106, {'p', 0, 0, 0}, "the first half of"},  // 上期
    {"\x8C\xE3\x94\xBC", 12036, 106, {'p', 0, 0, 0}, "the latter half of"},  // 後半
    {"\x89\xBA\x8A\xFA", 12036, 106, {'p', 0, 0, 0}, "the latter half of"},  // 下期
    {"\x92\x86\x8A\xD4\x8A\xFA", 12036, 106, {'p', 0, 0, 0}, "the middle of"},  // 中間期
    {"\x92\x86\x8D\xA0", 12036, 106, {'s', 0, 0, 0}, "mid-"},  // 中頃
    {"\x92\x86\x8D\xA0", 12036, 106, {'p', 0, 0, 0}, "the middle of"},  // 中頃
    {"\x92\x86\x82\xB2\x82\xEB", 12036, 106, {'s', 0, 0, 0}, "mid-"},  // 中ごろ
    {"\x92\x86\x82\xB2\x82\xEB", 12036, 106, {'p', 0, 0, 0}, "the middle of"},  // 中ごろ
    {"\x82\xC8\x82\xA9\x82\xCE", 12036, 106, {'s', 0, 0, 0}, "mid-"},  // なかば
    {"\x82\xC8\x82\xA9\x82\xCE", 12036, 106, {'p', 0, 0, 0}, "the middle of"},  // なかば
    {"\x94\xBC\x82\xCE", 12036, 106, {'s', 0, 0, 0}, "mid-"},  // 半ば
    {"\x94\xBC\x82\xCE", 12036, 106, {'p', 0, 0, 0}, "the middle of"},  // 半ば
    {"\x92\x86\x8A\xFA", 12036, 106, {'s', 0, 0, 0}, "mid-"},  // 中期
    {"\x92\x86\x8A\xFA", 12036, 106, {'p', 0, 0, 0}, "the middle of"},  // 中期
    {"\x92\x86\x94\xD5", 12036, 106, {'s', 0, 0, 0}, "mid-"},  // 中盤
    {"\x92\x86\x94\xD5", 12036, 106, {'p', 0, 0, 0}, "the middle of"},  // 中盤
    {"\x96\x96", 12036, 106, {'p', 0, 0, 0}, "the end of"},  // 末
    {"\x82\xB7\x82\xA6", 12036, 106, {'p', 0, 0, 0}, "the end of"},  // すえ
    {"\x96\x96\x8A\xFA", 12036, 106, {'p', 0, 0, 0}, "the end of"},  // 末期
    {"\x8F\x89", 12036, 106, {'p', 0, 0, 0}, "the beginning of"},  // 初
    {"\x95\xE9\x82\xEA", 12036, 106, {'p', 0, 0, 0}, "the end of"},  // 暮れ
    {"\x8F\x74", 12036, 108, {'p', 0, 0, 0}, "the spring of"},  // 春
    {"\x89\xC4", 12036, 108, {'p', 0, 0, 0}, "the summer of"},  // 夏
    {"\x8F\x48", 12036, 108, {'p', 0, 0, 0}, "the autumn of"},  // 秋
    {"\x93\x7E", 12036, 108, {'p', 0, 0, 0}, "the winter of"},  // 冬
    {"\x8F\x89", 12037, 108, {'p', 0, 0, 0}, "the beginning"},  // 初
    {"\x82\xC8\x82\xA9\x82\xCE", 12037, 108, {'p', 0, 0, 0}, "the middle"},  // なかば
    {"\x94\xBC\x82\xCE", 12037, 108, {'p', 0, 0, 0}, "the middle"},  // 半ば
    {"\x96\x96", 12037, 108, {'p', 0, 0, 0}, "the end"},  // 末
    {"\x82\xB7\x82\xA6", 12037, 108, {'p', 0, 0, 0}, "the end"},  // すえ
    {"\x8F\xE3\x8F\x7B", 12038, 108, {'p', 0, 0, 0}, "the beginning"},  // 上旬
    {"\x8F\x89\x8F\x7B", 12038, 108, {'p', 0, 0, 0}, "the beginning"},  // 初旬
    {"\x92\x86\x8F\x7B", 12038, 108, {'p', 0, 0, 0}, "the middle"},  // 中旬
    {"\x89\xBA\x8F\x7B", 12038, 108, {'p', 0, 0, 0}, "the end"},  // 下旬
    {"\x96\xBE\x82\xAF\x95\xFB", 12039, 107, {'p', 0, 0, 0}, "the early morning{{COSTB}}"},  // 明け方
    {"\x91\x81\x92\xA9", 12039, 107, {'p', 0, 0, 0}, "the early morning{{COSTB}}"},  // 早朝
    {"\x96\xA2\x96\xBE", 12039, 107, {'p', 0, 0, 0}, "the early morning{{COSTB}}"},  // 未明
    {"\x92\xA9", 12039, 107, {'p', 0, 0, 0}, "the morning{{COSTB}}"},  // 朝
    {"\x92\xA9\x95\xFB", 12039, 107, {'p', 0, 0, 0}, "the morning{{COSTB}}"},  // 朝方
    {"\x8C\xDF\x91\x4F", 12039, 108, {'p', 0, 0, 0}, "the morning{{COSTB}}"},  // 午前
    {"\x92\x8B", 12039, 107, {'p', 0, 0, 0}, "the daytime{{COSTB}}"},  // 昼
    {"\x94\x92\x92\x8B", 12039, 107, {'p', 0, 0, 0}, "the daytime{{COSTB}}"},  // 白昼
    {"\x90\xB3\x8C\xDF", 12039, 106, {'p', 0, 0, 0}, "the midday{{COSTB}}"},  // 正午
    {"\x97\x5B", 12039, 107, {'p', 0, 0, 0}, "the evening{{COSTB}}"},  // 夕
    {"\x97\x5B\x95\xFB", 12039, 107, {'p', 0, 0, 0}, "the evening{{COSTB}}"},  // 夕方
    {"\x8C\xDF\x8C\xE3", 12039, 107, {'p', 0, 0, 0}, "the afternoon{{COSTB}}"},  // 午後
    {"\x94\xD3", 12039, 107, {'p', 0, 0, 0}, "the night{{COSTB}}"},  // 晩
    {"\x96\xE9", 12039, 107, {'p', 0, 0, 0}, "the night{{COSTB}}"},  // 夜
    {"\x90\x5B\x96\xE9", 12039, 107, {'p', 0, 0, 0}, "the middle of the night{{COSTB}}"},  // 深夜
    // 約 and およそ before a quantity or a length of time say it is not exact, "about" (約10分 "about
    // ten minutes"); left to the dictionary, the adverb stood before the verb ("you approximately take").
    {"\x96\xF1", 12006, 0, {'p', 0, 0, 0}, "about"},  // 約
    {"\x82\xA8\x82\xE6\x82\xBB", 12006, 0, {'p', 0, 0, 0}, "about"},  // およそ
    {"\x96\x7D\x82\xBB", 12006, 0, {'p', 0, 0, 0}, "about"},  // 凡そ
    {"\x82\xA8\x82\xA8\x82\xE6\x82\xBB", 12006, 0, {'p', 0, 0, 0}, "about"},  // おおよそ
    {"\x96\xE7", 12041, 0, {'p', 0, 0, 0}, "just"},  // 也
    {"\x91\x4F\x8C\xE3", 12041, 0, {'p', 0, 0, 0}, "around"},  // 前後
    {"\x8B\xDF\x82\xAD", 12041, 0, {'p', 0, 0, 0}, "nearly"},  // 近く
    // ほど, 程 and ばかり after a quantity make it inexact as 約 does before it (30ほど "about 30").
    {"\x82\xD9\x82\xC7", 12041, 0, {'p', 0, 0, 0}, "about"},  // ほど
    {"\x82\xD9\x82\xC7", 12041, 0, {'p', 0, 0, 0}, "around"},  // ほど
    {"\x92\xF6", 12041, 0, {'p', 0, 0, 0}, "about"},  // 程
    {"\x92\xF6", 12041, 0, {'p', 0, 0, 0}, "around"},  // 程
    {"\x82\xCE\x82\xA9\x82\xE8", 12041, 0, {'p', 0, 0, 0}, "about"},  // ばかり
    {"\x82\xAD\x82\xE7\x82\xA2", 12041, 0, {'p', 0, 0, 0}, "around"},  // くらい
    {"\x82\xAE\x82\xE7\x82\xA2", 12041, 0, {'p', 0, 0, 0}, "around"},  // ぐらい
    {"\x92\xF6\x93\x78", 12041, 0, {'p', 0, 0, 0}, "around"},  // 程度
    {"\x91\xAB\x82\xE7\x82\xB8", 12041, 0, {'p', 0, 0, 0}, "less than"},  // 足らず
    {"\x82\xBD\x82\xE7\x82\xB8", 12041, 0, {'p', 0, 0, 0}, "less than"},  // たらず
    {"\x82\xBB\x82\xB1\x82\xBB\x82\xB1", 12041, 0, {'p', 0, 0, 0}, "about"},  // そこそこ
    {"\x88\xC8\x93\xE0", 12041, 0, {'p', 0, 0, 0}, "less than"},  // 以内
    // The limits of a number: 以上 and 以下 take the number itself in, said after it (3 以上 "3 or
    // more", 10 以下 "10 or less"); 未満 leaves it out, said before it (127 未満 "less than 127").
    {"\x88\xC8\x8F\xE3", 12041, 0, {'n', 0, 0, 0}, "or more"},  // 以上
    {"\x88\xC8\x89\xBA", 12041, 0, {'n', 0, 0, 0}, "or less"},  // 以下
    {"\x96\xA2\x96\x9E", 12041, 0, {'p', 0, 0, 0}, "less than"},  // 未満
    {"\x8B\xAD", 12041, 0, {'p', 0, 0, 0}, "a little over"},  // 強
    {"\x82\xA0\x82\xDC\x82\xE8", 12041, 0, {'p', 0, 0, 0}, "more than"},  // あまり
    {"\x82\xA0\x82\xDC\x82\xE8", 12041, 0, {'p', 0, 0, 0}, "a little over"},  // あまり
    {"\x97\x5D\x82\xE8", 12041, 0, {'p', 0, 0, 0}, "more than"},  // 余り
    {"\x97\x5D\x82\xE8", 12041, 0, {'p', 0, 0, 0}, "a little over"},  // 余り
    {"\x97\x5D", 12041, 0, {'p', 0, 0, 0}, "more than"},  // 余
    {"\x97\x5D", 12041, 0, {'p', 0, 0, 0}, "a little over"},  // 余
    {"\x8E\xE3", 12041, 0, {'p', 0, 0, 0}, "a little less than"},  // 弱
    {"\x8B\xDF\x82\xA2", 12041, 0, {'p', 0, 0, 0}, "a little less than"},  // 近い
    {"\x82\xBF\x82\xE5\x82\xA2", 12041, 0, {'p', 0, 0, 0}, "just a little over"},  // ちょい
    {"\x82\xBF\x82\xE5\x82\xC1\x82\xC6", 12041, 0, {'p', 0, 0, 0}, "just a little over"},  // ちょっと
    {"\x96\xE7", 12042, 0, {'p', 0, 0, 0}, "just"},  // 也
    {"\x88\xC8\x8D\x7E", 12042, 0, {'p', 0, 0, 0}, "after"},  // 以降
    {"\x88\xC8\x8C\xE3", 12042, 0, {'p', 0, 0, 0}, "after"},  // 以後
    {"\x88\xC8\x91\x4F", 12042, 0, {'p', 0, 0, 0}, "before"},  // 以前
    {"\x91\x4F\x8C\xE3", 12042, 0, {'p', 0, 0, 0}, "around"},  // 前後
    {"\x92\xF6", 12042, 0, {'p', 0, 0, 0}, "around"},  // 程
    {"\x82\xAD\x82\xE7\x82\xA2", 12042, 0, {'p', 0, 0, 0}, "around"},  // くらい
    {"\x82\xAE\x82\xE7\x82\xA2", 12042, 0, {'p', 0, 0, 0}, "around"},  // ぐらい
    {"\x95\x74\x8B\xDF", 12042, 0, {'p', 0, 0, 0}, "around"},  // 付近
    {"\x92\xF6\x93\x78", 12042, 0, {'p', 0, 0, 0}, "around"},  // 程度
    {"\x8D\xA0", 12042, 0, {'p', 0, 0, 0}, "around"},  // 頃
    {"\x8D\xA0", 12042, 0, {'p', 0, 0, 0}, "about"},  // 頃
    {"\x82\xB2\x82\xEB", 12042, 0, {'p', 0, 0, 0}, "around"},  // ごろ
    {"\x82\xB2\x82\xEB", 12042, 0, {'p', 0, 0, 0}, "about"},  // ごろ
    {"\x82\xB1\x82\xEB", 12042, 0, {'p', 0, 0, 0}, "around"},  // ころ
    {"\x82\xB1\x82\xEB", 12042, 0, {'p', 0, 0, 0}, "about"},  // ころ
    {"\x82\xBB\x82\xB1\x82\xBB\x82\xB1", 12042, 0, {'p', 0, 0, 0}, "about"},  // そこそこ
    {"\x8B\xDF\x82\xA2", 12042, 0, {'p', 0, 0, 0}, "a little less than"},  // 近い
    {"\x8C\xE3", 12043, 0, {'n', 0, 0, 'm'}, "later{{ni:}}"},  // 後
    {"\x82\xA0\x82\xC6", 12043, 0, {'n', 0, 0, 'm'}, "later{{ni:}}"},  // あと
    {"\x96\xDA", 12043, 0, {'n', 0, 0, 'm'}, "after{{ni:}}"},  // 目
    {"\x91\x4F", 12043, 0, {'n', 0, 0, 'k'}, "ago{{ni:}}"},  // 前
    {"\x82\xDC\x82\xA6", 12043, 0, {'n', 0, 0, 'k'}, "ago{{ni:}}"},  // まえ
    // A span before 前までに is how long in advance a thing is done (3か月前までに通知する "give notice
    // three months in advance"), not a deadline "by three months ago".
    {"\x91\x4F\x82\xDC\x82\xC5\x82\xC9", 12043, 0, {'n', 0, 0, 'k'}, "in advance{{ni:}}"},  // 前までに
    {"\x91\x4F", 12043, 0, {'p', 0, 0, 'k'}, "before{{ni:}}"},  // 前
    {"\x82\xDC\x82\xA6", 12043, 0, {'p', 0, 0, 'k'}, "before{{ni:}}"},  // まえ
    {"\x88\xC8\x91\x4F", 12043, 0, {'n', 0, 0, 'k'}, "before{{ni:}}"},  // 以前
    {"\x8C\xE3", 12043, 0, {'p', 0, 0, 'm'}, "after{{ni:}}"},  // 後
    {"\x82\xA0\x82\xC6", 12043, 0, {'p', 0, 0, 'm'}, "after{{ni:}}"},  // あと
    {"\x89\xDF\x82\xAC", 12043, 0, {'p', 0, 0, 'm'}, "after{{ni:}}"},  // 過ぎ
    {"\x82\xB7\x82\xAC", 12043, 0, {'p', 0, 0, 'm'}, "after{{ni:}}"},  // すぎ
    {"\x82\xCD\x82\xB6\x82\xDF", 12044, 0, {'p', 0, 0, 'k'}, "early"},  // はじめ
    {"\x8E\x6E\x82\xDF", 12044, 0, {'p', 0, 0, 'k'}, "early"},  // 始め
    {"\x8F\x89\x82\xDF", 12044, 0, {'p', 0, 0, 'k'}, "early"},  // 初め
    {"\x82\xCD\x82\xB6\x82\xDF", 12044, 0, {'p', 0, 0, 'k'}, "the beginning of"},  // はじめ
    {"\x8E\x6E\x82\xDF", 12044, 0, {'p', 0, 0, 'k'}, "the beginning of"},  // 始め
    {"\x8F\x89\x82\xDF", 12044, 0, {'p', 0, 0, 'k'}, "the beginning of"},  // 初め
    {"\x8F\x89\x93\xAA", 12044, 0, {'p', 0, 0, 'k'}, "early"},  // 初頭
    {"\x8F\x89\x93\xAA", 12044, 0, {'p', 0, 0, 'k'}, "the beginning of"},  // 初頭
    {"\x8F\x89\x8A\xFA", 12044, 0, {'p', 0, 0, 'k'}, "early"},  // 初期
    {"\x8F\x89\x8A\xFA", 12044, 0, {'p', 0, 0, 'k'}, "the beginning of"},  // 初期
    {"\x91\x4F\x94\xBC", 12044, 0, {'p', 0, 0, 'k'}, "early"},  // 前半
    {"\x91\x4F\x94\xBC", 12044, 0, {'p', 0, 0, 'k'}, "the first half of"},  // 前半
    {"\x8C\xE3\x94\xBC", 12044, 0, {'p', 0, 0, 'k'}, "late"},  // 後半
    {"\x8C\xE3\x94\xBC", 12044, 0, {'p', 0, 0, 'k'}, "the latter half of"},  // 後半
    {"\x8C\xE3\x8A\xFA", 12044, 0, {'p', 0, 0, 'k'}, "late"},  // 後期
    {"\x8C\xE3\x8A\xFA", 12044, 0, {'p', 0, 0, 'k'}, "the latter half of"},  // 後期
    {"\x88\xC8\x97\x88", 12044, 0, {'p', 0, 0, 'k'}, "since"},  // 以来
    {"\x89\xDF\x82\xAC", 12044, 0, {'p', 0, 0, 'm'}, "past"},  // 過ぎ
    {"\x82\xB7\x82\xAC", 12044, 0, {'p', 0, 0, 'm'}, "past"},  // すぎ
    {"\x88\xCA", 12045, 0, {'p', 0, 0, 0}, "around"},  // 位
    {"\x82\xB1\x82\xB1", 12046, 0, {'p', 0, 0, 'k'}, "these past"},  // ここ
    {"\x82\xB1\x82\xB1", 12046, 0, {'p', 0, 0, 'm'}, "the next"},  // ここ
    {"\x8D\xA1\x8C\xE3", 12046, 0, {'p', 0, 0, 'm'}, "the next"},  // 今後
    {"\x82\xB1\x82\xF1\x82\xB2", 12046, 0, {'p', 0, 0, 'm'}, "the next"},  // こんご
    {"\x82\xB1\x82\xCC\x82\xA0\x82\xC6", 12046, 0, {'p', 0, 0, 'm'}, "the next"},  // このあと
    {"\x82\xB1\x82\xCC\x8C\xE3", 12046, 0, {'p', 0, 0, 'm'}, "the next"},  // この後
    {"\x82\xBB\x82\xCC\x8C\xE3", 12046, 0, {'p', 0, 0, 'm'}, "the next"},  // その後
    {"\x82\xBB\x82\xCC\x8C\xE3", 12046, 0, {'p', 0, 0, 'm'}, "the following"},  // その後
    {"\x89\xD3\x8F\xF0", 12047, 0, {0, 0, 0, 0}, nullptr},  // 箇条
    {"\x82\xA9\x8F\xF0", 12047, 0, {0, 0, 0, 0}, nullptr},  // か条
    {"\x83\x4A\x8F\xF0", 12047, 0, {0, 0, 0, 0}, nullptr},  // カ条
    {"\x83\x95\x8F\xF0", 12047, 0, {0, 0, 0, 0}, nullptr},  // ヵ条
    {"\x83\x96\x8F\xF0", 12047, 0, {0, 0, 0, 0}, nullptr},  // ヶ条
    {"\x89\xD3\x8F\x8A", 12048, 0, {0, 0, 0, 0}, nullptr},  // 箇所
    {"\x8C\xC2\x8F\x8A", 12048, 0, {0, 0, 0, 0}, nullptr},  // 個所
    {"\x82\xA9\x8F\x8A", 12048, 0, {0, 0, 0, 0}, nullptr},  // か所
    {"\x83\x4A\x8F\x8A", 12048, 0, {0, 0, 0, 0}, nullptr},  // カ所
    {"\x83\x95\x8F\x8A", 12048, 0, {0, 0, 0, 0}, nullptr},  // ヵ所
    {"\x83\x96\x8F\x8A", 12048, 0, {0, 0, 0, 0}, nullptr},  // ヶ所
    {"\x8C\xC2\x8F\xF0", 12048, 0, {0, 0, 0, 0}, nullptr},  // 個条
    {"\x8E\xED\x97\xDE", 12049, 0, {0, 0, 0, 0}, nullptr},  // 種類
    {"\x97\xDE", 12049, 0, {0, 0, 0, 0}, nullptr},  // 類
    {"\x8E\xED", 12049, 0, {0, 0, 0, 0}, nullptr},  // 種
    {"\x82\xC2\x82\xCC\x8E\xED\x97\xDE", 12049, 0, {0, 0, 0, 0}, nullptr},  // つの種類
    // つ counts things with no word of its own (3つ "three"); with 目 it is the ordinal (3つ目 "the third").
    {"\x82\xC2", 12052, 0, {0, 0, 0, 0}, nullptr},  // つ
    // The counters of machines, things, books and cases are not said in English either: 2台のコンピュータ
    // is "two computers", 5個のファイル "five files", 2冊の本 "two books", 3件のメール "three emails".
    {"\x91\xE4", 12052, 0, {0, 0, 0, 0}, nullptr},  // 台
    {"\x8C\xC2", 12052, 0, {0, 0, 0, 0}, nullptr},  // 個
    {"\x8D\xFB", 12052, 0, {0, 0, 0, 0}, nullptr},  // 冊
    {"\x8C\x8F", 12052, 0, {0, 0, 0, 0}, nullptr},  // 件
    // 通 counts letters, emails and copies of a document (一通のメール "one email", 2通のメール "two emails").
    {"\x92\xCA", 12052, 0, {0, 0, 0, 0}, nullptr},  // 通
    // 番目 after a number makes it the ordinal (1番目の文字 "the first character").
    {"\x94\xD4\x96\xDA", 12053, 0, {0, 0, 0, 0}, nullptr},  // 番目
    // 段 counts the stages of a process (4段ロケット "four-stage rocket"); with 目 it is the ordinal
    // (2段目 "the second stage"), where 目 alone read "eye".
    {"\x92\x69", 12054, 0, {0, 0, 0, 0}, nullptr},  // 段
    // 人 and 名 count people: 10人 alone is "ten people"; before の and a noun it counts that noun
    // (10人のユーザ "ten users"), which the generator says without the counter.
    {"\x90\x6C", 12055, 0, {0, 0, 0, 0}, nullptr},  // 人
    {"\x96\xBC", 12055, 0, {0, 0, 0, 0}, nullptr},  // 名
    {"\x95\xD3", 12050, 0, {0, 0, 0, 0}, nullptr},  // 辺
    {"\x95\xD5", 12051, 0, {0, 0, 0, 0}, nullptr},  // 遍
    {"\x82\xD8\x82\xF1", 12051, 0, {0, 0, 0, 0}, nullptr},  // ぺん
    {"\x82\xD7\x82\xF1", 12051, 0, {0, 0, 0, 0}, nullptr},  // べん
    {"\x82\xD6\x82\xF1", 12051, 0, {0, 0, 0, 0}, nullptr},  // へん
    {"\x97\xDF\x98\x61", 20009, 102, {0, 'u', 0, 0}, "Reiwa"},  // 令和
    {"\x97\xDF\x98\x61", 20009, 108, {0, 'c', 0, 0}, "Reiwa period"},  // 令和
};

// Builds the rule rows afresh on each call, fetching each action through ExprDateAction, which
// asks the quantity actions first and the time actions second. The number passed is the row's
// position counted from 0, also for the last ones: 第3条 is row 413 and 3章 row 414. It is written
// out by hand, so a row inserted in the middle does not change which action the later rows fetch,
// but it does move their stored positions and with them the order of results. New rules therefore
// fit best at the end, as the rows after R1.412 do.
std::vector<ExprRuleRow> Rules()
{
    // In a template, -1, 0xFF and kExprTextUnset mark fields to be inherited, while 0 is a fixed
    // value, so the two are not interchangeable. Unused daughter slots are zero and end the list;
    // the longest rows, R1.248 and R1.250, have seven of the eight. For 3か月前, か月 is 51 and becomes
    // 121 "month,months" (R1.141); with the number 109 it makes 132 (R1.185), then 135, 148, 149
    // and 150 by one-daughter rules; 前 as 12043 joins in R1.337 to give 161, and R1.340 makes that
    // 20001. One-daughter rules must never form a circle, since every analysis is kept.
    return {
        {nullptr, T(100, 89, {0, 0, 'p', 0}, "1,2", nullptr), {1}},  // R1.0
        {nullptr, T(100, 89, {0, 0, 'p', 0}, "2,3", nullptr), {2}},  // R1.1
        {nullptr, T(100, 89, {0, 0, 'p', 0}, "3,4", nullptr), {3}},  // R1.2
        {nullptr, T(100, 89, {0, 0, 'p', 0}, "4,5", nullptr), {4}},  // R1.3
        {nullptr, T(100, 89, {0, 0, 'p', 0}, "5,6", nullptr), {5}},  // R1.4
        {nullptr, T(100, 89, {0, 0, 'p', 0}, "6,7", nullptr), {6}},  // R1.5
        {nullptr, T(100, 89, {0, 0, 'p', 0}, "7,8", nullptr), {7}},  // R1.6
        {nullptr, T(100, 89, {0, 0, 'p', 0}, "8,9", nullptr), {8}},  // R1.7
        {nullptr, T(101, 0, {0, 0, 0, 0}, "0000", nullptr), {10}},  // R1.8
        {nullptr, T(101, 0, {0, 0, 0, 0}, "00000000", nullptr), {11}},  // R1.9
        {nullptr, T(101, 0, {0, 0, 0, 0}, "000000000000", nullptr), {12}},  // R1.10
        {nullptr, T(101, 0, {0, 0, 0, 0}, "0000000000000000", nullptr), {13}},  // R1.11
        {nullptr, T(102, 0, {0, 0, 0, 0}, "000", nullptr), {9}},  // R1.12
        {nullptr, T(102, 0, {0, 0, 0, 0}, "0000", nullptr), {10}},  // R1.13
        {nullptr, T(102, 0, {0, 0, 0, 0}, "00000000", nullptr), {11}},  // R1.14
        {nullptr, T(102, 0, {0, 0, 0, 0}, "000000000000", nullptr), {12}},  // R1.15
        {nullptr, T(102, 0, {0, 0, 0, 0}, "0000000000000000", nullptr), {13}},  // R1.16
        {nullptr, T(103, 0, {0xFF, 0, 0, 0}, kExprTextUnset, nullptr), {12041}},  // R1.17
        {nullptr, T(103, 0, {0xFF, 0, 0, 0}, kExprTextUnset, nullptr), {12042}},  // R1.18
        {nullptr, T(103, 0, {0xFF, 0, 0, 0}, kExprTextUnset, nullptr), {12045}},  // R1.19
        {nullptr, T(103, 0, {0xFF, 0, 0, 0}, kExprTextUnset, nullptr), {12040}},  // R1.20
        {nullptr, T(104, 0, {0xFF, 0, 0, 0}, kExprTextUnset, nullptr), {12041}},  // R1.21
        {nullptr, T(104, 0, {0xFF, 0, 0, 0}, kExprTextUnset, nullptr), {12042}},  // R1.22
        {nullptr, T(104, 0, {0xFF, 0, 0, 0}, kExprTextUnset, nullptr), {12040}},  // R1.23
        {nullptr, T(105, 0, {0xFF, 0, 0, 0}, kExprTextUnset, nullptr), {12041}},  // R1.24
        {nullptr, T(105, 0, {0xFF, 0, 0, 0}, kExprTextUnset, nullptr), {12042}},  // R1.25
        {nullptr, T(105, 0, {0xFF, 0, 0, 0}, kExprTextUnset, nullptr), {12045}},  // R1.26
        {nullptr, T(105, 0, {0xFF, 0, 0, 0}, kExprTextUnset, nullptr), {12040}},  // R1.27
        {nullptr, T(106, 0, {0xFF, 0, 0, 0}, kExprTextUnset, nullptr), {12041}},  // R1.28
        {nullptr, T(106, 0, {0xFF, 0, 0, 0}, kExprTextUnset, nullptr), {12045}},  // R1.29
        {nullptr, T(107, 0, {0xFF, 0, 0, 0}, kExprTextUnset, nullptr), {12042}},  // R1.30
        {nullptr, T(107, 0, {0xFF, 0, 0, 0}, kExprTextUnset, nullptr), {12045}},  // R1.31
        {ExprDateAction(32), T(108, 0, {0, 0, 's', 0}, kExprTextUnset, nullptr), {109, 12008, 109}},  // R1.32
        {ExprDateAction(33), T(110, 0, {0, 0, 0, 0}, "a half", nullptr), {10009, 31, 10009}},  // R1.33
        {ExprDateAction(34), T(110, 0, {0, 0, 0, 0}, "a quarter", nullptr), {10009, 31, 10009}},  // R1.34
        {ExprDateAction(35), T(110, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {109, 31, 109}},  // R1.35
        {ExprDateAction(36), T(10014, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {14, 109}},  // R1.36
        {ExprDateAction(37), T(28, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {30}},  // R1.37
        {ExprDateAction(38), T(29, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {30}},  // R1.38
        {ExprDateAction(39), T(10014, 0, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {28, 109}},  // R1.39
        {ExprDateAction(40), T(10014, 0, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {109, 29, 109}},  // R1.40
        {nullptr, T(10014, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {108}},  // R1.41
        {nullptr, T(10014, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {111}},  // R1.42
        {nullptr, T(10014, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {109}},  // R1.43
        {ExprDateAction(44), T(109, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {10005}},  // R1.44
        {ExprDateAction(45), T(109, 0, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {10008, 101, 109}},  // R1.45
        {ExprDateAction(46), T(109, 0, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {10008, 101}},  // R1.46
        {ExprDateAction(47), T(109, 0, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {10003, 102}},  // R1.47
        {ExprDateAction(48), T(109, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {10003}},  // R1.48
        {ExprDateAction(49), T(109, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {10008}},  // R1.49
        {ExprDateAction(50), T(109, 0, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {10005, 102}},  // R1.50
        {ExprDateAction(51), T(10014, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {10004}},  // R1.51
        {ExprDateAction(52), T(111, 0, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {100}},  // R1.52
        {ExprDateAction(53), T(111, 0, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {10010, 101}},  // R1.53
        {ExprDateAction(54), T(111, 0, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {10010, 101}},  // R1.54
        {ExprDateAction(55), T(111, 0, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {109, 25, 109}},  // R1.55
        {ExprDateAction(56), T(111, 0, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {10010}},  // R1.56
        {ExprDateAction(57), T(112, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {15, 109}},  // R1.57
        {ExprDateAction(58), T(113, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {109, 12005}},  // R1.58
        {ExprDateAction(59), T(114, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {15, 113}},  // R1.59
        {ExprDateAction(60), T(20003, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {113, 16}},  // R1.60
        {nullptr, T(20003, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {113}},  // R1.61
        {ExprDateAction(62), T(20003, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {114, 16}},  // R1.62
        {nullptr, T(20003, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {114}},  // R1.63
        {nullptr, T(20003, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {112}},  // R1.64
        {ExprDateAction(65), T(12005, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {12001, 16}},  // R1.65
        {ExprDateAction(66), T(12005, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {12001}},  // R1.66
        {ExprDateAction(67), T(115, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {15, 109, 17}},  // R1.67
        {ExprDateAction(68), T(115, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {15, 111, 17}},  // R1.68
        {ExprDateAction(69), T(20009, -1, {0, 'u', 0, 0}, kExprTextUnset, nullptr), {115}},  // R1.69
        {ExprDateAction(70), T(20009, -1, {0, 'u', 0, 0}, kExprTextUnset, nullptr), {115, 25, 115}},  // R1.70
        {ExprDateAction(71), T(20009, -1, {0, 'u', 0, 0}, kExprTextUnset, nullptr), {115, 25, 109, 17}},  // R1.71
        {ExprDateAction(72), T(20000, -1, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {12006, 20000}},  // R1.72
        {ExprDateAction(73), T(20000, -1, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {21, 10014}},  // R1.73
        {ExprDateAction(74), T(20000, 89, {0, 0, 'u', 0}, kExprTextUnset, nullptr), {110, 103}},  // R1.74
        {ExprDateAction(75), T(20000, 89, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {10014, 104}},  // R1.75
        {ExprDateAction(76), T(20000, 89, {0, 0, 'u', 0}, kExprTextUnset, nullptr), {110}},  // R1.76
        {ExprDateAction(77), T(20000, -1, {0, 0, 'u', 0}, kExprTextUnset, nullptr), {21, 110}},  // R1.77
        {ExprDateAction(78), T(20000, -1, {0, 'u', 0xFF, 0}, kExprTextUnset, nullptr), {10014}},  // R1.78
        {nullptr, T(20000, 76, {0, 0, 's', 0}, kExprTextUnset, nullptr), {10013}},  // R1.79
        {nullptr, T(20000, -1, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {10016}},  // R1.80
        {nullptr, T(20000, -1, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {116}},  // R1.81
        {nullptr, T(116, -1, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {117}},  // R1.82
        {ExprDateAction(83), T(20000, 89, {0, 0, 'p', 0}, "ten thousand", nullptr), {10}},  // R1.83
        {ExprDateAction(84), T(20000, 89, {0, 0, 'p', 0}, "hundred million", nullptr), {11}},  // R1.84
        {ExprDateAction(85), T(12001, -1, {0xFF, 0xFF, 0, 0}, kExprTextUnset, nullptr), {12002, 18}},  // R1.85
        {ExprDateAction(86), T(12001, -1, {0xFF, 0xFF, 0, 0}, kExprTextUnset, nullptr), {12002, 19}},  // R1.86
        {nullptr, T(12001, -1, {0xFF, 0xFF, 0, 0}, kExprTextUnset, nullptr), {12002}},  // R1.87
        {ExprDateAction(88), T(12001, -1, {0xFF, 0xFF, 0, 0}, kExprTextUnset, nullptr), {12001, 12003}},  // R1.88
        {ExprDateAction(89), T(12001, -1, {0xFF, 0xFF, 0, 0}, kExprTextUnset, nullptr), {12001, 20, 12001}},  // R1.89
        {nullptr, T(12001, 0, {'c', 'u', 0, 0}, "", nullptr), {12047}},  // R1.90
        {nullptr, T(12001, 0, {'n', 'c', 0, 0}, "article,articles", nullptr), {12047}},  // R1.91
        {nullptr, T(12001, 0, {'n', 'c', 0, 0}, "section,sections", nullptr), {12047}},  // R1.92
        {nullptr, T(12001, 0, {'c', 'u', 0, 0}, "-part", nullptr), {12047}},  // R1.93
        {nullptr, T(12001, 0, {'n', 'c', 0, 0}, "place,places", nullptr), {12048}},  // R1.94
        {nullptr, T(12001, 0, {'n', 'c', 0, 0}, "spot,spots", nullptr), {12048}},  // R1.95
        {nullptr, T(12001, 0, {'n', 'c', 0, 0}, "point,points", nullptr), {12048}},  // R1.96
        {nullptr, T(12001, 0, {'n', 'c', 0, 0}, "part,parts", nullptr), {12048}},  // R1.97
        {nullptr, T(12001, 112, {'n', 'c', 0, 0}, "place,places", nullptr), {12048}},  // R1.98
        {nullptr, T(12001, 112, {'n', 'c', 0, 0}, "spot,spots", nullptr), {12048}},  // R1.99
        {nullptr, T(12001, 112, {'n', 'c', 0, 0}, "point,points", nullptr), {12048}},  // R1.100
        {nullptr, T(12001, 112, {'n', 'c', 0, 0}, "part,parts", nullptr), {12048}},  // R1.101
        {nullptr, T(12001, 0, {'n', 'c', 0, 0}, "kind,kinds", nullptr), {12049}},  // R1.102
        {nullptr, T(12001, 0, {'n', 'c', 0, 0}, "variety,varieties", nullptr), {12049}},  // R1.103
        {nullptr, T(12001, 0, {'n', 'c', 0, 0}, "sort,sorts", nullptr), {12049}},  // R1.104
        {nullptr, T(12001, 0, {'n', 'c', 0, 0}, "class,classes", nullptr), {12049}},  // R1.105
        {nullptr, T(12001, 0, {'n', 'c', 0, 0}, "category,categories", nullptr), {12049}},  // R1.106
        {nullptr, T(12001, 0, {'n', 'c', 0, 0}, "type,types", nullptr), {12049}},  // R1.107
        {nullptr, T(12001, 0, {'n', 'c', 0, 0}, "size,sizes", nullptr), {12049}},  // R1.108
        {nullptr, T(12001, 0, {'n', 'c', 0, 0}, "species,species", nullptr), {12049}},  // R1.109
        {nullptr, T(12001, 0, {'n', 'c', 0, 0}, "nature,natures", nullptr), {12049}},  // R1.110
        {nullptr, T(12001, 0, {'n', 'c', 0, 0}, "side,sides", nullptr), {12050}},  // R1.111
        {nullptr, T(12001, 0, {'n', 'c', 0, 0}, "time,times", nullptr), {12051}},  // R1.112
        {ExprDateAction(113), T(12001, 0, {'n', 'u', 0, 0}, kExprTextUnset, nullptr), {12004}},  // R1.113
        {ExprDateAction(114), T(118, -1, {0xFF, 0, 's', 0}, kExprTextUnset, nullptr), {110, 12001}},  // R1.114
        {ExprDateAction(115), T(118, -1, {0xFF, 0, 0xFF, 0}, kExprTextUnset, nullptr), {10014, 12001}},  // R1.115
        {ExprDateAction(116), T(10016, -1, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {10014, 12001, 32, 10014, 12001}},  // R1.116
        {ExprDateAction(117), T(10016, -1, {0xFF, 0, 0xFF, 0}, kExprTextUnset, nullptr), {118, 105}},  // R1.117
        {ExprDateAction(118), T(10016, 98, {0, 'u', 0, 0}, kExprTextUnset, nullptr), {10000, 33}},  // R1.118
        {ExprDateAction(119), T(10016, 98, {0, 'u', 0, 0}, kExprTextUnset, nullptr), {10000, 33, 10000, 34}},  // R1.119
        {ExprDateAction(120), T(10016, 98, {0, 'u', 0, 0}, kExprTextUnset, nullptr), {10000, 33, 10000, 34, 10000, 34}},  // R1.120
        {ExprDateAction(121), T(117, -1, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {10016, 25, 10016}},  // R1.121
        {ExprDateAction(122), T(117, -1, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {10016, 29, 10016}},  // R1.122
        {nullptr, T(10016, -1, {0xFF, 0, 0xFF, 0}, kExprTextUnset, nullptr), {118}},  // R1.123
        {ExprDateAction(124), T(10016, 97, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10001, 35, 10000, 92, 10000, 93}},  // R1.124
        {ExprDateAction(125), T(10016, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10001, 35, 10000, 92}},  // R1.125
        {nullptr, T(119, 110, {0, 'c', 0, 0}, "year,years", nullptr), {40}},  // R1.126
        {nullptr, T(120, 110, {0, 'c', 0, 0}, "year,years", nullptr), {38}},  // R1.127
        {nullptr, T(12031, 104, {0, 0, 0, 'k'}, "three years ago", nullptr), {43}},  // R1.128
        {ExprDateAction(129), T(12031, 104, {0, 0, 0, 'k'}, kExprTextUnset, nullptr), {44}},  // R1.129
        {ExprDateAction(130), T(12031, 104, {0, 0, 0, 'k'}, kExprTextUnset, nullptr), {45}},  // R1.130
        {ExprDateAction(131), T(12031, 104, {0, 0, 0, 0}, kExprTextUnset, nullptr), {46}},  // R1.131
        {ExprDateAction(132), T(12031, 106, {0, 0, 0, 0}, kExprTextUnset, nullptr), {47}},  // R1.132
        {ExprDateAction(133), T(12031, 104, {0, 0, 0, 'm'}, kExprTextUnset, nullptr), {48}},  // R1.133
        {ExprDateAction(134), T(12031, 104, {0, 0, 0, 'm'}, kExprTextUnset, nullptr), {49}},  // R1.134
        {nullptr, T(12032, 104, {'c', 0, 0, 'k'}, ", two years before", nullptr), {44}},  // R1.135
        {nullptr, T(12032, 104, {'p', 0, 0, 'k'}, "last", nullptr), {45}},  // R1.136
        {nullptr, T(12032, 104, {'p', 0, 0, 0}, "this", nullptr), {46}},  // R1.137
        {nullptr, T(12032, 104, {'n', 0, 0, 0}, "of the year", nullptr), {47}},  // R1.138
        {nullptr, T(12032, 104, {'p', 0, 0, 'm'}, "next", nullptr), {48}},  // R1.139
        {nullptr, T(12032, 104, {'c', 0, 0, 'm'}, ", two years after", nullptr), {49}},  // R1.140
        {nullptr, T(121, 110, {0, 'c', 0, 0}, "month,months", nullptr), {51}},  // R1.141
        {nullptr, T(122, 110, {0, 'c', 0, 0}, "month,months", nullptr), {50}},  // R1.142
        {nullptr, T(12033, 104, {0, 0, 0, 'k'}, "two months ago", nullptr), {52}},  // R1.143
        {nullptr, T(12033, 104, {0, 0, 0, 'k'}, "last month", nullptr), {53}},  // R1.144
        {nullptr, T(12033, 104, {0, 0, 0, 0}, "this month", nullptr), {54}},  // R1.145
        {nullptr, T(12033, 106, {0, 0, 0, 0}, "the same month", nullptr), {55}},  // R1.146
        {nullptr, T(12033, 104, {0, 0, 0, 'm'}, "next month", nullptr), {56}},  // R1.147
        {nullptr, T(12033, 104, {0, 0, 0, 'm'}, "the month after next", nullptr), {57}},  // R1.148
        {nullptr, T(65, 110, {'n', 'c', 0, 0}, "day,days", nullptr), {63}},  // R1.149
        {nullptr, T(65, 110, {'n', 'c', 0, 0}, "week,weeks", nullptr), {64}},  // R1.150
        {nullptr, T(123, 110, {0, 'c', 0, 0}, "day,days", nullptr), {62}},  // R1.151
        {nullptr, T(123, 110, {0, 'c', 0, 0}, "week,weeks", nullptr), {66}},  // R1.152
        {ExprDateAction(153), T(12034, 104, {0, 0, 0, 'k'}, kExprTextUnset, nullptr), {67}},  // R1.153
        {ExprDateAction(154), T(12034, 104, {0, 0, 0, 'k'}, kExprTextUnset, nullptr), {68}},  // R1.154
        {ExprDateAction(155), T(12034, 104, {0, 0, 0, 0}, kExprTextUnset, nullptr), {69}},  // R1.155
        {ExprDateAction(156), T(12034, 104, {0, 0, 0, 'm'}, kExprTextUnset, nullptr), {70}},  // R1.156
        {ExprDateAction(157), T(12034, 104, {0, 0, 0, 'm'}, kExprTextUnset, nullptr), {71}},  // R1.157
        {nullptr, T(12035, 104, {0, 0, 0, 'k'}, "three days ago", nullptr), {73}},  // R1.158
        {ExprDateAction(159), T(12035, 104, {0, 0, 0, 'k'}, kExprTextUnset, nullptr), {74}},  // R1.159
        {ExprDateAction(160), T(12035, 107, {0, 0, 0, 'k'}, kExprTextUnset, nullptr), {75}},  // R1.160
        {ExprDateAction(161), T(12035, 104, {0, 0, 0, 'k'}, kExprTextUnset, nullptr), {76}},  // R1.161
        {ExprDateAction(162), T(12035, 104, {0, 0, 0, 'm'}, kExprTextUnset, nullptr), {77}},  // R1.162
        {ExprDateAction(163), T(12035, 104, {0, 0, 0, 'm'}, kExprTextUnset, nullptr), {78}},  // R1.163
        {ExprDateAction(164), T(12035, 107, {0, 0, 0, 'k'}, kExprTextUnset, nullptr), {68, 36, 83}},  // R1.164
        {ExprDateAction(165), T(12035, 107, {0, 0, 0, 0}, kExprTextUnset, nullptr), {69, 36, 83}},  // R1.165
        {ExprDateAction(166), T(12035, 107, {0, 0, 0, 0}, kExprTextUnset, nullptr), {70, 36, 83}},  // R1.166
        {ExprDateAction(167), T(12035, 107, {0, 0, 0, 'k'}, kExprTextUnset, nullptr), {68, 83}},  // R1.167
        {ExprDateAction(168), T(12035, 107, {0, 0, 0, 0}, kExprTextUnset, nullptr), {69, 83}},  // R1.168
        {ExprDateAction(169), T(12035, 107, {0, 0, 0, 0}, kExprTextUnset, nullptr), {70, 83}},  // R1.169
        {ExprDateAction(170), T(12035, 107, {0, 0, 0, 0}, kExprTextUnset, nullptr), {72, 83}},  // R1.170
        {ExprDateAction(171), T(79, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10000, 62}},  // R1.171
        {ExprDateAction(172), T(124, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10000, 62}},  // R1.172
        {ExprDateAction(173), T(80, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {109, 65, 86}},  // R1.173
        {ExprDateAction(174), T(80, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {10014, 65}},  // R1.174
        {ExprDateAction(175), T(125, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {109, 123}},  // R1.175
        {ExprDateAction(176), T(126, 107, {0, 0, 0, 0}, kExprTextUnset, nullptr), {79}},  // R1.176
        {nullptr, T(127, 107, {0, 0, 0, 0}, kExprTextUnset, nullptr), {124}},  // R1.177
        {ExprDateAction(178), T(127, 107, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10000}},  // R1.178
        {nullptr, T(128, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {12035}},  // R1.179
        {ExprDateAction(180), T(128, 107, {0, 0, 0, 0}, kExprTextUnset, nullptr), {83}},  // R1.180
        {ExprDateAction(181), T(129, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {80}},  // R1.181
        {nullptr, T(130, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {125}},  // R1.182
        {ExprDateAction(183), T(131, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10000, 50}},  // R1.183
        {ExprDateAction(184), T(132, -1, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {109, 121, 86}},  // R1.184
        {ExprDateAction(185), T(132, -1, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {109, 121}},  // R1.185
        {ExprDateAction(186), T(133, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {109, 122}},  // R1.186
        {ExprDateAction(187), T(134, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {131, 12037}},  // R1.187
        {ExprDateAction(188), T(134, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {131, 12038}},  // R1.188
        {nullptr, T(134, 108, {0, 0, 0, 0}, kExprTextUnset, nullptr), {131}},  // R1.189
        {nullptr, T(134, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {12033}},  // R1.190
        {nullptr, T(135, -1, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {132}},  // R1.191
        {nullptr, T(136, -1, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {132}},  // R1.192
        {nullptr, T(137, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {133}},  // R1.193
        {nullptr, T(12033, 108, {0, 0, 0, 'k'}, "the spring before last", nullptr), {44, 36, 58}},  // R1.194
        {nullptr, T(12033, 108, {0, 0, 0, 'k'}, "the spring before last", nullptr), {44, 58}},  // R1.195
        {nullptr, T(12033, 108, {0, 0, 0, 'k'}, "the summer before last", nullptr), {44, 36, 59}},  // R1.196
        {nullptr, T(12033, 108, {0, 0, 0, 'k'}, "the summer before last", nullptr), {44, 59}},  // R1.197
        {nullptr, T(12033, 108, {0, 0, 0, 'k'}, "the autumn before last", nullptr), {44, 36, 60}},  // R1.198
        {nullptr, T(12033, 108, {0, 0, 0, 'k'}, "the autumn before last", nullptr), {44, 60}},  // R1.199
        {nullptr, T(12033, 108, {0, 0, 0, 'k'}, "the winter before last", nullptr), {44, 36, 61}},  // R1.200
        {nullptr, T(12033, 108, {0, 0, 0, 'k'}, "the winter before last", nullptr), {44, 61}},  // R1.201
        {nullptr, T(12033, 108, {0, 0, 0, 'k'}, "last spring", nullptr), {45, 36, 58}},  // R1.202
        {nullptr, T(12033, 108, {0, 0, 0, 'k'}, "last spring", nullptr), {45, 58}},  // R1.203
        {nullptr, T(12033, 108, {0, 0, 0, 'k'}, "last summer", nullptr), {45, 36, 59}},  // R1.204
        {nullptr, T(12033, 108, {0, 0, 0, 'k'}, "last summer", nullptr), {45, 59}},  // R1.205
        {nullptr, T(12033, 108, {0, 0, 0, 'k'}, "last autumn", nullptr), {45, 36, 60}},  // R1.206
        {nullptr, T(12033, 108, {0, 0, 0, 'k'}, "last autumn", nullptr), {45, 60}},  // R1.207
        {nullptr, T(12033, 108, {0, 0, 0, 'k'}, "last winter", nullptr), {45, 36, 61}},  // R1.208
        {nullptr, T(12033, 108, {0, 0, 0, 'k'}, "last winter", nullptr), {45, 61}},  // R1.209
        {nullptr, T(12033, 108, {0, 0, 0, 0}, "this spring", nullptr), {46, 36, 58}},  // R1.210
        {nullptr, T(12033, 108, {0, 0, 0, 0}, "this spring", nullptr), {46, 58}},  // R1.211
        {nullptr, T(12033, 108, {0, 0, 0, 0}, "this summer", nullptr), {46, 36, 59}},  // R1.212
        {nullptr, T(12033, 108, {0, 0, 0, 0}, "this summer", nullptr), {46, 59}},  // R1.213
        {nullptr, T(12033, 108, {0, 0, 0, 0}, "this autumn", nullptr), {46, 36, 60}},  // R1.214
        {nullptr, T(12033, 108, {0, 0, 0, 0}, "this autumn", nullptr), {46, 60}},  // R1.215
        {nullptr, T(12033, 108, {0, 0, 0, 0}, "this winter", nullptr), {46, 36, 61}},  // R1.216
        {nullptr, T(12033, 108, {0, 0, 0, 0}, "this winter", nullptr), {46, 61}},  // R1.217
        {nullptr, T(12033, 108, {0, 0, 0, 'm'}, "next spring", nullptr), {48, 36, 58}},  // R1.218
        {nullptr, T(12033, 108, {0, 0, 0, 'm'}, "next spring", nullptr), {48, 58}},  // R1.219
        {nullptr, T(12033, 108, {0, 0, 0, 'm'}, "next summer", nullptr), {48, 36, 59}},  // R1.220
        {nullptr, T(12033, 108, {0, 0, 0, 'm'}, "next summer", nullptr), {48, 59}},  // R1.221
        {nullptr, T(12033, 108, {0, 0, 0, 'm'}, "next autumn", nullptr), {48, 36, 60}},  // R1.222
        {nullptr, T(12033, 108, {0, 0, 0, 'm'}, "next autumn", nullptr), {48, 60}},  // R1.223
        {nullptr, T(12033, 108, {0, 0, 0, 'm'}, "next winter", nullptr), {48, 36, 61}},  // R1.224
        {nullptr, T(12033, 108, {0, 0, 0, 'm'}, "next winter", nullptr), {48, 61}},  // R1.225
        {nullptr, T(12033, 108, {0, 0, 0, 'm'}, "the spring after next", nullptr), {49, 36, 58}},  // R1.226
        {nullptr, T(12033, 108, {0, 0, 0, 'm'}, "the spring after next", nullptr), {49, 58}},  // R1.227
        {nullptr, T(12033, 108, {0, 0, 0, 'm'}, "the summer after next", nullptr), {49, 36, 59}},  // R1.228
        {nullptr, T(12033, 108, {0, 0, 0, 'm'}, "the summer after next", nullptr), {49, 59}},  // R1.229
        {nullptr, T(12033, 108, {0, 0, 0, 'm'}, "the autumn after next", nullptr), {49, 36, 60}},  // R1.230
        {nullptr, T(12033, 108, {0, 0, 0, 'm'}, "the autumn after next", nullptr), {49, 60}},  // R1.231
        {nullptr, T(12033, 108, {0, 0, 0, 'm'}, "the winter after next", nullptr), {49, 36, 61}},  // R1.232
        {nullptr, T(12033, 108, {0, 0, 0, 'm'}, "the winter after next", nullptr), {49, 61}},  // R1.233
        {ExprDateAction(234), T(138, 108, {0, 0, 0, 0}, kExprTextUnset, nullptr), {109, 22}},  // R1.234
        {ExprDateAction(235), T(138, 108, {0, 0, 0, 0}, kExprTextUnset, nullptr), {109, 23}},  // R1.235
        {ExprDateAction(236), T(138, 108, {0, 0, 0, 0}, kExprTextUnset, nullptr), {37, 109}},  // R1.236
        {ExprDateAction(237), T(138, 108, {0, 0, 0, 0}, kExprTextUnset, nullptr), {37, 109, 38}},  // R1.237
        {ExprDateAction(238), T(139, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {109, 119, 86}},  // R1.238
        {ExprDateAction(239), T(138, 108, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10002, 38}},  // R1.239
        {ExprDateAction(240), T(138, 108, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {41, 90, 38}},  // R1.240
        {ExprDateAction(241), T(138, 108, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {41, 109, 38}},  // R1.241
        {ExprDateAction(242), T(140, 108, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10002, 39}},  // R1.242
        {ExprDateAction(243), T(140, 108, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {41, 90, 39}},  // R1.243
        {ExprDateAction(244), T(140, 108, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {41, 109, 39}},  // R1.244
        {nullptr, T(141, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10002}},  // R1.245
        {nullptr, T(141, 0, {0, 0, 0, 0}, "1", nullptr), {90}},  // R1.246
        {ExprDateAction(247), T(138, 108, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {10002, 26, 41, 141, 27, 38}},  // R1.247
        {ExprDateAction(248), T(138, 108, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {10002, 38, 26, 41, 141, 38, 27}},  // R1.248
        {ExprDateAction(249), T(138, 108, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {41, 141, 26, 10002, 27, 38}},  // R1.249
        {ExprDateAction(250), T(138, 108, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {41, 141, 38, 26, 10002, 38, 27}},  // R1.250
        {ExprDateAction(251), T(138, 108, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {42, 109, 38}},  // R1.251
        {ExprDateAction(252), T(139, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {109, 119}},  // R1.252
        {ExprDateAction(253), T(142, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {109, 120}},  // R1.253
        {ExprDateAction(254), T(143, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {138, 12036}},  // R1.254
        {nullptr, T(143, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {138}},  // R1.255
        {ExprDateAction(256), T(143, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {12031, 12036}},  // R1.256
        {nullptr, T(143, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {12031}},  // R1.257
        {nullptr, T(144, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {139}},  // R1.258
        {nullptr, T(145, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {142}},  // R1.259
        {ExprDateAction(260), T(140, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {143, 134, 127}},  // R1.260
        {ExprDateAction(261), T(140, 107, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {143, 134, 127, 83}},  // R1.261
        {ExprDateAction(262), T(140, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {143, 134, 126}},  // R1.262
        {ExprDateAction(263), T(140, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {143, 134, 128}},  // R1.263
        {ExprDateAction(264), T(140, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {143, 134}},  // R1.264
        {ExprDateAction(265), T(140, 108, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {12032, 131}},  // R1.265
        {ExprDateAction(266), T(140, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {138, 36, 134}},  // R1.266
        {ExprDateAction(267), T(140, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {134, 127}},  // R1.267
        {ExprDateAction(268), T(140, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {134, 36, 127}},  // R1.268
        {ExprDateAction(269), T(140, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {134, 126}},  // R1.269
        {ExprDateAction(270), T(140, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {134, 36, 126}},  // R1.270
        {ExprDateAction(271), T(140, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {134, 127, 83}},  // R1.271
        {nullptr, T(84, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {83}},  // R1.272
        {ExprDateAction(273), T(140, 107, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {10000, 85, 10000, 84}},  // R1.273
        {ExprDateAction(274), T(140, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {134, 128}},  // R1.274
        {nullptr, T(140, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {12034}},  // R1.275
        {nullptr, T(140, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {12038}},  // R1.276
        {ExprDateAction(277), T(140, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {126}},  // R1.277
        {ExprDateAction(278), T(140, 107, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {124}},  // R1.278
        {ExprDateAction(279), T(140, 107, {0, 0, 0, 0}, kExprTextUnset, nullptr), {83}},  // R1.279
        {nullptr, T(140, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {128}},  // R1.280
        {ExprDateAction(281), T(140, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {134}},  // R1.281
        {ExprDateAction(282), T(140, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {143}},  // R1.282
        {ExprDateAction(283), T(146, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {140, 107}},  // R1.283
        {nullptr, T(146, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {140}},  // R1.284
        {nullptr, T(147, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {146}},  // R1.285
        {ExprDateAction(286), T(148, 110, {0, 0, 0, 0}, kExprTextUnset, nullptr), {145, 136}},  // R1.286
        {nullptr, T(148, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {129}},  // R1.287
        {nullptr, T(148, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {135}},  // R1.288
        {nullptr, T(148, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {144}},  // R1.289
        {ExprDateAction(290), T(149, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {148, 106}},  // R1.290
        {nullptr, T(149, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {148}},  // R1.291
        {ExprDateAction(292), T(150, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {12006, 149}},  // R1.292
        {nullptr, T(150, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {149}},  // R1.293
        {ExprDateAction(294), T(97, 106, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10000, 91}},  // R1.294
        {ExprDateAction(295), T(98, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10000, 92}},  // R1.295
        {ExprDateAction(296), T(99, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10000, 93}},  // R1.296
        {ExprDateAction(297), T(151, 106, {0, 0, 0, 0}, kExprTextUnset, nullptr), {81, 97, 98, 99}},  // R1.297
        {ExprDateAction(298), T(151, 106, {0, 0, 0, 0}, kExprTextUnset, nullptr), {81, 10011}},  // R1.298
        {ExprDateAction(299), T(151, 106, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10011, 82}},  // R1.299
        {nullptr, T(151, 106, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10011}},  // R1.300
        {ExprDateAction(301), T(151, 106, {0, 0, 0, 0}, kExprTextUnset, nullptr), {97, 98, 99}},  // R1.301
        {ExprDateAction(302), T(151, 106, {0, 0, 0, 0}, kExprTextUnset, nullptr), {81, 10000, 91, 86}},  // R1.302
        {ExprDateAction(303), T(151, 106, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10000, 91, 86}},  // R1.303
        {ExprDateAction(304), T(151, 106, {0, 0, 0, 0}, kExprTextUnset, nullptr), {81, 10000, 91, 152, 87}},  // R1.304
        {ExprDateAction(305), T(151, 106, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10000, 91, 152, 87}},  // R1.305
        {ExprDateAction(306), T(151, 106, {0, 0, 0, 0}, kExprTextUnset, nullptr), {81, 10000, 91, 152, 88}},  // R1.306
        {ExprDateAction(307), T(151, 106, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10000, 91, 152, 88}},  // R1.307
        {ExprDateAction(308), T(151, 106, {0, 0, 0, 0}, kExprTextUnset, nullptr), {81, 97, 98}},  // R1.308
        {ExprDateAction(309), T(151, 106, {0, 0, 0, 0}, kExprTextUnset, nullptr), {97, 98}},  // R1.309
        {ExprDateAction(310), T(151, 106, {0, 0, 0, 0}, kExprTextUnset, nullptr), {81, 97}},  // R1.310
        {ExprDateAction(311), T(151, 106, {0, 0, 0, 0}, kExprTextUnset, nullptr), {97}},  // R1.311
        {ExprDateAction(312), T(151, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {12039}},  // R1.312
        {ExprDateAction(313), T(151, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {140, 36, 12039}},  // R1.313
        {ExprDateAction(314), T(151, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {140, 12039}},  // R1.314
        {ExprDateAction(315), T(153, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {151, 107}},  // R1.315
        {nullptr, T(153, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {151}},  // R1.316
        {ExprDateAction(317), T(154, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {12006, 153}},  // R1.317
        {nullptr, T(154, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {153}},  // R1.318
        {ExprDateAction(319), T(155, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {109, 94}},  // R1.319
        {ExprDateAction(320), T(152, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {109, 95}},  // R1.320
        {ExprDateAction(321), T(156, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {109, 96}},  // R1.321
        {ExprDateAction(322), T(157, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {155, 152, 156}},  // R1.322
        {ExprDateAction(323), T(157, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {155, 152}},  // R1.323
        {ExprDateAction(324), T(157, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {152, 156}},  // R1.324
        {ExprDateAction(325), T(157, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {156, 109}},  // R1.325
        {ExprDateAction(326), T(157, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {155}},  // R1.326
        {ExprDateAction(327), T(157, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {152}},  // R1.327
        {ExprDateAction(328), T(157, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {156}},  // R1.328
        {ExprDateAction(329), T(157, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {109, 94, 86}},  // R1.329
        {ExprDateAction(330), T(158, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {157, 106}},  // R1.330
        {nullptr, T(158, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {157}},  // R1.331
        {ExprDateAction(332), T(159, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {12006, 158}},  // R1.332
        {nullptr, T(159, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {158}},  // R1.333
        {ExprDateAction(334), T(160, 104, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {159, 12043}},  // R1.334
        {ExprDateAction(335), T(160, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {154, 12044}},  // R1.335
        {nullptr, T(160, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {154}},  // R1.336
        {ExprDateAction(337), T(161, 104, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {150, 12043}},  // R1.337
        {ExprDateAction(338), T(161, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {147, 12044}},  // R1.338
        {nullptr, T(161, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {147}},  // R1.339
        {nullptr, T(20001, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {161}},  // R1.340
        {nullptr, T(20001, -1, {0, 0, 0, 0xFF}, kExprTextUnset, nullptr), {160}},  // R1.341
        {nullptr, T(162, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {159}},  // R1.342
        {nullptr, T(20002, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {150}},  // R1.343
        {nullptr, T(20002, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {159}},  // R1.344
        {nullptr, T(20002, -1, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {163}},  // R1.345
        {nullptr, T(20002, -1, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {164}},  // R1.346
        {nullptr, T(20007, 96, {0, 0, 0, 0}, kExprTextUnset, nullptr), {165}},  // R1.347
        {ExprDateAction(348), T(20007, 96, {0, 0, 0, 0}, kExprTextUnset, nullptr), {109, 24}},  // R1.348
        {nullptr, T(20007, 96, {0, 0, 0, 0}, kExprTextUnset, nullptr), {166}},  // R1.349
        {ExprDateAction(350), T(165, 96, {0, 0, 0, 0}, kExprTextUnset, nullptr), {166, 109, 51}},  // R1.350
        {ExprDateAction(351), T(166, 96, {0, 0, 0, 0}, kExprTextUnset, nullptr), {109, 167}},  // R1.351
        {ExprDateAction(352), T(168, 0, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {124, 25, 124}},  // R1.352
        {ExprDateAction(353), T(169, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {111, 50}},  // R1.353
        {ExprDateAction(354), T(170, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {111, 121}},  // R1.354
        {ExprDateAction(355), T(170, 0, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {132, 25, 132}},  // R1.355
        {ExprDateAction(356), T(171, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {111, 119}},  // R1.356
        {ExprDateAction(357), T(171, 0, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {139, 25, 139}},  // R1.357
        {nullptr, T(163, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {172}},  // R1.358
        {nullptr, T(163, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {171}},  // R1.359
        {ExprDateAction(360), T(163, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {143, 169}},  // R1.360
        {ExprDateAction(361), T(163, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {143, 134, 168}},  // R1.361
        {nullptr, T(163, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {169}},  // R1.362
        {nullptr, T(163, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {170}},  // R1.363
        {nullptr, T(163, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {168}},  // R1.364
        {nullptr, T(163, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {173}},  // R1.365
        {ExprDateAction(366), T(163, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {134, 168}},  // R1.366
        {ExprDateAction(367), T(163, 110, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {140, 25, 140}},  // R1.367
        {ExprDateAction(368), T(163, 110, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {148, 25, 148}},  // R1.368
        {ExprDateAction(369), T(174, 0, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {99, 25, 99}},  // R1.369
        {ExprDateAction(370), T(175, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {111, 96}},  // R1.370
        {ExprDateAction(371), T(175, 0, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {156, 25, 156}},  // R1.371
        {ExprDateAction(372), T(176, 0, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {98, 25, 98}},  // R1.372
        {ExprDateAction(373), T(177, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {111, 95}},  // R1.373
        {ExprDateAction(374), T(177, 0, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {152, 25, 152}},  // R1.374
        {ExprDateAction(375), T(178, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {111, 91}},  // R1.375
        {ExprDateAction(376), T(178, 0, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {97, 25, 97}},  // R1.376
        {ExprDateAction(377), T(179, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {111, 94}},  // R1.377
        {ExprDateAction(378), T(179, 0, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {155, 25, 155}},  // R1.378
        {nullptr, T(164, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {178}},  // R1.379
        {nullptr, T(164, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {179}},  // R1.380
        {ExprDateAction(381), T(164, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {97, 176}},  // R1.381
        {ExprDateAction(382), T(164, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {97, 98, 174}},  // R1.382
        {nullptr, T(164, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {177}},  // R1.383
        {nullptr, T(164, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {175}},  // R1.384
        {ExprDateAction(385), T(164, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {98, 174}},  // R1.385
        {ExprDateAction(386), T(164, 110, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {151, 25, 151}},  // R1.386
        {ExprDateAction(387), T(164, 110, {0, 0, 'p', 0}, kExprTextUnset, nullptr), {157, 25, 157}},  // R1.387
        {nullptr, T(180, 110, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {150}},  // R1.388
        {nullptr, T(180, -1, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {163}},  // R1.389
        {ExprDateAction(390), T(181, 110, {0, 0, 'p', 0xFF}, kExprTextUnset, nullptr), {12046, 180}},  // R1.390
        {nullptr, T(20002, 110, {0, 0, 'p', 0xFF}, kExprTextUnset, nullptr), {181}},  // R1.391
        {nullptr, T(20008, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10017}},  // R1.392
        {ExprDateAction(393), T(10017, 27, {0, 0, 0, 0}, kExprTextUnset, nullptr), {140, 182}},  // R1.393
        {ExprDateAction(394), T(20009, -1, {0, 'u', 0, 0}, kExprTextUnset, nullptr), {15, 20009}},  // R1.394
        {ExprDateAction(395), T(20009, -1, {0, 'u', 0, 0}, kExprTextUnset, nullptr), {183, 12009}},  // R1.395
        {ExprDateAction(396), T(20009, -1, {0, 'u', 0, 0}, kExprTextUnset, nullptr), {12007, 183}},  // R1.396
        {nullptr, T(183, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {109}},  // R1.397
        {ExprDateAction(398), T(183, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10004}},  // R1.398
        {ExprDateAction(399), T(21001, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10014, 12028}},  // R1.399
        {ExprDateAction(400), T(21000, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10014, 12029}},  // R1.400
        {ExprDateAction(401), T(21002, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {36, 20002, 12012}},  // R1.401
        {ExprDateAction(402), T(21002, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {20002, 12012}},  // R1.402
        {ExprDateAction(403), T(21002, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {12010, 20002, 12013}},  // R1.403
        {ExprDateAction(404), T(21002, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10014, 12014}},  // R1.404
        {ExprDateAction(405), T(21002, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {12011, 10014, 12015}},  // R1.405
        {ExprDateAction(406), T(21003, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {36, 20002, 12016}},  // R1.406
        {ExprDateAction(407), T(21003, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {20002, 12016}},  // R1.407
        {ExprDateAction(408), T(21003, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {12010, 20002, 12017}},  // R1.408
        {ExprDateAction(409), T(21004, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {20002, 12020}},  // R1.409
        {ExprDateAction(410), T(21004, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {12010, 20002, 12021}},  // R1.410
        {ExprDateAction(411), T(21006, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {20002, 12024}},  // R1.411
        {ExprDateAction(412), T(21006, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {12010, 20002, 12025}},  // R1.412
        {ExprDateAction(413), T(20009, -1, {0, 'u', 0, 0}, kExprTextUnset, nullptr), {15, 109, 184}},  // 第3条
        {ExprDateAction(414), T(20009, -1, {0, 'u', 0, 0}, kExprTextUnset, nullptr), {109, 185}},  // 3章
        {nullptr, T(12001, 0, {'n', 'c', 0, 0}, "", nullptr), {12052}},  // つ
        {nullptr, T(12005, 0, {0, 0, 0, 0}, "", nullptr), {12053}},  // 番目
        {nullptr, T(12001, 0, {'n', 'c', 0, 0}, "stage,stages", nullptr), {12054}},  // 段
        {nullptr, T(12001, 6, {'n', 'c', 0, 0}, "person,people", nullptr), {12055}},  // 人, 名
    };
}

}  // namespace

// Gives access to the single dates and quantities table, building it on the first call. The
// reference is not const because sorting reorders the lexicon and the rules inside the table, so a
// caller must not hold on to a position in either across SortExprRuleTables. Item runs stay where
// they are, which keeps the item indexes in the entries and rules valid after sorting.
ExprRuleTable& ExprBuiltinTable1()
{
    // The lambda runs once, when control first reaches this line, and later calls find the same
    // object with whatever sorting and cached lookups it has gained since. The language guards
    // this initialisation against concurrent first calls, but that protection ends there: later
    // changes to the table rely on the engine serialising its calls. Building on first use also
    // means that nothing depends on the order in which the static objects of different source
    // files are initialised.
    static ExprRuleTable table = [] {
        // The position of a row in this vector becomes the index of its item, because items 0 to
        // the lexicon count less 1 belong to the entries in stored order. The three blocks must
        // therefore be joined in this order; swapping them would renumber the items and change the
        // order in which equal readings come out.
        std::vector<ExprLexRow> lexicon(std::begin(kLexiconBeforeEras), std::end(kLexiconBeforeEras));
        // The era rows come from a plain pointer and a count, so the range end is computed instead
        // of taken with std::end. They go in the gap between symbols 40 and 42; rules such as
        // R1.241, which reads 41, a number and 年 as a year, use symbol 41, which appears in
        // neither array here and is made by no rule.
        lexicon.insert(lexicon.end(), kExprEraRows, kExprEraRows + kExprEraRowCount);
        // Closes the lexicon, so its size is final from here on. The rules' item runs start right
        // after the last lexicon item, which means that each row added to any of the three blocks
        // moves every rule's first item up by one; no index is written by hand, so nothing has to
        // be adjusted for it.
        lexicon.insert(lexicon.end(), std::begin(kLexiconAfterEras), std::end(kLexiconAfterEras));
        // Kept in a named variable so that the rows are still alive while the builder reads them
        // through data(); a pointer taken from a temporary in an earlier statement would dangle.
        // Both vectors end with the lambda, but the surfaces and texts in these rows are string
        // literals, which last for the whole run.
        const std::vector<ExprRuleRow> rules = Rules();
        // The builder lays out one item per lexicon row and then, for each rule, its mother
        // followed by its daughters. With L lexicon rows, R1.0 has one daughter and takes items L
        // and L+1, R1.1 starts at L+2, and as R1.0 to R1.31 have one daughter each, R1.32 starts
        // at L+64. Its three daughters 109, 12008 and 109 give it an item count of 4, so R1.33
        // starts at L+68. The key of R1.32 is 109, its first daughter, by which the rules are
        // later sorted.
        return BuildExprRuleTable(lexicon.data(), lexicon.size(), rules.data(), rules.size());
    }();
    // Returning the object itself and not a copy matters for the lazily built lookups too: they
    // remember the addresses and sizes of the vectors they were made from, so a copied table has
    // its storage elsewhere and would have to build them again.
    return table;
}
