/*
 * Checks how CdataAppParam moves search engines, page and keyword histories, document find strings
 * and small switches between memory, the registry and an exported settings file. Most tests start
 * an object through started(), change the setting it hands out by reference, save, and then either
 * start a second object or read the raw values through key(). A null file name means the registry,
 * while a real one means that file. Values that Init() reads have to be written before started()
 * is called.
 */
#include "FakeInstallation.h"
#include "WholeFile.h"
#include "modules/settings/RegistryAccessor.h"

namespace {

class CdataAppParamHistoryTest : public FakeInstallation {
protected:
    // Each call builds a new object, so calling it twice in one test stands for a restart: only
    // what was stored can carry over. A failed Init() is recorded as a test failure, but the
    // object is still returned and the test goes on.
    std::unique_ptr<CdataAppParam> started()
    {
        auto param = std::make_unique<CdataAppParam>(programFolder());
        EXPECT_TRUE(param->Init());
        return param;
    }
    // The path uses the built-in company and product names, so it matches only while the defaults
    // do not name others. A section with a backslash, such as DOC\EJ, reaches a nested key.
    kelmora::RegistryAccessorHKCU key(const std::string& section)
    {
        return kelmora::RegistryAccessorHKCU("Software\\Kelmora\\Mirel-TolmeckV4", section);
    }
    // Titles and URLs are parallel lists, so both grow together. Numbering starts at 1 and new
    // pages go to the back: after a count of 12 the newest is "page 12" at the end.
    static void addPages(DwebSearchSetting& web, int count)
    {
        for (int i = 1; i <= count; ++i) {
            web.pageTitles.push_back("page " + std::to_string(i));
            web.pageUrls.push_back("https://example.org/" + std::to_string(i));
        }
    }
};

TEST_F(CdataAppParamHistoryTest, EnginesComeFromTheFileOrTheSixBuiltInOnes)
{
    {
        auto param = started();
        const DwebSearchSetting& web = param->GetWebSearchSetting();
        EXPECT_EQ(web.engineNames, (std::vector<std::string>{"Google（日本語）", "Google（英語）", "Wikipedia（日本語）",
                                                             "Wikipedia（英語）", "Yahoo（日本語）", "Yahoo（英語）"}));
        // The engine lists are parallel as well, with one entry in each list for each of the six
        // names.
        EXPECT_EQ(web.engineKeywordUrls.size(), 6u);
        EXPECT_EQ(web.engineEncodes, std::vector<uint8_t>(6, 0));
        EXPECT_EQ(web.EngineIndex, 0);
        EXPECT_EQ(web.StyleEJ, "標準");
    }
    // Engine numbers 01, 02 and 04 are given but 03 is missing. Reading ends at the gap, so D is
    // not loaded and only A and B are expected. B has no encode value and gets 0.
    writeDefaults(std::string(kShippedDefaults)
                  + "[WEBSRCH]\nEngineIndex=3\nEngineName01=A\nEngineURL101=https://a/\nEngineURL201=https://a/?q=\n"
                    "EngineKeywordEncode01=1\nEngineName02=B\nEngineName04=D\nCharSize=4\n");
    auto param = started();
    const DwebSearchSetting& web = param->GetWebSearchSetting();
    EXPECT_EQ(web.engineNames, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(web.engineEncodes, (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(web.engineKeywordUrls[0], "https://a/?q=");
    EXPECT_EQ(web.EngineIndex, 2);
    EXPECT_EQ(web.CharSize, 4);
}

TEST_F(CdataAppParamHistoryTest, TheRegistryKeepsTheNewestNinePagesAndForgetsThemWhenSwitchedOff)
{
    {
        auto param = started();
        DwebSearchSetting& web = param->GetWebSearchSetting();
        // Twelve pages are three more than the registry keeps, so pages 1 to 3 are lost on saving.
        addPages(web, 12);
        std::string keyword = "翻訳";
        param->AddFindString(keyword);
        web.PreKeyword = "pre";
        param->SaveWebSearchSetting(nullptr);
    }
    EXPECT_EQ(key("WEBSRCH").GetInt("WebPageCount", 0), 9);
    // The registry numbers pages from the newest: page 12 is 01 and page 4 is 09. The list in
    // memory runs the other way, so loading has to reverse the order, as the next block checks.
    EXPECT_EQ(key("WEBSRCH").GetString("WebPageName01", ""), "page 12");
    {
        auto param = started();
        DwebSearchSetting& web = param->GetWebSearchSetting();
        std::vector<std::string> titles;
        for (int i = 4; i <= 12; ++i)
            titles.push_back("page " + std::to_string(i));
        EXPECT_EQ(web.pageTitles, titles);
        EXPECT_EQ(web.pageUrls.back(), "https://example.org/12");
        EXPECT_EQ(web.keywords, std::vector<std::string>{"翻訳"});
        EXPECT_EQ(web.PreKeyword, "pre");
        // The lists are still filled here. With both switches at 0, saving must remove the stored
        // values, including the count and PreKeyword, and not merely skip writing them.
        web.HistoryWebPage = 0;
        web.HistoryKeyword = 0;
        param->SaveWebSearchSetting(nullptr);
    }
    for (const char* name : {"WebPageCount", "WebPageName01", "WebPageUrl09", "KeywordCount", "Keyword01", "PreKeyword"})
        EXPECT_EQ(key("WEBSRCH").GetString(name, "gone"), "gone") << name;
    // The switch itself stays stored. The default of 1 makes a missing value differ from a stored
    // 0.
    EXPECT_EQ(key("WEBSRCH").GetInt("HistoryWebPage", 1), 0);
}

TEST_F(CdataAppParamHistoryTest, ADamagedCountReadsNoMoreThanTheProgramStores)
{
    // Following this count literally would mean two billion reads. Slot 09 is the last one the
    // program writes and must still be reached, while the empty slots before it add no entries.
    key("WEBSRCH").SetInt("WebPageCount", 2000000000);
    key("WEBSRCH").SetString("WebPageName09", "nine");
    key("WEBSRCH").SetString("WebPageUrl09", "https://example.org/9");
    key("WEBSRCH").SetInt("KeywordCount", 2000000000);
    key("WEBSRCH").SetString("Keyword01", "k");
    key("DOC\\APP").SetInt("FindStrCount", 2000000000);
    auto param = started();
    EXPECT_EQ(param->GetWebSearchSetting().pageTitles, std::vector<std::string>{"nine"});
    EXPECT_EQ(param->GetWebSearchSetting().keywords, std::vector<std::string>{"k"});
    std::vector<std::string> strings;
    uint16_t mode = 0;
    std::unique_ptr<WINDOWPLACEMENT> placement;
    param->LoadDocSetting(2, strings, mode, placement);
    // Document strings are capped at 1000. Unlike pages and keywords, missing ones still count as
    // entries, so the list is filled up to the cap.
    EXPECT_EQ(strings.size(), 1000u);
}

TEST_F(CdataAppParamHistoryTest, ASettingsFileCarriesEnginesButNoHistory)
{
    std::string file = (m_root / "export.ini").string();
    DwebSearchSetting saved;
    {
        auto param = started();
        DwebSearchSetting& web = param->GetWebSearchSetting();
        // All four engine lists are replaced together to keep them the same length.
        web.engineNames = {"Only"};
        web.engineSiteUrls = {"https://only/"};
        web.engineKeywordUrls = {"https://only/?q="};
        web.engineEncodes = {eEncodeEucJp};
        web.EngineIndex = 0;
        web.CharSize = 1;
        web.StyleJE = "Manual";
        web.FixedWindow = 0;
        addPages(web, 2);
        web.keywords = {"k"};
        param->SaveWebSearchSetting(file.c_str());
        // The second save goes to the registry and does include the history, which lets the next
        // start be compared with the whole setting.
        param->SaveWebSearchSetting(nullptr);
        saved = web;
    }
    EXPECT_EQ(ReadWholeFile(file).find("WebPageName"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(file).find("Keyword01"), std::string::npos);
    saved.SilentDialog = 1;  // never stored
    EXPECT_EQ(started()->GetWebSearchSetting(), saved);

    // With the registry emptied, the engines checked below can come only from the file.
    registry::DeleteTree(registry::HKEY_CURRENT_USER, "Software\\Kelmora");
    auto param = started();
    DwebSearchSetting& web = param->GetWebSearchSetting();
    // Loading a file must leave the histories in memory alone, so this keyword has to survive the
    // load.
    web.keywords = {"in memory"};
    param->LoadWebSearchSetting(file.c_str());
    EXPECT_EQ(web.engineNames, saved.engineNames);
    EXPECT_EQ(web.engineEncodes, saved.engineEncodes);
    EXPECT_EQ(web.StyleJE, "Manual");
    EXPECT_EQ(web.keywords, std::vector<std::string>{"in memory"});
    EXPECT_TRUE(web.pageTitles.empty());
}

TEST_F(CdataAppParamHistoryTest, KeywordHistoryIsTrimmedKeepsItsOrderAndHoldsTwenty)
{
    auto param = started();
    std::vector<std::string>& keywords = param->GetWebSearchSetting().keywords;
    // The bytes E3 80 80 are the ideographic space in UTF-8. Trimming has to remove all three
    // together, mixed with ordinary spaces and tabs.
    std::string keyword = " \xE3\x80\x80word\t\xE3\x80\x80 ";
    EXPECT_EQ(param->AddFindString(keyword), 1);
    // The caller's string is trimmed in place.
    EXPECT_EQ(keyword, "word");
    std::string other = "other";
    param->AddFindString(other);
    std::string again = "word";
    // Adding a known keyword still returns 1, but it neither makes a duplicate nor moves the word
    // to the front.
    EXPECT_EQ(param->AddFindString(again), 1);
    EXPECT_EQ(keywords, (std::vector<std::string>{"other", "word"}));
    std::string blank = " \xE3\x80\x80 ";
    EXPECT_EQ(param->AddFindString(blank), 0);

    // Nineteen more keywords on top of two make 21, one over the limit. New ones enter at the
    // front, so the entry at the back is dropped.
    for (int i = 3; i <= 21; ++i) {
        std::string next = "k" + std::to_string(i);
        param->AddFindString(next);
    }
    EXPECT_EQ(keywords.size(), 20u);
    EXPECT_EQ(keywords.front(), "k21");
    EXPECT_EQ(keywords.back(), "other") << "the oldest, word, was dropped";

    // Switching the history off refuses new keywords but keeps the existing ones in memory.
    param->GetWebSearchSetting().HistoryKeyword = 0;
    std::string off = "off";
    EXPECT_EQ(param->AddFindString(off), 0);
    EXPECT_EQ(keywords.front(), "k21");
}

TEST_F(CdataAppParamHistoryTest, DocumentHistoriesKeepTheirCountAndLeaveStaleKeys)
{
    auto param = started();
    // Written after the start because LoadDocSetting reads the registry when called. The count
    // says 3 but one string exists, so the other two load as empty strings.
    key("DOC\\EJ").SetInt("FindStrCount", 3);
    key("DOC\\EJ").SetString("FindStr01", "one");
    std::vector<std::string> strings;
    uint16_t mode = 0;
    // A filled pointer is passed in to show that loading resets it to null when no placement
    // applies.
    std::unique_ptr<WINDOWPLACEMENT> placement = std::make_unique<WINDOWPLACEMENT>();
    param->LoadDocSetting(0, strings, mode, placement);
    EXPECT_EQ(strings, (std::vector<std::string>{"one", "", ""}));
    EXPECT_EQ(mode, 10);
    EXPECT_EQ(placement, nullptr);

    param->SaveDocSetting(1, {"a", "b", "c", "d", "e"}, 0x1234, nullptr);
    // The shorter save lowers the count to 2 but leaves FindStr03 to FindStr05 behind. Loading
    // must therefore trust the count and not look for further keys. The mode is 0x10005 cut to 16
    // bits, which is 5.
    param->SaveDocSetting(1, {"x", "y"}, 0x10005 & 0xFFFF, nullptr);
    EXPECT_EQ(key("DOC\\JE").GetString("FindStr05", ""), "e");
    strings.clear();
    param->LoadDocSetting(1, strings, mode, placement);
    EXPECT_EQ(strings, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(mode, 5);

    key("DOC\\EJ").SetString("Placement", "0,2,0,0,0,0,1,2,3,4");
    param->LoadDocSetting(0, strings, mode, placement);
    EXPECT_EQ(placement, nullptr) << "only the application document keeps a placement";
    WINDOWPLACEMENT stored;
    stored.showCmd = 2;
    stored.rcNormalPosition = RECT{10, 20, 300, 400};
    param->SaveDocSetting(2, {}, 10, &stored);
    param->LoadDocSetting(2, strings, mode, placement);
    ASSERT_NE(placement, nullptr);
    EXPECT_EQ(*placement, stored);
}

TEST_F(CdataAppParamHistoryTest, SmallSwitchesAndDialogValues)
{
    writeDefaults(std::string(kShippedDefaults) + "[TRANSMEM]\nInitSwitch=1\n");
    // A stored 5 is read as 1, and the later save writes that 1 back over it.
    key("YOUGO_ENV").SetInt("LiveUpdate", 5);
    key("WORK_ASSIST_PANE").SetInt("ActiveTab", 2);
    key("OPTION").SetInt("MouseOver", 0);
    auto param = started();
    EXPECT_EQ(param->GetTMIniSw(), 1);
    EXPECT_EQ(param->GetLiveUpdate(), 1);
    EXPECT_EQ(param->GetActiveTab(), 2);
    EXPECT_EQ(param->GetMouseOver(), 0);
    param->SaveYougoEnvSetting(nullptr);
    EXPECT_EQ(key("YOUGO_ENV").GetInt("LiveUpdate", 0), 1);

    std::string file = (m_root / "export.ini").string();
    param->SetTMIniSw(2);
    param->SetMouseOver(1);
    param->SaveSystemSetting(file.c_str());
    param->SaveOptionSetting(file.c_str());
    // Clearing both values between save and load proves that the 2 and the 1 come from the file.
    param->SetTMIniSw(0);
    param->SetMouseOver(0);
    param->LoadSystemSetting(file.c_str());
    param->LoadOptionSetting(file.c_str());
    EXPECT_EQ(param->GetTMIniSw(), 2);
    EXPECT_EQ(param->GetMouseOver(), 1);
    EXPECT_EQ(key("SYSTEM").GetInt("TMIniSw", -1), -1) << "a settings file leaves the registry alone";

    param->SetDialogInt("Replace", "Mode", 4);
    param->SetDialogString("FileOpen", "Folder", "/data/docs");
    int mode = 0;
    std::string folder;
    param->GetDialogInt("Replace", "Mode", mode, 1);
    param->GetDialogString("FileOpen", "Folder", folder, "");
    EXPECT_EQ(mode, 4);
    EXPECT_EQ(folder, "/data/docs");
    // The variable still holds 4, so this shows that a missing value overwrites it with the given
    // default.
    param->GetDialogInt("Replace", "Missing", mode, 7);
    EXPECT_EQ(mode, 7);
    EXPECT_EQ(key("DIALOG\\FileOpen").GetString("Folder", ""), "/data/docs");
}

}  // namespace
