// The actions of the dates, times and quantities table.

#include "numexpr/ExprActionHelpers.h"
#include "numexpr/ExprNumberWords.h"
#include "numexpr/ExprQuantityActions.h"
#include "numexpr/ExprTimeActions.h"
#include "numexpr/ExprTableActions.h"

int ExprActionNotBuilt(ExprRuleContext*, ExprItem*, char*)
{
    return 1;
}

ExprAction ExprDateAction(int rule)
{
    if (ExprAction action = ExprQuantityAction(rule))
        return action;
    if (ExprAction action = ExprTimeAction(rule))
        return action;
    return ExprActionNotBuilt;
}
