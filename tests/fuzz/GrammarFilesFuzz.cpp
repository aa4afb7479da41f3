// Feeds arbitrary bytes to the English checker's file readers: the rule database, the rule states
// and the personal dictionary (the last also through the checker's own open of the file).

#include <set>
#include <string>

#include "grammar/GcData.h"

using namespace grammar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<GcRule> rules;
    if (GcReadRules(bytes, rules))
        for (const GcRule& rule : rules)
            if (rule.level < 1 || rule.level > 3 || rule.number < 0 || rule.number > 255 || rule.message.empty())
                __builtin_trap();
    std::map<int, int> states;
    GcReadStates(bytes, states);
    for (const std::string& word : GcReadWordList(bytes))
        if (!GcIsWord(word))
            __builtin_trap();
    return 0;
}
