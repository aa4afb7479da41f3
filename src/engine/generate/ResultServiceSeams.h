#pragma once

#include "generate/DeterminerChoice.h"
#include "generate/NounModifiers.h"

class EnglishGenerator;
struct EnglishNode;

// Where the reduction of a relative clause plugs into noun groups. Until it is built the clause
// keeps its shape (ResultServiceSeams.cpp).

// The node that replaces a relative clause, or null when it keeps its shape; extra is set to null.
EnglishNode* ReduceRelativeClause(EnglishNode* clause, bool noInfinitive, bool withTo, EnglishNode** extra);
