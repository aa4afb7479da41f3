/*
 * Sets the translation options in the ways callers can, by single property, tab-separated or
 * compact mode string, subject code of a job and word definition, and reads them back through the
 * exported readers and the internal getters. The options live in two places: those behind free
 * functions survive eg_end, while fields of the engine and its morphology stage start over with a
 * new engine. Tests that loop over cases therefore reset the free options and, where engine fields
 * matter, build a new engine as well. Mode strings are applied from left to right without
 * rollback, so an error status can go together with options that did change.
 */
#include "EngineFixture.h"

#include "analysis/AnalysisSettings.h"
#include "api/JEEngine.h"
#include "dict/JDDictSet.h"
#include "dict/JDOrigin.h"
#include "dict/JDRecord.h"
#include "entry/JDEntry.h"
#include "morph/MorphLattice.h"
#include "pipeline/JEJob.h"
#include "text/SJISText.h"

#include <climits>
#include <functional>

namespace {

// Gives each test a running engine and puts back the process-wide settings afterwards. SetUp and
// TearDown are also called directly by the property table test, so both have to work when run
// repeatedly.
class EnginePropertiesTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        InitEngine();
    }

    void TearDown() override
    {
        // These settings are held outside the engine object, so ending the engine is not relied on
        // to restore them; a value such as EvalLimit 1000 could otherwise reach the next test.
        SetJTMode(0);
        SetJCMode(0);
        SetJKMode(0);
        SetEvalLimit(300000);
        SetNameLister("");
        JDSetLoctDicID(-1);
        MorphMustSplit = false;
        EngineFixture::TearDown();
    }

    // Read from the current engine's morphology stage, so an engine must exist; a new engine
    // brings a new value.
    static int UnknownWordMode() { return g_engine->Stages().morphology->GetUnknownWordMode(); }
    // A cast to a reference throws std::bad_cast on a mismatch, so the installed stages must
    // supply a JDDictSet or something derived from it.
    static JDDictSet& DictSet() { return dynamic_cast<JDDictSet&>(*g_engine->Stages().dictionaries); }

    static std::string Mode()
    {
        char mode[1024] = "";
        eg_getmode(mode);
        return mode;
    }

    static std::string Property(const std::string& key)
    {
        char value[64] = "#";
        const int result = eg_getproperty(key.c_str(), sizeof value, value);
        // A failure is turned into text such as "status -1001", so that a table of expected reads
        // can hold values and refusals in one column.
        return result == 0 ? std::string(value) : "status " + std::to_string(result);
    }

    static std::string KeyList()
    {
        char keys[256];
        if (eg_getpropertylist(sizeof keys, keys) != 0)
            return "failed";
        std::string list;
        // The keys lie one after another, each with its NUL, and an empty key ends the list:
        // "Obj", NUL, "Subj", NUL, NUL becomes "Obj;Subj;". The step of strlen + 1 passes over the
        // NUL of the key just read.
        for (const char* key = keys; *key != '\0'; key += std::strlen(key) + 1)
            list += std::string(key) + ";";
        return list;
    }
};

TEST_F(EnginePropertiesTest, PropertiesSetTheirOptionsOrAreRefused)
{
    struct Case {
        const char* key;
        const char* value;
        int status;
        // Evaluated after the property was set. In most refused rows it shows that the option
        // still has its default, as with GetArticleMode() == 0 after the misspelt "Inhibit".
        std::function<bool()> holds;
    };
    // Acceptance differs by key: an unknown Article word is refused, while an unknown UnknownWord
    // or Number word is accepted and selects the default. For the yes/no keys 0 and False mean no,
    // but off and 00 count as yes. EvalLimit is clamped to the range of int. A SplitMarker
    // starting with NameLister: sets the name lister and leaves the marker at ";", unless nothing
    // follows the colon; then the whole text is the marker. Patent 1 also changes the split marker
    // to ",".
    const std::vector<Case> cases = {
        {"Article", "inhibit", 0, [] { return GetArticleMode() == 1; }},
        {"Article", "Inhibit", EG_ERR_ARGUMENT, [] { return GetArticleMode() == 0; }},
        {"UnknownWord", "roman", 0, [] { return UnknownWordMode() == 2; }},
        {"UnknownWord", "xyz", 0, [] { return UnknownWordMode() == 1; }},
        {"UnknownToRomaji", "off", 0, [] { return UnknownWordMode() == 2; }},
        {"UnknownToRomaji", "0", 0, [] { return UnknownWordMode() == 1; }},
        {"AbbrevNot", "00", 0, [] { return GetAbbrevNot() == 1; }},
        {"AbbrevNot", "False", 0, [] { return GetAbbrevNot() == 0; }},
        {"Shiteiru", "perfect", 0, [] { return GetShiteiruMode() == 3; }},
        {"Shiteiru", "past", EG_ERR_ARGUMENT, [] { return GetShiteiruMode() == 1; }},
        {"Subj", "*unknown", EG_ERR_ARGUMENT, [] { return GetSubjectMode() == 1; }},
        {"Obj", "them", 0, [] { return GetCurrentObject() == "them" && JoinObjectList() == "it,them" && IsObjectNotIt(); }},
        {"SplitMarker", "NameLister:abc", 0, [] { return GetNameListerText() == "abc" && GetSplitMarker() == ";"; }},
        {"SplitMarker", "NameLister:", 0, [] { return GetSplitMarker() == "NameLister:"; }},
        {"NameLister", "901 6", 0, [] { return GetNameListerText() == "901 6"; }},
        {"EvalLimit", "1000", 0, [] { return EvalLimit == 1000; }},
        {"EvalLimit", "99999999999", 0, [] { return EvalLimit == INT_MAX; }},
        {"EvalLimit", "-99999999999", 0, [] { return EvalLimit == INT_MIN; }},
        {"Number", "digit", 0, [] { return GetNumberMode() == 2; }},
        {"Number", "xyz", 0, [] { return GetNumberMode() == 0; }},
        {"LockMode", "strict", 0, [] { return DictSet().GetLockMode() == 1; }},
        {"LockMode", "Strict", EG_ERR_ARGUMENT, [] { return DictSet().GetLockMode() == 0; }},
        {"BrowseFormat", "Tolmeck", 0, [] { return g_engine->BrowseFormat() == 1; }},
        {"BrowseFormat", "", 0, [] { return g_engine->BrowseFormat() == 0; }},
        {"BrowseFormat", "x", EG_ERR_ARGUMENT, [] { return g_engine->BrowseFormat() == 0; }},
        {"LoctDicID", "7", 0, [] { return JDGetLoctDicID() == 7; }},
        {"MorphMustSplit", "yes", 0, [] { return MorphMustSplit; }},
        {"Patent", "1", 0, [] { return GetPatentFlag() == 1 && GetSplitMarker() == ","; }},
        {"SpeakerGender", "female", 0, [] { return GetSpeakerGenderName() == "Unknown"; }},
        {"SpeakerGender", "Female", 0, [] { return GetSpeakerGenderName() == "Female"; }},
        {"char-form", "Trad", 0, [] { return GetCharForm() == 101 && PickByCharForm("s", "t") == "t"; }},
        {"char-form", "x", 0, [] { return GetCharForm() == 0 && PickByCharForm("s", "t") == "s"; }},
        {"HeOrShe", "she", 0, [] { return g_engine->HeOrSheText() == "she"; }},
        {"Learn", "anything", 0, [] { return true; }},
        {"article", "auto", EG_ERR_ARGUMENT, [] { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << "=" << c.value);
        ResetTranslationOptions();
        // The test already has an engine on the first round; the base SetUp begins with eg_end,
        // without which InitEngine would be refused.
        SetUp();  // a fresh engine for every row: the engine and analyzer fields start over
        EXPECT_EQ(eg_setproperty(c.key, c.value), c.status);
        EXPECT_TRUE(c.holds());
        // The framework runs TearDown once more after the last row, at a time when the engine is
        // already gone.
        TearDown();
    }
}

TEST_F(EnginePropertiesTest, UnknownWordModesOfThaiAndKoreanNeedTheirMode)
{
    // Mode 2 is chosen first because it differs from the default 1, so a value that is ignored can
    // be told from one that falls back.
    ASSERT_EQ(eg_setproperty("UnknownWord", "ROMAN"), 0);
    EXPECT_EQ(eg_setproperty("UnknownWord", "THAI"), 0);
    EXPECT_EQ(UnknownWordMode(), 2) << "THAI outside Thai mode changes nothing";
    EXPECT_EQ(eg_setproperty("UnknownWord", "hangul"), 0);
    EXPECT_EQ(UnknownWordMode(), 2);
    ASSERT_EQ(eg_setproperty("JTMode", "1"), 0);
    EXPECT_EQ(eg_setproperty("UnknownWord", "thai"), 0);
    EXPECT_EQ(UnknownWordMode(), 3);
    // The value was set in lower case and reads back in upper case: the mode is stored, not the
    // caller's spelling.
    EXPECT_EQ(Property("UnknownWord"), "THAI");
}

TEST_F(EnginePropertiesTest, SubjectPropertiesKeepTheListAndItsCurrentEntry)
{
    // The fixture's configuration sets the alternative subject "he".
    ASSERT_EQ(eg_setproperty("Subj", "*imperative"), 0);
    EXPECT_EQ(GetSubjectMode(), 3);
    EXPECT_EQ(GetCurrentSubject(), "he");
    EXPECT_EQ(JoinSubjectList(), "I,he");
    // A plain word returns to mode 1; it is appended because the list does not hold it yet, and
    // becomes current.
    ASSERT_EQ(eg_setproperty("Subj", "we"), 0);
    EXPECT_EQ(GetSubjectMode(), 1);
    EXPECT_EQ(GetCurrentSubject(), "we");
    EXPECT_EQ(JoinSubjectList(), "I,he,we");
    EXPECT_TRUE(SubjectOverridesDefault() == false) << "we is a default subject";

    ResetTranslationOptions();
    ASSERT_EQ(eg_setproperty("SubjList", "you,he"), 0);
    EXPECT_EQ(JoinSubjectList(), "you,he,I");
    EXPECT_EQ(GetCurrentSubject(), "I");
    ASSERT_EQ(eg_setproperty("AltSubj", "she"), 0);
    EXPECT_EQ(GetCurrentSubject(), "I") << "mode 1 keeps the current entry";
    ASSERT_EQ(eg_setproperty("Subj", ""), 0);
    EXPECT_EQ(GetCurrentSubject(), "") << "an empty subject is appended and current";
}

TEST_F(EnginePropertiesTest, ListsAreCutAtTheirLimits)
{
    std::string many;
    // Gives 120 one-digit entries, more than a list can hold. Splitting stops at 99, so entry 98
    // starts with 98 % 10 = 8 and keeps the commas of everything after it.
    for (int i = 0; i < 120; ++i)
        many += std::to_string(i % 10) + ",";
    SetSubjectList(500, many);
    const OptionEntryList& subjects = GetSubjectEntries();
    ASSERT_EQ(subjects.entries.size(), 99u);
    EXPECT_EQ(subjects.current, 98) << "an index past the list makes the last entry current";
    EXPECT_EQ(subjects.entries[98].substr(0, 4), "8,9,") << "the rest stays in the last entry";
    // A single subject is cut to 256 bytes, while a list given as one long entry is cut to 999
    // bytes below: the two ways in have different limits.
    SelectSubject(std::string(300, 'x'), "I");
    EXPECT_EQ(GetCurrentSubject(), std::string(256, 'x'));
    SetSubjectList(0, std::string(1200, 'y'));
    EXPECT_EQ(GetCurrentSubject().size(), 999u);
}

TEST_F(EnginePropertiesTest, ReadablePropertiesAndKeyListsFollowTheTargetMode)
{
    struct Case {
        const char* label;
        // Switches to the target mode of the row through the property interface; the first row
        // stays in the default mode.
        std::function<void()> enter;
        const char* keys;
        std::vector<std::pair<std::string, std::string>> reads;
    };
    // Being listed and being readable are separate things. Article is in the Japanese-to-English
    // list, but eg_getproperty answers -1001 for it, and its value is seen through eg_getmode. In
    // Korean mode UnknownWord can be read although just unknown-word is listed, and each spelling
    // gives its own letter case. Short values read back in full, as M gives Male and t gives
    // traditional.
    const std::vector<Case> cases = {
        {"Japanese to English", [] {},
         "AbbrevNot;Article;Number;Obj;ObjList;Shiteiru;SplitMarker;Subj;SubjList;UnknownToRomaji;",
         {{"Article", "status -1001"}, {"SpeakerGender", "status -1001"}}},
        {"Thai", [] { eg_setproperty("JTMode", "1"); eg_setproperty("SpeakerGender", "M"); },
         "SpeakerGender;UnknownWord;", {{"SpeakerGender", "Male"}, {"UnknownWord", "ASIS"}, {"char-form", "status -1001"}}},
        {"Korean", [] { eg_setproperty("JKMode", "1"); eg_setproperty("unknown-word", "Hangul"); },
         "unknown-word;", {{"unknown-word", "hangul"}, {"UnknownWord", "HANGUL"}}},
        {"Chinese", [] { eg_setproperty("JCMode", "1"); eg_setproperty("char-form", "t"); },
         "char-form;", {{"char-form", "traditional"}, {"unknown-word", "status -1001"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.enter();
        EXPECT_EQ(KeyList(), c.keys);
        for (const auto& [key, value] : c.reads)
            EXPECT_EQ(Property(key), value) << key;
        // The engine is kept from row to row, so the mode is cleared here to keep one target
        // language from being active during the next row.
        SetJTMode(0);
        SetJCMode(0);
        SetJKMode(0);
    }
}

TEST_F(EnginePropertiesTest, ExportedReadersCheckTheirBuffers)
{
    char one[1];
    EXPECT_EQ(eg_getpropertylist(1, one), EG_ERR_BUFFER_SIZE);
    EXPECT_EQ(eg_getpropertylist(64, nullptr), EG_ERR_ARGUMENT);
    char exact[11];  // "AbbrevNot" and its NUL, then no room for the next key
    EXPECT_EQ(eg_getpropertylist(sizeof exact, exact), EG_ERR_BUFFER_SIZE);
    // The keys that fitted stay in the buffer as a terminated string, even though the call reports
    // a size error.
    EXPECT_STREQ(exact, "AbbrevNot");

    eg_setproperty("JCMode", "1");
    char value[12] = "#";
    EXPECT_EQ(eg_getproperty("char-form", 10, value), EG_ERR_BUFFER_SIZE) << "simplified needs 11 bytes";
    // Unlike the key list, a single value is written whole or not at all, so the marker survives
    // the call that was one byte short.
    EXPECT_EQ(value[0], '#');
    EXPECT_EQ(eg_getproperty("char-form", 11, value), 0);
    EXPECT_STREQ(value, "simplified");
    EXPECT_EQ(eg_getproperty(nullptr, 11, value), EG_ERR_ARGUMENT);
    EXPECT_EQ(eg_setproperty("Article", nullptr), EG_ERR_ARGUMENT);

    // From here on the arguments are valid and the engine is gone. The JCMode set above outlives
    // it, which is why the key list still shows the Chinese key.
    eg_end();
    EXPECT_EQ(eg_setproperty("Article", "auto"), EG_ERR_NOT_INITIALISED);
    EXPECT_EQ(eg_getproperty("char-form", 11, value), EG_ERR_NOT_INITIALISED);
    EXPECT_EQ(KeyList(), "char-form;") << "the key list works without an engine";
    // The marker shows that eg_getmode writes nothing at all without an engine, not even a NUL.
    char mode[1024] = "#";
    eg_getmode(mode);
    EXPECT_STREQ(mode, "#");
}

TEST_F(EnginePropertiesTest, TabSeparatedModeStrings)
{
    struct Case {
        const char* label;
        const char* text;
        int status;
        int article;
        const char* subject;
    };
    // A malformed part ends the work, so the Article=inhibit behind it is not applied, but the
    // Subj=you before it stays. A well-formed part with a refused value only sets the status:
    // after Article=x, Subj=you still takes effect.
    const Case cases[] = {
        {"a part without = stops the list", "Subj=you\tfoo\tArticle=inhibit", EG_ERR_ARGUMENT, 0, "you"},
        {"a part with two = stops the list", "Subj=you\ta=b=c\tArticle=inhibit", EG_ERR_ARGUMENT, 0, "you"},
        {"empty parts are skipped", "Subj=you\t\tArticle=inhibit", 0, 1, "you"},
        {"a refused property does not stop the list", "Article=x\tSubj=you", EG_ERR_ARGUMENT, 0, "you"},
        {"an empty value is a value", "Subj=", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The engine is shared by the rows, but the article and subject options compared here are
        // free ones, so resetting those is enough.
        ResetTranslationOptions();
        EXPECT_EQ(g_engine->SetMode(c.text), c.status);
        EXPECT_EQ(GetArticleMode(), c.article);
        EXPECT_EQ(GetCurrentSubject(), c.subject);
    }
}

TEST_F(EnginePropertiesTest, CompactModeStrings)
{
    // Sets mode 2 beforehand, so that the X0 field has something to change; the subject mode 5
    // below serves in the same way to show that it is left alone.
    ASSERT_EQ(eg_setproperty("UnknownToRomaji", "y"), 0);
    SetSubjectMode(5);
    // Letter fields with a colon come first, then four fixed characters, then the lists. In 0102
    // the third character 0 keeps the subject mode and the fourth sets Shiteiru mode 2. No digits
    // follow it, so the first subject, we, is current; the 0 before it,them picks the first
    // object.
    EXPECT_EQ(g_engine->SetMode("A1:X0:0102:we,you:0:it,them"), 0);
    EXPECT_EQ(GetArticleMode(), 1);
    EXPECT_EQ(UnknownWordMode(), 1);
    EXPECT_EQ(GetAbbrevNot(), 1);
    EXPECT_EQ(GetSubjectMode(), 5) << "the third fixed character 0 leaves the mode";
    EXPECT_EQ(GetShiteiruMode(), 2);
    EXPECT_EQ(JoinSubjectList(), "we,you");
    EXPECT_EQ(GetCurrentSubject(), "we");
    EXPECT_EQ(JoinObjectList(), "it,them");
    EXPECT_EQ(GetCurrentObject(), "it");

    ResetTranslationOptions();
    // The text stops after its fixed characters, before the lists. That is an error, yet the
    // options read so far keep their new values.
    EXPECT_EQ(g_engine->SetMode("0101"), EG_ERR_ARGUMENT);
    EXPECT_EQ(GetAbbrevNot(), 1);
    EXPECT_EQ(GetShiteiruMode(), 1);
    EXPECT_EQ(GetSubjectMode(), 1);

    ResetTranslationOptions();
    EXPECT_EQ(g_engine->SetMode("A1:"), EG_ERR_ARGUMENT);
    EXPECT_EQ(GetArticleMode(), 1);

    ResetTranslationOptions();
    EXPECT_EQ(g_engine->SetMode("Q7no colon"), EG_ERR_ARGUMENT) << "a letter field needs its colon";
    EXPECT_EQ(g_engine->SetMode("Q7:0131:a,b,c"), EG_ERR_ARGUMENT) << "a subject list needs its closing colon";
    // Q7: is passed over as a letter field, 0131 selects subject mode 3, and the digits after it
    // are the subject index, far too large for the list of three. All of this is applied before
    // the missing object list makes the call fail.
    EXPECT_EQ(g_engine->SetMode("Q7:01319999999999999:a,b,c:2"), EG_ERR_ARGUMENT) << "the text ends after the object index";
    EXPECT_EQ(GetSubjectMode(), 3);
    EXPECT_EQ(GetCurrentSubject(), "c") << "a clamped index past the list takes the last entry";
    EXPECT_EQ(g_engine->SetMode(std::string(1025, '1')), 0) << "an over-long text changes nothing";
}

TEST_F(EnginePropertiesTest, SettingsListRestoresTheOptionsItNames)
{
    const char* settings[][2] = {{"Article", "inhibit"}, {"UnknownToRomaji", "y"}, {"AbbrevNot", "y"},
                                 {"SubjList", "you,they"}, {"Subj", "they"},  {"AltSubj", "one"},
                                 {"ObjList", "it,him"},    {"Obj", "him"},    {"Shiteiru", "progressive"},
                                 {"Number", "spellout"}};
    // Order matters: SubjList comes before Subj, so that they is found in the new list and not
    // appended to the old one.
    for (const auto& [key, value] : settings)
        ASSERT_EQ(eg_setproperty(key, value), 0) << key;
    const std::string saved = Mode();
    EXPECT_EQ(saved, "Article=inhibit\tUnknownToRomaji=y\tAbbrevNot=y\tSubj=they\tSubjList=you,they,I\tAltSubj=one"
                     "\tObj=him\tObjList=it,him\tShiteiru=progressive\tNumber=spellout");

    eg_end();
    ResetTranslationOptions();
    InitEngine();
    // The fresh engine must differ from the saved text first; otherwise the comparison after
    // eg_setmode would hold without anything having been restored.
    ASSERT_NE(Mode(), saved);
    // Here Subj=they is applied before SubjList: it is appended to the default list, and the new
    // list, which contains it, keeps it as the current entry.
    eg_setmode(saved.c_str());
    EXPECT_EQ(Mode(), saved);

    SetSubjectMode(kSubjectPassive2);
    EXPECT_NE(Mode().find("\tSubj=\t"), std::string::npos) << "mode 7 has no word";
    // Mode 5 has no name, so the whole Article part is left out and the text begins with the tab
    // of the next one; the 17 characters compared are that tab, the key and its equals sign.
    SetArticleMode(5);
    EXPECT_EQ(Mode().substr(0, 17), "\tUnknownToRomaji=");
}

TEST_F(EnginePropertiesTest, OptionsOutliveTheEngine)
{
    // One option of each kind is set: Shiteiru is held outside the engine, the romaji switch in
    // its analyzer. The options are deliberately not reset before the new engine starts.
    ASSERT_EQ(eg_setproperty("Shiteiru", "perfect"), 0);
    ASSERT_EQ(eg_setproperty("UnknownToRomaji", "y"), 0);
    eg_end();
    InitEngine();
    EXPECT_EQ(GetShiteiruMode(), 3);
    EXPECT_EQ(UnknownWordMode(), 1) << "the analyzer's fields start over with a new engine";
}

TEST_F(EnginePropertiesTest, JobSubjectCodesOverrideTheSubjectForOneTranslation)
{
    // The index counts from 0, so we is current.
    SetSubjectList(1, "I,we,you");
    SetSubjectMode(1);
    struct Case {
        int code;
        int mode;
        std::string subject;
        bool overrides;
    };
    // The codes 11, 12 and 15 select subject mode code - 9, that is 2, 3 and 6. Small codes pick a
    // list entry counted from 1, so 3 gives you, while 4 lies past the three entries and changes
    // nothing, like 0 and -1.
    const Case cases[] = {
        {11, 2, "we", true}, {12, 3, "", true}, {15, 6, "", true}, {3, 1, "you", true}, {4, 1, "we", false},
        {0, 1, "we", false}, {-1, 1, "we", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ApplyJobSubjectMode(c.code);
        EXPECT_EQ(GetSubjectMode(), c.mode);
        EXPECT_EQ(GetCurrentSubject(), c.subject);
        EXPECT_EQ(SubjectOverridesDefault(), c.overrides);
        // Code -1 undoes the override of the call before it, which also makes each row start from
        // the same state.
        ApplyJobSubjectMode(-1);
        EXPECT_EQ(GetSubjectMode(), 1);
        EXPECT_EQ(GetCurrentSubject(), "we");
        EXPECT_EQ(JoinSubjectList(), "I,we,you") << "the first entry is put back";
    }

    // Through a translation: the mode's high bits carry the code, and the next mode string undoes it.
    char output[64];
    ASSERT_EQ(eg_translate_one(12 << 4, "abc", nullptr, sizeof output, output, nullptr, nullptr), 0);
    // The code 12 was passed as 12 << 4 = 192, leaving the low four bits clear. Its effect is
    // still there after the translation has returned.
    EXPECT_EQ(GetSubjectMode(), 3);
    EXPECT_EQ(GetCurrentSubject(), "");
    eg_setmode("Article=auto");
    EXPECT_EQ(GetSubjectMode(), 1);
    EXPECT_EQ(GetCurrentSubject(), "we");
}

TEST_F(EnginePropertiesTest, DefinitionsGoIntoTheMemoryDictionary)
{
    // Looks straight into the memory dictionary, not through the whole set, and returns the first
    // translation of the first pattern. A missing record gives "none", so a deleted word differs
    // from an entry without text.
    auto translationOf = [](const std::string& word) {
        JDQuery query(word, 0);
        std::unique_ptr<JDRecord> record = DictSet().GetMemoryDict().FindExact(query);
        if (!record)
            return std::string("none");
        std::unique_ptr<JDEntry> entry = JDEntry::CreateFromRecord(*record, JDOrigin{});
        std::string text;
        if (entry && !entry->patterns.empty() && entry->patterns[0].GetTrans(0) != nullptr)
            entry->patterns[0].GetTrans(0)->GetText(text);
        return text;
    };
    eg_setyakumode("abc", "DEFINE", "", "first sense");
    EXPECT_EQ(translationOf("abc"), "first sense");
    eg_setyakumode("abc", "DEFINE", "", "second");
    EXPECT_EQ(translationOf("abc"), "second") << "a new definition replaces the old one";
    // A second word is defined so that deleting abc can be shown to leave other entries in place.
    eg_setyakumode("xyz", "DEFINE", "", "x");
    eg_setyakumode("abc", "-DEFINE", "", "");
    EXPECT_EQ(translationOf("abc"), "none");
    EXPECT_EQ(translationOf("xyz"), "x");
    eg_setyakumode("", "-DEFINE", "", "");
    EXPECT_EQ(translationOf("xyz"), "none") << "an empty word clears the dictionary";

    // A search of the set records the number of the dictionary that answered.
    EXPECT_EQ(GetLastHitDictNumber(), -1);
    eg_setyakumode("abc", "DEFINE", "", "again");
    // Only now does the memory dictionary take part in searches of the set. Its number is given as
    // hexadecimal text, so "0A" is reported as 10 below.
    ASSERT_TRUE(DictSet().AddMemoryDict("memory", "0A"));
    JDSetCursor cursor("abc", 0);
    ASSERT_NE(DictSet().FindNext(cursor), nullptr);
    EXPECT_EQ(GetLastHitDictNumber(), 10);
    eg_setproperty("LoctDicID", "7");
    EXPECT_EQ(GetLastHitDictNumber(), 10) << "the override is for entries of other stages";

    // Neither a word other than NUM with OTHER, nor NUM with NONE, moves the number mode from 0;
    // it takes NUM and OTHER together to give mode 1.
    eg_setyakumode("q", "OTHER", "", "legal");
    eg_setyakumode("NUM", "NONE", "", "legal");
    EXPECT_EQ(GetNumberMode(), 0);
    eg_setyakumode("NUM", "OTHER", "", "legal");
    EXPECT_EQ(GetNumberMode(), 1);
}

}  // namespace
