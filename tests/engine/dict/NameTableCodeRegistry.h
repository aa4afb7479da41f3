#pragma once

// What the test code registries share: codes kept as a table of names, the registry installed for
// the process while the object lives, and unknown names appended as new codes.

#include "codes/JDCodeRegistry.h"

#include <map>
#include <string>
#include <vector>

class NameTableCodeRegistry : public JDCodeRegistry {
public:
    ~NameTableCodeRegistry() override { JDCodeRegistry::Install(nullptr); }

    int32_t CodeCount() const override { return count_; }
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

    // The names registered as unknown codes, in order.
    std::vector<std::string> unknownNames_;

protected:
    // The first unknown name gets the code firstUnknown.
    explicit NameTableCodeRegistry(int32_t firstUnknown) : count_(firstUnknown) { JDCodeRegistry::Install(this); }

    std::map<int32_t, std::string> names_;

private:
    int32_t count_;
};
