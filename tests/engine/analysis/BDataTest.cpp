#include "analysis/BData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Offsets(const BData& node)
{
    std::vector<int> out;
    for (const BDataItem& item : node.items)
        out.push_back(item.offset);
    return out;
}

TEST(BData, ItemOffsetsStayInOrderInsideTheNode)
{
    BData node;
    node.start = 10;
    node.end = 20;
    node.AppendItem(1, nullptr, 5);   // raised to the start
    node.AppendItem(2, nullptr, 14);
    node.AppendItem(3, nullptr, 12);  // raised to the last item's offset
    node.AppendItem(4, nullptr, 99);  // lowered to the end
    EXPECT_EQ(Offsets(node), (std::vector<int>{10, 14, 14, 20}));
    node.InsertItem(1, 5, nullptr, 19);  // clamped between 10 and 14
    EXPECT_EQ(Offsets(node), (std::vector<int>{10, 14, 14, 14, 20}));
    node.InsertItem(99, 6, nullptr, 0);  // past the end: appended, clamped to [20, 20]
    EXPECT_EQ(Offsets(node).back(), 20);
    EXPECT_EQ(node.GetHeadLength(), 0u);
    node.items.clear();
    EXPECT_EQ(node.GetHeadLength(), 10u);
}

TEST(BData, NodesOwnTheirEntriesAndLinks)
{
    BData* first = NewBData();
    first->SetEntry(new JDEntry());
    first->SetEntry(new JDEntry());  // the old chain is released
    first->AppendItem(1, new JDEntry(), 0);
    EXPECT_TRUE(first->SetItem(0, 7, new JDEntry()));
    EXPECT_EQ(first->items[0].code, 7);
    EXPECT_FALSE(first->SetItem(3, 7, nullptr));
    first->nextAlternative = NewBData();
    first->nextAlternative->next = NewBData();  // an alternative owns its own sequence
    first->next = NewBData();
    first->next->next = NewBData();

    BData* second = first->next;
    UnlinkNext(first, second);
    EXPECT_EQ(second->next, nullptr);
    ASSERT_NE(first->next, nullptr);  // took over the third node
    EXPECT_NE(first->next, second);
    FreeNodeTree(second);
    FreeNodeTree(first);  // the sanitizers report a leak or a double free
    FreeNodeTree(nullptr);
}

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

}  // namespace
