/*
 * Builds entries in memory and checks how they are copied, shared, merged, compared and searched.
 * The first tests go from plain deep copies to copies that share patterns, and then to whole
 * copies counted by their holders. There the order of calls matters, since a hold given back with
 * DeleteChain or traded in with OwnChain is spent. The later tests look entries up by position,
 * code and word class, and cover the small text helpers. Patterns are told apart by the number put
 * in jspec, so a wrong copy or order shows as a wrong number.
 */
#include "entry/JDEntry.h"

#include "EntryFixtures.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <utility>
#include <vector>

namespace {

// Makes one pattern per mark, in order, with the mark in jspec: {1, 2} gives patterns[0].jspec 1
// and patterns[1].jspec 2. The origin goes to the entry alone; the patterns keep their default
// one, which the merge test relies on.
JDEntry EntryWithPatterns(const std::string& headword, JDOrigin origin, std::vector<int> patternMarks)
{
    JDEntry e;
    e.headword = headword;
    e.origin = origin;
    e.classCode = 16;
    for (int mark : patternMarks) {
        JDPattern p;
        p.jspec = mark;
        e.patterns.push_back(p);
    }
    return e;
}

TEST(JDEntry, CopyKeepsItsOwnNextAndClonesAreDeep)
{
    JDEntry a = EntryWithPatterns("a", {1, 0, 0}, {1});
    a.catInfo = std::make_unique<JDCatInfo>();
    a.catInfo->catCode = 11000;
    JDEntry other;
    JDEntry b;
    // The link points at a local object, so destroying b must leave next alone. Freeing what hangs
    // on next is the job of DeleteChain.
    b.next = &other;
    // Assignment takes over the content but not the place in a chain: b keeps the link it had
    // before.
    b = a;
    EXPECT_EQ(b.next, &other);
    EXPECT_TRUE(b.Equals(a));
    // Writes through b must not reach a, neither in the separately allocated catInfo nor in the
    // pattern list.
    b.catInfo->catCode = 11001;
    b.patterns[0].jspec = 9;
    EXPECT_EQ(a.catInfo->catCode, 11000);
    EXPECT_EQ(a.patterns[0].jspec, 1);
    EXPECT_FALSE(b.Equals(a));
    const JDEntry copy(a);
    EXPECT_EQ(copy.next, nullptr);
}

TEST(JDEntry, CloneChainReproducesTheChain)
{
    JDEntry* head = new JDEntry(EntryWithPatterns("a", {}, {1}));
    head->next = new JDEntry(EntryWithPatterns("b", {}, {2}));
    // The clone is a second chain with nodes of its own, so both chains are deleted at the end. A
    // null head gives a null clone, which spares callers a check.
    JDEntry* clone = JDEntry::CloneChain(head);
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->next, nullptr);
    EXPECT_NE(clone->next, head->next);
    EXPECT_EQ(clone->next->headword, "b");
    EXPECT_EQ(clone->next->next, nullptr);
    EXPECT_EQ(JDEntry::CloneChain(nullptr), nullptr);
    JDEntry::DeleteChain(clone);
    JDEntry::DeleteChain(head);
}

// ShareChain copies hold the patterns of an entry that allows it until either side changes them. An
// entry whose patterns were handed out for change is copied in full until it is frozen, so that a
// reference kept from before changes that entry alone.
TEST(JDEntry, SharedPatternsPartWhenEitherSideChanges)
{
    JDEntry* head = new JDEntry(EntryWithPatterns("a", {}, {1, 2}));
    head->next = new JDEntry(EntryWithPatterns("b", {}, {3}));
    // Taking a non-const reference counts as handing the patterns out for change. This entry is
    // not frozen afterwards, so ShareChain has to copy its patterns in full, while the frozen head
    // can share.
    JDPattern& held = head->next->patterns[0];
    head->patterns.Freeze();
    JDEntry* copy = JDEntry::ShareChain(head);
    ASSERT_NE(copy->next, nullptr);
    EXPECT_EQ(copy->next->headword, "b");
    EXPECT_TRUE(copy->patterns.SharesWith(head->patterns));
    EXPECT_FALSE(copy->next->patterns.SharesWith(head->next->patterns));
    // The reference was taken before the copy was made, and writing through it now reaches the
    // source entry alone. Had the list been shared, the copy would read 30 instead of 3.
    held.jspec = 30;
    // Reading through as_const picks the const operator[], so that looking at a pattern does not
    // itself count as handing it out.
    EXPECT_EQ(std::as_const(*copy->next).patterns[0].jspec, 3);

    // The copy changes one pattern: the source keeps its own.
    copy->patterns[1].jspec = 20;
    EXPECT_FALSE(copy->patterns.SharesWith(head->patterns));
    EXPECT_EQ(std::as_const(*head).patterns[1].jspec, 2);

    // The source changes while two copies share it, then goes: the copies keep what they had.
    JDEntry* second = JDEntry::ShareEntry(*head);
    // Sharing passes on through a sharer: third is made from second, yet ends up with the same
    // patterns as head.
    JDEntry* third = JDEntry::ShareEntry(*second);
    EXPECT_TRUE(third->patterns.SharesWith(head->patterns));
    // After the append and the erase the source holds mark 2 and a default pattern, while the two
    // copies must still read 1 and 2. Deleting the source then shows that the shared patterns do
    // not depend on it.
    head->patterns.push_back(JDPattern());
    head->patterns.erase(head->patterns.begin());
    JDEntry::DeleteChain(head);
    for (const JDEntry* e : {second, third}) {
        ASSERT_EQ(e->PatternCount(), 2u);
        EXPECT_EQ(e->patterns[0].jspec, 1);
        EXPECT_EQ(e->patterns[1].jspec, 2);
    }
    // Clearing one sharer or assigning to it leaves the other whole.
    second->patterns.clear();
    EXPECT_EQ(third->PatternCount(), 2u);
    // Assigning one list to the other gives equal patterns here but no sharing, unlike ShareEntry.
    second->patterns = third->patterns;
    EXPECT_FALSE(second->patterns.SharesWith(third->patterns));
    EXPECT_TRUE(second->Equals(*third));
    delete second;
    delete third;
    JDEntry::DeleteChain(copy);
}

// Every holder of an entry's shared copy holds the same copy, which outlives the entry. A holder
// that changes its chain while others hold the copy changes a copy of its own; the last holder
// changes the shared one itself. An entry assigned anew makes a new shared copy.
TEST(JDEntry, SharedCopiesServeEveryHolderUntilTheLastLetsGo)
{
    auto* source = new JDEntry(EntryWithPatterns("a", {}, {1}));
    // Without the freeze the copy could not be counted on to share its patterns with the source,
    // which is checked below.
    source->patterns.Freeze();
    // The first call makes the copy and the second returns the same pointer. Three holds now
    // exist: one of the source entry and one for each call.
    JDEntry* first = JDEntry::SharedCopy(*source);
    JDEntry* second = JDEntry::SharedCopy(*source);
    ASSERT_EQ(first, second);
    EXPECT_NE(first, source);
    EXPECT_TRUE(first->Equals(*source));
    EXPECT_TRUE(first->patterns.SharesWith(source->patterns));
    EXPECT_TRUE(first->IsShared());

    // OwnChain uses up the hold passed in. As others still hold the copy, it returns a private
    // one, and second must not be used or deleted after this.
    JDEntry* own = JDEntry::OwnChain(second);
    ASSERT_NE(own, first);
    own->classCode = 99;
    own->patterns[0].jspec = 5;
    EXPECT_EQ(first->classCode, 16);
    EXPECT_EQ(std::as_const(*first).patterns[0].jspec, 1);
    // The change went to the private copy, so the source still hands out its earlier shared one.
    // This takes a new hold, which needs its own DeleteChain.
    JDEntry* again = JDEntry::SharedCopy(*source);
    EXPECT_EQ(again, first) << "the copy stays the entry's";
    JDEntry::DeleteChain(own);
    // Gives back one hold although the pointer equals first, which stays valid.
    JDEntry::DeleteChain(again);

    // The source lets go of its hold when it is destroyed. That leaves first as the last holder,
    // with a copy that can still be read.
    delete source;
    EXPECT_FALSE(first->IsShared());
    EXPECT_EQ(first->headword, "a");
    // With a single hold left no copy is needed: the same pointer comes back and may be changed in
    // place.
    JDEntry* last = JDEntry::OwnChain(first);
    EXPECT_EQ(last, first);
    JDEntry::DeleteChain(last);

    JDEntry reused = EntryWithPatterns("b", {}, {2});
    JDEntry* before = JDEntry::SharedCopy(reused);
    // Assigning makes the entry let go of the copy made from its old content. The holder of before
    // keeps "b" and is now alone with it, while the next request makes a copy with "c".
    reused = EntryWithPatterns("c", {}, {3});
    JDEntry* after = JDEntry::SharedCopy(reused);
    EXPECT_EQ(before->headword, "b");
    EXPECT_EQ(after->headword, "c");
    EXPECT_FALSE(before->IsShared());
    for (JDEntry* held : {before, after})
        JDEntry::DeleteChain(held);
}

// Headwords of a chain as one text, "a b c".
std::string ChainHeadwords(const JDEntry* chain)
{
    std::string out;
    for (const JDEntry* e = chain; e != nullptr; e = e->next)
        out += (out.empty() ? "" : " ") + e->headword;
    return out;
}

// A head and the entries after it share one chain of copies among all holders, which outlives the
// entries; the head's own next is not part of it. Other entries after the same head, or an entry
// made anew where one of them was, get a chain of their own with what they hold now.
TEST(JDEntry, SharedChainsServeTheSameEntriesOnly)
{
    auto* head = new JDEntry(EntryWithPatterns("a", {}, {1}));
    auto* b = new JDEntry(EntryWithPatterns("b", {}, {2}));
    auto* c = new JDEntry(EntryWithPatterns("c", {}, {3}));
    JDEntry unrelated = EntryWithPatterns("x", {}, {9});
    // The head's own link leads to an entry that is not in the list passed below. The expected "a
    // b c" shows that the tail comes from that list and not from next.
    head->next = &unrelated;
    for (JDEntry* e : {head, b, c})
        e->patterns.Freeze();
    const std::vector<const JDEntry*> rest{b, c};

    JDEntry* first = JDEntry::SharedChainCopy(*head, rest);
    JDEntry* second = JDEntry::SharedChainCopy(*head, rest);
    ASSERT_EQ(first, second);
    EXPECT_EQ(ChainHeadwords(first), "a b c");
    EXPECT_TRUE(first->next->next->patterns.SharesWith(c->patterns));
    EXPECT_TRUE(first->IsShared());

    // Owning covers the whole chain, not just its head: the change is made to the second node, and
    // the shared chain must still read "a b c".
    JDEntry* own = JDEntry::OwnChain(second);
    ASSERT_NE(own, first);
    own->next->headword = "changed";
    EXPECT_EQ(ChainHeadwords(first), "a b c");

    const std::vector<const JDEntry*> other{c};
    // The head already keeps a chain made with b and c, so a tail of c alone gets a chain for this
    // caller. It has one hold, which is why it does not count as shared.
    JDEntry* shorter = JDEntry::SharedChainCopy(*head, other);
    EXPECT_NE(shorter, first);
    EXPECT_EQ(ChainHeadwords(shorter), "a c");
    EXPECT_FALSE(shorter->IsShared());

    // The new entry may be placed at the address of the freed one. Comparing tail pointers is
    // therefore not enough to recognize the same entries, and a stale match would give "a b c"
    // instead of "a b d".
    delete c;
    auto* remade = new JDEntry(EntryWithPatterns("d", {}, {4}));
    remade->patterns.Freeze();
    const std::vector<const JDEntry*> now{b, remade};
    JDEntry* afterRemade = JDEntry::SharedChainCopy(*head, now);
    EXPECT_EQ(ChainHeadwords(afterRemade), "a b d");

    // The linked entry is a local that the head does not own, so the link is cut before the head
    // goes.
    head->next = nullptr;
    delete head;
    // With the head gone its hold is gone too. The private copy made earlier does not count, as it
    // is a different chain.
    EXPECT_FALSE(first->IsShared());
    EXPECT_EQ(ChainHeadwords(first), "a b c") << "the chain outlives the entries it was made of";
    for (JDEntry* held : {own, shorter, afterRemade, first})
        JDEntry::DeleteChain(held);
    delete b;
    delete remade;
}

// A caller that holds a shared copy or chain several times over takes and lets go of all its holds
// at once: the other holders keep theirs. A chain made for the caller alone (its head's shared chain
// was made of other entries) is shared by the caller's holds only.
TEST(JDEntry, HoldsTakenTogetherAreLetGoTogether)
{
    auto* source = new JDEntry(EntryWithPatterns("a", {}, {1}));
    // The second argument is the number of holds taken. With the entry's own hold and the single
    // one below there are four; letting go of two leaves two, so the copy is still shared, and
    // deleting the source leaves one.
    JDEntry* twice = JDEntry::SharedCopy(*source, 2);
    JDEntry* once = JDEntry::SharedCopy(*source);
    ASSERT_EQ(twice, once);
    JDEntry::DeleteChain(twice, 2);
    EXPECT_TRUE(once->IsShared()) << "the entry and the last holder";
    delete source;
    EXPECT_FALSE(once->IsShared());
    EXPECT_EQ(once->headword, "a");
    JDEntry::DeleteChain(once);

    auto* head = new JDEntry(EntryWithPatterns("h", {}, {1}));
    auto* b = new JDEntry(EntryWithPatterns("b", {}, {2}));
    auto* c = new JDEntry(EntryWithPatterns("c", {}, {3}));
    const std::vector<const JDEntry*> made{b};
    const std::vector<const JDEntry*> other{c};
    JDEntry* memo = JDEntry::SharedChainCopy(*head, made, 2);
    // The head keeps the chain made with b, so this one belongs to the caller alone, with exactly
    // the two holds asked for. The first DeleteChain leaves one hold and a readable chain; the
    // second ends it.
    JDEntry* own = JDEntry::SharedChainCopy(*head, other, 2);
    ASSERT_NE(own, memo);
    EXPECT_EQ(ChainHeadwords(own), "h c");
    EXPECT_TRUE(own->IsShared()) << "two holds of one caller";
    JDEntry::DeleteChain(own);
    EXPECT_FALSE(own->IsShared());
    EXPECT_EQ(ChainHeadwords(own), "h c");
    JDEntry::DeleteChain(own);
    // Gives back the caller's two holds. The head's own hold on this chain lasts until the head is
    // deleted below.
    JDEntry::DeleteChain(memo, 2);
    for (JDEntry* e : {head, b, c})
        delete e;
}

TEST(JDEntry, MergeChainGroupsPatternsBySlot)
{
    const JDOrigin slot3{2, 3, 7};
    const JDOrigin slot0{1, 0, 1};
    JDEntry* head = new JDEntry(EntryWithPatterns("w", slot3, {1, 2}));
    head->next = new JDEntry(EntryWithPatterns("w", slot0, {3}));
    head->next->next = new JDEntry(EntryWithPatterns("w", slot3, {4}));
    // The result is a new entry owned by the caller; the source chain stays as it was and is
    // deleted separately.
    const std::unique_ptr<JDEntry> merged = JDEntry::MergeChain(*head);
    ASSERT_EQ(merged->PatternCount(), 4u);
    // Slot 0 comes before slot 3 although it stands second in the chain. Within slot 3 the chain
    // order is kept: 1 and 2 from the first entry, then 4 from the third.
    const int expected[] = {3, 1, 2, 4};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(merged->patterns[i].jspec, expected[i]);
    // The patterns were built without an origin, so these values were put there by the merge, from
    // the entry each pattern came from. The merged entry itself takes the origin of the head.
    EXPECT_EQ(merged->patterns[0].origin, slot0);
    EXPECT_EQ(merged->patterns[3].origin, slot3);
    EXPECT_EQ(merged->origin, slot3);
    EXPECT_EQ(merged->next, nullptr);
    EXPECT_EQ(head->PatternCount(), 2u);
    JDEntry::DeleteChain(head);
}

TEST(JDEntry, ComparisonsCoverWhatEachLevelOwns)
{
    JDPattern a = MakePattern({MakeTrans({})});
    JDPattern b = a;
    b.trans[0].comment = "x";
    b.origin.kind = 2;
    EXPECT_TRUE(a.Equals(b));  // the case frame only
    EXPECT_FALSE(a.EqualsWithOrigin(b));

    JDEWord w1;
    w1.epos = 65;
    w1.usage = 1;
    JDEWord w2 = w1;
    w2.usage = 2;
    EXPECT_TRUE(w1.Equals(w2));  // usage counts for adjectives only
    w1.epos = w2.epos = 75;
    EXPECT_FALSE(w1.Equals(w2));

    // The number gives an element's place and is ignored by the comparison; a difference in cases
    // is not.
    JDCaseElem c1;
    JDCaseElem c2;
    c2.number = 4;
    EXPECT_TRUE(c1.Equals(c2));
    c2.cases = {257};
    EXPECT_FALSE(c1.Equals(c2));
}

TEST(JDPattern, SpareTranslationAndOwnershipTransfers)
{
    JDPattern p = MakePattern({MakeTrans({}), MakeTrans({})});
    EXPECT_EQ(p.transCount, 2u);
    // With two translations, index 2 gives an empty spare one and index 3 gives null. A pattern
    // without translations has no spare, so even index 0 is null there.
    ASSERT_NE(p.GetTrans(2), nullptr);
    EXPECT_EQ(p.GetTrans(2)->ElemCount(), 0u);
    EXPECT_EQ(p.GetTrans(3), nullptr);
    EXPECT_EQ(JDPattern().GetTrans(0), nullptr);

    std::list<JDTrans> none;
    // An empty list leaves the existing translations in place instead of clearing them.
    p.SetTranslationsFromList(none);
    EXPECT_EQ(p.transCount, 2u);

    // The elements are numbered from 1 by their place, whatever they held before: index 2 gets
    // number 3.
    p.SetCaseElems(std::vector<JDCaseElem>(3));
    EXPECT_EQ(p.caseElems[2].number, 3);

    JDTrans t;
    std::vector<JDTransElem> three;
    three.push_back(SlotElem(1));
    three.push_back(SlotElem(2));
    three.push_back(SlotElem(3));
    t.SetElems(std::move(three));
    // Index 2 is valid for three elements but would point past the end of the two set next, so
    // replacing the elements has to bring current back to 0.
    t.current = 2;
    std::vector<JDTransElem> two(2);
    t.SetElems(std::move(two));
    EXPECT_EQ(t.current, 0);
}

TEST(JDEntryLookup, PositionsReachTheSpareSlotButNoFurther)
{
    JDEntry e;
    e.patterns.push_back(MakePattern({MakeTrans({}), MakeTrans({})}));
    JDTransPos pos;
    // Set takes indexes from zero and the position stores them from one. Index 2 is the spare
    // translation after the two real ones; patterns have no such spare, so pattern index 1 finds
    // nothing below.
    pos.Set(0, 2);  // translation part 3 = count + 1
    EXPECT_NE(e.GetTransAt(pos), nullptr);
    pos.Set(0, 3);
    EXPECT_EQ(e.GetTransAt(pos), nullptr);
    pos.Set(1, 0);
    EXPECT_EQ(e.GetPatternAt(pos), nullptr);
    pos.Clear();
    EXPECT_FALSE(pos.IsValid());
    EXPECT_EQ(e.GetPatternAt(pos), nullptr);
}

TEST(JDEntryLookup, PatternsByRestrictionAndCode)
{
    JDEntry e;
    e.classCode = 16;
    e.patterns.resize(3);
    e.patterns[1].rinfo = {1000};
    e.patterns[2].rinfo = {1000, 70};
    e.patterns[2].jspec = 0x7002;
    e.patterns[2].features = SemanticFeatureList(89);
    // The second argument is the index to start from, itself included: from 0 the match is pattern
    // 1, from 2 it is pattern 2. A start past the end or below zero gives -1 and is not moved into
    // range.
    EXPECT_EQ(e.FindPatternWithAttr(1000, 0), 1);
    EXPECT_EQ(e.FindPatternWithAttr(1000, 2), 2);
    EXPECT_EQ(e.FindPatternWithAttr(1000, 3), -1);
    EXPECT_EQ(e.FindPatternWithAttr(1000, -1), -1);
    EXPECT_EQ(e.FindPatternWithCode(0x7002, 0), 2);
    EXPECT_TRUE(e.HasOverwritePattern());
    EXPECT_FALSE(e.HasDisabledPattern());
    EXPECT_FALSE(e.HasProperNounPattern());
    e.patterns[0].SetProper(true);
    EXPECT_TRUE(e.HasProperNounPattern());
    EXPECT_TRUE(e.patterns[2].IsNumeralSuffix());
    EXPECT_FALSE(e.patterns[2].IsPlainSuffix());
    // The feature list alone decides between the two kinds of suffix here: the rest of the pattern
    // is unchanged, and both answers flip.
    e.patterns[2].features = SemanticFeatureList(6);
    EXPECT_FALSE(e.patterns[2].IsNumeralSuffix());
    EXPECT_TRUE(e.patterns[2].IsPlainSuffix());
    // The code comes from rinfo, where 1000 stands first and is passed over.
    EXPECT_EQ(e.patterns[2].GetModifierCode(), 70);
}

TEST(JDTransLookup, ChooseElemPerWordClass)
{
    std::vector<JDTransElem> elems;
    elems.push_back(SlotElem(1));
    elems.push_back(WordElem("thing", 0));
    JDTrans noun = MakeTrans(std::move(elems));
    // The choice moves from the slot to the word at index 1. That word came in with part of speech
    // 0, and choosing fills in 65.
    noun.ChooseElem(16);
    EXPECT_EQ(noun.current, 1);
    EXPECT_EQ(noun.elems[1].word->epos, 65);

    std::vector<JDTransElem> adverb;
    adverb.push_back(WordElem("very", 75));
    adverb.push_back(SlotElem(1));
    JDTrans d = MakeTrans(std::move(adverb));
    // For class 48 the word marked 75 is not taken although it comes first; current ends on the
    // slot element after it.
    d.ChooseElem(48);
    EXPECT_EQ(d.current, 1);

    std::vector<JDTransElem> verb;
    verb.push_back(SlotElem(1));
    verb.push_back(WordElem("take", 71));
    verb.push_back(WordElem("off", 78));
    JDTrans v = MakeTrans(std::move(verb));
    // Both words could be meant, and the one marked 71 wins over the one marked 78. FindElem goes
    // by slot number rather than index, so slot 1 is element 0. The text joins the words with a
    // space and leaves the slot out.
    v.ChooseElem(33);
    EXPECT_EQ(v.current, 1);
    EXPECT_EQ(v.FindElem(1), &v.elems[0]);
    EXPECT_EQ(v.FindElem(0), nullptr);
    std::string text;
    v.GetText(text);
    EXPECT_EQ(text, "take off");
}

TEST(JDEntryLookup, PlainEquivalentsOfAVerb)
{
    JDEntry e;
    e.classCode = 33;
    std::vector<JDTransElem> plain;
    plain.push_back(SlotElem(1));
    plain.push_back(WordElem("take", 71));
    plain.push_back(SlotElem(2));
    std::vector<JDTransElem> wordFirst;
    wordFirst.push_back(WordElem("take", 71));
    std::vector<JDTransElem> negated;
    negated.push_back(SlotElem(1));
    negated.push_back(WordElem("go", 71));
    negated.back().ginfo = {56};
    e.patterns.push_back(MakePattern({MakeTrans(std::move(plain)), MakeTrans(std::move(wordFirst)),
                                      MakeTrans(std::move(negated))}));
    std::list<JDEquivalent> out;
    // One of the three translations passes: the second has no slot before its word and the third
    // carries a ginfo code. The text drops the slots, and the position counts from one.
    JDEntry::CollectEquivalents(e, out, kJDEquivPlainOnly);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.front().text, "take");
    EXPECT_EQ(out.front().pos.pattern, 1);
    EXPECT_EQ(out.front().pos.trans, 1);
    // With ginfo allowed the third translation appears too, and its code 56 is written after the
    // word as "/not/".
    JDEntry::CollectEquivalents(e, out, kJDEquivWithGinfo);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out.back().text, "go/not/");
}

TEST(JDStrList, AssignModesAndItems)
{
    JDStrList list;
    list.Assign("a,b", ',');
    // The list stores byte 1 between items whatever separator was passed in. The literal is split
    // because "\x01b" would be read as the single byte 0x1b.
    EXPECT_EQ(list.Raw(), "a\x01" "b");
    std::string item;
    EXPECT_FALSE(list.GetItem(2, item));
    ASSERT_TRUE(list.GetItem(1, item));
    EXPECT_EQ(item, "b");
    list.ToText(item, " | ");
    EXPECT_EQ(item, "a | b");
    list.Assign("x\x01y", 1);
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"x", "y"}));
    // A null text is accepted and empties the list, after which even item 0 is refused.
    list.Assign(nullptr, 1);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(list.GetItem(0, item));
}

TEST(JDEntryLookup, JoinMarkersAndSpans)
{
    EXPECT_EQ(JDGetJoinBefore("ab-@"), 1);
    EXPECT_EQ(JDGetJoinBefore("ab+@"), 2);
    // Before the marker a sign counts only with text in front of it. After the marker, "@+" with
    // nothing behind it still gives 2.
    EXPECT_EQ(JDGetJoinBefore("-@"), 0);
    EXPECT_EQ(JDGetJoinAfter("@-ab"), 1);
    EXPECT_EQ(JDGetJoinAfter("@+"), 2);
    std::string out;
    // Positions count two-byte characters from zero, so 1 and 2 select the second and third
    // character, bytes 2 to 5.
    JDSpan{"\x82\xA0\x82\xA2\x82\xA4", 1, 2}.GetText(out);
    EXPECT_EQ(out, "\x82\xA2\x82\xA4");
    // A span that reaches past the end gives an empty text, not the part that fits.
    JDSpan{"\x82\xA0\x82\xA2", 1, 2}.GetText(out);
    EXPECT_EQ(out, "");
}

TEST(JDTransElem, FormsAndAttributes)
{
    JDTransElem e = WordElem("go", 71);
    e.SetForm("went", 0);
    // A form number holds one text, so setting it again replaces "went". A form that is missing
    // reads as an empty string.
    e.SetForm("gone", 0);
    EXPECT_EQ(e.forms.size(), 1u);
    EXPECT_EQ(e.GetAttr(0), "gone");
    EXPECT_TRUE(e.HasAttr(0));
    e.RemoveForm(0);
    EXPECT_FALSE(e.HasAttr(0));
    EXPECT_EQ(e.GetAttr(2), "");
    e.word->SetAttr(260, "at");
    e.word->SetAttr(260, "in");
    EXPECT_EQ(e.word->attrs.size(), 1u);
    // GetDeAttr returns a pointer to the text stored under 260, here the later of the two. An
    // attribute that was not set gives null, so callers must test before they read.
    EXPECT_EQ(*e.word->GetDeAttr(), "in");
    EXPECT_EQ(e.word->GetNiAttr(), nullptr);
}

}  // namespace
