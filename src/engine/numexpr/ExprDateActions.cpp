// The actions of the dates, times and quantities table.

#include "numexpr/ExprQuantityActions.h"
#include "numexpr/ExprTableActions.h"
#include "numexpr/ExprTimeActions.h"

ExprAction ExprDateAction(int rule)
{
    if (ExprAction action = ExprQuantityAction(rule))
        return action;
    return ExprTimeAction(rule);
}
