#pragma once

#include "numexpr/ExprChart.h"

// The actions of the dates and quantities table and of the names and addresses table, by the
// stored index of the rule that carries each.
ExprAction ExprDateAction(int rule);
ExprAction ExprNameAction(int rule);

// The action of a rule whose composition is not written yet: it refuses every combination, so the
// rule makes nothing rather than a result without its English text.
int ExprActionNotBuilt(ExprRuleContext* ctx, ExprItem* items, char* scratch);
