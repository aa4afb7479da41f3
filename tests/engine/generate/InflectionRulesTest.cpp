// Inflection by rule table: single rules, verb forms, form lists and the conjugation list buffer.

#include "WordFormFixture.h"
#include "generate/InflectionRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A rule is named by its set and its index in that set. Index 0 succeeds and leaves the word as it
// is, while an unknown set or index fails. The form is written in both cases: after a failure it
// must hold the word itself.
TEST(InflectionRules, ApplyRule)
{
    struct Case {
        const char* word;
        int set;
        int index;
        bool applied;
        const char* form;
    };
    // Rule 90 of the past set turns "go" into "went" but refuses "a", so a valid index alone does
    // not mean that a rule fits the word.
    const Case cases[] = {
        {"stop", kRuleSetIng, 4, true, "stopping"},
        {"try", kRuleSetPast, 3, true, "tried"},
        {"go", kRuleSetPast, 90, true, "went"},
        {"bite", kRuleSetParticiple, 93, true, "bitten"},
        {"child", kRuleSetPlural, 8, true, "children"},
        {"I", kRuleSetPronoun, 2, true, "me"},
        {"go", kRuleSetPast, 0, true, "go"},
        {"", kRuleSetPast, 1, false, ""},
        {"go", 8, 1, false, "go"},
        {"go", kRuleSetIng, 7, false, "go"},
        {"a", kRuleSetPast, 90, false, "a"},
        // A doubling suffix on an empty stem: the word is kept, never emptied.
        {"x", kRuleSetPast, 93, false, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.word << " " << c.set << ":" << c.index);
        // The marker would stay visible if a failing call left the output untouched.
        std::string form = "#";
        EXPECT_EQ(ApplyRule(c.word, c.set, c.index, form), c.applied);
        EXPECT_EQ(form, c.form);
    }
}

// "be" finds its forms without a record, while "go" needs one and comes back unchanged when it is
// null. In these cases form kind 1 is the present, 2 the past, 3 the participle and 4 the -ing
// form. A kind, number or person that matches nothing gives the plain word, not an error.
TEST(InflectionRules, ConjugateByTableAndRecord)
{
    // The second number is the past rule: 90 is the one that makes "went" from "go" in the
    // ApplyRule cases.
    const EWordFormDict::Forms go = {1, 90, 98, 1, 1};
    struct Case {
        const char* word;
        const EWordFormDict::Forms* record;
        int formKind, number, person;
        const char* form;
    };
    const Case cases[] = {
        {"be", nullptr, 1, 0, 3, "is"},   // person 3 without a number is singular
        {"be", nullptr, 0, 2, 0, "be"},   // no row has form kind 0
        {"be", nullptr, 1, 1, 1, "am"},
        {"be", nullptr, 2, 2, 3, "were"},
        {"be", nullptr, 4, 0, 0, "being"},
        {"go", &go, 2, 0, 0, "went"},
        {"go", &go, 3, 0, 0, "gone"},
        {"go", &go, 4, 0, 0, "going"},
        {"go", &go, 1, 1, 3, "goes"},
        {"go", &go, 1, 2, 3, "go"},
        {"go", &go, 9, 1, 3, "go"},
        {"go", &go, 2, 3, 0, "go"},  // a number above 2
        {"go", nullptr, 2, 0, 0, "go"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.word << " kind " << c.formKind << " number " << c.number << " person "
                                          << c.person);
        std::string form;
        Conjugate(c.word, c.record, c.formKind, c.number, c.person, form);
        EXPECT_EQ(form, c.form);
    }
}

class FormListTest : public WordFormFixture {};

// Callers can rely on the order, so the lists are compared whole. A verb gives base, past,
// participle, -ing form and present with -s. The word asked for need not come first: "the" gives
// "a", "an", "the". For class 78 the "@" of "anti-@" is dropped.
TEST_F(FormListTest, EveryClassHasItsFormsInOrder)
{
    struct Case {
        int wordClass;
        const char* word;
        std::vector<std::string> forms;
    };
    const std::vector<Case> cases = {
        {kClassV, "go", {"go", "went", "gone", "going", "goes"}},
        {kClassBE, "be", {"be", "am", "are", "is", "was", "were", "been", "being"}},
        {kClassA, "big", {"big", "bigger", "biggest"}},
        {kClassN, "child", {"child", "children"}},
        {kClassI, "I", {"I", "my", "me", "mine", "myself"}},
        {kClassDEF, "the", {"a", "an", "the"}},
        {78, "anti-@", {"anti-"}},
        {78, "of", {"of"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        std::vector<std::string> forms;
        EXPECT_EQ(BuildFormList(&m_forms, c.wordClass, c.word, false, forms), static_cast<int>(c.forms.size()));
        EXPECT_EQ(forms, c.forms);
    }
    // With the flag set, each form gets a space on both sides, the shape in which
    // GetConjugationList writes its forms.
    std::vector<std::string> padded;
    BuildFormList(&m_forms, kClassN, "child", true, padded);
    EXPECT_EQ(padded, (std::vector<std::string>{" child ", " children "}));
    // A missing dictionary or word gives a count of 0, even though padded still holds forms from
    // the call before.
    EXPECT_EQ(BuildFormList(nullptr, kClassN, "child", false, padded), 0);
    EXPECT_EQ(BuildFormList(&m_forms, kClassN, nullptr, false, padded), 0);
}

// Each form is written with a space on both sides and a null behind it, and one more null ends the
// list. The size goes in as the capacity and comes back as the length without that last null. The
// count returned is that of all forms, even when fewer fit.
TEST_F(FormListTest, ConjugationListNeverWritesPastItsBuffer)
{
    // The length must be given, as the string would otherwise end at the first null. The forms
    // take 5 + 7 + 7 + 8 + 7 = 34 characters, and the closing null makes 35.
    const std::string goForms(" go \0 went \0 gone \0 going \0 goes \0\0", 35);
    struct Case {
        const char* pos;
        const char* word;
        int capacity;
        int count;
        int sizeAfter;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"V", "go", 64, 5, 34, goForms},
        {"V", "go", 35, 5, 34, goForms},
        {"V", "go", 34, 5, 27, std::string(" go \0 went \0 gone \0 going \0\0", 28)},
        {"V", "go", 8, 5, 5, std::string(" go \0\0", 6)},  // too small for the second form
        {"V", "go", 1, 5, 0, std::string("\0", 1)},
        {"V", "go", 0, 5, 0, ""},
        {"V", "be", 64, 8, 49, std::string(" be \0 am \0 are \0 is \0 was \0 were \0 been \0 being \0\0", 50)},
        {"A", "big", 64, 3, 25, std::string(" big \0 bigger \0 biggest \0\0", 26)},
        {"X", "book", 64, 2, 15, std::string(" book \0 books \0\0", 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pos << " " << c.word << " capacity " << c.capacity);
        // Eight marker characters lie behind the stated capacity. They must be unchanged after the
        // call, which shows a write past the end without touching foreign memory.
        std::string buffer(static_cast<std::size_t>(c.capacity) + 8, '#');
        int size = c.capacity;
        EXPECT_EQ(GetConjugationList(&m_forms, c.pos, c.word, size, buffer.data()), c.count);
        EXPECT_EQ(size, c.sizeAfter);
        EXPECT_EQ(buffer.substr(0, c.written.size()), c.written);
        EXPECT_EQ(buffer.substr(static_cast<std::size_t>(c.capacity)), std::string(8, '#'));
    }
    int size = 8;
    char buffer[8];
    // A null part of speech gives the error code -1001 and not a count.
    EXPECT_EQ(GetConjugationList(&m_forms, nullptr, "go", size, buffer), -1001);
}

}  // namespace

// Only the verb is inflected and the words around it stay: "go out" becomes "gone out". A single
// word such as "go" takes the same path.
TEST_F(FormListTest, AVerbOfSeveralWordsConjugatesItsFirstWordInPlace)
{
    struct Case {
        const char* word;
        int formKind;
        const char* form;
    };
    const std::vector<Case> cases = {
        {"go out", kFormParticiple, "gone out"},
        {"sign in", kFormPast, "signed in"},
        {"be born", kFormParticiple, "been born"},
        {"go", kFormPast, "went"},
        {"quickly sign", kFormPast, "quickly signed"},  // no verb first: the look-up finds "sign" at the end
    };
    for (const Case& c : cases) {
        std::string word = c.word;
        ConjugateInPlace(&m_forms, word, kClassV, c.formKind);
        EXPECT_EQ(word, c.form) << c.word;
    }
    std::string form;
    // Without a dictionary the call fails, but the form still receives the whole phrase unchanged.
    EXPECT_FALSE(ConjugateHeadVerb(nullptr, "go out", kFormPast, 0, 0, form));
    EXPECT_EQ(form, "go out");
}
