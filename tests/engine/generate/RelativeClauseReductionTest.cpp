/*
 * Reads relative clauses from bracketed tree text, passes them to ReduceRelativeClause and
 * compares the printed trees that come back. A table covers single clauses; separate tests look at
 * the form and code of participles and at two clauses joined by "and". The reduction takes its
 * result out of the clause, so the caller owns clause, result and split-off part as separate
 * trees.
 */
#include "EnglishTreeText.h"
#include "analysis/PhraseNode.h"
#include "generate/RelativeClauseReduction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Reduction {
    const char* name;
    const char* clause;
    // Both flags go unchanged into the call. The clause with "read" and "book" becomes a
    // participle when both are false and keeps its shape when noInfinitive is true.
    bool noInfinitive;
    bool withTo;
    const char* reduced;  // null: the clause keeps its shape
    const char* extra;    // null: nothing split off
};

// The relative clause as the noun groups hand it over: a DSM, then its SC.
const Reduction kReductions[] = {
    {"copula and adjective", R"((RC (DSM) (SC (SUBJP (NULLP (FIX ""))) (VP (BE "be")) (CP (AP (A "tall"))))))", false,
     false, R"((AP_SIMPLE (AP_SIMPLE (A "tall"))))", nullptr},
    {"copula and demonstrative", R"((CC (DSM) (SC (SUBJP (NULLP (FIX ""))) (VP (BE "be")) (CP (AP (DM "such"))))))",
     false, false, R"((DMP (DMP (DM "such"))))", nullptr},
    {"adverb before the adjective", R"((RC (DSM) (SC (SUBJP (NULLP (FIX ""))) (VP (BE "be")) (CP (AP (DP (D "very")) (A "tall"))))))",
     false, false, R"((AP_SIMPLE (AP_SIMPLE (DP (D "very")) (A "tall"))))", nullptr},
    {"trailing part split off", R"((RC (DSM) (SC (SUBJP (NULLP (FIX ""))) (VP (BE "be")) (CP (AP (A "full")) (NONE "" code=2) (PP (P "of") (NP (N "water")))))))",
     false, false, R"((AP_SIMPLE (AP_SIMPLE (A "full"))))", R"((AP (NONE "") (PP (P "of") (NP (N "water")))))"},
    {"supplied subject", R"((RC (DSM) (SC (SUBJP (NP (I "it") code=249)) (VP (BE "be")) (CP (AP (A "red"))))))", false,
     false, R"((AP_SIMPLE (AP_SIMPLE (A "red"))))", nullptr},
    {"participle of an active verb", R"((RC (DSM) (SC (SUBJP (NULLP (FIX ""))) (VP (V "read")) (CP (NP (N "book"))))))",
     false, false, R"((AP_SIMPLE (V "read") (NP (N "book"))))", nullptr},
    {"participle after be", R"((RC (DSM) (SC (SUBJP (NULLP (FIX ""))) (VP (BE "be") (V "write" form=3)) (CP))))", false,
     false, R"((AP_SIMPLE (V "write")))", nullptr},
    // What keeps its shape.
    {"subject in the source", R"((RC (DSM) (SC (SUBJP (NP (N "man"))) (VP (BE "be")) (CP (AP (A "tall"))))))", false,
     false, nullptr, nullptr},
    {"past verb", R"((RC (DSM) (SC (SUBJP (NULLP (FIX ""))) (VP (V "read" form=2)) (CP (NP (N "book"))))))", false,
     false, nullptr, nullptr},
    {"two objects", R"((RC (DSM) (SC (SUBJP (NULLP (FIX ""))) (VP (V "give")) (CP (NP (N "him")) (NP (N "book"))))))",
     false, false, nullptr, nullptr},
    {"verb of a to-infinitive", R"((RC (DSM) (SC (SUBJP (NULLP (FIX ""))) (VP (P "to") (V "read")) (CP (NP (N "book"))))))",
     false, true, nullptr, nullptr},
    {"verb where no infinitive may stand", R"((RC (DSM) (SC (SUBJP (NULLP (FIX ""))) (VP (V "read")) (CP (NP (N "book"))))))",
     true, false, nullptr, nullptr},
    {"something after the SC", R"((RC (DSM) (SC (SUBJP (NULLP (FIX ""))) (VP (BE "be")) (CP (AP (A "tall")))) (N "x")))",
     false, false, nullptr, nullptr},
    {"adjective of code 2", R"((RC (DSM) (SC (SUBJP (NULLP (FIX ""))) (VP (BE "be")) (CP (AP (N "x") code=2)))))", false,
     false, nullptr, nullptr},
    {"not a clause", R"((NP (DSM) (SC (SUBJP (NULLP (FIX ""))) (VP (BE "be")) (CP (AP (A "tall"))))))", false, false,
     nullptr, nullptr},
};

TEST(RelativeClauseReduction, ClausesBecomeAdjectivesOrParticiplesOrKeepTheirShape)
{
    for (const Reduction& c : kReductions) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::unique_ptr<EnglishNode> clause = ReadEnglishTree(c.clause, &error);
        ASSERT_NE(clause, nullptr) << error;
        // The reduction works on the clause in place, so its shape is saved as text before the
        // call.
        const std::string before = PrintEnglishTree(*clause);
        // Starting from a non-null pointer, a call that never wrote extra would fail the null
        // checks below. The call has to write it even when nothing is reduced, because split takes
        // ownership of whatever stands here.
        EnglishNode* extra = clause.get();  // set to null first
        std::unique_ptr<EnglishNode> reduced(ReduceRelativeClause(clause.get(), c.noInfinitive, c.withTo, &extra));
        std::unique_ptr<EnglishNode> split(extra);
        if (c.reduced == nullptr) {
            EXPECT_EQ(reduced, nullptr);
            EXPECT_EQ(split, nullptr);
            EXPECT_EQ(PrintEnglishTree(*clause), before) << "a clause that is not reduced keeps its shape";
            continue;
        }
        ASSERT_NE(reduced, nullptr);
        EXPECT_EQ(PrintEnglishTree(*reduced), c.reduced);
        EXPECT_EQ(reduced->next, nullptr) << "taken out of the clause";
        if (c.extra == nullptr) {
            EXPECT_EQ(split, nullptr);
        } else {
            // For "full of water" the result holds "full", and the split-off tree holds "of water"
            // under an AP of its own that starts with the empty NONE.
            ASSERT_NE(split, nullptr) << "the part after the adjective";
            EXPECT_EQ(PrintEnglishTree(*split), c.extra);
        }
    }
}

TEST(RelativeClauseReduction, TheParticipleTakesTheIngFormUnlessItIsAPastParticiple)
{
    std::unique_ptr<EnglishNode> active = ReadEnglishTree(
        R"((RC (DSM) (SC (SUBJP (NULLP (FIX ""))) (VP (V "read")) (CP (NP (N "book"))))))");
    std::unique_ptr<EnglishNode> reduced(ReduceRelativeClause(active.get(), false, false, nullptr));
    ASSERT_NE(reduced, nullptr);
    // The clause text gives this verb no form, so the 4 comes from the reduction; the passive verb
    // below already has form 3 and keeps it.
    EXPECT_EQ(reduced->FirstChild()->formKind, 4);
    EXPECT_EQ(reduced->code, 2) << "the participle has a complement: after the noun";

    std::unique_ptr<EnglishNode> passive = ReadEnglishTree(
        R"((RC (DSM) (SC (SUBJP (NULLP (FIX ""))) (VP (BE "be") (V "write" form=3)) (CP))))");
    // This frees the first participle while its clause is still alive, which works because the
    // reduction unlinked it.
    reduced.reset(ReduceRelativeClause(passive.get(), false, false, nullptr));
    ASSERT_NE(reduced, nullptr);
    EXPECT_EQ(reduced->FirstChild()->formKind, 3);
    // The CP is empty, so no complement follows the participle and code is 0 instead of 2.
    EXPECT_EQ(reduced->code, 0);
}

// "who is tall and is kind": two copula clauses with adjectives, the inner one with a supplied
// subject.
constexpr const char* kCoordinated =
    R"((CC (DSM) (SC (CC (DSM) (SC (SUBJP (NULLP (FIX ""))) (VP (BE "be")) (CP (AP (A "tall")))))
                     (SYMP (FIX "and")) (NONE "") (SUBJP (NULLP (FIX ""))) (VP (BE "be")) (CP (AP (A "kind"))))))";

// The outer SC holds the inner clause, then "and", then its own subject, copula and complement.
// The pair keeps that order, "tall" before "kind", and drops both copulas and both empty subjects.
TEST(RelativeClauseReduction, TwoCoordinatedAdjectiveClausesBecomeOnePair)
{
    std::unique_ptr<EnglishNode> clause = ReadEnglishTree(kCoordinated);
    ASSERT_NE(clause, nullptr);
    EnglishNode* extra = nullptr;
    std::unique_ptr<EnglishNode> pair(ReduceRelativeClause(clause.get(), false, false, &extra));
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(PrintEnglishTree(*pair), R"((AP_SIMPLE (A "tall") (FIX "and") (A "kind")))");
    EXPECT_EQ(extra, nullptr);
}

TEST(RelativeClauseReduction, CoordinatedAdjectivesStayWhenTheInnerSubjectStandsInTheSource)
{
    std::unique_ptr<EnglishNode> clause = ReadEnglishTree(kCoordinated);
    ASSERT_NE(clause, nullptr);
    // The inner subject's word renders a phrase of the sentence.
    EnglishNode* subjectWord = clause->FirstChild()->next->FirstChild()->FirstChild()->next->FirstChild()->FirstChild()->FirstChild();
    // The chain above passes each DSM to reach its SC, then goes down SUBJP and NULLP to the word.
    // The check stops the test if kCoordinated changes shape and the path ends elsewhere.
    ASSERT_EQ(subjectWord->kind, EnglishNode::kFIX);
    PhraseNode phrase;
    subjectWord->sourcePhrase = &phrase;
    const std::string before = PrintEnglishTree(*clause);
    EXPECT_EQ(MergeCoordinatedAdjectives(clause.get()), nullptr);
    EXPECT_EQ(PrintEnglishTree(*clause), before);
    // phrase was declared after clause and is destroyed first, so the link is cleared to leave no
    // dangling pointer in the tree.
    subjectWord->sourcePhrase = nullptr;
}

}  // namespace
