#pragma once

#include "TestFolder.h"
#include "dict/EWordFormDict.h"

#include <gtest/gtest.h>

// A small word-form dictionary with the rule indices the word list reads: go (went, gone, goes,
// going), be, big (bigger, biggest), child (children), apple (an), book, box, the pronouns I, he,
// they (set 6) and the article exception hour (an).
class WordFormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string base = (m_folder.Path() / "gendic").string();
        ASSERT_TRUE(WriteEWordFormDict(base, {
                                                 {"go", 71, 1, {90, 98, 1, 1}},
                                                 {"sign", 71, 1, {1, 1, 2, 1}},
                                                 {"have", 74, 1, {24, 24, 20, 2}},
                                                 {"will", 70, 1, {0, 0, 0, 0}},
                                                 {"can", 70, 1, {0, 0, 0, 0}},
                                                 {"big", 75, 1, {4, 4, 0, 0}},
                                                 {"good", 75, 1, {7, 7, 0, 0}},
                                                 {"child", 65, 1, {8, 0, 0, 0}},
                                                 {"apple", 65, 2, {2, 0, 0, 0}},
                                                 {"book", 65, 1, {2, 0, 0, 0}},
                                                 {"box", 65, 1, {1, 0, 0, 0}},
                                                 {"hour", 65, 2, {2, 0, 0, 0}},
                                                 {"I", 67, 2, {1, 2, 3, 19}},
                                                 {"he", 67, 1, {9, 10, 9, 21}},
                                                 {"they", 67, 1, {14, 15, 16, 24}},
                                             }));
        ASSERT_TRUE(m_forms.Open(base));
    }

    TestFolder m_folder{"wordforms"};
    EWordFormDict m_forms;
};
