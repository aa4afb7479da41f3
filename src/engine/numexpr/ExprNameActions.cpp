// The actions of the names and addresses table.

#include "numexpr/ExprActionHelpers.h"
#include "numexpr/ExprTableActions.h"

ExprAction ExprNameAction(int rule)
{
    switch (rule) {
    default:
        return ExprActionNotBuilt;
    }
}
