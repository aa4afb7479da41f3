#pragma once

// A small code registry for the dictionary file tests: a few codes of the
// fields a new file's code table starts with, the codes with a fixed role in
// records, and new codes appended for unknown names.

#include <map>
#include <string>

#include "dict/JDCodeRegistry.h"

class FakeCodeRegistry : public JDCodeRegistry {
public:
    FakeCodeRegistry()
    {
        names_ = {{3, "JIKEIGO"}, {4, "N"},     {5, "V"},        {23, "METAWORD"},
                  {24, "LOCT"},   {45, "IT5"}, {87, "KF"},      {1075, "SRCFILE"}};
        JDCodeRegistry::Install(this);
    }
    ~FakeCodeRegistry() override { JDCodeRegistry::Install(nullptr); }

    int32_t CodeCount() const override { return count_; }
    bool FieldCodes(int32_t field, int32_t& first, int32_t& count) const override
    {
        switch (field) {
        case JDFieldPOS: first = 4; count = 2; return true;
        case JDFieldIT: first = 45; count = 1; return true;
        case JDFieldKFORM: first = 87; count = 1; return true;
        default: return false;
        }
    }
    std::string CodeName(int32_t code) const override
    {
        const auto found = names_.find(code);
        return found == names_.end() ? std::string() : found->second;
    }
    int32_t CodeByName(const std::string& name) const override
    {
        for (const auto& [code, text] : names_) {
            if (text == name)
                return code;
        }
        return 0;
    }
    int32_t RegisterUnknownCode(const std::string& name) override
    {
        names_[count_] = name;
        unknownNames_.push_back(name);
        return count_++;
    }

    std::vector<std::string> unknownNames_;

private:
    std::map<int32_t, std::string> names_;
    int32_t count_ = 1077;
};
