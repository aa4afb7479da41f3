/*
 * Keeps one process-wide list of category codes and searches it from front to back. The list is
 * built from the table below on first use, with the names converted to Shift-JIS, and later
 * registrations go to its end. Both searches return pointers into the list, so its entries must
 * not move or be removed while callers hold them.
 */
#include "standin/FeatureCodeRegistry.h"

#include "text/SJISConvert.h"

#include <array>
#include <deque>

namespace {

struct BuiltinFeature {
    const char* symbol;
    const char* japaneseName;
};

// The built-in categories in number order (1 to 119) with their Japanese names (UTF-8 here,
// Shift-JIS in the registry).
constexpr std::array<BuiltinFeature, 119> kBuiltinFeatures = {{
    {"DIV", "制限なし"}, {"CON", "具体物"}, {"NAT", ""}, {"LIF", ""}, {"ANI", ""},
    {"HUM", "人間"}, {"HUMDR", ""}, {"QAD", ""}, {"BIR", ""}, {"ISC", ""},
    {"FIS", ""}, {"XANI", "その他の動物"}, {"PLA", ""}, {"TRE", ""}, {"FLO", ""},
    {"XPLA", ""}, {"XLIF", ""}, {"IAN", ""}, {"GEO", ""}, {"SUB", ""},
    {"SOL", ""}, {"LIQ", ""}, {"GAS", ""}, {"XSUB", ""}, {"XIAN", ""},
    {"XNAT", ""}, {"ART", "人工物"}, {"AUT", ""}, {"VEH", ""}, {"GON", ""},
    {"GIN", ""}, {"RID", ""}, {"BOA", ""}, {"TAK", ""}, {"XVEH", ""},
    {"XAUT", ""}, {"INS", ""}, {"USB", ""}, {"FAD", ""}, {"BLD", ""},
    {"CLOTHING", ""}, {"XART", ""}, {"ORG", "組織"}, {"NTN", ""}, {"CMP", ""},
    {"XORG", ""}, {"XCON", ""}, {"ABS", "抽象事"}, {"ACT", "動き"}, {"PHY", ""},
    {"SPORTS", ""}, {"COM", ""}, {"LIN", ""}, {"XCOM", ""}, {"MEN", ""},
    {"RTN", ""}, {"EMO", ""}, {"SEN", ""}, {"XMEN", ""}, {"PHE", ""},
    {"GPH", ""}, {"PPH", ""}, {"NPH", ""}, {"SPH", ""}, {"XPHE", ""},
    {"XACT", ""}, {"REL", ""}, {"EXI", ""}, {"XREL", ""}, {"APR", "抽象物"},
    {"INT", ""}, {"MET", ""}, {"REM", ""}, {"REA", ""}, {"CUS", ""},
    {"XAPR", ""}, {"ATT", "属性"}, {"NAM", ""}, {"MAN", ""}, {"COL", ""},
    {"FOR", ""}, {"MOA", ""}, {"XMAN", ""}, {"CHA", ""}, {"DEG", ""},
    {"FRE", ""}, {"XDEG", ""}, {"QUA", "数量"}, {"NUM", "数"}, {"UNI", "単位"},
    {"DIS", ""}, {"WEI", ""}, {"CAP", ""}, {"ARE", ""}, {"MON", "貨幣"},
    {"AGE", ""}, {"ANG", ""}, {"RAT", "比率"}, {"XUNI", ""}, {"XQUA", ""},
    {"XATT", ""}, {"XABS", ""}, {"XDIV", ""}, {"TIM", "時間"}, {"PUN", "時点"},
    {"TAT", "時刻"}, {"TON", ""}, {"TIN", ""}, {"XPUN", ""}, {"DUR", "期間"},
    {"XTIM", ""}, {"LOC", "場所"}, {"POI", ""}, {"SPA", ""}, {"DIR", ""},
    {"PLN", "地名"}, {"XLOC", ""}, {"MOD", "話者の判断"}, {"SUF", "被害"},
}};

// Lies outside the numbers 1 to 119 that the table positions give, so it cannot clash with a
// built-in category.
constexpr int kEquValue = -1;

// Goes through wide characters, the common form between the two conversions. An empty name is
// converted like the others.
std::string ToSJIS(const char* utf8)
{
    std::wstring wide;
    UTF8ToWide(utf8, wide);
    std::string sjis;
    WideToSJIS(wide, sjis);
    return sjis;
}

// A category's number is its table position plus one: "DIV" at index 0 gets 1 and "SUF" at index
// 118 gets 119. Inserting or reordering rows therefore renumbers the categories after them.
std::deque<FeatureCode> MakeRegistry()
{
    std::deque<FeatureCode> codes;
    for (std::size_t i = 0; i < kBuiltinFeatures.size(); ++i)
        codes.push_back(FeatureCode{ToSJIS(kBuiltinFeatures[i].japaneseName), kBuiltinFeatures[i].symbol,
                                    static_cast<int>(i + 1)});
    codes.push_back(FeatureCode{"", "EQU", kEquValue});
    return codes;
}

// The local static is built at the first call, so code that runs during static initialisation can
// already use it. A deque is needed because push_back leaves references to its elements valid; a
// vector could move them and break pointers handed out earlier.
std::deque<FeatureCode>& Registry()
{
    static std::deque<FeatureCode> codes = MakeRegistry();
    return codes;
}

}  // namespace

// Compares the whole symbol, case included. The first match wins, so a symbol registered again
// later does not hide the earlier entry.
const FeatureCode* FindFeatureBySymbol(const std::string& symbol)
{
    for (const FeatureCode& code : Registry()) {
        if (code.symbol == symbol)
            return &code;
    }
    return nullptr;
}

// The earliest entry wins here too: after registering another symbol with value 5, a search for 5
// still returns "ANI".
const FeatureCode* FindFeatureByValue(int value)
{
    for (const FeatureCode& code : Registry()) {
        if (code.value == value)
            return &code;
    }
    return nullptr;
}

// Does not look for duplicates; a repeated symbol or value is stored but the searches stop at the
// earlier entry.
void RegisterFeatureCode(const std::string& symbol, int value)
{
    Registry().push_back(FeatureCode{"", symbol, value});
}
