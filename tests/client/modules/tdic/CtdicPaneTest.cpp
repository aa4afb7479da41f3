// The clients of the dictionary and equivalents panes over a tab control that records: their
// tabs, the attachment to a document window's engine, the lists the edit commands fill and the
// commands the tabs' choices run.
#include "modules/tdic/CtdicPaneSubWnd.h"

#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessDataDict.h"
#include "modules/app/CappMessages.h"
#include "modules/docparam/DdataDocParamDictInfo.h"

#include "Sjis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

namespace {

class RecordingHost : public ItdicTabHost {
public:
    bool AddTab(int id, const std::string& label) override
    {
        if (refuse)
            return false;
        tabs.push_back({id, label});
        return true;
    }
    void RemoveTab(int id) override
    {
        tabs.erase(std::remove_if(tabs.begin(), tabs.end(), [id](const auto& t) { return t.first == id; }), tabs.end());
    }
    void SelectTab(int index) override { selected = index; }
    int GetSelectedTab() const override { return selected; }
    int GetTabCount() const override { return static_cast<int>(tabs.size()); }
    void RefreshTab(int id) override { ++refreshes[id]; }
    void Place(int x, int y, int w, int h) override { placed = {x, y, w, h}; }

    std::vector<std::pair<int, std::string>> tabs;
    int selected = -1;
    bool refuse = false;
    std::map<int, int> refreshes;
    std::vector<int> placed;
};

class TypedEngine : public CengineAccessBase {
public:
    explicit TypedEngine(int type) : m_type(type) {}
    int Request(int, CengineAccessParam*) override { return 0; }
    int GetEngineType() const override { return m_type; }

private:
    int m_type;
};

DdataDocParamDictInfo Dicts()
{
    DdataDocParamDictInfo info;
    info.m_dictList.Add(CengineAccessDataDict(1, 1, 0, "/d/basic", "基本語", false));
    info.m_dictList.Add(CengineAccessDataDict(2, 8, 0, "/d/learn", "学習", false));
    info.m_dictList.Add(CengineAccessDataDict(7, 2, 0, "/d/user", "My & words", false));
    return info;
}

int pane = 0;

TEST(CtdicPaneSubWnd, TabsAttachAndTheExternalTab)
{
    RecordingHost host;
    CtdicPaneSubWnd sub;
    EXPECT_EQ(sub.Create(nullptr, &host), 0);
    ASSERT_EQ(sub.Create(&pane, &host), 1);
    // Without the external library the pane shows two tabs.
    EXPECT_EQ(host.tabs, (std::vector<std::pair<int, std::string>>{{895, "辞書参照"}, {894, "辞書一覧"}}));
    EXPECT_NE(sub.GetTabDlg(886), nullptr);
    EXPECT_EQ(sub.GetTabDlg(884), nullptr);
    EXPECT_FALSE(sub.LookUpExternal(1, "word"));

    DdataDocParamDictInfo info = Dicts();
    EXPECT_EQ(sub.AttachEngine(&pane, nullptr, nullptr, &info), -1);
    EXPECT_EQ(sub.RefTab().m_nReconfigured, 0) << "a null engine changes nothing";
    TypedEngine je(1), ej(0);
    EXPECT_EQ(sub.AttachEngine(&pane, &je, nullptr, &info), 0);
    EXPECT_EQ(sub.ListTab().m_names, (std::vector<std::string>{"基本語", "学習", "My & words"}));
    EXPECT_EQ(sub.AttachEngine(&pane, &je, nullptr, &info), 0);
    EXPECT_EQ(sub.RefTab().m_nReconfigured, 1) << "the same type again: no reconfiguration";
    sub.AttachEngine(&pane, &ej, nullptr, &info);
    EXPECT_EQ(sub.RefTab().m_nReconfigured, 2);
    EXPECT_EQ(sub.GetEngineType(), 0);
    sub.DetachEngine(false);
    EXPECT_TRUE(sub.ListTab().m_names.empty());
    sub.Resize(0, 0, 120, 60);
    EXPECT_EQ(host.placed, (std::vector<int>{0, 0, 120, 60}));

    RecordingHost refusing;
    refusing.refuse = true;
    CtdicPaneSubWnd other;
    EXPECT_EQ(other.Create(&pane, &refusing), 0);
}

struct EquivRig {
    EquivRig()
    {
        sub.Create(&pane, &host);
        sub.isVisible = [this] { return visible; };
        sub.showPane = [this] { ++shows; };
        sub.post = [this](const char* m, int v) { posted.push_back({m, v}); };
        sub.postMain = [this](const char* m, int v) { postedMain.push_back({m, v}); };
    }
    RecordingHost host;
    CequivPaneSubWnd sub;
    DdataDocParamDictInfo info = Dicts();
    bool visible = true;
    int shows = 0;
    std::vector<std::pair<std::string, int>> posted, postedMain;
};

TEST(CequivPaneSubWnd, ThreeTabsAndTheEngineTypeDecidesWhatIsEnabled)
{
    EquivRig r;
    EXPECT_EQ(r.host.tabs, (std::vector<std::pair<int, std::string>>{{884, "訳語"}, {892, "品詞"}, {893, "用語"}}));
    EXPECT_EQ(r.host.selected, 0);
    TypedEngine je(1), ej(0);
    r.sub.AttachEngine(&pane, nullptr, &r.info);
    EXPECT_EQ(r.sub.EquivTab().m_pView, nullptr) << "no engine: nothing attached";
    r.sub.AttachEngine(&pane, &je, &r.info);
    EXPECT_FALSE(r.sub.EquivTab().m_bAllListEnabled) << "全リスト only for English originals";
    EXPECT_FALSE(r.sub.PartsTab().m_bLearnEnabled);
    EXPECT_FALSE(r.sub.PartsTab().m_bListEnabled);
    r.sub.AttachEngine(&pane, &ej, &r.info);
    EXPECT_TRUE(r.sub.EquivTab().m_bAllListEnabled);
    EXPECT_TRUE(r.sub.PartsTab().m_bLearnEnabled);
}

TEST(CequivPaneSubWnd, ListsKeepTheirContentsOnEmptyListsAndMarkLearnedParts)
{
    EquivRig r;
    TypedEngine ej(0);
    r.sub.AttachEngine(&pane, &ej, &r.info);
    r.sub.SetEquivList({{Sjis("大きい"), 1}, {"large", 7}}, 1, 0, 1, 1);
    EXPECT_EQ(r.sub.EquivTab().m_words, (std::vector<std::string>{"大きい", "large"}));
    EXPECT_EQ(r.sub.EquivTab().m_names, (std::vector<std::string>{"基本語", "My & words"}));
    EXPECT_TRUE(r.sub.EquivTab().m_bUnlearnEnabled);
    EXPECT_EQ(r.sub.EquivTab().m_nAllListSwitch, 1);
    r.sub.SetEquivList({}, 1, 0, 0, 0);
    EXPECT_EQ(r.sub.EquivTab().m_words.size(), 2u) << "an empty list keeps the contents";
    r.sub.SetEquivList({{"big", 7}}, 0, 0, 0, 1);
    EXPECT_FALSE(r.sub.EquivTab().m_bUnlearnEnabled) << "a word that cannot learn cannot unlearn";

    r.sub.SetPartsList({{Sjis("名詞"), 2}, {Sjis("動詞"), 1}}, 1, 1);
    EXPECT_EQ(r.sub.PartsTab().m_words, (std::vector<std::string>{"名詞　　←学習", "動詞"}));
    r.sub.ClearLists();
    EXPECT_TRUE(r.sub.EquivTab().m_words.empty());
    EXPECT_TRUE(r.sub.PartsTab().m_words.empty());
    EXPECT_FALSE(r.sub.EquivTab().m_bUnlearnEnabled);
}

TEST(CequivPaneSubWnd, TerminologyTabFillsSelectsAndEmpties)
{
    EquivRig r;
    TypedEngine je(1);
    CengineAccessParam result, search;
    DengineMarks marks;
    marks.orgCount = 1;
    marks.trnCount = 1;
    result.SetYougoEntries({DengineYougoEntry{Sjis("契約"), "contract", "用語集", {marks}, 0, 0}});
    r.sub.SetYougoList(result, search, true);
    EXPECT_TRUE(r.sub.YougoTab().m_rows.empty()) << "nothing attached: nothing filled";
    r.sub.AttachEngine(&pane, &je, &r.info);
    r.sub.SetYougoList(result, search, true);
    ASSERT_EQ(r.sub.YougoTab().m_rows.size(), 1u);
    EXPECT_EQ(r.sub.YougoTab().m_rows[0].texts[0], "契約");
    EXPECT_EQ(r.host.selected, 2);
    DengineYougoEntry entry;
    EXPECT_FALSE(r.sub.GetYougoSelection(entry));
    r.sub.YougoTab().m_nSelected = 0;
    ASSERT_TRUE(r.sub.GetYougoSelection(entry));
    EXPECT_EQ(entry.equivalent, "contract");
    EXPECT_EQ(entry.original, Sjis("契約")) << "the replacement keeps the engine's text";
    r.visible = false;
    r.sub.ShowYougoTab();
    EXPECT_EQ(r.shows, 1);
    r.sub.RefreshYougoList();
    EXPECT_TRUE(r.sub.YougoTab().m_rows.empty());
    r.sub.SetYougoLiveUpdate(true);
    EXPECT_TRUE(r.sub.YougoTab().m_bLiveUpdate);
}

// The search's hits (request 34) are shown where the guess (request 33) found them too, with the
// guess's place, which names the translation's words; a hostile guess array is read only as far
// as its bytes go.
TEST(CequivPaneSubWnd, TerminologyHitsAreKeptWhereTheGuessFoundThem)
{
    EquivRig r;
    TypedEngine je(1);
    r.sub.AttachEngine(&pane, &je, &r.info);
    const auto place = [](int16_t start, int16_t length, int16_t trnStart, int16_t trnLength) {
        DengineMarks m;
        m.orgCount = 1;
        m.ranges[0][0] = start;
        m.ranges[0][1] = length;
        if (trnLength > 0) {
            m.trnCount = 1;
            m.ranges[1][0] = trnStart;
            m.ranges[1][1] = trnLength;
        }
        return m;
    };
    CengineAccessParam search;
    search.SetYougoEntries({DengineYougoEntry{Sjis("東京"), "Tokyo", "basic", {place(0, 4, 0, 0)}, 1, 0},
                            DengineYougoEntry{Sjis("会社"), "company", "basic", {place(6, 4, 0, 0)}, 1, 0}});
    // The guess: 52-byte entries behind a 4-byte count; the marks start at byte 6 of an entry.
    const auto guessOf = [](const std::vector<DengineMarks>& places, int32_t count) {
        std::vector<uint8_t> array(4 + 52 * places.size(), 0);
        std::memcpy(array.data(), &count, 4);
        for (size_t i = 0; i < places.size(); ++i) {
            uint8_t* entry = array.data() + 4 + 52 * i;
            std::memcpy(entry + 6, &places[i].orgCount, 2);
            std::memcpy(entry + 8, &places[i].trnCount, 2);
            std::memcpy(entry + 10, places[i].ranges, 40);
        }
        CengineAccessParam guess;
        guess.SetEquivArray(std::move(array), count);
        return guess;
    };
    r.sub.SetYougoList(guessOf({place(6, 4, 2, 7)}, 1), search, false);
    ASSERT_EQ(r.sub.YougoTab().m_rows.size(), 1u) << "東京 was not guessed";
    EXPECT_EQ(r.sub.YougoTab().m_rows[0].texts, (std::array<std::string, 3>{"会社", "company", "basic"}));
    ASSERT_EQ(r.sub.YougoTab().m_rows[0].marks.size(), 1u);
    EXPECT_EQ(r.sub.YougoTab().m_rows[0].marks[0], place(6, 4, 2, 7)) << "the guess's place";

    r.sub.SetYougoList(guessOf({}, 0), search, false);
    EXPECT_EQ(r.sub.YougoTab().m_rows.size(), 2u) << "no guess: every hit";
    r.sub.SetYougoList(guessOf({place(0, 4, 0, 5)}, 0x7FFFFFFF), search, false);
    EXPECT_EQ(r.sub.YougoTab().m_rows.size(), 1u) << "a count past the bytes reads the one entry there is";
}

// The row the equivalents tab chose is the one a choice takes, with its learning.
TEST(CequivPaneSubWnd, TheChosenRowIsTheOneTaken)
{
    EquivRig r;
    TypedEngine je(1);
    r.sub.AttachEngine(&pane, &je, &r.info);
    int index = -1, learn = -1;
    EXPECT_FALSE(r.sub.GetEquivChoice(index, learn)) << "an empty list offers nothing";
    r.sub.SetEquivList({{"dog", 1}, {"hound", 7}, {"canine", 1}}, 1, 0, 0, 0);
    r.sub.EquivTab().m_nSelected = 2;
    r.sub.EquivTab().m_nLearn = 1;
    ASSERT_TRUE(r.sub.GetEquivChoice(index, learn));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(learn, 1);
    r.sub.EquivTab().m_nSelected = 3;
    EXPECT_FALSE(r.sub.GetEquivChoice(index, learn)) << "past the list";
    r.sub.SetPartsList({{Sjis("名詞"), 1}, {Sjis("動詞"), 1}}, 1, 0);
    r.sub.PartsTab().m_nSelected = 1;
    ASSERT_TRUE(r.sub.GetPartsChoice(index, learn));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(learn, 0);
    r.sub.PartsTab().m_nSelected = -1;
    EXPECT_FALSE(r.sub.GetPartsChoice(index, learn));
}

TEST(CequivPaneSubWnd, ChoicesRunTheirCommands)
{
    struct Row {
        const char* message;
        int value;
        int command;
    };
    const Row rows[] = {
        {CappMessage::kEditChangeEquiv, 1, 37000}, {CappMessage::kEditChangeEquiv, 2, 36125},
        {CappMessage::kEditChangeEquiv, 3, 36002}, {CappMessage::kEditChangeEquiv, 4, 36035},
        {CappMessage::kEditChangeParts, 5, 37100}, {CappMessage::kEditChangeParts, 6, 36116},
        {CappMessage::kYougoHighlight, 1, 36228}, {CappMessage::kYougoReplace, 1, 36226},
        {CappMessage::kEditChangeEquiv, 9, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CequivPaneSubWnd::CommandOf(row.message, row.value), row.command) << row.message << row.value;

    EquivRig r;
    r.sub.Notify(CappMessage::kEditChangeEquiv, 1);
    EXPECT_TRUE(r.posted.empty()) << "no window attached";
    TypedEngine je(1);
    r.sub.AttachEngine(&pane, &je, &r.info);
    r.sub.Notify(CappMessage::kEditChangeEquiv, 1);
    r.sub.Notify(CappMessage::kYougoReplace, 1);
    EXPECT_EQ(r.posted, (std::vector<std::pair<std::string, int>>{{CappMessage::kEditChangeEquiv, 1}}));
    EXPECT_EQ(r.postedMain, (std::vector<std::pair<std::string, int>>{{CappMessage::kYougoReplace, 1}}));
}

}  // namespace
