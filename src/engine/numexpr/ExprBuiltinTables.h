#pragma once

#include "numexpr/ExprChart.h"

#include <initializer_list>

// The engine's three built-in rule tables, built from their rows on first use.
ExprRuleTable& ExprBuiltinTable1();
ExprRuleTable& ExprBuiltinTable2();
ExprRuleTable& ExprBuiltinTable3();

// The lexicon rows of the era names (one group of the dates table).
extern const ExprLexRow kExprEraRows[];
extern const std::size_t kExprEraRowCount;

// An item of a built-in table: its symbol, feature, up to four marks, text and words.
inline ExprItem MakeExprTableItem(int32_t symbol, int32_t feature, std::initializer_list<int> marks, const char* text,
                                  ExprWordRef* words)
{
    ExprItem item;
    item.symbol = symbol;
    item.feature = feature;
    int k = 0;
    for (int mark : marks)
        item.marks[k++] = static_cast<uint8_t>(mark);
    item.text = text;
    item.words = words;
    item.tableFlag = 1;
    return item;
}
