// The translator's editing loop in a document window, driven through the keyboard as a person
// drives it: edits, undo and redo with the menus that offer them, the focus a freshly opened
// document gives, and the caret's column on the status line.
#include "modules/tdic/CtdicMainCtrlBar.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroEditPane.h"
#include "project/CtaMiroFileHost.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroMenus.h"
#include "project/CtaMiroView.h"

#include "RunningAppTest.h"
#include "Sjis.h"
#include "WxAppTestSession.h"
#include "codepage/CodePage.h"
#include "modules/data/CdataNBase.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

class CtaMiroEditLoop : public RunningAppTest {
protected:
    bool focused(wxWindow* pane)
    {
        return PumpUntil([pane] { return wxWindow::FindFocus() == pane; }, std::chrono::seconds(30));
    }
    std::string caretStatus() { return m_frame->GetStatusPaneText(3).utf8_string(); }
};

// Every kind of edit is one step back with Ctrl+Z and forward again with the key the redo item
// shows; the menu offers undo once there is an edit and redo once it is undone.
TEST_F(CtaMiroEditLoop, EachEditIsUndoneAndRedoneByKeyAsTheMenusOffer)
{
    auto* doc = OpenText("loop.txt", "猫が走る。\n犬が歩く。\n");
    ASSERT_NE(doc, nullptr);
    auto* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    auto* pane = dynamic_cast<CtaMiroEditPane*>(view->GetEdit());
    ASSERT_NE(pane, nullptr);
    pane->Activate();
    ASSERT_TRUE(focused(pane)) << "the document window did not get the keyboard focus";
    EXPECT_FALSE(enabled(57643)) << "nothing to undo in a document just opened";
    EXPECT_FALSE(enabled(57644));
    // Redo's key is the one its menu item shows.
    const std::string redoLabel = label(57644);
    EXPECT_EQ(redoLabel, "やり直し(&R)\tCtrl+2");

    struct Row {
        const char* edit;
        int32_t sentence;
        uint16_t side;
        std::function<void()> act;
        std::string after;   // the side's text after the edit
        std::string before;  // ... and after Ctrl+Z
    };
    auto type = [pane](const std::u32string& s) { return [pane, s] { TypeInto(pane, s); }; };
    const std::vector<Row> rows = {
        {"typing a character", 1, 1, type(U"A"), "A", ""},
        {"typing a Japanese character", 2, 0, type(U"の"), "犬が歩く。の", "犬が歩く。"},
        {"Backspace in the translation", 1, 1, [this] { Press(WXK_BACK); }, "", "A"},
        {"Backspace in the original", 1, 0, [this] { Press(WXK_BACK); }, "猫が走る", "猫が走る。"},
        {"cutting a selection", 1, 0,
         [this] {
             Press(WXK_LEFT, wxMOD_SHIFT);
             Press(WXK_LEFT, wxMOD_SHIFT);
             Press('x', wxMOD_CONTROL);
         },
         "猫が", "猫が走る"},
        {"typing over a selection", 1, 0,
         [this, pane] {
             Press(WXK_LEFT, wxMOD_SHIFT);
             TypeInto(pane, U"で");
         },
         "猫で", "猫が"},
        {"pasting another program's text", 2, 1,
         [this] {
             ASSERT_TRUE(wxTheClipboard->Open());
             wxTheClipboard->SetData(new wxTextDataObject("A dog walks."));
             wxTheClipboard->Close();
             EXPECT_TRUE(PumpUntil([this] { return enabled(57637); }, std::chrono::seconds(10)))
                 << "a text on the clipboard can be pasted";
             Press('v', wxMOD_CONTROL);
         },
         "A dog walks.", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.edit);
        // The caret at the end of the side's text, where a person starts typing.
        pane->SetCaret(row.sentence, 0, row.side);
        Press(WXK_END);
        row.act();
        EXPECT_EQ(SentenceText(doc, row.sentence, row.side), row.after);
        EXPECT_TRUE(enabled(57643)) << "the edit can be undone";
        EXPECT_FALSE(enabled(57644)) << "a new edit leaves nothing to redo";

        Press('z', wxMOD_CONTROL);
        EXPECT_EQ(SentenceText(doc, row.sentence, row.side), row.before);
        EXPECT_TRUE(enabled(57644)) << "the undone edit can be redone";

        Press('2', wxMOD_CONTROL);
        EXPECT_EQ(SentenceText(doc, row.sentence, row.side), row.after);
        EXPECT_FALSE(enabled(57644));
    }
    shootFrame(m_frame, "brennic-edit-undo-redo.png");
}

// Text pasted into a translation is the translator's own, as typed text is: same look, and the
// sentence counts as translated by hand.
TEST_F(CtaMiroEditLoop, PastedTextIsTheTranslatorsOwnAsTypedTextIs)
{
    auto* doc = OpenText("own.txt", "猫が走る。\n犬が歩く。\n");
    ASSERT_NE(doc, nullptr);
    auto* pane = dynamic_cast<CtaMiroEditPane*>(ViewOf(doc)->GetEdit());
    ASSERT_NE(pane, nullptr);
    pane->Activate();
    ASSERT_TRUE(focused(pane));
    pane->SetCaret(1, 0, 1);
    TypeInto(pane, U"Cat");
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject("Dog"));
    wxTheClipboard->Close();
    pane->SetCaret(2, 0, 1);
    Press('v', wxMOD_CONTROL);
    ASSERT_EQ(SentenceText(doc, 2, 1), "Dog");

    CdataNBase* pair = doc->GetPairDoc();
    const uint16_t* typed = pair->GetAttrs(1, 1, 1);
    const uint16_t* pasted = pair->GetAttrs(2, 1, 1);
    ASSERT_NE(typed, nullptr);
    ASSERT_NE(pasted, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(typed[i] & 0x7F, pasted[i] & 0x7F) << "the colour of character " << i;
    EXPECT_EQ(pair->GetSentFlags(1, 1) & 0x0F03, pair->GetSentFlags(2, 1) & 0x0F03)
        << "translated and locked by hand, with no other origin";
    shootFrame(m_frame, "brennic-edit-pasted-and-typed.png");
}

// A document that has just opened takes the keyboard: its commands are there without a click.
TEST_F(CtaMiroEditLoop, AFreshlyOpenedDocumentHasTheKeyboardAndItsCommands)
{
    auto* doc = OpenText("fresh.txt", "開いたばかりの文書です。\n");
    ASSERT_NE(doc, nullptr);
    auto* pane = ViewOf(doc)->GetEdit();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(focused(pane->GetWindow())) << "no click was needed";
    for (unsigned command : {57642u, 36004u, 36129u, 36002u})
        EXPECT_TRUE(enabled(command)) << command;
    shootFrame(m_frame, "brennic-edit-opened.png");
}

// The status line counts the caret's column in characters, a Japanese character as one.
TEST_F(CtaMiroEditLoop, TheStatusLineCountsTheColumnInCharacters)
{
    auto* doc = OpenText("column.txt", "本契約は両当事者の合意により締結される。\nABC日本語DEF\n");
    ASSERT_NE(doc, nullptr);
    auto* pane = dynamic_cast<CtaMiroEditPane*>(ViewOf(doc)->GetEdit());
    ASSERT_NE(pane, nullptr);
    pane->Activate();
    ASSERT_TRUE(focused(pane));
    doc->GetPairDoc()->SetText(1, 1, "The contract is concluded.", 1, 0, 1);

    struct Row {
        const char* where;
        int32_t sentence;
        uint16_t side;
        int lefts;  // Left presses after End
        const char* status;
    };
    const Row rows[] = {
        {"the end of a Japanese sentence", 1, 0, 0, "原文     1 :   20"},
        {"inside a Japanese sentence", 1, 0, 3, "原文     1 :   17"},
        {"mixed letters and kanji", 2, 0, 4, "原文     2 :    5"},
        {"the end of an English translation", 1, 1, 0, "訳文     1 :   26"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.where);
        pane->SetCaret(row.sentence, 0, row.side);
        Press(WXK_END);
        for (int i = 0; i < row.lefts; ++i)
            Press(WXK_LEFT);
        EXPECT_TRUE(PumpUntil([&] { return caretStatus() == row.status; }, std::chrono::seconds(10)))
            << caretStatus();
    }
    shootFrame(m_frame, "brennic-edit-column.png");
}

// The equivalents of a word of a translated sentence: Ctrl+B lists them in the equivalents pane,
// each with the dictionary it came from, and the status line says what the word is.
TEST_F(CtaMiroEditLoop, CtrlBListsAWordsEquivalentsWithTheirDictionaries)
{
    const std::filesystem::path data = BRENNIC_ENGINE_DATA;
    if (!std::filesystem::exists(data / "sys"))
        GTEST_SKIP() << "no engine data folder: build the target engine_data";
    RestartWithEngineData(data);
    auto* doc = OpenText("fee.txt", "料金を支払う。\n");
    ASSERT_NE(doc, nullptr);
    auto* pane = ReadyPane(doc);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(TranslateFirstSentence(pane, doc)) << "translated";

    // The caret on 料金, then Ctrl+B.
    pane->SetCaret(1, 0, 0);
    m_recorder->Clear();
    Press('b', wxMOD_CONTROL);
    wxListCtrl* list = m_frame->GetEquivBar()->GetEquivList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(PumpUntil([list] { return list->GetItemCount() > 0; }, std::chrono::seconds(30)));
    for (long row = 0; row < list->GetItemCount(); ++row) {
        const std::string word = list->GetItemText(row, 0).utf8_string();
        SCOPED_TRACE(word);
        ASSERT_FALSE(word.empty());
        EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(word[0]))) << "no dictionary code glued to the word";
        EXPECT_FALSE(list->GetItemText(row, 1).empty()) << "the dictionary column names the dictionary";
    }
    bool told = false;
    for (const auto& shown : m_recorder->Shown())
        if (shown.id == 40218) {
            told = true;
            EXPECT_EQ(shown.text, "訳語対応を表示しました。(品詞：名詞)");
        }
    EXPECT_TRUE(told) << "the status line names the word's part of speech";
    shootFrame(m_frame, "brennic-edit-equivalents.png");
}

// The loop a translator repeats: a double-click on a word of a translated sentence lists its
// equivalents, a double-click on another one puts it in the translation, inflected as the
// word it replaces.
TEST_F(CtaMiroEditLoop, ADoubleClickedWordTakesTheEquivalentDoubleClickedInThePane)
{
    const std::filesystem::path data = BRENNIC_ENGINE_DATA;
    if (!std::filesystem::exists(data / "sys"))
        GTEST_SKIP() << "no engine data folder: build the target engine_data";
    RestartWithEngineData(data);
    auto* doc = OpenText("conclude.txt", "会社が契約を締結する。\n");
    ASSERT_NE(doc, nullptr);
    auto* pane = ReadyPane(doc);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(TranslateFirstSentence(pane, doc)) << "translated";
    const std::string before = SentenceText(doc, 1, 1);
    ASSERT_NE(before.find("conclude"), std::string::npos) << before;

    // Double-click on 締: just left of where the editor starts to place a click after it (the
    // editor's offsets count the text's bytes, two to a kanji; 会社が契約を takes twelve).
    wxPoint on{-1, -1};
    for (int y = 0; y < 60 && on.x < 0; ++y)
        for (int x = 0; x < pane->GetClientSize().x && on.x < 0; ++x) {
            int32_t sentence = 0, offset = 0;
            int16_t side = -1;
            if (pane->GetMiroEdit()->HitTest(x, y, sentence, offset, side) == 1 && sentence == 1 && side == 0 &&
                offset == 14)
                on = wxPoint(x - 3, y + 4);
        }
    ASSERT_GE(on.x, 0) << "the first sentence's original is on screen";
    wxUIActionSimulator mouse;
    mouse.MouseMove(pane->ClientToScreen(on));
    Pump();
    mouse.MouseDblClick();
    wxListCtrl* list = m_frame->GetEquivBar()->GetEquivList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(PumpUntil([list] { return list->GetItemCount() > 1; }, std::chrono::seconds(30)))
        << "a double-click on a word lists its equivalents";
    long fasten = -1;
    for (long row = 0; row < list->GetItemCount(); ++row)
        if (list->GetItemText(row, 0).utf8_string() == "fasten")
            fasten = row;
    ASSERT_GE(fasten, 0) << "締結 can be fastened";

    // Double-click the other equivalent's row.
    list->EnsureVisible(fasten);
    wxRect rect;
    ASSERT_TRUE(list->GetItemRect(fasten, rect));
    mouse.MouseMove(list->ClientToScreen(rect.GetPosition() + wxPoint(12, rect.GetHeight() / 2)));
    Pump();
    mouse.MouseDblClick();
    EXPECT_TRUE(PumpUntil([&] { return SentenceText(doc, 1, 1).find("fasten") != std::string::npos; },
                          std::chrono::seconds(30)))
        << SentenceText(doc, 1, 1);
    // The rest of the sentence stays; only the word changes, in the form the old one had.
    std::string expected = before;
    expected.replace(expected.find("conclude"), 8, "fasten");
    EXPECT_EQ(SentenceText(doc, 1, 1), expected);
    shootFrame(m_frame, "brennic-edit-equivalent-chosen.png");
}

}  // namespace
