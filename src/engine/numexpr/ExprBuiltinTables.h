#pragma once

#include "numexpr/ExprChart.h"

// The engine's three built-in rule tables, built from their rows on first use.
ExprRuleTable& ExprBuiltinTable1();
ExprRuleTable& ExprBuiltinTable2();
ExprRuleTable& ExprBuiltinTable3();

// The lexicon rows of the era names (one group of the dates table).
extern const ExprLexRow kExprEraRows[];
extern const std::size_t kExprEraRowCount;
