// The numeral table: kanji digits and their formal variants, 十/百/千 composition, digit strings,
// decimals, numbers joined by "：", "／" and "－", and numeral ranges. The other tables take its
// results as tokens (symbols 10000 and above) through the nested parse. Rows keep their stored
// order: the order of the results depends on it.

#include <cstdlib>
#include <iterator>
#include <string>

#include "numexpr/ExprActionHelpers.h"
#include "numexpr/ExprBuiltinTables.h"
#include "numexpr/ExprText.h"
#include "text/SJISText.h"

namespace {

std::string D(const ExprRuleContext* ctx, int i)
{
    return ctx->Text(i);
}

int Accept(ExprRuleContext* ctx, const std::string& text)
{
    return ExprAcceptText(ctx, text);
}

// Numbers that count tens, hundreds and thousands.
int TensUnits(ExprRuleContext* ctx, ExprItem*, char*)  // 二十三
{
    return Accept(ctx, D(ctx, 1) + D(ctx, 3));
}
int Tens(ExprRuleContext* ctx, ExprItem*, char*)  // 二十
{
    return Accept(ctx, D(ctx, 1) + "0");
}
int TwoDigits(ExprRuleContext* ctx, ExprItem*, char*)  // 二三
{
    return Accept(ctx, D(ctx, 1) + D(ctx, 2));
}
int TenUnits(ExprRuleContext* ctx, ExprItem*, char*)  // 十三
{
    return Accept(ctx, "1" + D(ctx, 2));
}
int Some(ExprRuleContext* ctx, ExprItem*, char*)  // 数
{
    return Accept(ctx, "?");
}
int SomeTensUnits(ExprRuleContext* ctx, ExprItem*, char*)  // 数十三
{
    return Accept(ctx, "?" + D(ctx, 3));
}
int SomeTens(ExprRuleContext* ctx, ExprItem*, char*)  // 数十
{
    return Accept(ctx, "?0");
}

// Digits padded to the width of the place they fill; a wider text refuses.
int PadAfter(ExprRuleContext* ctx, const std::string& head, int daughter, std::size_t width)
{
    std::string padded;
    if (!ExprZeroPad(width, D(ctx, daughter), padded))
        return 1;
    return Accept(ctx, head + padded);
}

int HundredsRest(ExprRuleContext* ctx, ExprItem*, char*)  // 三百二十
{
    return PadAfter(ctx, D(ctx, 1), 3, 2);
}
int SomeHundredsRest(ExprRuleContext* ctx, ExprItem*, char*)  // 数百二十
{
    return PadAfter(ctx, "?", 3, 2);
}
int Hundreds(ExprRuleContext* ctx, ExprItem*, char*)  // 三百
{
    return Accept(ctx, D(ctx, 1) + "00");
}
int SomeHundreds(ExprRuleContext* ctx, ExprItem*, char*)  // 数百
{
    return Accept(ctx, "?00");
}
int ThreeDigits(ExprRuleContext* ctx, ExprItem*, char*)  // 三二一
{
    return Accept(ctx, D(ctx, 1) + D(ctx, 2) + D(ctx, 3));
}
int HundredRest(ExprRuleContext* ctx, ExprItem*, char*)  // 百二十
{
    return PadAfter(ctx, "1", 2, 2);
}
int OneHundredRest(ExprRuleContext* ctx, ExprItem*, char*)  // 一百二十
{
    return PadAfter(ctx, "1", 3, 2);
}
int HundredSomeRest(ExprRuleContext* ctx, ExprItem*, char*)  // 百数十
{
    return PadAfter(ctx, "1", 2, 2);
}
int ThousandsRest(ExprRuleContext* ctx, ExprItem*, char*)  // 三千二百
{
    return PadAfter(ctx, D(ctx, 1), 3, 3);
}
int Thousands(ExprRuleContext* ctx, ExprItem*, char*)  // 三千
{
    return Accept(ctx, D(ctx, 1) + "000");
}
int SomeThousands(ExprRuleContext* ctx, ExprItem*, char*)  // 数千
{
    return Accept(ctx, "?000");
}
int FourDigits(ExprRuleContext* ctx, ExprItem*, char*)  // 二〇二〇
{
    return Accept(ctx, D(ctx, 1) + D(ctx, 2) + D(ctx, 3) + D(ctx, 4));
}
int ThousandRest(ExprRuleContext* ctx, ExprItem*, char*)  // 千二百
{
    return PadAfter(ctx, "1", 2, 3);
}

// Ranges, made only for the dates and quantities table.
int DigitRange(ExprRuleContext* ctx, ExprItem*, char*)  // 二～三
{
    if (!IsExprFirstTablePass())
        return 1;
    return Accept(ctx, D(ctx, 1) + "-" + D(ctx, 3));
}
int NumberRange(ExprRuleContext* ctx, ExprItem*, char*)  // 五～十
{
    if (!IsExprFirstTablePass() || std::atoi(ctx->Text(1)) > std::atoi(ctx->Text(3)))
        return 1;
    return Accept(ctx, D(ctx, 1) + "-" + D(ctx, 3));
}
int RangeWithSuffix(ExprRuleContext* ctx, const char* zeros)
{
    char out[kExprComposeLimit + 1];
    if (ExprSuffixRange(ctx->Text(1), zeros, out, sizeof out) != 0)
        return 1;
    return Accept(ctx, out);
}
int RangeTens(ExprRuleContext* ctx, ExprItem*, char*)  // 二～三十 as 20-30
{
    return RangeWithSuffix(ctx, "0");
}
int RangeTensLast(ExprRuleContext* ctx, ExprItem*, char*)  // 二～三十 as 2-30
{
    return Accept(ctx, D(ctx, 1) + "0");
}
int RangeHundreds(ExprRuleContext* ctx, ExprItem*, char*)  // 二～三百 as 200-300
{
    return RangeWithSuffix(ctx, "00");
}
int RangeHundredsLast(ExprRuleContext* ctx, ExprItem*, char*)  // 二～三百 as 2-300
{
    return Accept(ctx, D(ctx, 1) + "00");
}
int RangeThousands(ExprRuleContext* ctx, ExprItem*, char*)  // 二～三千 as 2000-3000
{
    return RangeWithSuffix(ctx, "000");
}
int RangeThousandsLast(ExprRuleContext* ctx, ExprItem*, char*)  // 二～三千 as 2-3000
{
    return Accept(ctx, D(ctx, 1) + "000");
}

// Decimals.
int Decimal(ExprRuleContext* ctx, ExprItem*, char*)  // 一・五
{
    return Accept(ctx, D(ctx, 1) + "." + D(ctx, 3));
}
int DecimalTwo(ExprRuleContext* ctx, ExprItem*, char*)  // 一・二五
{
    return Accept(ctx, D(ctx, 1) + "." + D(ctx, 3) + D(ctx, 4));
}

// Dates written in digits with "－": ２０２０－１－５; kanji numerals refuse.
int JoinDigitDate(ExprRuleContext* ctx)
{
    if (!IsDigitWrittenItem(ctx, 1) || !IsDigitWrittenItem(ctx, 3) || !IsDigitWrittenItem(ctx, 5))
        return 1;
    return Accept(ctx, D(ctx, 1) + "-" + D(ctx, 3) + "-" + D(ctx, 5));
}
int DigitDate(ExprRuleContext* ctx, ExprItem*, char*)
{
    return JoinDigitDate(ctx);
}
int LongDigitDate(ExprRuleContext* ctx, ExprItem*, char*)  // a year of five or more digits
{
    return JoinDigitDate(ctx);
}

// Clock-like numbers: 十二：三十, 十二：三十：十.
int Colon2(ExprRuleContext* ctx, ExprItem*, char*)
{
    return Accept(ctx, D(ctx, 1) + ":" + D(ctx, 3));
}
int Colon3(ExprRuleContext* ctx, ExprItem*, char*)
{
    return Accept(ctx, D(ctx, 1) + ":" + D(ctx, 3) + ":" + D(ctx, 5));
}

// Hyphenated numbers, made only for the names and addresses table: 一二－三四.
int Hyphen2(ExprRuleContext* ctx, ExprItem*, char*)
{
    if (IsExprFirstTablePass())
        return 1;
    return Accept(ctx, D(ctx, 1) + "-" + D(ctx, 3));
}
int Hyphen3(ExprRuleContext* ctx, ExprItem*, char*)
{
    if (IsExprFirstTablePass())
        return 1;
    return Accept(ctx, D(ctx, 1) + "-" + D(ctx, 3) + "-" + D(ctx, 5));
}
int Hyphen4(ExprRuleContext* ctx, ExprItem*, char*)
{
    if (IsExprFirstTablePass())
        return 1;
    return Accept(ctx, D(ctx, 1) + "-" + D(ctx, 3) + "-" + D(ctx, 5) + "-" + D(ctx, 7));
}

// A range of ratios written in digits: １：２～３：４, 1/2-3/4.
int RatioRange(ExprRuleContext* ctx, ExprItem*, char*)
{
    if (IsExprForeignTarget() || !IsExprFirstTablePass())
        return 1;
    for (int i : {1, 3, 5, 7}) {
        std::string source;
        GetExprItemSource(ctx, i, source);
        if (!IsExprDigitsText(source))
            return 1;
    }
    ctx->SetFeature(98);
    return Accept(ctx, D(ctx, 1) + D(ctx, 2) + D(ctx, 3) + "-" + D(ctx, 5) + D(ctx, 6) + D(ctx, 7));
}

// Mothers of this table take their category and marks from the template (none) and compute their
// text, unless the template gives one.
ExprItem N(int32_t symbol)
{
    ExprItem item = ExprMother(symbol);
    item.feature = 0;
    for (auto& mark : item.marks)
        mark = 0;
    return item;
}

ExprItem N(int32_t symbol, const char* text)
{
    ExprItem item = N(symbol);
    item.text = text;
    return item;
}

ExprItem RatioMother()
{
    ExprItem item = ExprMother(10014);
    item.marks[0] = 0;
    item.marks[1] = 'u';
    item.marks[2] = 0;
    item.marks[3] = 0;
    return item;
}

const ExprLexRow kLexicon[] = {
    {"\x81\x5A", 184, 0, {0, 0, 0, 0}, nullptr},  // 〇
    {"\x97\xEB", 185, 0, {0, 0, 0, 0}, nullptr},  // 零
    {"\x83\x5B\x83\x8D", 185, 0, {0, 0, 0, 0}, nullptr},  // ゼロ
    {"\x82\xBA\x82\xEB", 185, 0, {0, 0, 0, 0}, nullptr},  // ぜろ
    {"\x88\xEA", 186, 0, {0, 0, 0, 0}, nullptr},  // 一
    {"\x88\xEB", 187, 0, {0, 0, 0, 0}, "1"},  // 壱
    {"\x90\x94", 188, 0, {0, 0, 0, 0}, nullptr},  // 数
    {"\x89\xBD", 188, 0, {0, 0, 0, 0}, nullptr},  // 何
    {"\x8A\xF4", 188, 0, {0, 0, 0, 0}, nullptr},  // 幾
    {"\x93\xF1", 187, 0, {0, 0, 0, 0}, "2"},  // 二
    {"\x93\xF3", 187, 0, {0, 0, 0, 0}, "2"},  // 弐
    {"\x8E\x4F", 187, 0, {0, 0, 0, 0}, "3"},  // 三
    {"\x8E\x51", 187, 0, {0, 0, 0, 0}, "3"},  // 参
    {"\x8E\x6C", 187, 0, {0, 0, 0, 0}, "4"},  // 四
    {"\x8C\xDC", 187, 0, {0, 0, 0, 0}, "5"},  // 五
    {"\x8C\xDE", 187, 0, {0, 0, 0, 0}, "5"},  // 伍
    {"\x98\x5A", 187, 0, {0, 0, 0, 0}, "6"},  // 六
    {"\x8E\xB5", 187, 0, {0, 0, 0, 0}, "7"},  // 七
    {"\x94\xAA", 187, 0, {0, 0, 0, 0}, "8"},  // 八
    {"\x8B\xE3", 187, 0, {0, 0, 0, 0}, "9"},  // 九
    {"\x8F\x45", 189, 0, {0, 0, 0, 0}, nullptr},  // 拾
    {"\x8F\x5C", 189, 0, {0, 0, 0, 0}, nullptr},  // 十
    {"\x95\x53", 190, 0, {0, 0, 0, 0}, nullptr},  // 百
    {"\xE8\x99", 190, 0, {0, 0, 0, 0}, nullptr},  // 陌
    {"\x98\xCF", 190, 0, {0, 0, 0, 0}, nullptr},  // 佰
    {"\x90\xE7", 9, 0, {0, 0, 0, 0}, nullptr},  // 千
    {"\xE8\x94", 9, 0, {0, 0, 0, 0}, nullptr},  // 阡
    {"\x98\xC0", 9, 0, {0, 0, 0, 0}, nullptr},  // 仟
    {"\x81\x46", 191, 0, {0, 0, 0, 0}, nullptr},  // ：
    {"\x81\x46", 192, 0, {0, 0, 0, 0}, ":"},  // ：
    {"\x81\x5E", 192, 0, {0, 0, 0, 0}, "/"},  // ／
    {"\x81\x60", 25, 0, {0, 0, 0, 0}, nullptr},  // ～
    {"\x81\x7C", 25, 0, {0, 0, 0, 0}, nullptr},  // －
    {"\x81\x5C", 25, 0, {0, 0, 0, 0}, nullptr},  // ―
    {"\x81\x5D", 25, 0, {0, 0, 0, 0}, nullptr},  // ‐
    {"\x81\x5B", 25, 0, {0, 0, 0, 0}, nullptr},  // ー
    {"\x81\x7C", 193, 0, {0, 0, 0, 0}, nullptr},  // －
    {"\x81\x7C", 194, 0, {0, 0, 0, 0}, nullptr},  // －
    {"\x81\x5D", 194, 0, {0, 0, 0, 0}, nullptr},  // ‐
    {"\x81\x45", 195, 0, {0, 0, 0, 0}, nullptr},  // ・
    {"\x81\x44", 195, 0, {0, 0, 0, 0}, nullptr},  // ．
};

const ExprRuleRow kRules[] = {
    {nullptr, N(10009), {9001}},
    {nullptr, N(10009), {196}},
    {nullptr, N(196), {197}},
    {nullptr, N(196, "0"), {184}},
    {nullptr, N(198), {9002}},
    {nullptr, N(198), {197}},
    {nullptr, N(197, "1"), {186}},
    {nullptr, N(197), {187}},
    {nullptr, N(199), {9003}},
    {nullptr, N(199), {187}},
    {nullptr, N(199), {200}},
    {TensUnits, N(10000), {199, 189, 198}},
    {Tens, N(10000), {199, 189}},
    {TwoDigits, N(10000), {197, 196}},
    {TenUnits, N(10000), {189, 197}},
    {nullptr, N(10000, "10"), {189}},
    {nullptr, N(10000), {10009}},
    {Some, N(201), {188}},
    {SomeTensUnits, N(201), {188, 189, 198}},
    {SomeTens, N(201), {188, 189}},
    {nullptr, N(10006), {10000}},
    {nullptr, N(10006), {201}},
    {HundredsRest, N(10001), {199, 190, 10006}},
    {SomeHundredsRest, N(202), {188, 190, 10006}},
    {Hundreds, N(10001), {199, 190}},
    {SomeHundreds, N(202), {188, 190}},
    {ThreeDigits, N(10001), {197, 196, 196}},
    {HundredRest, N(10001), {190, 10006}},
    {HundredSomeRest, N(202), {190, 201}},
    {nullptr, N(10001, "100"), {190}},
    // A sum as a deed writes it spells the one of a hundred out (金一百万円 "one million yen"): without
    // it the 一 stood apart ("one one million yen") or a name took it (金一 Kaneichi).
    {nullptr, N(10001, "100"), {186, 190}},
    {OneHundredRest, N(10001), {186, 190, 10006}},
    {nullptr, N(10001), {10000}},
    {nullptr, N(202), {201}},
    {nullptr, N(10007), {10001}},
    {nullptr, N(10007), {202}},
    {ThousandsRest, N(10002), {198, 9, 10007}},
    {Thousands, N(10002), {198, 9}},
    {SomeThousands, N(203), {188, 9}},
    {FourDigits, N(10002), {197, 196, 196, 196}},
    {ThousandRest, N(10002), {9, 10007}},
    {nullptr, N(10002, "1000"), {9}},
    {nullptr, N(10002), {10001}},
    {nullptr, N(203), {202}},
    {nullptr, N(10008), {10002}},
    {nullptr, N(10008), {203}},
    {nullptr, N(10008, "0"), {185}},
    {DigitRange, N(204), {10009, 25, 10009}},
    {NumberRange, N(10010), {10008, 25, 10008}},
    {RangeTens, N(10010), {204, 189}},
    {RangeTensLast, N(10010), {204, 189}},
    {RangeHundreds, N(10010), {204, 190}},
    {RangeHundredsLast, N(10010), {204, 190}},
    {RangeThousands, N(10010), {204, 9}},
    {RangeThousandsLast, N(10010), {204, 9}},
    {Decimal, N(10005), {10001, 195, 196}},
    {DecimalTwo, N(10005), {10001, 195, 196, 196}},
    {DigitDate, N(10013), {10008, 193, 10008, 193, 10008}},
    {LongDigitDate, N(10013), {10003, 193, 10008, 193, 10008}},
    {Colon2, N(10011), {10000, 191, 10000}},
    {Colon3, N(10011), {10000, 191, 10000, 191, 10000}},
    {Hyphen2, N(10012), {10002, 194, 10002}},
    {Hyphen3, N(10012), {10002, 194, 10001, 194, 10002}},
    {Hyphen4, N(10012), {10002, 194, 10001, 194, 10001, 194, 10002}},
    {RatioRange, RatioMother(), {10002, 192, 10002, 25, 10002, 192, 10002}},
};

}  // namespace

ExprRuleTable& ExprBuiltinTable2()
{
    static ExprRuleTable table = BuildExprRuleTable(kLexicon, std::size(kLexicon), kRules, std::size(kRules));
    return table;
}
