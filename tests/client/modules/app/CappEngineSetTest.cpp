/*
 * Checks how a set of engine records is loaded from numbered strings. String 605 holds the count
 * and the strings from 606 upward hold one record apiece: direction, program id and path,
 * separated by line breaks. One test loads the program's own strings, the other passes a lookup
 * over a map so that broken input can be tried.
 */
#include "modules/app/CappEngineSet.h"

#include <gtest/gtest.h>

#include <map>

TEST(CappEngineSet, TheProgramsOwnSetHoldsBothDirections)
{
    CappEngineSet set;
    ASSERT_TRUE(set.Load());
    ASSERT_EQ(set.Count(), 2);
    EXPECT_EQ(set.Records()[0].direction, 0);
    EXPECT_STREQ(set.Records()[0].progId, "TrnSrvEJ.DocumentM.mir4");
    EXPECT_STREQ(set.Records()[1].path, "je/bin/mirje4M");
}

TEST(CappEngineSet, MalformedStringsAreRefusedAndWhatWasReadIsFreed)
{
    struct Case {
        const char* what;
        std::map<unsigned, std::string> strings;
        bool loads;
    };
    const std::string ej = "0\nEJ.Class\nej/bin/e";
    // With a count of 2 and a good 606, a short or absent 607 still refuses the whole set. A count
    // of 0 is a valid, empty set, not a failure.
    const std::vector<Case> cases = {
        {"good, extra field ignored", {{605, "1"}, {606, ej + "\nmore"}}, true},
        {"two fields", {{605, "2"}, {606, ej}, {607, "1\nJE.Class"}}, false},
        {"record 606 missing", {{605, "2"}, {607, ej}}, false},
        {"second record missing", {{605, "2"}, {606, ej}}, false},
        {"count missing", {{606, ej}}, false},
        {"negative count", {{605, "-1"}, {606, ej}}, false},
        {"count not a number", {{605, "two"}}, false},
        {"direction not a number", {{605, "1"}, {606, "x\nEJ.Class\nej/bin/e"}}, false},
        {"no engines", {{605, "0"}}, true},
    };
    for (const auto& c : cases) {
        CappEngineSet set;
        const bool loaded = set.Load([&](unsigned id) -> std::optional<std::string> {
            auto it = c.strings.find(id);
            return it == c.strings.end() ? std::nullopt : std::optional<std::string>(it->second);
        });
        EXPECT_EQ(loaded, c.loads) << c.what;
        set.Free();  // ASan reports a string left behind or freed twice
        EXPECT_EQ(set.Count(), 0) << c.what;
    }
}
