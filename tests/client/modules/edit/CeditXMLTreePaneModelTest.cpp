/*
 * Drives the outline pane against a real loaded XML document and an in-memory tree, with an editor
 * made of recording callbacks. SetXmlDoc builds the outline, SelectNextItem moves the selection
 * through it, and OnSelChanged turns a selected item into a request to the editor. The tests call
 * OnSelChanged themselves and then compare the recorded calls or the label of the tree's
 * selection.
 */
#include "modules/edit/CeditXMLTreePaneModel.h"

#include "TestFolder.h"
#include "modules/data/CdataAppParam.h"
#include "modules/dataxml/CdataXMLDoc.h"
#include "modules/dataxml/CdataXMLTreeModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

const char* const kDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<doc>
  <title>Plain title</title>
  <p>First</p>
  <p>Second</p>
</doc>
)";

// An outline over a loaded document whose elements stand on lines 1, 2, 3, ... in order, and an
// editor that records what the outline asks of it.
class CeditXMLTreePaneModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.GetPathRecord()->m_strWorkPath = (folder.Path() / "work").string() + "/";
        settings.GetPathRecord()->m_strCommonPath = (folder.Path() / "common").string() + "/";
        std::ofstream(folder.Path() / "in.xml", std::ios::binary) << kDocument;
        ASSERT_TRUE(doc.Load((folder.Path() / "in.xml").string()));
        for (int32_t i = 0; i < doc.GetElementCount(); ++i)
            doc.SetElementLines(i, i + 1, i + 1);
        // A sentence without an entry in texts reads as "text"; a test sets an entry to control
        // what the pane sees.
        editor.original = [this](int32_t s) { return texts.count(s) ? texts[s] : std::string("text"); };
        editor.jumpTo = [this](int32_t s) { calls.push_back("jump " + std::to_string(s)); };
        editor.select = [this](int32_t s, int32_t n) {
            calls.push_back("select " + std::to_string(s) + " " + std::to_string(n));
        };
    }
    std::string Label(IdataXMLTree::Item item) const { return item ? tree.At(item).label : "<none>"; }

    TestFolder folder{"outline"};
    CdataAppParam settings{"/nonexistent-program-folder"};
    CdataXMLDoc doc{nullptr, &settings};
    CdataXMLTreeModel tree;
    // The pane works on this tree by reference, and the reset callback assigns a fresh model into
    // the same object, so the reference stays valid after a rebuild. Keep tree declared before
    // pane, so that it is destroyed after it.
    CeditXMLTreePaneModel pane{tree, [this] { tree = CdataXMLTreeModel(); }};
    std::map<int32_t, std::string> texts;
    std::vector<std::string> calls;
    CeditXMLTreePaneModel::Editor editor;
};

TEST_F(CeditXMLTreePaneModelTest, NoDocumentMeansAnEmptyTreeAndButtonsOff)
{
    pane.SetXmlDoc(nullptr);
    EXPECT_FALSE(pane.ButtonsEnabled());
    EXPECT_EQ(pane.SelectNextItem(), 0);
    EXPECT_TRUE(tree.Outline().empty());
    // With no document no item number has a record, so an arbitrary one such as 5 must not reach
    // the editor.
    pane.OnSelChanged(5, &editor);
    EXPECT_TRUE(calls.empty());
    CdataXMLDoc unloaded(nullptr, &settings);
    // A document object that has loaded nothing is treated like no document.
    pane.SetXmlDoc(&unloaded);
    EXPECT_FALSE(pane.ButtonsEnabled());
}

TEST_F(CeditXMLTreePaneModelTest, NextGoesThroughTheSentenceElementsAndWraps)
{
    pane.SetXmlDoc(&doc);
    ASSERT_TRUE(pane.ButtonsEnabled());
    std::vector<std::string> reached;
    for (int i = 0; i < 4; ++i)
        reached.push_back(Label(pane.SelectNextItem()));
    ASSERT_EQ(reached.size(), 4u);
    EXPECT_NE(reached[0], "<none>");
    EXPECT_EQ(reached[3], reached[0]) << "after the last one the first again";
    EXPECT_EQ(Label(tree.GetSelection()), reached[3]);
}

TEST_F(CeditXMLTreePaneModelTest, SelectingSelectsTheSentenceOrJumpsToAnEmptyOne)
{
    pane.SetXmlDoc(&doc);
    const IdataXMLTree::Item first = pane.SelectNextItem();
    const CdataXMLInfo* record = doc.GetItemRecord(first);
    ASSERT_NE(record, nullptr);
    const int32_t line = record->firstLine;
    ASSERT_GT(line, 0);
    // 11 bytes long, which is the selection length expected in the recorded call.
    texts[line] = "Plain title";
    pane.OnSelChanged(first, &editor);
    // The literal text "(empty)" marks a sentence without content: the pane jumps to it instead of
    // selecting a range.
    texts[line] = "(empty)";
    pane.OnSelChanged(first, &editor);
    // Without an active view nothing is asked of an editor.
    pane.OnSelChanged(first, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"select " + std::to_string(line) + " 11", "jump " + std::to_string(line)}));
}

TEST_F(CeditXMLTreePaneModelTest, ARebuiltOutlineSelectsTheElementSelectedBefore)
{
    pane.SetXmlDoc(&doc);
    pane.SelectNextItem();
    const IdataXMLTree::Item second = pane.SelectNextItem();
    const std::string label = Label(second);
    pane.OnSelChanged(second, &editor);
    // The second call rebuilds the outline. The result is compared by label, because the item
    // obtained above belongs to the outline before the rebuild.
    pane.SetXmlDoc(&doc);
    EXPECT_EQ(Label(tree.GetSelection()), label);
}

}  // namespace
