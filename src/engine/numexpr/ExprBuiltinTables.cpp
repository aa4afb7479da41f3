#include "numexpr/ExprBuiltinTables.h"

// Tables 1 and 3 (dates, quantities, names and addresses) hold no rows yet: until they do, a
// recognition finds only what a caller's own tables give.
ExprRuleTable& ExprBuiltinTable1()
{
    static ExprRuleTable table;
    return table;
}

ExprRuleTable& ExprBuiltinTable3()
{
    static ExprRuleTable table;
    return table;
}
