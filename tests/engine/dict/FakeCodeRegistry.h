#pragma once

// A small code registry for the dictionary file tests: a few codes of the
// fields a new file's code table starts with, the codes with a fixed role in
// records, and new codes appended for unknown names.

#include "NameTableCodeRegistry.h"

class FakeCodeRegistry : public NameTableCodeRegistry {
public:
    FakeCodeRegistry() : NameTableCodeRegistry(1077)
    {
        names_ = {{3, "JIKEIGO"}, {4, "N"},     {5, "V"},        {23, "METAWORD"},
                  {24, "LOCT"},   {45, "IT5"}, {87, "KF"},      {1075, "SRCFILE"}};
    }

    bool FieldCodes(int32_t field, int32_t& first, int32_t& count) const override
    {
        switch (field) {
        case JDFieldPOS: first = 4; count = 2; return true;
        case JDFieldIT: first = 45; count = 1; return true;
        case JDFieldKFORM: first = 87; count = 1; return true;
        default: return false;
        }
    }
};
