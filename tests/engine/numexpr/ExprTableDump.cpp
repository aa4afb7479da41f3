// Prints the built-in expression tables (1, 2 or 3, all by default) in their written notation,
// for comparing the data with the grammar's description.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ExprTableDumpText.h"
#include "numexpr/ExprBuiltinTables.h"

int main(int argc, char** argv)
{
    const int only = argc > 1 ? std::atoi(argv[1]) : 0;
    const ExprTableSet& set = BuiltinExprTables();
    const ExprRuleTable* tables[] = {set.table1, set.table2, set.table3};
    for (int t = 1; t <= 3; ++t)
        if (only == 0 || only == t)
            std::fputs(ExprTableDump(*tables[t - 1], t).c_str(), stdout);
    return 0;
}
