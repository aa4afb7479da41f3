/*
 * Exercises the nodes of an analysis sequence: the items a node holds, the entries it owns, and
 * the links between nodes. A node carries two links, one to the next position and one to the next
 * alternative of the same position, and freeing a head releases what is reachable through both.
 * Many tests build such trees by hand, change them and then free them, so a wrong owner shows up
 * as a leak or a double free under the sanitizers. The tests share no state, but within each one
 * the order of unlinking, checking and freeing matters.
 */
#include "analysis/BData.h"
#include "morph/MorphBData.h"

#include <sstream>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Returns the offsets in item order, so that a whole item list is compared in one expectation, its
// length included.
std::vector<int> Offsets(const BData& node)
{
    std::vector<int> out;
    for (const BDataItem& item : node.items)
        out.push_back(item.offset);
    return out;
}

// The offsets in before are loaded with AppendItem, which clamps too, so they must be ascending
// and lie within 10..20 to arrive unchanged.
struct OffsetCase {
    const char* what;
    std::vector<int> before;  // offsets of the items present (node 10..20)
    int insertAt;             // -1: AppendItem
    int offset;
    std::vector<int> after;
};

// An offset is limited from below by the item before it, or the node's start, and from above by
// the item after it, or the node's end. With items at 12 and 16, inserting 19 at index 1 gives 16,
// inserting 3 at index 0 gives 10, and inserting 11 at index 2 gives 16.
TEST(BData, ItemOffsetsAreClampedIntoOrderInsideTheNode)
{
    const OffsetCase cases[] = {
        {"append before start on an empty node", {}, -1, 5, {10}},
        {"append before the last item", {14}, -1, 12, {14, 14}},
        {"append beyond the end", {14}, -1, 99, {14, 20}},
        {"insert at 0 below start", {12, 16}, 0, 3, {10, 12, 16}},
        {"insert at 0 above item 0", {12, 16}, 0, 15, {12, 12, 16}},
        {"insert between", {12, 16}, 1, 19, {12, 16, 16}},
        {"insert at the count below the last", {12, 16}, 2, 11, {12, 16, 16}},
        {"insert at the count beyond the end", {12, 16}, 2, 30, {12, 16, 20}},
        {"insert past the count changes nothing", {12, 16}, 3, 15, {12, 16}},
    };
    for (const OffsetCase& c : cases) {
        BData node;
        node.start = 10;
        node.end = 20;
        for (int offset : c.before)
            node.AppendItem(1, nullptr, offset);
        // The sign is tested first, so -1 never reaches the cast, where it would turn into a huge
        // index.
        if (c.insertAt < 0)
            node.AppendItem(2, nullptr, c.offset);
        else
            node.InsertItem(static_cast<std::size_t>(c.insertAt), 2, nullptr, c.offset);
        EXPECT_EQ(Offsets(node), c.after) << c.what;
    }
}

// A bad index is reported through the return value: 0 from RemoveItem, which otherwise returns the
// code of the removed item, and -1 from FindItem for a code that is not there.
TEST(BData, ItemOperationsReportBadIndexesWithoutChangingTheNode)
{
    BData node;
    node.start = 0;
    node.end = 8;
    EXPECT_EQ(node.RemoveItem(0), 0);
    // Without items the head spans the whole node, 8 - 0 = 8. Once the first item stands at 4, the
    // head ends there and its length is 4.
    EXPECT_EQ(node.GetHeadLength(), 8u);
    node.AppendItem(0x101, new JDEntry(), 4);
    // No offset is passed: the bare item lands at 8, the end of the node.
    node.AppendBareItem(0x3001);
    EXPECT_EQ(Offsets(node), (std::vector<int>{4, 8}));
    EXPECT_EQ(node.GetHeadLength(), 4u);
    JDEntry source;
    source.headword = "x";
    // The source lives on the stack, so the node needs an entry of its own; the item is checked by
    // headword for that reason. The new item takes offset 8, the same as the item it is put in
    // front of.
    node.InsertItemCopy(1, 0x200, &source);
    ASSERT_EQ(node.items.size(), 3u);
    EXPECT_EQ(node.items[1].offset, 8);
    EXPECT_EQ(node.items[1].entry->headword, "x");
    // The insertion at index 1 has pushed this item from index 1 to index 2.
    EXPECT_EQ(node.FindItem(0x3001), 2);
    EXPECT_EQ(node.FindItem(0x999), -1);
    EXPECT_EQ(node.RemoveItem(7), 0);
    EXPECT_EQ(node.RemoveItem(0), 0x101);
    EXPECT_EQ(node.items.size(), 2u);
}

TEST(BData, NodesOwnTheirEntriesAndLinks)
{
    BData* first = NewBData();
    first->SetEntry(new JDEntry());
    first->SetEntry(new JDEntry());  // the old chain is released
    first->AppendItem(1, new JDEntry(), 0);
    // SetItem replaces both the code and the entry of an existing item, and the entry appended
    // above has to be released by it.
    EXPECT_TRUE(first->SetItem(0, 7, new JDEntry()));
    EXPECT_EQ(first->items[0].code, 7);
    // Only index 0 exists. The refused call passes null, so no entry is left behind without an
    // owner.
    EXPECT_FALSE(first->SetItem(3, 7, nullptr));
    first->nextAlternative = NewBData();
    first->nextAlternative->next = NewBData();  // an alternative owns its own sequence
    first->next = NewBData();
    first->next->next = NewBData();

    BData* second = first->next;
    // The second node must be cut out before it is freed. Unlinking moves the third node to the
    // first and clears the second's next link; otherwise freeing the second would take the third
    // along, and freeing the first would reach it again.
    UnlinkNext(first, second);
    EXPECT_EQ(second->next, nullptr);
    ASSERT_NE(first->next, nullptr);  // took over the third node
    EXPECT_NE(first->next, second);
    FreeNodeTree(second);
    FreeNodeTree(first);  // the sanitizers report a leak or a double free
    // Null is accepted and does nothing.
    FreeNodeTree(nullptr);
}

// A node may hold one shared chain as its head and as its first item: freeing the node lets go of
// both holds and nothing more, also after the head was changed on a copy of its own.
TEST(BData, AHeadAndFirstItemHoldingOneSharedChainLetGoOfBoth)
{
    // The shared chain is a copy separate from this entry, which is why this one can be deleted
    // further down while the shared one is still in use.
    auto* kept = new JDEntry();
    kept->headword = "w";
    // A hold outside the nodes keeps the shared chain alive through both rounds, so its state can
    // still be examined after the nodes are gone.
    const JDEntry* other = JDEntry::SharedCopy(*kept);
    for (bool change : {false, true}) {
        BData* node = NewBData();
        node->end = 4;
        // Takes two holds at once, one for the head and one for the first item. The equal content
        // yields the same chain as the hold above, not a second copy.
        const JDEntry* shared = JDEntry::SharedCopy(*kept, 2);
        ASSERT_EQ(shared, other);
        node->entry = shared;
        node->AppendItem(1, shared, 0);
        if (change) {
            // OwnEntry gives the head a chain of its own before the write, so the item goes on
            // reading the unchanged shared one.
            node->OwnEntry()->headword = "changed";
            EXPECT_EQ(node->items[0].entry->headword, "w");
        }
        FreeNodeTree(node);
    }
    delete kept;
    EXPECT_FALSE(other->IsShared()) << "only the holder outside the nodes is left";
    // Gives back the last hold. The cast is needed because the shared chain is handed out as
    // const.
    JDEntry::DeleteChain(const_cast<JDEntry*>(other));
}

// Item arrays of the room a node makes and of other sizes are handed back and taken again by the
// nodes that follow, each keeping its items.
TEST(BData, ItemsStayInOrderWhileTheirArraysGrowAndAreReused)
{
    // Later rounds build their nodes after those of the earlier rounds were freed, so they can
    // receive the arrays handed back before.
    for (int round = 0; round < 3; ++round) {
        std::vector<BData*> nodes;
        for (const int count : {1, 10, 11, 40}) {
            BData* node = NewBData();
            node->start = 0;
            node->end = 100;
            // Code, offset and index are the same number, and only even items have an entry, so an
            // item lost, moved or paired with the wrong entry while the array grows is noticed.
            // All offsets stay below the node's end of 100 and are not clamped.
            for (int i = 0; i < count; ++i)
                node->AppendItem(i, i % 2 == 0 ? new JDEntry() : nullptr, i);
            nodes.push_back(node);
        }
        for (const BData* node : nodes) {
            for (std::size_t i = 0; i < node->items.size(); ++i) {
                EXPECT_EQ(node->items[i].code, static_cast<std::int32_t>(i));
                EXPECT_EQ(node->items[i].offset, static_cast<std::int32_t>(i));
                EXPECT_EQ(node->items[i].entry != nullptr, i % 2 == 0);
            }
        }
        BData* copy = CloneBData(*nodes.back());
        EXPECT_EQ(Offsets(*copy), Offsets(*nodes.back()));
        // The second argument is the last index to remove, not a count: of the items 0 to 39,
        // indexes 0 to 38 go and the one at offset 39 remains. The copy was made beforehand and
        // keeps its own items.
        nodes.back()->RemoveItems(0, 38);
        EXPECT_EQ(Offsets(*nodes.back()), std::vector<int>{39});
        FreeNodeTree(copy);
        for (BData* node : nodes)
            FreeNodeTree(node);
    }
}

// The chain has 200001 nodes. Freeing it with one nested call per next link could exhaust the
// stack, so the release has to walk along the sequence.
TEST(BData, LongSequencesAreFreedWithoutDeepRecursion)
{
    BData* head = NewBData();
    BData* last = head;
    for (int i = 0; i < 200000; ++i) {
        last->next = NewBData();
        last = last->next;
    }
    FreeNodeTree(head);
}

// With one item under the placeholder flag, Absorb drops that item, clears the flag and leaves
// only the item 0x101. With two items nothing is dropped: 2 + 1 = 3 items remain and the flag
// stays. In both cases the node's end moves from 4 to 9, the end of the other node.
TEST(BData, AbsorbDropsOnlyASinglePlaceholderItem)
{
    for (const bool two : {false, true}) {
        BData node;
        node.start = 0;
        node.end = 4;
        node.flags = BData::kPlaceholderItem;
        node.AppendItem(0x200, nullptr, 2);
        if (two)
            node.AppendItem(0x201, nullptr, 3);
        BData other;
        other.start = 4;
        other.end = 9;
        other.AppendItem(0x101, new JDEntry(), 6);
        node.Absorb(other);
        EXPECT_EQ(node.end, 9u);
        if (two) {
            EXPECT_EQ(node.items.size(), 3u);
            EXPECT_TRUE(node.flags & BData::kPlaceholderItem);
        } else {
            ASSERT_EQ(node.items.size(), 1u);
            EXPECT_EQ(node.items[0].code, 0x101);
            EXPECT_FALSE(node.flags & BData::kPlaceholderItem);
        }
        EXPECT_NE(node.items.back().entry, other.items[0].entry);  // a clone, not a shared chain
    }
}

// Compares the two ways of copying. CopyFrom clones the entry chain and the item entries, while
// CopyFields takes over the items and the payload but leaves the entry pointers null. CopyFrom
// also resets symbolForms to 0 where the source has 5.
TEST(BData, CopiesTakeFreshEntriesAndThePayloadOfTheSource)
{
    BData source;
    source.start = 3;
    source.end = 7;
    source.category = 0x10;
    source.flags = 0x80000001;
    source.symbolForms = 5;
    source.anchor = 2;
    source.cost = -4;
    source.SetEntry(new JDEntry());
    // A second link in the chain shows whether the whole chain is copied or just its first entry.
    source.OwnEntry()->next = new JDEntry();
    source.AppendItem(0x101, new JDEntry(), 5);

    BData target;
    // The target starts with a payload and an entry, so the copy has to release old contents as
    // well as take new ones.
    target.payload = new MorphBData();
    target.SetEntry(new JDEntry());
    target.CopyFrom(source);
    EXPECT_EQ(target.payload, nullptr);  // the source has none: the old one is gone
    EXPECT_EQ(target.flags, source.flags);
    EXPECT_EQ(target.anchor, 2);
    EXPECT_EQ(target.cost, -4);
    EXPECT_EQ(target.symbolForms, 0);
    ASSERT_NE(target.entry, nullptr);
    EXPECT_NE(target.entry, source.entry);
    EXPECT_NE(target.entry->next, nullptr);
    ASSERT_EQ(target.items.size(), 1u);
    EXPECT_NE(target.items[0].entry, source.items[0].entry);

    source.payload = new MorphBData();
    BData fields;
    fields.CopyFields(source);
    EXPECT_EQ(fields.entry, nullptr);
    EXPECT_EQ(fields.items[0].entry, nullptr);
    // The cast succeeds only if the payload kept its derived type when it was copied through the
    // base pointer.
    EXPECT_NE(dynamic_cast<MorphBData*>(fields.payload), nullptr);
}

// The alternative has a successor and a payload of its own, so cloning must follow both links at
// every node and not just the main sequence. Afterwards the copy is freed first, and the original
// must still be whole.
TEST(BData, TreesCloneAndFreeWithEveryAlternative)
{
    BData* head = NewBData();
    head->start = 0;
    head->end = 2;
    head->SetEntry(new JDEntry());
    head->nextAlternative = NewBData();
    head->nextAlternative->next = NewBData();
    head->nextAlternative->payload = new MorphBData();
    head->next = NewBData();
    head->next->AppendItem(1, new JDEntry(), 0);

    BData* copy = CloneNodeTree(head);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->nextAlternative, nullptr);
    EXPECT_NE(copy->nextAlternative->next, nullptr);
    EXPECT_NE(copy->nextAlternative->payload, nullptr);
    ASSERT_NE(copy->next, nullptr);
    EXPECT_NE(copy->next->items[0].entry, head->next->items[0].entry);
    EXPECT_EQ(CloneNodeTree(nullptr), nullptr);
    FreeNodeTree(copy);  // the sanitizers report a leak or a double free
    FreeNodeTree(head);
}

// The next link of a position belongs to its first alternative only. An operation that changes
// which node comes first must therefore move that link and also update the predecessor's next. The
// chain goes from a|b|c to c|a|b, then c|a|d|b, and ends as c|d|b.
TEST(BData, AlternativesMoveAndInsertKeepingThePositionsNextLink)
{
    BData* before = NewBData();
    BData* a = NewBData();
    BData* b = NewBData();
    BData* c = NewBData();
    BData* following = NewBData();
    before->next = a;
    a->nextAlternative = b;
    b->nextAlternative = c;
    a->next = following;

    BData::MoveAlternative(before, nullptr, c);  // c to the front: it takes the next link
    EXPECT_EQ(before->next, c);
    EXPECT_EQ(c->next, following);
    EXPECT_EQ(a->next, nullptr);
    EXPECT_EQ(c->nextAlternative, a);
    EXPECT_EQ(a->nextAlternative, b);
    EXPECT_EQ(FindPreviousAlternative(c, b), a);
    EXPECT_EQ(FindPreviousAlternative(c, c), nullptr);

    BData* d = NewBData();
    // The second argument is the node to insert after; a null there, as in the moves, means the
    // front of the position.
    BData::InsertAlternative(before, a, d);
    EXPECT_EQ(a->nextAlternative, d);
    EXPECT_EQ(d->nextAlternative, b);

    BData* stranger = NewBData();
    BData::MoveAlternative(before, nullptr, stranger);  // not on the chain: nothing
    EXPECT_EQ(before->next, c);

    {
        // The collector holds the four alternatives c, a, d, b by index and keeps the link to the
        // following position, which it clears on c. Finish joins the remaining nodes again,
        // restores that link and returns the head, which has to be stored in the predecessor.
        // Index 1 is a, which is freed here and must not be used afterwards.
        AlternativeCollector collector(c);  // takes the position apart
        EXPECT_EQ(collector.Nodes().size(), 4u);
        EXPECT_EQ(c->next, nullptr);
        EXPECT_TRUE(collector.Delete(1));  // a with its sequence
        before->next = collector.Finish();
    }
    EXPECT_EQ(before->next, c);
    EXPECT_EQ(c->next, following);
    EXPECT_EQ(c->nextAlternative, d);
    EXPECT_EQ(AlternativeCollector().Finish(), nullptr);
    FreeNodeTree(before);
    // The stranger was never linked in, so freeing the sequence does not reach it.
    FreeNodeTree(stranger);
}

// Three positions between two "--" lines give five lines. Alternatives share the line of their
// position, separated by a space.
TEST(BData, DumpWritesOneLinePerPositionAndReadsNothingPastTheText)
{
    const std::string text = "abcdefgh";
    BData* first = NewBData();
    first->start = 0;
    first->end = 3;
    first->category = 0xE0;
    // The item at offset 2 splits the text 0..3 into the head "ab" and the item's part "c".
    first->AppendItem(0x101, nullptr, 2);
    first->flags = BData::kOwnEntry | BData::kMorphMark;
    BData* second = NewBData();
    second->start = 3;
    second->end = 5;
    second->category = 0xE0;
    second->cost = -3;
    first->nextAlternative = NewBData();
    first->nextAlternative->start = 0;
    first->nextAlternative->end = 3;
    first->nextAlternative->category = 0xE0;
    first->next = second;
    BData* third = NewBData();
    third->start = 5;
    // The text has 8 characters, so the node 5..40 prints only "fgh".
    third->end = 40;  // reaches past the text
    third->category = 0xE0;
    second->next = third;

    std::ostringstream out;
    DumpNodeTree(out, first, text, 0);
    std::istringstream lines(out.str());
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);)
        got.push_back(line);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0], "--");
    // rfind with position 0 matches only at the beginning, which makes this a test for a prefix.
    EXPECT_EQ(got[1].rfind("ab(SYM)/c(", 0), 0u) << got[1];
    EXPECT_NE(got[1].find("[L][M] abc(SYM)"), std::string::npos) << got[1];
    EXPECT_EQ(got[2], "de(SYM)[Cost=-3]");
    EXPECT_EQ(got[3], "fgh(SYM)");
    EXPECT_EQ(got[4], "--");

    std::ostringstream withHeadwords;
    // With this option the headword follows the text in brackets. No entry was set on this node,
    // and its own text "de" appears there.
    DumpNode(withHeadwords, *second, text, kDumpHeadwords);
    EXPECT_EQ(withHeadwords.str(), "de[de](SYM)[Cost=-3]");
    FreeNodeTree(first);
}

}  // namespace
