#pragma once

#include "numexpr/ExprChart.h"

// The actions of the dates and quantities table and of the names and addresses table, by the
// stored index of the rule that carries each; null for a rule without one.
ExprAction ExprDateAction(int rule);
ExprAction ExprNameAction(int rule);
