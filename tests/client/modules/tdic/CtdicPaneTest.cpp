// The clients of the dictionary and equivalents panes over a tab control that records: their
// tabs, the attachment to a document window's engine, the lists the edit commands fill and the
// commands the tabs' choices run.
#include "modules/tdic/CtdicPaneSubWnd.h"

#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessDataDict.h"
#include "lumeport/DdataDocParamDictInfo.h"
#include "modules/settings/RegisteredMessages.h"

#include "Sjis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

#include <dlfcn.h>

namespace {

// Stands in for the tab control. It stores what a pane asks for, so tests can compare tabs in the
// order they were added, the selected index, the refreshes per tab id and the last placement.
class RecordingHost : public ItdicTabHost {
public:
    bool AddTab(int id, const std::string& label) override
    {
        // Lets a test play a control that cannot add a tab; nothing is recorded then, and Create
        // is expected to return 0.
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

// An engine reduced to its type, 1 or 0 in these tests, on which the panes base what they enable.
// Its requests are answered with 0.
class TypedEngine : public CengineAccessBase {
public:
    explicit TypedEngine(int type) : m_type(type) {}
    int Request(int, CengineAccessParam*) override { return 0; }
    int GetEngineType() const override { return m_type; }

private:
    int m_type;
};

// The first argument is the code by which word lists and records name a dictionary: code 7 comes
// out as "My & words" in the tabs. The ampersand checks that names arrive there unchanged.
DdataDocParamDictInfo Dicts()
{
    DdataDocParamDictInfo info;
    info.m_dictList.Add(CengineAccessDataDict(1, 1, 0, "/d/basic", "基本語", false));
    info.m_dictList.Add(CengineAccessDataDict(2, 8, 0, "/d/learn", "学習", false));
    info.m_dictList.Add(CengineAccessDataDict(7, 2, 0, "/d/user", "My & words", false));
    return info;
}

// Its address serves as a non-null window handle; the value is never read here.
int pane = 0;

TEST(CtdicPaneSubWnd, TabsAttachAndTheExternalTab)
{
    RecordingHost host;
    CtdicPaneSubWnd sub;
    // Shares the host with the successful call below, so the exact three tabs expected there also
    // show that the failed call added none.
    EXPECT_EQ(sub.Create(nullptr, &host), 0);
    ASSERT_EQ(sub.Create(&pane, &host), 1);
    EXPECT_EQ(host.tabs, (std::vector<std::pair<int, std::string>>{{895, "辞書参照"}, {894, "辞書一覧"}, {886, "外部辞書"}}));
    EXPECT_NE(sub.GetTabDlg(886), nullptr);
    // 884 is a tab of the equivalents pane, so this pane has no dialog for it.
    EXPECT_EQ(sub.GetTabDlg(884), nullptr);
    EXPECT_FALSE(sub.LookUpExternal(1, "word"));

    DdataDocParamDictInfo info = Dicts();
    EXPECT_EQ(sub.AttachEngine(&pane, nullptr, nullptr, &info), -1);
    EXPECT_EQ(sub.RefTab().m_nReconfigured, 0) << "a null engine changes nothing";
    TypedEngine je(1), ej(0);
    // The first real engine counts as one reconfiguration. Attaching the same type again leaves
    // the count at 1, and the change from type 1 to type 0 raises it to 2.
    EXPECT_EQ(sub.AttachEngine(&pane, &je, nullptr, &info), 0);
    EXPECT_EQ(sub.ListTab().m_names, (std::vector<std::string>{"基本語", "学習", "My & words"}));
    EXPECT_EQ(sub.AttachEngine(&pane, &je, nullptr, &info), 0);
    EXPECT_EQ(sub.RefTab().m_nReconfigured, 1) << "the same type again: no reconfiguration";
    sub.AttachEngine(&pane, &ej, nullptr, &info);
    EXPECT_EQ(sub.RefTab().m_nReconfigured, 2);
    EXPECT_EQ(sub.GetEngineType(), 0);
    // Detaching also empties the list of dictionary names, so no names of the old document remain.
    sub.DetachEngine(false);
    EXPECT_TRUE(sub.ListTab().m_names.empty());
    sub.Resize(0, 0, 120, 60);
    EXPECT_EQ(host.placed, (std::vector<int>{0, 0, 120, 60}));

    RecordingHost refusing;
    refusing.refuse = true;
    CtdicPaneSubWnd other;
    EXPECT_EQ(other.Create(&pane, &refusing), 0);
}

// Builds marks with one original range and, if trnLength is above 0, one translation range. The
// pairs share one array with the originals first, so the translation lands in ranges[1]: place(6,
// 4, 2, 7) gives {6, 4} and {2, 7}.
DengineMarks place(int16_t start, int16_t length, int16_t trnStart = 0, int16_t trnLength = 0)
{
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
}

// An equivalent array as the engine writes it: a 4-byte count, then 52-byte records (word number
// in bytes 0-3, dictionary code in 4-5, the two counts in 6-9, the pairs from 10).
std::vector<uint8_t> equivArray(const std::vector<DengineMarks>& places, int32_t count, uint16_t code = 7)
{
    // Two places take 4 + 2 * 52 = 108 bytes. The count is a separate argument, so a test can
    // claim more or fewer records than the bytes hold.
    std::vector<uint8_t> array(4 + 52 * places.size(), 0);
    std::memcpy(array.data(), &count, 4);
    for (size_t i = 0; i < places.size(); ++i) {
        uint8_t* entry = array.data() + 4 + 52 * i;
        const int32_t word = static_cast<int32_t>(i);
        // Copied byte by byte with memcpy because the record's fields need not fall on aligned
        // addresses.
        std::memcpy(entry, &word, 4);
        std::memcpy(entry + 4, &code, 2);
        std::memcpy(entry + 6, &places[i].orgCount, 2);
        std::memcpy(entry + 8, &places[i].trnCount, 2);
        // Ten pairs of two 16-bit numbers, which fill bytes 10 to 49; bytes 50 and 51 stay zero.
        std::memcpy(entry + 10, places[i].ranges, 40);
    }
    return array;
}

// Wraps the places as the result of a guess. The count goes both into the array's head and to
// SetEquivArray, so the two agree even when the number is false.
CengineAccessParam guessOf(const std::vector<DengineMarks>& places, int32_t count)
{
    CengineAccessParam guess;
    guess.SetEquivArray(equivArray(places, count), count);
    return guess;
}

// The terminology search: its records and its lines "word<TAB>part of speech<TAB>equivalent", each
// ended by a NUL (texts given in UTF-8, stored as the engine's Shift-JIS).
CengineAccessParam searchOf(const std::vector<DengineMarks>& places, const std::vector<std::string>& lines,
                            int32_t count, uint16_t code = 7)
{
    // Record i and line i belong together. The number of lines is independent of the number of
    // places, which lets a test leave one side short.
    CengineAccessParam search;
    search.SetEquivArray(equivArray(places, count, code), count);
    std::string text;
    for (const std::string& line : lines)
        text += Sjis(line) + std::string(1, '\0');
    search.SetDictionaryText(text);
    return search;
}

// A created equivalents pane with its host and recording callbacks. The callbacks capture this, so
// a rig must stay where it was built and not be copied or moved. The host is declared before the
// pane and so outlives it on destruction.
struct EquivRig {
    EquivRig()
    {
        sub.Create(&pane, &host);
        // Reads the flag at the time of the call, so a test can hide the pane after it has been
        // set up.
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
    // Type 1 leaves the three switches checked here off. Attaching type 0 afterwards, without a
    // detach between, turns the full list and the learning on.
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
    // Words come in as Shift-JIS and are kept in the tab as UTF-8. Codes 1 and 7 are turned into
    // names through the dictionary list given to AttachEngine, so the engine has to be attached
    // first.
    r.sub.SetEquivList({{Sjis("大きい"), 1}, {"large", 7}}, 1, 0, 1, 1);
    EXPECT_EQ(r.sub.EquivTab().m_words, (std::vector<std::string>{"大きい", "large"}));
    EXPECT_EQ(r.sub.EquivTab().m_names, (std::vector<std::string>{"基本語", "My & words"}));
    EXPECT_TRUE(r.sub.EquivTab().m_bUnlearnEnabled);
    EXPECT_EQ(r.sub.EquivTab().m_nAllListSwitch, 1);
    r.sub.SetEquivList({}, 1, 0, 0, 0);
    EXPECT_EQ(r.sub.EquivTab().m_words.size(), 2u) << "an empty list keeps the contents";
    r.sub.SetEquivList({{"big", 7}}, 0, 0, 0, 1);
    EXPECT_FALSE(r.sub.EquivTab().m_bUnlearnEnabled) << "a word that cannot learn cannot unlearn";

    // The part with code 2 gets the learned mark and the one with code 1 does not; in Dicts() code
    // 2 is the 学習 dictionary.
    r.sub.SetPartsList({{Sjis("名詞"), 2}, {Sjis("動詞"), 1}}, 1, 1);
    EXPECT_EQ(r.sub.PartsTab().m_words, (std::vector<std::string>{"名詞　　←学習", "動詞"}));
    // The explicit way to empty both lists, since passing an empty list to SetEquivList keeps the
    // old words.
    r.sub.ClearLists();
    EXPECT_TRUE(r.sub.EquivTab().m_words.empty());
    EXPECT_TRUE(r.sub.PartsTab().m_words.empty());
    EXPECT_FALSE(r.sub.EquivTab().m_bUnlearnEnabled);
}

TEST(CequivPaneSubWnd, TerminologyTabFillsSelectsAndEmpties)
{
    EquivRig r;
    TypedEngine je(1);
    // An empty guess, which filters nothing, so the one hit of the search is shown.
    CengineAccessParam result;
    const CengineAccessParam search = searchOf({place(0, 4)}, {"契約\t名詞\tcontract"}, 1);
    r.sub.SetYougoList(result, search, true);
    EXPECT_TRUE(r.sub.YougoTab().m_rows.empty()) << "nothing attached: nothing filled";
    r.sub.AttachEngine(&pane, &je, &r.info);
    r.sub.SetYougoList(result, search, true);
    ASSERT_EQ(r.sub.YougoTab().m_rows.size(), 1u);
    // The line's order is word, part of speech, equivalent; the row instead holds word,
    // equivalent, dictionary name and keeps the part of speech apart. Code 7 is the default of
    // searchOf.
    EXPECT_EQ(r.sub.YougoTab().m_rows[0].texts, (std::array<std::string, 3>{"契約", "contract", "My & words"}))
        << "the dictionary named by the record's code";
    EXPECT_EQ(r.sub.YougoTab().m_rows[0].partOfSpeech, "名詞");
    // Passing true brings the terminology tab to the front: index 2 is the third tab, 893.
    EXPECT_EQ(r.host.selected, 2);
    DengineYougoEntry entry;
    // Filling the list selects no row, so there is nothing to take until m_nSelected is set.
    EXPECT_FALSE(r.sub.GetYougoSelection(entry));
    r.sub.YougoTab().m_nSelected = 0;
    ASSERT_TRUE(r.sub.GetYougoSelection(entry));
    EXPECT_EQ(entry.equivalent, "contract");
    EXPECT_EQ(entry.original, Sjis("契約")) << "the replacement keeps the engine's text";
    // A hidden pane has to be opened before its tab can be seen, hence one call of showPane.
    r.visible = false;
    r.sub.ShowYougoTab();
    EXPECT_EQ(r.shows, 1);
    // Empties the rows rather than filling them again.
    r.sub.RefreshYougoList();
    EXPECT_TRUE(r.sub.YougoTab().m_rows.empty());
    r.sub.SetYougoLiveUpdate(true);
    EXPECT_TRUE(r.sub.YougoTab().m_bLiveUpdate);
}

// The search's records (request 34) are shown where the guess (request 33) found the same place,
// with the guess's place, which names the translation's words; each record goes with its line.
TEST(CequivPaneSubWnd, TerminologyHitsAreKeptWhereTheGuessFoundThem)
{
    EquivRig r;
    TypedEngine je(1);
    r.sub.AttachEngine(&pane, &je, &r.info);
    const CengineAccessParam search =
        searchOf({place(0, 4), place(6, 4)}, {"東京\t名詞\tTokyo", "会社\t名詞\tcompany"}, 2);
    // The guess holds the second place alone, at 6 with length 4. The search's own record has no
    // translation range, so the {2, 7} in the row can come from nowhere but the guess.
    r.sub.SetYougoList(guessOf({place(6, 4, 2, 7)}, 1), search, false);
    ASSERT_EQ(r.sub.YougoTab().m_rows.size(), 1u) << "東京 was not guessed";
    EXPECT_EQ(r.sub.YougoTab().m_rows[0].texts[0], "会社");
    EXPECT_EQ(r.sub.YougoTab().m_rows[0].texts[1], "company") << "the second line goes with the second record";
    ASSERT_EQ(r.sub.YougoTab().m_rows[0].marks.size(), 1u);
    EXPECT_EQ(r.sub.YougoTab().m_rows[0].marks[0], place(6, 4, 2, 7)) << "the guess's place";

    r.sub.SetYougoList(guessOf({}, 0), search, false);
    EXPECT_EQ(r.sub.YougoTab().m_rows.size(), 2u) << "no guess: every hit";
    // Range 1 to 4 overlaps the record at 0 to 3, yet neither record is shown: a place has to
    // agree in its start, overlap is not enough.
    r.sub.SetYougoList(guessOf({place(1, 4)}, 1), search, false);
    EXPECT_TRUE(r.sub.YougoTab().m_rows.empty()) << "no counterpart in the guess: nothing";
    // A line with fewer than three fields gives empty texts for the missing ones.
    r.sub.SetYougoList(guessOf({}, 0), searchOf({place(0, 4)}, {"東京"}, 1), false);
    ASSERT_EQ(r.sub.YougoTab().m_rows.size(), 1u);
    EXPECT_EQ(r.sub.YougoTab().m_rows[0].texts[1], "");
    EXPECT_EQ(r.sub.YougoTab().m_rows[0].partOfSpeech, "");
}

// Records come from the engine and may be damaged: a count past the array's bytes or the text's
// lines, a place naming more than its ten pairs or negative counts give no entry and read nothing
// outside the blocks (the suite runs under the address sanitizer).
TEST(CequivPaneSubWnd, HostileTerminologyRecordsGiveNoEntry)
{
    EquivRig r;
    TypedEngine je(1);
    r.sub.AttachEngine(&pane, &je, &r.info);
    // Damaged places: eleven claims 11 original pairs, overTen stays below ten on each side but
    // claims 6 + 5 = 11 together, and negative claims -1. Each would lead past the ten pairs of a
    // record.
    DengineMarks eleven = place(0, 2);
    eleven.orgCount = 11;
    DengineMarks overTen = place(0, 2);
    overTen.orgCount = 6;
    overTen.trnCount = 5;
    DengineMarks negative = place(0, 2);
    negative.orgCount = -1;
    struct Case {
        const char* what;
        CengineAccessParam guess;
        CengineAccessParam search;
        size_t rows;
    };
    const std::vector<std::string> two = {"甲\tn\ta", "乙\tn\tb"};
    // A huge count is held to the one record present, and two records with one line give one row.
    // A bad first record is dropped while the second keeps its own line, so one row is left. A
    // record count of -3 reads none. A guess whose one place is invalid counts as no guess and
    // lets the hit through, and a guess claiming 1000 still matches by its one real place.
    Case cases[] = {
        {"count past the bytes", guessOf({}, 0), searchOf({place(0, 2)}, two, 0x7FFFFFFF), 1},
        {"count past the lines", guessOf({}, 0), searchOf({place(0, 2), place(4, 2)}, {two[0]}, 2), 1},
        {"place count above ten", guessOf({}, 0), searchOf({eleven, place(4, 2)}, two, 2), 1},
        {"ten pairs in all exceeded", guessOf({}, 0), searchOf({overTen}, {two[0]}, 1), 0},
        {"negative count", guessOf({}, 0), searchOf({negative}, {two[0]}, 1), 0},
        {"negative record count", guessOf({}, 0), searchOf({place(0, 2)}, {two[0]}, -3), 0},
        {"hostile guess is no filter", guessOf({eleven}, 1), searchOf({place(0, 2)}, {two[0]}, 1), 1},
        {"guess count past its bytes", guessOf({place(0, 2)}, 1000), searchOf({place(0, 2)}, {two[0]}, 1), 1},
    };
    for (Case& c : cases) {
        r.sub.SetYougoList(c.guess, c.search, false);
        EXPECT_EQ(r.sub.YougoTab().m_rows.size(), c.rows) << c.what;
    }
    // A last line without its NUL is no line; a record short of its 52 bytes is no record.
    CengineAccessParam cut = searchOf({place(0, 2), place(4, 2)}, two, 2);
    std::string text = cut.GetDictionaryText();
    // Takes the closing NUL off the second line, so the second record has no line to go with and
    // one row remains.
    text.pop_back();
    cut.SetDictionaryText(text);
    r.sub.SetYougoList(guessOf({}, 0), cut, false);
    EXPECT_EQ(r.sub.YougoTab().m_rows.size(), 1u);
    std::vector<uint8_t> bytes = equivArray({place(0, 2), place(4, 2)}, 2);
    // 107 of 108 bytes: the second record has 51 and is left out, though the count still says 2.
    bytes.resize(bytes.size() - 1);
    // Serves for its two lines; the array made here is empty and replaced in the next step.
    CengineAccessParam shortArray = searchOf({}, two, 0);
    shortArray.SetEquivArray(bytes, 2);
    r.sub.SetYougoList(guessOf({}, 0), shortArray, false);
    EXPECT_EQ(r.sub.YougoTab().m_rows.size(), 1u);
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
    // Set directly, as a user's choice in the tab would leave it: the third of three words,
    // counted from 0.
    r.sub.EquivTab().m_nSelected = 2;
    r.sub.EquivTab().m_nLearn = 1;
    ASSERT_TRUE(r.sub.GetEquivChoice(index, learn));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(learn, 1);
    // Index 3 equals the number of words and is the first value out of range.
    r.sub.EquivTab().m_nSelected = 3;
    EXPECT_FALSE(r.sub.GetEquivChoice(index, learn)) << "past the list";
    r.sub.SetPartsList({{Sjis("名詞"), 1}, {Sjis("動詞"), 1}}, 1, 0);
    r.sub.PartsTab().m_nSelected = 1;
    ASSERT_TRUE(r.sub.GetPartsChoice(index, learn));
    EXPECT_EQ(index, 1);
    // The learning of 1 set in the equivalents tab does not carry over: each tab has its own.
    EXPECT_EQ(learn, 0);
    // -1 means that no row is chosen, and the choice is refused just as an index past the end is.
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
    // Message and value together pick the command: value 1 gives 37000 for kEditChangeEquiv but
    // 36228 for kYougoHighlight. Value 9 belongs to no choice in this table and gives 0, no
    // command.
    const Row rows[] = {
        {RegisteredMessage::kEditChangeEquiv, 1, 37000}, {RegisteredMessage::kEditChangeEquiv, 2, 36125},
        {RegisteredMessage::kEditChangeEquiv, 3, 36002}, {RegisteredMessage::kEditChangeEquiv, 4, 36035},
        {RegisteredMessage::kEditChangeParts, 5, 37100}, {RegisteredMessage::kEditChangeParts, 6, 36116},
        {RegisteredMessage::kYougoHighlight, 1, 36228}, {RegisteredMessage::kYougoReplace, 1, 36226},
        {RegisteredMessage::kEditChangeEquiv, 9, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CequivPaneSubWnd::CommandOf(row.message, row.value), row.command) << row.message << row.value;

    EquivRig r;
    // Notifying before an engine is attached has no receiver; the message is dropped, not kept, as
    // the later comparison finds a single entry.
    r.sub.Notify(RegisteredMessage::kEditChangeEquiv, 1);
    EXPECT_TRUE(r.posted.empty()) << "no window attached";
    TypedEngine je(1);
    r.sub.AttachEngine(&pane, &je, &r.info);
    r.sub.Notify(RegisteredMessage::kEditChangeEquiv, 1);
    r.sub.Notify(RegisteredMessage::kYougoReplace, 1);
    // The edit message goes through post and the terminology one through postMain. Comparing whole
    // lists shows that neither arrives on both ways.
    EXPECT_EQ(r.posted, (std::vector<std::pair<std::string, int>>{{RegisteredMessage::kEditChangeEquiv, 1}}));
    EXPECT_EQ(r.postedMain, (std::vector<std::pair<std::string, int>>{{RegisteredMessage::kYougoReplace, 1}}));
}

}  // namespace

namespace {

// An engine that answers the look-up request with a text per word, or the no-entry code.
class LookupEngine : public CengineAccessBase {
public:
    explicit LookupEngine(int type) : m_type(type) {}
    // Returns 1 once a look-up is handled, even if the word is missing; a miss is told by the
    // result code -4016. Other requests, or a null param, return 0.
    int Request(int type, CengineAccessParam* param) override
    {
        // Counted before the checks, so a test expecting 0 shows that no request of any kind was
        // sent.
        ++requests;
        if (type != EengineRequest::kLookupWord || !param)
            return 0;
        // The word arrives in the engine's Shift-JIS, so tests must fill texts with keys passed
        // through Sjis().
        const auto it = texts.find(param->GetDictionaryWord());
        if (it == texts.end()) {
            SetResultCode(-4016);
            return 1;
        }
        param->SetDictionaryText(it->second);
        SetResultCode(0);
        return 1;
    }
    int GetEngineType() const override { return m_type; }

    std::map<std::string, std::string> texts;
    int requests = 0;

private:
    int m_type;
};

}  // namespace

TEST(CtdicRefTab, LooksUpTrimmedWordsAndKeepsOneHistoryPerDirection)
{
    CtdicRefTab tab;
    EXPECT_EQ(tab.LookupWord("apple"), -1) << "no engine";
    LookupEngine ej(0), je(1);
    ej.texts[Sjis("apple")] = Sjis("apple\tn\tりんご");
    ej.texts[Sjis("app")] = Sjis("app\tn\tアプリ");
    ej.texts[Sjis("apples")] = Sjis("apples\tn\tりんご");
    je.texts[Sjis("猫")] = Sjis("猫\tn\tcat");
    EXPECT_EQ(tab.AttachEngine(&ej), 0);
    EXPECT_EQ(tab.m_strLabel, "EJ");

    // Blanks and tabs only: both boxes empty, no request.
    tab.m_strText = "old";
    // The return value is 1, as after a successful look-up, although the engine was not asked.
    EXPECT_EQ(tab.LookupWord(" \t "), 1);
    EXPECT_EQ(tab.m_strText, "");
    EXPECT_EQ(ej.requests, 0);

    EXPECT_EQ(tab.LookupWord("  apple\t"), 1);
    EXPECT_EQ(tab.m_strWord, "apple");
    EXPECT_EQ(tab.m_strText, "apple\tn\tりんご");
    // Not found: the message for the no-entry code, the word stays in the box, no history.
    EXPECT_EQ(tab.LookupWord("pear"), -1);
    EXPECT_EQ(tab.m_strText, "見出し語が見つかりませんでした。");
    EXPECT_EQ(tab.m_strWord, "pear");
    // The history is now apples, apple. Looking up apple again moves it to the top instead of
    // adding a second entry.
    EXPECT_EQ(tab.LookupWord("apples"), 1);
    EXPECT_EQ(tab.LookupWord("apple"), 1);
    EXPECT_EQ(tab.m_history, (std::vector<std::string>{"apple", "apples"})) << "the same word once, at the top";
    // A shorter word takes one entry that begins with it: the box's search starts after the first.
    EXPECT_EQ(tab.LookupWord("app"), 1);
    EXPECT_EQ(tab.m_history, (std::vector<std::string>{"app", "apple"}));

    // JE and back: each direction keeps its own history in its order.
    tab.AttachEngine(&je);
    EXPECT_EQ(tab.m_strLabel, "JE");
    EXPECT_TRUE(tab.m_history.empty());
    EXPECT_EQ(tab.LookupWord("猫"), 1);
    tab.AttachEngine(&ej);
    EXPECT_EQ(tab.m_history, (std::vector<std::string>{"app", "apple"}));
    tab.AttachEngine(&je);
    EXPECT_EQ(tab.m_history, std::vector<std::string>{"猫"});

    // After detaching, a word that was found before gives -1 and the label is empty, so the old
    // engine is no longer asked.
    tab.DetachEngine(true);
    EXPECT_EQ(tab.LookupWord("猫"), -1);
    EXPECT_FALSE(tab.m_bEnabled);
    EXPECT_EQ(tab.m_strLabel, "");
}

namespace {

std::string fakeLibrary(const char* kind) { return std::string(BRENNIC_FAKE_EPWING_DIR) + "/" + kind; }

// Fetches a function of the fake library that a tab has already loaded, or null if none is loaded.
// The pointer is usable as long as a tab keeps the library loaded, because this helper holds no
// reference of its own.
template <typename Fn>
Fn fakeSymbol(const char* name)
{
    // RTLD_NOLOAD never loads anything; it returns the copy already in memory, so tests look at
    // the same state as the tab.
    void* handle = dlopen((fakeLibrary("full") + "/libepwing.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    Fn fn = handle ? reinterpret_cast<Fn>(dlsym(handle, name)) : nullptr;
    if (handle)
        dlclose(handle);
    return fn;
}

}  // namespace

TEST(CkivoTab, LoadsOnlyAWholeLibraryByItsAbsolutePath)
{
    EXPECT_EQ(CkivoTab::LibraryPath("relative/bin"), "") << "a relative folder would let the loader search";
    EXPECT_EQ(CkivoTab::LibraryPath("/opt/brennic/bin"), "/opt/brennic/bin/libepwing.so");
    CkivoTab tab;
    EXPECT_EQ(tab.LoadEpwing(CkivoTab::LibraryPath("/nonexistent-folder")), 0);
    EXPECT_EQ(tab.LoadEpwing("libepwing.so"), 0) << "never by a bare name";
    // A library that lacks one needed function is refused as a whole, and the tab then behaves as
    // if nothing had been loaded.
    EXPECT_EQ(tab.LoadEpwing(CkivoTab::LibraryPath(fakeLibrary("partial"))), 0) << "LookupKeyword missing";
    EXPECT_FALSE(tab.IsLoaded());
    std::string keyword;
    // Without a library each call reports failure instead of going through a missing function, and
    // no window is made.
    EXPECT_FALSE(tab.PassKeyword(1, "猫"));
    EXPECT_FALSE(tab.GetKeyword(keyword));
    EXPECT_FALSE(tab.LookupKeyword());
    int parent = 0;
    EXPECT_EQ(tab.CreateWindow(&parent), nullptr);

    // A pane without the library keeps all three tabs; the external one shows its placeholder.
    RecordingHost host;
    CtdicPaneSubWnd sub;
    // Set before Create, which is where the pane tries the library below this folder.
    sub.m_strProgramFolder = "/nonexistent-folder";
    ASSERT_EQ(sub.Create(&pane, &host), 1);
    EXPECT_EQ(host.tabs.size(), 3u);
    EXPECT_FALSE(sub.ExternalTab().IsLoaded());
    EXPECT_FALSE(sub.TakeOverExternalKeyword());
}

TEST(CkivoTab, AKeywordPassedEarlyReachesTheWindowAndTheTranslationStaysInItsBuffer)
{
    CkivoTab tab;
    // Has to come before the fakeSymbol calls, which find a library only if it is already loaded.
    ASSERT_EQ(tab.LoadEpwing(CkivoTab::LibraryPath(fakeLibrary("full"))), 1);
    auto reset = fakeSymbol<void (*)()>("FakeEpwingReset");
    auto given = fakeSymbol<const char* (*)()>("FakeEpwingKeyword");
    auto encoding = fakeSymbol<const char* (*)()>("FakeEpwingEncoding");
    ASSERT_TRUE(reset && given && encoding);
    reset();
    // false says that the word has not reached a window yet. It is kept in m_strKeyword, and
    // CreateWindow hands it over, as the check of given() after it shows.
    EXPECT_FALSE(tab.PassKeyword(1, "辞書")) << "no window yet: kept for it";
    EXPECT_EQ(tab.m_strKeyword, "辞書");
    // Has to be set before CreateWindow, which passes the folder on to the library.
    tab.m_strBookFolder = "/home/someone/.local/share/Mirel/epwing/";
    int parent = 0;
    ASSERT_NE(tab.CreateWindow(&parent), nullptr);
    auto books = fakeSymbol<const char* (*)()>("FakeEpwingBooks");
    ASSERT_TRUE(books);
    EXPECT_EQ(std::string(books()), "/home/someone/.local/share/Mirel/epwing/") << "told before the window is made";
    // The tab holds the word as UTF-8 and converts it for the library, which is told the encoding
    // by name.
    EXPECT_EQ(std::string(given()), Sjis("辞書"));
    EXPECT_EQ(std::string(encoding()), "Shift_JIS");
    EXPECT_TRUE(tab.PassKeyword(1, "猫"));
    std::string keyword, translation;
    ASSERT_TRUE(tab.GetKeyword(keyword));
    EXPECT_EQ(keyword, "猫");
    ASSERT_TRUE(tab.GetKeyword(keyword, translation));
    // One byte of the buffer is left for the closing NUL.
    EXPECT_EQ(translation.size(), static_cast<size_t>(CkivoTab::kTranslationBytes - 1)) << "cut to its buffer";
    EXPECT_TRUE(tab.LookupKeyword());

    // The look-up tab takes over the external keyword of its own direction.
    RecordingHost host;
    // Loads the library from the same path, and the loader keeps one copy per file, so given()
    // also sees the words this pane passes on.
    CtdicPaneSubWnd sub;
    sub.m_strProgramFolder = fakeLibrary("full");
    ASSERT_EQ(sub.Create(&pane, &host), 1);
    ASSERT_TRUE(sub.ExternalTab().IsLoaded());
    ASSERT_NE(sub.ExternalTab().CreateWindow(&parent), nullptr);
    LookupEngine je(1);
    je.texts[Sjis("犬")] = Sjis("犬\tn\tdog");
    DdataDocParamDictInfo info = Dicts();
    // The type 1 engine sets the pane's direction, against which the direction of an external
    // keyword is compared below.
    sub.AttachEngine(&pane, &je, nullptr, &info);
    EXPECT_EQ(sub.RunLookup("犬"), 1);
    EXPECT_EQ(std::string(given()), Sjis("犬")) << "参照 hands the word on";
    // Changes the external keyword behind the look-up tab's back: that tab still holds 犬, so there
    // is a new word to take over and look up.
    sub.ExternalTab().PassKeyword(1, "猫");
    je.texts[Sjis("猫")] = Sjis("猫\tn\tcat");
    EXPECT_TRUE(sub.TakeOverExternalKeyword());
    EXPECT_EQ(sub.RefTab().m_strWord, "猫");
    EXPECT_FALSE(sub.TakeOverExternalKeyword()) << "the same word: nothing to take";
    // Direction 0 does not fit the attached engine of type 1, so the word is left alone even
    // though it differs from 猫.
    sub.ExternalTab().PassKeyword(0, "dog");
    EXPECT_FALSE(sub.TakeOverExternalKeyword()) << "another direction's keyword";
    sub.CloseExternalTab();
    EXPECT_FALSE(sub.ExternalTab().IsLoaded());
}
