#pragma once

#include "numexpr/ExprChart.h"

// The number, quantity and amount actions of the dates and quantities table by stored rule index;
// null for a rule that has none of them.
ExprAction ExprQuantityAction(int rule);
