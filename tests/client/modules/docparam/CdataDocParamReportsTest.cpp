/*
 * Checks what a document's parameters give to the outside: translation memory search flags,
 * reports as plain text and HTML, and the level passed to a grammar checker. The tests build
 * parameters over the settings from app(), change them through the references their getters
 * return, and compare the results. Expected report parts common to one direction are kept as
 * constants. In the last test a level travels from the parameters through a hook and the Duck
 * functions to a fake checker, which notes it in g_levels. That list, the hooks and the checker's
 * operations are global, so the test must set them up and release them in order.
 */
#include "DocParamFixture.h"
#include <filesystem>
#include <fstream>

#include "TestFolder.h"
#include "modules/grammar/DuckGc.h"

namespace {

// A checker that notes each level it is given.
std::vector<int> g_levels;
// The lambdas capture nothing so that they convert to plain function pointers, which is why the
// levels are noted in a global.
const GcOperations kLevelChecker = {
    [](unsigned char mode, GcInitBuffer* init, GcUser*) {
        // Only calls with mode 2 are noted; other modes return 0 and leave no trace.
        if (mode == 2)
            g_levels.push_back(init->level);
        return 0;
    },
    nullptr, nullptr, [](unsigned char, unsigned char, int*, GcUser*) { return 0; }, nullptr,
    [](int, int, int, int, void**, unsigned char*, unsigned char, GcUser*) { return 0; }, nullptr, nullptr, nullptr};

class CdataDocParamReportsTest : public DocParamFixture {};

// (+) marks a setting that is on and (-) one that is off. A new document has exact search and
// machine translation on, and here the last line, the memory option, is off.
const std::string kBaseModeTextJE =
    "<訳文生成方法>\r\n　完全一致検索 (+)\r\n　類似文検索 (-)\r\n　文型一致検索 (-)\r\n　自動文型一致検索 (-)\r\n"
    "　部分完全一致検索 (-)\r\n　部分文型一致検索 (-)\r\n　機械翻訳 (+)\r\n<オプション翻訳>\r\n"
    "　翻訳メモリを訳に反映させる (-)\r\n";

// The filled square is on and the empty one off. Unlike the Japanese-to-English text above,
// similar-sentence search comes after the pattern searches, and the memory option in the last row
// is on.
const std::string kBaseModeRowsEJ =
    "<tr class=\"TABLE_HEADER\">\n<td colspan=2>\n訳文生成方法\n</td>\n</tr>\n"
    "<tr>\n<td>\n完全一致検索\n</td>\n<td align=center>\n■\n</td>\n</tr>\n"
    "<tr>\n<td>\n文型一致検索\n</td>\n<td align=center>\n□\n</td>\n</tr>\n"
    "<tr>\n<td>\n自動文型一致検索\n</td>\n<td align=center>\n□\n</td>\n</tr>\n"
    "<tr>\n<td>\n部分完全一致検索\n</td>\n<td align=center>\n□\n</td>\n</tr>\n"
    "<tr>\n<td>\n部分文型一致検索\n</td>\n<td align=center>\n□\n</td>\n</tr>\n"
    "<tr>\n<td>\n類似文検索\n</td>\n<td align=center>\n□\n</td>\n</tr>\n"
    "<tr>\n<td>\n機械翻訳\n</td>\n<td align=center>\n■\n</td>\n</tr>\n"
    "<tr class=\"TABLE_HEADER\">\n<td colspan=2>\nオプション翻訳\n</td>\n</tr>\n"
    "<tr>\n<td>\n翻訳メモリを訳に反映させる\n</td>\n<td align=center>\n■\n</td>\n</tr>\n";

TEST_F(CdataDocParamReportsTest, SearchFlagsAndPreSearch)
{
    CdataDocParamEJ ej(&app(), nullptr);
    // A reference into ej, so each row's values take effect without being handed back.
    DdataDocParamMode& m = ej.GetMode();
    // Exact search gives 0x0001, and the other five searches together give 0x1606, which is five
    // separate bits. Rows two and three differ only in machine translation: the flags stay the
    // same, but pre-search is true only without it. The first row shows that pre-search also needs
    // some search to be on.
    const struct {
        int exact, nearby, pattern, autoPattern, partialPerfect, partialPattern, tolmeck;
        int flags;
        bool preSearch;
    } rows[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, false},
        {1, 0, 0, 0, 0, 0, 1, 0x0001, false},
        {1, 0, 0, 0, 0, 0, 0, 0x0001, true},
        {0, 1, 1, 1, 1, 1, 0, 0x1606, true},
    };
    for (const auto& r : rows) {
        m.m_bExact = r.exact;
        m.m_bNear = r.nearby;
        m.m_bPattern = r.pattern;
        m.m_bAutoPattern = r.autoPattern;
        m.m_bPartialPerfect = r.partialPerfect;
        m.m_bPartialPattern = r.partialPattern;
        m.m_bTolmeck = r.tolmeck;
        EXPECT_EQ(ej.GetTMSearchFlags(), r.flags);
        EXPECT_EQ(ej.IsTMPreSearch(), r.preSearch) << r.flags;
    }
}

TEST_F(CdataDocParamReportsTest, NewJapaneseToEnglishDocumentReports)
{
    // Made before the parameters, whose dictionary reports below list this file ahead of the basic
    // dictionary.
    touch(userFolder() + "je/user.jdc");
    CdataDocParamJE je(&app(), nullptr);
    EXPECT_EQ(je.GetModeText(),
              "<主語がないとき>\r\n　主語を補う -> \"I\"\r\n<目的語がないとき>\r\n　目的語を補う (+)  -> \"it\"\r\n"
              "<NOTの表記>\r\n　\"is not/cannot\"\r\n<～しているの訳>\r\n　現在形で訳す\r\n<未知語>\r\n　原文のまま\r\n"
              "<冠詞推定>\r\n　自動\r\n<数の訳>\r\n　自動\r\n"
                  + kBaseModeTextJE);
    const std::string user = userFolder() + "je/user";
    // The basic dictionary has no path: the text report leaves the place empty, while the HTML
    // report shows "---".
    EXPECT_EQ(je.GetDictText(), "<辞書>\r\n　使用中の辞書一覧\r\n　　ユーザー辞書 [ユーザー(書込)] " + user
                                    + ".jdc\r\n　　基本語辞書 [基本語] \r\n<学習辞書>\r\n"
                                      "　学習辞書を使用する (+) 　学習する\r\n　学習辞書 = "
                                    + userFolder() + "je/学習.jld");
    EXPECT_EQ(je.GetDictHtml(),
              "<div class=\"TABLE_TITLE\">辞書</div>\n<table border=1 width=100% cellspacing=0>\n"
              "<tr class=\"TABLE_HEADER\">\n<td colspan=3>\n使用中の辞書\n</td>\n</tr>\n"
              "<tr>\n<td width=120>\nユーザー辞書 [ユーザー(書込)]\n</td>\n<td colspan=2>\n" + user + ".jdc\n</td>\n</tr>\n"
              "<tr>\n<td width=120>\n基本語辞書 [基本語]\n</td>\n<td align=center colspan=2>\n---\n</td>\n</tr>\n"
              "<tr class=\"TABLE_HEADER\">\n<td colspan=3>\n学習辞書\n</td>\n</tr>\n"
              "<tr>\n<td width=120 align=center>\n使用する\n</td>\n<td width=120 align=center>\n学習する\n</td>\n<td>\n"
                  + userFolder() + "je/学習.jld\n</td>\n</tr>\n</table>\n");
    // This direction has no word list, so the result is an empty string and not an empty table.
    EXPECT_EQ(je.GetWordListHtml(), "");

    // A new document reports "I" here. Index 9 selects none of the built-in subjects, so
    // m_strSyugo is shown instead.
    je.GetTranslation().m_nSyugoIndex = 9;
    je.GetTranslation().m_strSyugo = "誰か";
    // Switched off, the object line also loses its word: (+) -> "it" becomes (-) with nothing
    // after it.
    je.GetTranslation().m_bMokuteki = 0;
    // An unknown name keeps the heading and leaves an indented blank line beneath it.
    je.GetNumberList()[0] = "unknown";
    const std::string text = je.GetModeText();
    EXPECT_NE(text.find("　主語を補う -> \"誰か\"\r\n"), std::string::npos) << "an index outside 1 to 7 is the own word";
    EXPECT_NE(text.find("　目的語を補う (-) \r\n"), std::string::npos);
    EXPECT_NE(text.find("<数の訳>\r\n　\r\n"), std::string::npos);
}

TEST_F(CdataDocParamReportsTest, NewEnglishToJapaneseDocumentReports)
{
    CdataDocParamEJ ej(&app(), nullptr);
    const std::string text = ej.GetModeText();
    // Only the part before the conjunctions is compared in full; later entries are sampled below.
    EXPECT_EQ(text.substr(0, text.find("　[接続詞]")),
              "<訳出方法>\r\n　大文字を小文字にして訳す (-)\r\n　長い文章を節・区ごとに切って訳す (-)\r\n"
              "　命令文を平叙文として訳す (-)\r\n　ですます調で訳す (-)\r\n　固有名詞を英語のまま表示する (-)\r\n"
              "　合成語を分割して訳す (+)\r\n　「～'s」を常に所有格と訳す (-)\r\n<訳の指定>\r\n　見出し語一覧\r\n"
              "　[助動詞]\r\n　　\"can\" = \"&lt;&lt; 辞書の訳 &gt;&gt;\"\r\n　　\"could\" = \"&lt;&lt; 辞書の訳 &gt;&gt;\"\r\n"
              "　　\"will\" = \"&lt;&lt; 辞書の訳 &gt;&gt;\"\r\n　　\"would\" = \"&lt;&lt; 辞書の訳 &gt;&gt;\"\r\n"
              "　　\"shall\" = \"&lt;&lt; 辞書の訳 &gt;&gt;\"\r\n　　\"should\" = \"&lt;&lt; 辞書の訳 &gt;&gt;\"\r\n"
              "　　\"may\" = \"&lt;&lt; 辞書の訳 &gt;&gt;\"\r\n　　\"might\" = \"&lt;&lt; 辞書の訳 &gt;&gt;\"\r\n"
              "　　\"must\" = \"&lt;&lt; 辞書の訳 &gt;&gt;\"\r\n");
    // A word with several uses has one entry per use, with the use in brackets after the word.
    EXPECT_NE(text.find("　　\"and\"(名詞接続) = \"&lt;&lt; 辞書の訳 &gt;&gt;\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("　[その他]\r\n　　\"数字\" = \"&lt;&lt; 自動変換 &gt;&gt;\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("　翻訳メモリを訳に反映させる (+)\r\n"), std::string::npos);

    // Two tables stand side by side: the options of this direction on the left, the base mode rows
    // on the right.
    EXPECT_EQ(ej.GetModeHtml(),
              "<div class=\"TABLE_TITLE\">翻訳</div>\n<table border=0 width=100% cellspacing=0>\n<tr>\n<td valign=top>\n"
              "<table border=1 width=240 cellspacing=0>\n<tr class=\"TABLE_HEADER\">\n<td colspan=2>\n訳出方法\n</td>\n</tr>\n"
              "<tr>\n<td>\n大文字を小文字にして訳す\n</td>\n<td align=center>\n□\n</td>\n</tr>\n"
              "<tr>\n<td>\n長い文章を節・区ごとに切って訳す\n</td>\n<td align=center>\n□\n</td>\n</tr>\n"
              "<tr>\n<td>\n命令文を平叙文として訳す\n</td>\n<td align=center>\n□\n</td>\n</tr>\n"
              "<tr>\n<td>\nですます調で訳す\n</td>\n<td align=center>\n□\n</td>\n</tr>\n"
              "<tr>\n<td>\n固有名詞を英語のまま表示する\n</td>\n<td align=center>\n□\n</td>\n</tr>\n"
              "<tr>\n<td>\n合成語を分割して訳す\n</td>\n<td align=center>\n■\n</td>\n</tr>\n"
              "<tr>\n<td>\n「～'s」を常に所有格と訳す\n</td>\n<td align=center>\n□\n</td>\n</tr>\n"
              "</table>\n</td>\n<td valign=top>\n<table border=1 width=230 cellspacing=0>\n"
                  + kBaseModeRowsEJ + "</table>\n</td>\n</tr>\n</table>\n");

    const std::string words = ej.GetWordListHtml();
    // The word's cell spans its four uses, so the rows after the first hold only the use and its
    // translation.
    EXPECT_NE(words.find("<tr>\n<td rowspan=4>\nand\n</td>\n<td>\n文接続\n</td>\n<td>\n&lt;&lt; 辞書の訳 &gt;&gt;\n</td>\n</tr>\n"
                         "<tr>\n<td>\n動詞・形容詞接続\n</td>\n<td>\n&lt;&lt; 辞書の訳 &gt;&gt;\n</td>\n</tr>\n"),
              std::string::npos);
    EXPECT_NE(words.find("<tr>\n<td rowspan=3>\nfor\n</td>\n"), std::string::npos);
    // An entry without separate uses fills both remaining columns.
    EXPECT_NE(words.find("<tr>\n<td>\n長音\n</td>\n<td colspan=2>\n辞書登録のまま\n</td>\n</tr>\n"), std::string::npos);

    // With spelling only, the text report leaves the level out, whereas the HTML report below
    // still shows it.
    EXPECT_EQ(ej.GetSpellText(), "<チェック項目>\r\n　スペルのみチェック\r\n");
    const std::string casual = "<div class=\"TABLE_TITLE\">英文チェック</div>\n<table border=1 width=100% cellspacing=0>\n"
                               "<tr class=\"TABLE_HEADER\">\n<td>\nチェック項目\n</td>\n</tr>\n"
                               "<tr>\n<td>\nスペルのみチェック\n</td>\n</tr>\n"
                               "<tr class=\"TABLE_HEADER\">\n<td>\n文法チェックのレベル\n</td>\n</tr>\n"
                               "<tr>\n<td>\nカジュアル(プライベートな文書)\n</td>\n</tr>\n</table>\n";
    EXPECT_EQ(ej.GetSpellHtml(), casual) << "the level row is always there";
    // With both values at 1 the grammar check is on and the level is the standard one, so the text
    // report gains its second section.
    ej.GetSpell() = {1, 1};
    EXPECT_EQ(ej.GetSpellText(), "<チェック項目>\r\n　スペル＋文法チェック\r\n<文法チェックのレベル>\r\n"
                                 "　標準(一般的に使用される書類など)\r\n");
}

TEST_F(CdataDocParamReportsTest, TheCheckLevelGoesToARunningGrammarChecker)
{
    TestFolder folder("docparam-checker");
    std::filesystem::create_directories(folder.Path() / "sys");
    // Both empty data files are in place before DuckInitGc is given this folder, whose path is
    // passed with a closing slash.
    std::ofstream(folder.Path() / "sys" / "gen3mjpa.dat") << "";
    std::ofstream(folder.Path() / "sys" / "genpfjpa.dat") << "";
    // Installed before the start, so that DuckInitGc already works with the fake checker.
    DuckSetOperations(&kLevelChecker);
    ASSERT_EQ(DuckInitGc(nullptr, nullptr, "", (folder.Path().string() + "/").c_str(), 0, 757), 0);
    // Drops whatever the start itself may have noted, so that only levels sent by ApplyToEngine
    // count.
    g_levels.clear();
    // The application hands the level to the checker.
    CdataDocParamHooks::Get().setCheckLevel = [](int level) { DuckSetCheckLevel(level); };

    CdataDocParamEJ ej(&app(), nullptr);
    ej.GetSpell().m_nSyntaxLevel = 2;
    // A missing engine does not make the call fail. The level is held back because the settings do
    // not yet say that a checker is running, although DuckInitGc has already succeeded.
    EXPECT_EQ(ej.ApplyToEngine(nullptr, nullptr), 1);
    EXPECT_TRUE(g_levels.empty()) << "no checker running";
    app().SetGrammarCheckerRunning(true);
    void* appliedView = nullptr;
    // Captures a local by reference, so the hook must not outlive this test; TearDown replaces the
    // hooks.
    CdataDocParamHooks::Get().applyViewSettings = [&](void* view) { appliedView = view; };
    // Only its address matters: the hook must receive the very pointer given to ApplyToEngine.
    int view = 0;
    EXPECT_EQ(ej.ApplyToEngine(nullptr, &view), 1);
    // Parameter level 2 reaches the checker as 1. The single entry also shows that the second call
    // sent the level just once.
    EXPECT_EQ(g_levels, std::vector<int>{1}) << "level 2 is the formal one";
    EXPECT_EQ(appliedView, &view);
    // The hook goes first, then the checker is ended while the fake operations are still
    // installed, and only then are they removed.
    CdataDocParamHooks::Get().setCheckLevel = nullptr;
    DuckEndGc();
    DuckSetOperations(nullptr);
}

}  // namespace
