/*
 * Checks what CheckDocSettings asks and changes when a document brings missing dictionaries or a
 * style that may be unknown here. Each test queues the answer to the question, loads a block that
 * names an absent dictionary, sets the style name for direction 1 and then runs the check. The
 * recorder keeps the messages, while two hooks replace the options sheet and the style display and
 * note their calls in the fixture. The outcome depends on whether the style is known and on the
 * answer given.
 */
#include "DocParamFixture.h"
#include "modules/docparam/CdataDocParamBlock.h"
#include "notifex/CmsgRecordingDisplay.h"

namespace {

class CdataDocParamCheckTest : public DocParamFixture {
protected:
    // A JE document that was read from a pair file naming a dictionary that is not here.
    std::unique_ptr<CdataDocParamJE> documentWithMissingDictionary()
    {
        auto je = std::make_unique<CdataDocParamJE>(&app(), nullptr);
        std::vector<uint8_t> block;
        CdataDocParamBlockWriter w(block);
        // The block is a title, the entry count and then path, name, kind, id and colour for each
        // entry, the order LoadDict reads. The count must match the number of entries that follow.
        w.LenString(DocParamToSjis("辞書設定"));
        w.Int(2);
        for (const auto& [path, name, kind] : {std::tuple<std::string, std::string, int>{"/gone/d", "消えた", 3},
                                               std::tuple<std::string, std::string, int>{"", "基本語辞書", 1}}) {
            w.LenString(path);
            w.LenString(DocParamToSjis(name));
            w.Int(kind);
            w.Int(kind == 1 ? 1 : 30);
            w.Int(0);
        }
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_EQ(je->LoadDict(block.data(), block.size()), 1);
        // The basic dictionary has kind 1 and no path, so it is not looked for on disk and only
        // the other entry is reported, as "name(path)" with a line feed.
        EXPECT_EQ(je->GetMissingDicts(), std::vector<std::string>{"消えた(/gone/d)\n"});
        return je;
    }
    struct SheetCall {
        std::string style;
        bool dictPage;
        bool fixed;
    };
    // The hooks sit in one shared object and capture this, so they are valid only as long as the
    // fixture of the running test. The answer is what the sheet returns; renameTo plays a user who
    // changes the style name in it.
    void installSheet(int answer, const std::string& renameTo = "")
    {
        CdataDocParamHooks::Get().openOptions = [this, answer, renameTo](CdataDocParam&, std::string& style,
                                                                          bool dictPage, bool fixed) {
            // Noted before the rename, so the record holds the name the sheet was opened with.
            m_sheetCalls.push_back({style, dictPage, fixed});
            if (!renameTo.empty())
                style = renameTo;
            return answer;
        };
        CdataDocParamHooks::Get().updateStyle = [this](const std::string& style, int direction) {
            m_updated.push_back(style + "/" + std::to_string(direction));
        };
    }
    std::vector<SheetCall> m_sheetCalls;
    std::vector<std::string> m_updated;
};

TEST_F(CdataDocParamCheckTest, NoStyleWithMissingDictionariesAnsweredNo)
{
    CmsgScopedRecorder messages;
    // The answer has to be queued before CheckDocSettings runs, because the question is asked
    // inside that call.
    messages->QueueAnswer(CmsgResult::kNo);
    auto je = documentWithMissingDictionary();
    app().SetStyleName(1, "");
    installSheet(1);
    je->CheckDocSettings();
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].type, 0x401u);
    EXPECT_EQ(messages->Shown()[0].text, "次の辞書が利用可能ではありません。追加設定を行いますか？\n\n消えた(/gone/d)\n");
    // Answering no skips the sheet but still brings the dictionary list back, writes the no-style
    // file and updates the style display.
    EXPECT_TRUE(m_sheetCalls.empty());
    ASSERT_EQ(je->GetDictInfo().m_dictList.GetCount(), 1) << "back to the defaults and the registry";
    EXPECT_EQ(je->GetDictInfo().m_dictList.GetAt(0).GetKind(), 1);
    EXPECT_TRUE(app().GetStyleList().ExistStyleFile(CdataAppParam::kNoStyleName, 1)) << "the no-style file is written";
    EXPECT_EQ(m_updated, std::vector<std::string>{std::string(CdataAppParam::kNoStyleName) + "/1"});
}

TEST_F(CdataDocParamCheckTest, NoStyleWithMissingDictionariesAnsweredYesOpensTheDictionaryPage)
{
    CmsgScopedRecorder messages;
    messages->QueueAnswer(CmsgResult::kYes);
    auto je = documentWithMissingDictionary();
    app().SetStyleName(1, "");
    installSheet(2);
    je->CheckDocSettings();
    ASSERT_EQ(m_sheetCalls.size(), 1u);
    EXPECT_EQ(m_sheetCalls[0].style, CdataAppParam::kNoStyleName);
    EXPECT_TRUE(m_sheetCalls[0].dictPage);
    // Without a style the sheet opens with the fixed flag set; for an unknown style that is about
    // to be registered the flag is false.
    EXPECT_TRUE(m_sheetCalls[0].fixed);
}

TEST_F(CdataDocParamCheckTest, KnownStyleAsksNothing)
{
    CmsgScopedRecorder messages;
    auto je = documentWithMissingDictionary();
    // Registering the style for the same direction is what makes it known. The missing
    // dictionaries are then passed over without a message.
    app().GetStyleList().AddStyle("契約", 1, kStyleKindUser);
    app().SetStyleName(1, "契約");
    installSheet(1);
    je->CheckDocSettings();
    EXPECT_TRUE(messages->Shown().empty());
    EXPECT_TRUE(m_updated.empty());
}

TEST_F(CdataDocParamCheckTest, UnknownStyleAnsweredNoFallsBackToNoStyle)
{
    CmsgScopedRecorder messages;
    messages->QueueAnswer(CmsgResult::kNo);
    auto je = documentWithMissingDictionary();
    app().SetStyleName(1, "社外");
    installSheet(1);
    je->CheckDocSettings();
    std::vector<std::string> texts;
    for (const CmsgRequest& r : messages->Shown())
        texts.push_back(r.text);
    // The first text is the question and the second reports the fallback, which changes the name
    // in both the document and the application.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "指定されたファイルに含むスタイル(社外)が現在利用可能ではありません。\r\n新規スタイルとして登録しますか？\r\n",
                         std::string(CdataAppParam::kNoStyleName) + " に設定されました。"}));
    EXPECT_EQ(je->GetStyleName(), CdataAppParam::kNoStyleName);
    EXPECT_EQ(app().GetStyleName(1), CdataAppParam::kNoStyleName);
    EXPECT_EQ(m_updated, std::vector<std::string>{std::string(CdataAppParam::kNoStyleName) + "/1"});
}

TEST_F(CdataDocParamCheckTest, UnknownStyleAnsweredYesRegistersTheSheetsName)
{
    CmsgScopedRecorder messages;
    messages->QueueAnswer(CmsgResult::kYes);
    auto je = documentWithMissingDictionary();
    app().SetStyleName(1, "社外");
    installSheet(1, "社外2");
    je->CheckDocSettings();
    ASSERT_EQ(messages->Shown().size(), 2u);
    // This follows the yes to the style question and is only a notice: one answer was queued, and
    // the sheet opens on the dictionary page afterwards.
    EXPECT_EQ(messages->Shown()[1].text, "また次の辞書についても利用可能ではありません。必要であれば追加して下さい。\n\n消えた(/gone/d)\n");
    ASSERT_EQ(m_sheetCalls.size(), 1u);
    EXPECT_TRUE(m_sheetCalls[0].dictPage);
    EXPECT_FALSE(m_sheetCalls[0].fixed);
    // The name that came back from the sheet is the one registered, not the name found in the
    // document.
    EXPECT_TRUE(app().GetStyleList().FindStyle("社外2", 1, kStyleKindUser));
    EXPECT_EQ(m_updated, std::vector<std::string>{"社外/1"}) << "the combo shows the name examined";
}

}  // namespace
