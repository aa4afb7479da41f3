/*
 * Drives the exported engine functions from outside, from eg_init through translation, word-form
 * lists and version text to eg_end, and checks status codes, output bytes and the globals left
 * behind. The fixture installs a stage factory and writes a table file before each test; a test
 * that needs other stages or tables replaces them first and then calls eg_init, which builds the
 * one global engine. A second eg_init is refused while an engine exists, even a failed one, so
 * tests that initialise repeatedly call eg_end in between. The size argument of eg_translate and
 * tr_get_conj_list is capacity on the way in and length on the way out, so it is set again before
 * it is reused.
 */
#include "EngineFixture.h"

#include "../dict/DataFolderWriter.h"
#include "Sjis.h"
#include "analysis/BuiltinEntries.h"
#include "api/JEEngine.h"
#include "table/HanziTable.h"
#include "text/SJISText.h"
#include "pipeline/JEJob.h"
#include "standin/StandinStages.h"

#include <cstring>
#include <random>

namespace {

class EngineInterfaceTest : public EngineFixture {};

// The stand-in stages over a folder that holds only a table file: no dictionaries to open.
EngineStages StandinStagesWithoutDictionaries()
{
    EngineStages stages = MakeLibraryStages();
    stages.dictionaries = std::make_unique<StandinDictionarySet>();
    stages.morphology = MakeScriptRunMorphology();
    return stages;
}

TEST_F(EngineInterfaceTest, SmallDataFolderTranslatesEndToEndThroughTheStandins)
{
    // Replaces the factory the fixture's SetUp installed, so it has to come before InitEngine,
    // where the stages are built.
    SetEngineStagesFactory(StandinStagesWithoutDictionaries);
    InitEngine();
    char version[kMaxVersionTextSize];
    ASSERT_EQ(eg_version(version), 0);
    EXPECT_STREQ(version, "EYMSR");
    std::string output;
    // きょうは カップ: without dictionaries every phrase keeps its text; きょうは, read as a verb
    // that modifies カップ, is the to-infinitive the noun asks of its modifier clause
    EXPECT_EQ(TranslateOne("\x82\xAB\x82\xE5\x82\xA4\x82\xCD \x83\x4A\x83\x62\x83\x76", 64, output), 0);
    EXPECT_EQ(output, "To \x82\xAB\x82\xE5\x82\xA4\x82\xCD \x83\x4A\x83\x62\x83\x76");
    EXPECT_EQ(TranslateOne("note 3", 64, output), 0);
    EXPECT_EQ(output, "Note 3");
    int size = 64;
    // Two candidates are asked for and one comes back, so the return value is the number written
    // and not the number wanted.
    char candidates[64];
    // 私はがくせい: はがくせい is read as a verb, whose clause puts it before its dependent 私
    EXPECT_EQ(eg_translate(2, 0, "\x8E\x84\x82\xCD\x82\xAA\x82\xAD\x82\xB9\x82\xA2", &size, candidates, nullptr), 1);
    // The size now holds the length of the answer: 10 bytes of verb, a space, 2 bytes of noun and
    // two closing NULs make 15. Comparing by length is what makes the NULs part of the check.
    EXPECT_EQ(std::string(candidates, static_cast<std::size_t>(size)),
              "\x82\xCD\x82\xAA\x82\xAD\x82\xB9\x82\xA2 \x8E\x84" + std::string(2, '\0'));
}

TEST_F(EngineInterfaceTest, InitInstallsTheBuiltinEntriesAndTranslatesThroughThePhraseRecords)
{
    // The unmodified library stages open real dictionaries, so the folder needs its dictionary
    // files before InitEngine runs.
    WriteDataFolder(m_dir, {{Sjis("契約"), "N", nullptr, {"contract"}}}, {}, {});
    SetEngineStagesFactory(MakeLibraryStages);
    InitEngine();
    EXPECT_TRUE(BuiltinRulesInstalled());
    ASSERT_NE(GetBuiltinEntry(kBuiltinTemplate), nullptr);
    EXPECT_EQ(GetBuiltinEntry(kBuiltinTemplate)->headword, "__jskak_template");
    std::string output;
    // 契約 けいやく: the fixture's translations carry no English word element, so every phrase
    // keeps its text
    EXPECT_EQ(TranslateOne(Sjis("契約 けいやく"), 64, output), 0);
    EXPECT_EQ(output, Sjis("契約 けいやく"));
}

TEST_F(EngineInterfaceTest, ConjugationListsComeFromTheFoldersWordForms)
{
    int size = 64;
    char buffer[64];
    // The arguments are valid here, so the status can come only from the engine that does not
    // exist yet.
    EXPECT_EQ(tr_get_conj_list("V", "sign", &size, buffer), EG_ERR_NOT_INITIALISED);
    WriteDataFolder(m_dir, {{Sjis("契約"), "N", nullptr, {"contract"}}}, {}, {});
    SetEngineStagesFactory(MakeLibraryStages);
    InitEngine();
    EXPECT_EQ(tr_get_conj_list("V", "sign", &size, buffer), 5);
    // Each form stands between spaces and ends in a NUL: 7 + 9 + 9 + 10 + 8 bytes give a size of
    // 43. One more NUL closes the list and is not counted, hence the + 1 and the 44. The form
    // signed is listed twice, and both count towards the 5.
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(size) + 1),
              std::string(" sign \0 signed \0 signed \0 signing \0 signs \0\0", 44));
    // The previous call left 43 here, which would otherwise be taken as the capacity of the
    // buffer.
    size = 64;
    EXPECT_EQ(tr_get_conj_list("N", "contract", &size, buffer), 2);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(size)), std::string(" contract \0 contracts \0", 23));
    EXPECT_EQ(tr_get_conj_list("V", "sign", nullptr, buffer), EG_ERR_ARGUMENT);
    EXPECT_EQ(tr_get_conj_list("V", "sign", &size, nullptr), EG_ERR_ARGUMENT);
    size = -1;
    EXPECT_EQ(tr_get_conj_list("V", "sign", &size, buffer), EG_ERR_ARGUMENT);
    size = 64;
    EXPECT_EQ(tr_get_conj_list(nullptr, "sign", &size, buffer), EG_ERR_ARGUMENT);
}

TEST_F(EngineInterfaceTest, ASentenceBeyondThePhrasePoolGivesItsStatus)
{
    InitEngine();
    std::string text;
    // 1300 rounds of 3 bytes make 2600 phrases in 3900 bytes. The failure belongs to the analysis
    // of the sentence, not to the 64-byte output buffer.
    for (int i = 0; i < 1300; ++i)
        text += "a\x82\xA0";  // a and あ: two phrases of their own
    std::string output;
    EXPECT_EQ(TranslateOne(text, 64, output), -4000);
    EXPECT_EQ(TranslateOne("a", 64, output), 0);  // the next sentence is analysed as usual
}

// Caller text and span arrays of any bytes: every answer is a status or a text within the buffer.
TEST_F(EngineInterfaceTest, ArbitraryInputNeverCrashesTheStandinPipeline)
{
    SetEngineStagesFactory(StandinStagesWithoutDictionaries);
    InitEngine();
    // The bytes are chosen to collide: 0x82 and 0x83 begin two-byte characters, and 0x5C is both a
    // backslash and a possible second byte. Random order therefore yields escapes, split
    // characters and texts that end in half a character. The array has no closing NUL, so sizeof
    // counts just the 15 choices.
    const char alphabet[] = {'\\', '[', ']', '{', '}', 'C', 'a', ' ', '\x82', '\x83', '\x5C', '\xA0', '\xCD', '\x62', '\xFF'};
    // The fixed seed gives the same 2000 rounds on every run, so a failure can be repeated.
    std::mt19937 random(4);
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 24, ' ');
        for (char& c : text)
            c = alphabet[random() % sizeof alphabet];
        // One leading short from 0 to 4, then room for four groups of three. The values run from
        // -20 to 39 while the text has at most 23 bytes, so many are negative or lie past its end.
        std::vector<short> spans(1 + 3 * 4);
        spans[0] = static_cast<short>(random() % 5);
        for (std::size_t i = 1; i < spans.size(); ++i)
            spans[i] = static_cast<short>(static_cast<int>(random() % 60) - 20);
        std::string output;
        const int result = TranslateOne(text, static_cast<int>(random() % 40), output);
        EXPECT_LE(result, 0);
        int size = static_cast<int>(random() % 40);
        std::string buffer(static_cast<std::size_t>(size) + 16, '#');
        const int wanted = 1 + static_cast<int>(random() % 3);
        const int count = eg_translate(wanted, 0, text.c_str(), &size, buffer.data(), round % 2 == 0 ? spans.data() : nullptr);
        // Zero is not an accepted answer: a call gives at least one candidate or a negative
        // status.
        EXPECT_TRUE((count >= 1 && count <= wanted) || count < 0) << count;
        // The guard is found from the end of the buffer, because the call may have overwritten
        // size.
        EXPECT_EQ(buffer.substr(buffer.size() - 16), std::string(16, '#'));
    }
}

TEST_F(EngineInterfaceTest, InitRefusals)
{
    struct Case {
        const char* label;
        const char* failingStep;
        bool nullFolder;
        bool removeTables;
    };
    const Case cases[] = {
        {"null folder", "", true, false},
        {"no table file in sys", "", false, true},
        {"system dictionaries", "OpenSystemDictionaries", false, false},
        {"English relative table", "LoadEnglishRelativeTable", false, false},
        {"dependency table", "CreateKakariDB", false, false},
        {"word-form dictionary", "OpenWordFormDict", false, false},
        {"morphological tables", "LoadMorphTables", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The first two rows name no step; they fail through the folder argument and the missing
        // file instead.
        Hooks().failingInitStep = c.failingStep;
        if (c.removeTables)
            std::filesystem::remove(m_dir / "sys" / "jesyst.mtb");
        const std::string folder = Folder();
        EXPECT_EQ(eg_init(c.nullFolder ? nullptr : folder.c_str()), EG_ERR_REFUSED);
        std::string output;
        EXPECT_EQ(TranslateOne("abc", 16, output), EG_ERR_NOT_INITIALISED);
        EXPECT_EQ(eg_init(Folder().c_str()), EG_ERR_REFUSED) << "the failed engine stays until eg_end";
        // Without this the next row would be refused because of the engine left over, and would
        // prove nothing about its own step.
        eg_end();
        Hooks().failingInitStep.clear();
        // Puts a table file back after the row that deleted it; otherwise the later rows would be
        // refused for the missing file and not for the step they name.
        WriteTables({});
    }
    EXPECT_EQ(eg_init(""), EG_ERR_REFUSED);
}

// A loader that throws (a malformed row read by a later stage, say) fails initialisation like one
// that answers false: nothing escapes eg_init.
TEST_F(EngineInterfaceTest, InitStepThatThrowsIsRefused)
{
    for (const char* step : {"OpenSystemDictionaries", "LoadMorphTables"}) {
        SCOPED_TRACE(step);
        Hooks().throwingInitStep = step;
        // Starts as success, so an eg_init that threw before assigning would also fail the
        // comparison below.
        int result = 0;
        EXPECT_NO_THROW(result = eg_init(Folder().c_str()));
        EXPECT_EQ(result, EG_ERR_REFUSED);
        std::string output;
        EXPECT_EQ(TranslateOne("abc", 16, output), EG_ERR_NOT_INITIALISED);
        eg_end();
    }
    Hooks().throwingInitStep.clear();
    // With the hook cleared, the same process can initialise normally, so a step that threw does
    // not block later engines.
    InitEngine();
}

TEST_F(EngineInterfaceTest, SecondInitIsRefusedAndTheFirstEngineKeepsWorking)
{
    InitEngine();
    // The refusal must leave the running engine alone, which the translation after it shows.
    EXPECT_EQ(eg_init(Folder().c_str()), EG_ERR_REFUSED);
    std::string output;
    EXPECT_EQ(TranslateOne("abc", 16, output), 0);
    EXPECT_EQ(output, "Abc");
}

TEST_F(EngineInterfaceTest, SystemFolderIsTheSameWithOrWithoutTrailingSlash)
{
    for (const std::string& folder : {Folder(), Folder() + "/"}) {
        ASSERT_EQ(eg_init(folder.c_str()), 0);
        // Both spellings of the folder end up with a single slash before sys, so code that appends
        // file names can rely on one form.
        EXPECT_EQ(g_engine->SystemFolder(), Folder() + "/sys/");
        eg_end();
    }
}

TEST_F(EngineInterfaceTest, EndIsHarmlessAtAnyTimeAndLeavesNothingBehind)
{
    eg_end();
    eg_end();
    InitEngine();
    std::string output;
    ASSERT_EQ(TranslateOne("abc", 16, output), 0);
    eg_end();
    // Both globals are null again after eg_end, the job as well as the engine; the translation
    // before it makes sure the engine had been used.
    EXPECT_EQ(g_engine, nullptr);
    EXPECT_EQ(g_currentJob, nullptr);
    eg_end();
    EXPECT_EQ(TranslateOne("abc", 16, output), EG_ERR_NOT_INITIALISED);
}

TEST_F(EngineInterfaceTest, VersionCarriesTheDictionaryStampWhileAnEngineExists)
{
    char version[kMaxVersionTextSize];
    ASSERT_EQ(eg_version(version), 0);
    EXPECT_STREQ(version, "EYMSR");
    // The stamp is set before the engine is created and is appended as it stands: its own leading
    // hyphen separates it from the base text.
    Hooks().stamp = "-DAAAA-ZAAAB-PAAAC";
    InitEngine();
    ASSERT_EQ(eg_version(version), 0);
    EXPECT_STREQ(version, "EYMSR-DAAAA-ZAAAB-PAAAC");
    EXPECT_EQ(g_engine->VersionText(), "EYMSR-DAAAA-ZAAAB-PAAAC");
    eg_end();
    ASSERT_EQ(eg_version(version), 0);
    EXPECT_STREQ(version, "EYMSR");
    EXPECT_EQ(eg_version(nullptr), EG_ERR_ARGUMENT);
}

// The settings list with its Japanese-to-English properties, read through the exported function.
std::string ModeText()
{
    // Starts empty because eg_getmode leaves the buffer untouched when there is no engine.
    char mode[1024] = "";
    eg_getmode(mode);
    return mode;
}

TEST_F(EngineInterfaceTest, ConfigurationRowsApplyAsModeStringsAtInit)
{
    WriteTables({{"ConfigTable", {"Article inhibit", "Subj we", "Shiteiru perfect", "AltSubj they"}}});
    InitEngine();
    EXPECT_EQ(ModeText(), "Article=inhibit\tUnknownToRomaji=n\tAbbrevNot=n\tSubj=we\tSubjList=I,we\tAltSubj=they"
                          "\tObj=it\tObjList=it\tShiteiru=perfect\tNumber=auto");
}

TEST_F(EngineInterfaceTest, ConfigurationWithARepeatedKeyAppliesNoRow)
{
    WriteTables({{"ConfigTable", {"Article inhibit", "Shiteiru perfect", "Article auto"}}});
    InitEngine();
    const std::string mode = ModeText();
    EXPECT_NE(mode.find("Article=auto"), std::string::npos) << mode;
    // This is the telling check: Article=auto could also mean that the last row won, but the
    // Shiteiru row is not repeated and still has no effect, so the whole table was dropped.
    EXPECT_NE(mode.find("Shiteiru=present"), std::string::npos) << mode;
}

// The configuration applies before the simplified-to-traditional table, which loads only in the
// Japanese-to-Chinese mode.
TEST_F(EngineInterfaceTest, ChineseModeFromTheConfigurationLoadsTheHanziTable)
{
    const std::string simplified = "\x8A\xBF";
    const std::string traditional = "\x8C\xEA";
    // The plain mode runs first, while no earlier round can have loaded the table.
    for (const bool chinese : {false, true}) {
        SCOPED_TRACE(chinese);
        eg_end();
        std::vector<std::string> config{"AltSubj he"};
        if (chinese)
            config.push_back("JCMode 1");
        WriteTables({{"ConfigTable", config}, {"HanziSimplifiedToTraditionalX", {simplified + " " + traditional}}});
        InitEngine();
        EXPECT_EQ(IsJCMode(), chinese);
        EXPECT_EQ(HanziTableLoaded(), chinese);
        std::string text = simplified;
        ConvertToTraditional(text, "", false, false);
        EXPECT_EQ(text, chinese ? traditional : simplified);
    }
    // The mode and the table are reached through free functions and not through the engine, so
    // they are put back here for the tests that follow.
    SetJCMode(0);
    MtbFile none;
    LoadHanziTable(none);
}

TEST_F(EngineInterfaceTest, BadArgumentsAndMissingEngineGiveTheirCodes)
{
    int size = 64;
    char output[64];
    short spans[] = {0};
    struct Case {
        const char* label;
        int candidates;
        const char* text;
        int* size;
        char* output;
        int expected;
    };
    // No engine exists in this test, yet the first four rows expect the argument code: arguments
    // are checked before the engine is looked for.
    const Case cases[] = {
        {"no candidates", 0, "abc", &size, output, EG_ERR_ARGUMENT},
        {"null text", 1, nullptr, &size, output, EG_ERR_ARGUMENT},
        {"null size", 1, "abc", nullptr, output, EG_ERR_ARGUMENT},
        {"null output", 1, "abc", &size, nullptr, EG_ERR_ARGUMENT},
        {"before eg_init", 1, "abc", &size, output, EG_ERR_NOT_INITIALISED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        size = 64;
        EXPECT_EQ(eg_translate(c.candidates, 0, c.text, c.size, c.output, spans), c.expected);
    }
    EXPECT_EQ(eg_translate_one(0, nullptr, nullptr, 64, output, nullptr, nullptr), EG_ERR_ARGUMENT);
    // This function takes its size by value, so a negative size takes the place of the null size
    // pointer as the bad case.
    EXPECT_EQ(eg_translate_one(0, "abc", nullptr, -1, output, nullptr, nullptr), EG_ERR_ARGUMENT);
    EXPECT_EQ(eg_translate_one(0, "abc", nullptr, 64, output, nullptr, nullptr), EG_ERR_NOT_INITIALISED);
}

}  // namespace
