// Bookmark categories: the category dialog's work on the document, the category menu and commands.
#include "EditorFixture.h"

#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A document with the categories A, B, C; sentence 1 marked in A and C, 2 in B, 3 in C.
void Prepare(EditorRig& rig)
{
    rig.Fill({{"one", "1"}, {"two", "2"}, {"three", "3"}});
    rig.doc->SetBookmarkCategories({{"A", 0x0000FF}, {"B", 0x00FF00}, {"C", 0xFF0000}});
    // Pairs are category index from 0, then sentence number from 1, so {2, 1} marks sentence 1 in
    // C. Marks go to whichever category is current, which is why the loop switches before each
    // one.
    const std::pair<uint32_t, int32_t> marks[] = {{0, 1}, {2, 1}, {1, 2}, {2, 3}};
    for (auto [category, sentence] : marks) {
        rig.doc->SetCurBookmarkCategory(category);
        rig.doc->SetInCurCategory(sentence, 1, kNNumberSent, 0);
    }
    // Leaves A current, so a test that does not choose a category starts from index 0.
    rig.doc->SetCurBookmarkCategory(0);
}

// The sentences marked in each category, by name.
std::vector<std::pair<std::string, std::vector<int32_t>>> Marked(CdataNBase& doc)
{
    std::vector<std::pair<std::string, std::vector<int32_t>>> out;
    // Marks can be read only for the current category, so the loop has to switch it. The old value
    // is put back at the end, which lets a test call this first and check the current category
    // afterwards.
    const uint32_t current = doc.GetCurBookmarkCategory();
    for (uint32_t c = 0; c < doc.GetCategories().size(); ++c) {
        doc.SetCurBookmarkCategory(c);
        std::vector<int32_t> sentences;
        for (int32_t s = 1; s <= doc.GetSentCount(); ++s)
            if (doc.IsInCurCategory(s, kNNumberSent)) sentences.push_back(s);
        // A category without marks still gets an entry with an empty list, so comparing the result
        // also checks the names and their order.
        out.push_back({doc.GetCategories()[c].strName, sentences});
    }
    doc.SetCurBookmarkCategory(current);
    return out;
}

using Marks = std::vector<std::pair<std::string, std::vector<int32_t>>>;

TEST(BookmarkCategories, DialogChangesReachTheDocumentAndItsMarks)
{
    // One edit of the dialog's list: the category current beforehand, the change made on the
    // model, and the marks and current category expected once it is applied.
    struct Case
    {
        const char* what;
        uint32_t current;
        std::function<void(CeditNBookmarkCategoryModel&)> edit;
        Marks expected;
        uint32_t expectedCurrent;
    };
    // Marks have to follow their category when indexes shift. Deleting B at index 1 moves C from 2
    // to 1, and C must still hold sentences 1 and 3. The current index shifts in the same way:
    // with C current at 2, deleting A leaves C current at 1.
    const Case cases[] = {
        {"deleting a category moves the later marks down", 0, [](auto& m) { EXPECT_TRUE(m.Delete(1)); },
         {{"A", {1}}, {"C", {1, 3}}}, 0},
        {"renaming and recolouring keep the marks", 2,
         [](auto& m) { EXPECT_TRUE(m.Change(2, "Z", 0x123456)); },
         {{"A", {1}}, {"B", {2}}, {"Z", {1, 3}}}, 2},
        {"deleting the current category without a selection makes the first current", 1,
         [](auto& m) { m.Delete(1); }, {{"A", {1}}, {"C", {1, 3}}}, 0},
        {"the current category stays itself while an earlier one goes", 2, [](auto& m) { m.Delete(0); },
         {{"B", {2}}, {"C", {1, 3}}}, 1},
        {"a selected item becomes current", 0, [](auto& m) { m.Select(2); }, {{"A", {1}}, {"B", {2}}, {"C", {1, 3}}}, 2},
        {"every old category replaced by a new one: no marks are left", 0,
         [](auto& m) {
             // The new category comes first because the last one left cannot be deleted. It is
             // appended at index 3, so three deletions of index 0 take A, B and C and leave N
             // alone.
             EXPECT_TRUE(m.Add("N", 0));
             for (int i = 0; i < 3; ++i) EXPECT_TRUE(m.Delete(0));
         },
         {{"N", {}}}, 0},
    };
    for (const Case& c : cases) {
        CmsgScopedRecorder rec;
        // The edits change the document for good, so each case builds its own.
        EditorRig rig;
        Prepare(rig);
        // Set before the model is built, so that the model and Apply both find the case's starting
        // category in place.
        rig.doc->SetCurBookmarkCategory(c.current);
        CeditNBookmarkCategoryModel model(*rig.doc);
        c.edit(model);
        model.Apply();
        EXPECT_EQ(Marked(*rig.doc), c.expected) << c.what;
        EXPECT_EQ(rig.doc->GetCurBookmarkCategory(), c.expectedCurrent) << c.what;
        // No case tries to delete the last remaining category, so no message may appear.
        EXPECT_TRUE(rec->Shown().empty()) << c.what;
    }
}

TEST(BookmarkCategories, RefusalsLeaveTheListAsItWas)
{
    CmsgScopedRecorder rec;
    EditorRig rig;
    Prepare(rig);
    CeditNBookmarkCategoryModel model(*rig.doc);
    // Names must be non-empty and unique within the list. A refused call returns false and shows
    // no message, as the empty recorder further down confirms.
    EXPECT_FALSE(model.Add("", 0));
    EXPECT_FALSE(model.Add("B", 0)) << "a name already listed";
    EXPECT_FALSE(model.Change(0, "C", 0));
    EXPECT_TRUE(model.Change(0, "A", 5)) << "an item keeps its own name";
    // Nothing is selected yet, so there is no item to change. Selecting one is what enables the
    // dialog's buttons.
    EXPECT_FALSE(model.CanChange());
    model.Select(1);
    EXPECT_TRUE(model.CanDelete());
    // Three categories less two leaves one, and the next deletion is the one that must be refused
    // with a message.
    EXPECT_TRUE(model.Delete(1));
    EXPECT_TRUE(model.Delete(0));
    EXPECT_TRUE(rec->Shown().empty());
    EXPECT_FALSE(model.Delete(0)) << "the last category stays";
    // Asserted rather than expected, because the next line indexes the first message.
    ASSERT_EQ(rec->Shown().size(), 1u);
    EXPECT_EQ(rec->Shown()[0].text, "これ以上分類の削除はできません。\n分類は少なくとも１つは必要です。");
    EXPECT_EQ(model.Count(), 1);
    // Starts from the one category left and adds n0 to n30, 31 names, to reach the limit of 32.
    // The assertion also ends the loop if Add refuses while CanAdd still says yes, which would
    // otherwise run forever.
    for (int i = 0; model.CanAdd(); ++i) ASSERT_TRUE(model.Add("n" + std::to_string(i), 0));
    EXPECT_EQ(model.Count(), 32);
    EXPECT_FALSE(model.Add("more", 0));
}

class CtestBookmarkDialogs : public IeditNBookmarkDialogs
{
public:
    // Stands in for the user. Cancel returns before the model is touched; OK renames category 0 in
    // the model but does not call Apply, so the new name can reach the document only if the
    // control applies the model itself.
    bool EditCategories(CeditNBookmarkCategoryModel& model) override
    {
        ++opened;
        if (!ok) return false;
        model.Change(0, "Renamed", 0x00FFFF);
        return true;
    }
    bool ok = true;
    int opened = 0;
};

class CtestMenu : public IeditNMenu
{
public:
    void Clear() override { items.clear(); }
    void Append(int32_t id, const std::string& text) override { items.push_back({id, text}); }
    // Begins with a stale entry, so a fill that does not clear the menu first leaves "old" in the
    // result and fails the comparison.
    std::vector<std::pair<int32_t, std::string>> items{{1, "old"}};
};

TEST(BookmarkCategories, TheControlsDialogMenuAndCommands)
{
    EditorRig rig;
    Prepare(rig);
    CtestBookmarkDialogs dialogs;
    EXPECT_FALSE(rig.edit.EditBookmarkCategories()) << "no dialog yet";
    rig.edit.SetBookmarkDialogs(&dialogs);
    dialogs.ok = false;
    // A cancelled dialog still counts as a handled command, so the result is true although nothing
    // changes.
    EXPECT_TRUE(rig.edit.OnCommand(36241));
    EXPECT_EQ(dialogs.opened, 1);
    EXPECT_EQ(rig.doc->GetCategories()[0].strName, "A") << "cancel changes nothing";
    EXPECT_EQ(rig.view.bookmarkRefreshes, 0);
    dialogs.ok = true;
    rig.edit.OnCommand(36241);
    EXPECT_EQ(rig.doc->GetCategories()[0].strName, "Renamed");
    EXPECT_EQ(rig.view.bookmarkRefreshes, 1);
    EXPECT_TRUE(rig.window.modified);

    CtestMenu menu;
    rig.edit.FillBookmarkCategoryMenu(menu);
    // Menu ids are 36250 plus the category index, so C at index 2 gets 36252. The stale entry must
    // be gone.
    EXPECT_EQ(menu.items, (std::vector<std::pair<int32_t, std::string>>{{36250, "Renamed"}, {36251, "B"}, {36252, "C"}}));
    // Choosing a category from the menu makes it current; marks then go to it.
    EXPECT_TRUE(rig.edit.OnCommand(36252));
    EXPECT_EQ(rig.doc->GetCurBookmarkCategory(), 2u);
    // 36260 would be index 10, and there are three categories.
    rig.edit.OnCommand(36260);  // no such category: nothing changes
    EXPECT_EQ(rig.doc->GetCurBookmarkCategory(), 2u);
    // Puts the caret on sentence 2, the one sentence not yet marked in C. The bookmark command
    // then turns C's marks from {1, 3} into {1, 2, 3}.
    rig.edit.SetCaretPos(2, 0, 0, int16_t{0}, int16_t{1}, int16_t{0});
    rig.edit.OnCommand(36181);
    EXPECT_EQ(Marked(*rig.doc)[2].second, (std::vector<int32_t>{1, 2, 3}));
    rig.edit.OnCommand(36184);  // previous bookmark of the current category
    int32_t s = 0, o = 0, sub = 0;
    int16_t side = 0;
    rig.edit.GetCaretPos(s, o, sub, side);
    // From sentence 2 the nearest earlier mark in C is sentence 1.
    EXPECT_EQ(s, 1);
}

}  // namespace
