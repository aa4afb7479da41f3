/*
 * Checks how CdataAppParam hands its font, colour and layout settings to an editor view. The fakes
 * record what they are given, and the fixture gives each font colour a red value of its own so
 * that a slot can be traced to its source. A test changes the settings or registers dictionaries,
 * calls ApplyFontToView or ApplyEditorToView, then reads the colour table, fonts, layout words and
 * lock log. The colour table belongs to the fixture and is shared with the fake editor by pointer.
 */
#include "FakeDisplay.h"
#include "FakeInstallation.h"
#include "lumeport/CengineAccessDataDict.h"
#include "modules/data/CdataDocParam.h"
#include "modules/data/CdataEditView.h"
#include "modules/data/CdataFrameWindow.h"
#include "modules/settings/RegistryAccessor.h"
#include "notifex/CmsgRecordingDisplay.h"

namespace {

// An editor that keeps what it is given.
class FakeEditor : public CdataEditView {
public:
    CdataEditView* GetLinkedEditor() override { return linked; }
    int GetActiveInPair() const override { return activeInPair; }
    int GetFlags() const override { return flags; }
    void SetPaintFonts(LOGFONTA& japanese, LOGFONTA& european) override
    {
        fonts = {japanese, european};
        ++fontCalls;
    }
    bool HasDisplay() const override { return hasDisplay; }
    void SetLayoutWord(int index, int value) override { layout[index] = value; }
    // The counter tracks lock depth: only the outermost lock writes L and only the unlock that
    // returns to zero writes U. A log of "LU" therefore proves one balanced pair with no nesting.
    void LockRedraw() override { log += locked++ ? "!" : "L"; }
    void UnlockRedraw() override { log += --locked ? "!" : "U"; }
    CeditNColor* GetColorTable() override { return colors; }

    CdataEditView* linked = nullptr;
    int activeInPair = 1;
    int flags = 0;
    bool hasDisplay = true;
    std::pair<LOGFONTA, LOGFONTA> fonts;
    int fontCalls = 0;
    std::map<int, int> layout;
    int locked = 0;
    std::string log;
    // Not owned; SetUp points it at the fixture's table, while editors made inside a test keep
    // null.
    CeditNColor* colors = nullptr;
};

// Keeps the last font given for each index. A kind of -1 means that no direction has been set yet,
// since the tests expect 0 or 1.
class FakeTrm : public CdataTrmFontTarget {
public:
    void TMSetFont(int index, LOGFONTA font) override { fonts[index] = font; }
    void TMSetTranKind(int direction) override { kind = direction; }
    std::map<int, LOGFONTA> fonts;
    int kind = -1;
};

class FakeWindow : public CdataFrameWindow {
public:
    Kind GetFrameKind() const override { return Kind::ChildFrame; }
    bool HasWindow() const override { return true; }
    bool IsWindowVisible() const override { return true; }
    bool IsTranslating() const override { return false; }
    CengineAccessBase* GetEngineAccess(int) const override { return nullptr; }
};

// Only the dictionary list matters here, so the engine calls do nothing and report 0.
class DictParam : public CdataDocParam {
public:
    DictParam() : CdataDocParam(1) {}
    int SetDictToEngine(CengineAccessBase*, int, int, int) override { return 0; }
    int CloseUserDicts() override { return 0; }
    void ReloadDicts() override {}
    const CengineAccessDataDictList* GetDictList() const override { return &dicts; }
    void add(uint32_t id, COLORREF color) { dicts.Add(CengineAccessDataDict(static_cast<int>(id), 0, color, "", "", false)); }

    CengineAccessDataDictList dicts;
};

class CdataAppParamEditorTest : public FakeInstallation {
protected:
    void SetUp() override
    {
        FakeInstallation::SetUp();
        m_owned = std::make_unique<CdataAppParam>(programFolder());
        ASSERT_TRUE(m_owned->Init());
        m_colors.Init();
        m_editor.colors = &m_colors;
        // This refers to the live record, so the colours must be set after Init, which loads its
        // own. Colour i becomes RGB(10 + i, 0, 0), and color() below computes the same value for
        // the comparisons.
        DfontSetting& font = m_owned->GetFontSetting();
        for (int i = 0; i < eColorCount; ++i)
            font.colors[i] = RGB(static_cast<uint8_t>(10 + i), 0, 0);
    }
    COLORREF color(EfontColor which) { return RGB(static_cast<uint8_t>(10 + which), 0, 0); }
    // The settings object takes ownership of the new object, so the returned pointer is only for
    // adding dictionaries. Marking the window as last activated makes its parameters the ones
    // found when no window is named.
    DictParam* dictParam()
    {
        auto* param = new DictParam;
        m_owned->SetDocParam(&m_window, param);
        m_owned->SetLastActivatedFrame(&m_window);
        return param;
    }

    // Declared before m_owned so that the fake display outlives the settings object.
    FakeDisplayGuard m_display;
    std::unique_ptr<CdataAppParam> m_owned;

    CeditNColor m_colors;
    FakeEditor m_editor;
    FakeWindow m_window;
    CmsgScopedRecorder m_messages;
};

TEST_F(CdataAppParamEditorTest, SwitchesComeFromDefaultsThenTheUserAndGoBack)
{
    writeDefaults(std::string(kShippedDefaults) + "[EDITOR]\nDispAttr=0\nRuledLine=1\n");
    kelmora::RegistryAccessorHKCU("Software\\Kelmora\\Mirel-TolmeckV4", "EDITOR").SetInt("ZeroFormat", 1);
    CdataAppParam param(programFolder());
    ASSERT_TRUE(param.Init());
    // The third value is ZeroFormat: the user's 1 has replaced the default 0. DispAttr and
    // RuledLine still come from the defaults.
    EXPECT_EQ(param.GetEditorSetting(), (DeditorSetting{0, 1, 1, 1, 0}));
    DeditorSetting own{5, 5, 5, 5, 5};
    // Reads the defaults alone and overwrites all five values, so ZeroFormat is 0 here although
    // the user's store holds 1.
    param.LoadEditorDefault(&own);
    EXPECT_EQ(own, (DeditorSetting{0, 1, 0, 1, 0}));

    param.GetEditorSetting() = DeditorSetting{1, 0, 1, 0, 1};
    std::string file = (m_root / "export.ini").string();
    param.SaveEditorSetting(file.c_str());
    // A null path saves to the user's store, which the second settings object below reads; a path
    // saves to that file.
    param.SaveEditorSetting(nullptr);
    // Reset first, so the values compared next can only have come from the file.
    param.GetEditorSetting() = DeditorSetting{};
    param.LoadEditorSetting(file.c_str());
    EXPECT_EQ(param.GetEditorSetting(), (DeditorSetting{1, 0, 1, 0, 1}));
    CdataAppParam again(programFolder());
    ASSERT_TRUE(again.Init());
    EXPECT_EQ(again.GetEditorSetting(), (DeditorSetting{1, 0, 1, 0, 1}));
}

TEST_F(CdataAppParamEditorTest, ANullEditorIsRefused)
{
    EXPECT_EQ(m_owned->ApplyFontToView(nullptr), 0);
    EXPECT_EQ(m_owned->ApplyEditorToView(nullptr), 0);
}

TEST_F(CdataAppParamEditorTest, ColoursGoToTheirSlotsUnderTheRedrawLock)
{
    EXPECT_EQ(m_owned->ApplyFontToView(&m_editor), 1);
    EXPECT_EQ(m_editor.log, "LU");
    // Some colours fill two slots: eColorFUZY goes to 147 and 7, eColorLARN to 2 and 9.
    const std::pair<int, EfontColor> slots[] = {
        {129, eColorF1}, {130, eColorF2}, {131, eColorF3}, {132, eColorF4}, {3, eColorHTML},
        {140, eColorNTRN}, {142, eColorMTCH}, {143, eColorPTRN}, {146, eColorAUTOPATTERN},
        {144, eColorPARTIALPERFECT}, {145, eColorPARTIALPATTERN}, {147, eColorFUZY}, {7, eColorFUZY},
        {141, eColorMTRN}, {157, eColorEDBK1}, {158, eColorEDBK2}, {0, eColorSTAY}, {2, eColorLARN},
        {9, eColorLARN}, {148, eColorSCHR}, {8, eColorDFWD},
    };
    for (const auto& [slot, which] : slots)
        EXPECT_EQ(m_colors.GetSlot(slot), color(which)) << slot;
    EXPECT_EQ(m_colors.GetPenColor(0), color(eColorSCHR));
    // Every coded slot without a dictionary holds the STAY colour.
    for (int slot = 10; slot < 10 + CeditNColor::kCodes; ++slot)
        EXPECT_EQ(m_colors.GetSlot(slot), color(eColorSTAY)) << slot;
}

TEST_F(CdataAppParamEditorTest, FontsGoToTheActivePairAndTheMemoryManager)
{
    FakeEditor linked;
    FakeTrm trm;
    m_owned->SetTrmAccessManage(&trm);
    // With activeInPair at 0 the linked editor gets no fonts; with 1, further down, it does.
    m_editor.linked = &linked;
    m_editor.activeInPair = 0;
    m_owned->ApplyFontToView(&m_editor);
    EXPECT_EQ(linked.fontCalls, 0);
    EXPECT_EQ(m_editor.fontCalls, 1);
    EXPECT_EQ(m_editor.fonts.first, m_owned->GetFontSetting().lfJapanese);
    EXPECT_EQ(trm.fonts[1], m_owned->GetFontSetting().lfEuropean);
    EXPECT_EQ(trm.kind, 1);

    m_editor.activeInPair = 1;
    // This flag turns the direction passed to the memory manager from 1 to 0.
    m_editor.flags = 0x0100;
    m_owned->ApplyFontToView(&m_editor);
    EXPECT_EQ(linked.fontCalls, 1);
    EXPECT_EQ(trm.kind, 0);
    // The fake is a local that dies before m_owned, so it has to be detached. The next call also
    // shows that fonts can be applied with no memory manager set.
    m_owned->SetTrmAccessManage(nullptr);
    EXPECT_EQ(m_owned->ApplyFontToView(&m_editor), 1);
}

TEST_F(CdataAppParamEditorTest, DictionaryColoursTakeTheirCodes)
{
    DictParam* param = dictParam();
    param->add(1, RGB(1, 0, 0));
    param->add(5, RGB(2, 0, 0));
    // A repeated id keeps its code and the later colour wins. Id 1 has its fixed slot 1 and uses
    // up no code, so id 5 gets the first coded slot, 10.
    param->add(5, RGB(3, 0, 0));
    m_owned->ApplyFontToView(&m_editor);
    EXPECT_EQ(m_colors.GetSlot(1), RGB(1, 0, 0));
    int16_t index = m_colors.GetColorIndex(5);
    EXPECT_EQ(index, 10);
    EXPECT_EQ(m_colors.GetSlot(index), RGB(3, 0, 0));
    EXPECT_EQ(m_colors.GetColorIndex(6), 0);
    EXPECT_TRUE(m_messages->Shown().empty());
}

TEST_F(CdataAppParamEditorTest, AFullCodeTableIsReportedOnceAndTheWalkEnds)
{
    DictParam* param = dictParam();
    // Adds 119 dictionaries, ids 100 to 218, one more than the table can code. Id 100 + n takes
    // slot 10 + n, so id 217 gets the last coded slot, 127, and id 218 finds none and reads back
    // as index 0.
    for (uint32_t id = 100; id < 100 + 119; ++id)
        param->add(id, RGB(static_cast<uint8_t>(id), 0, 0));
    m_owned->ApplyFontToView(&m_editor);
    EXPECT_EQ(m_messages->ShownIds(), std::vector<unsigned>{40325});
    EXPECT_EQ(m_messages->Shown()[0].type, 513u);
    EXPECT_EQ(m_colors.GetColorIndex(100 + 117), 10 + 117);
    EXPECT_EQ(m_colors.GetColorIndex(100 + 118), 0) << "the one beyond the table stays uncoloured";
    // The redraw lock is released even when the walk over the dictionaries ends early.
    EXPECT_EQ(m_editor.log, "LU");
}

TEST_F(CdataAppParamEditorTest, LayoutSwitchesGoToBothDisplaysAndNothingElse)
{
    FakeEditor linked;
    m_editor.linked = &linked;
    m_owned->GetEditorSetting() = DeditorSetting{1, 0, 1, 0, 1};
    // A copy taken beforehand, to show below that applying the layout leaves each colour slot as
    // it was.
    CeditNColor before = m_colors;
    EXPECT_EQ(m_owned->ApplyEditorToView(&m_editor), 1);
    const std::map<int, int> words{{6, 1}, {7, 0}, {8, 1}, {9, 0}, {10, 1}};
    EXPECT_EQ(m_editor.layout, words);
    EXPECT_EQ(linked.layout, words);
    EXPECT_EQ(m_editor.fontCalls, 0);
    EXPECT_EQ(m_editor.log, "LU");
    for (int slot = 0; slot < CeditNColor::kSlots; ++slot)
        EXPECT_EQ(m_colors.GetSlot(slot), before.GetSlot(slot));

    // A view without a display is still a success, but it receives no layout words.
    FakeEditor bare;
    bare.hasDisplay = false;
    EXPECT_EQ(m_owned->ApplyEditorToView(&bare), 1);
    EXPECT_TRUE(bare.layout.empty());
}

}  // namespace
