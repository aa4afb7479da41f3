/*
 * Exercises the grammar checker through its C interface against the rule data in the source tree
 * and the installed Hunspell dictionary. A Connection starts the checker, GCS checks one sentence
 * and leaves its findings in the user record, and the message, alternatives and personal
 * dictionary calls work on that same record until Gend closes it. The system and user folders are
 * set outside any connection, so tests that change them put them back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "grammar/gcdllwnt.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(BRENNIC_GRAMMAR_DATA);

// Creates the parent folders and replaces an existing file, so a test can rewrite the same data
// file step by step.
void write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// One connection of the checker on a data folder, as the client makes it.
class Connection {
public:
    // Starts the checker but only records the result, so tests can look at failed starts too. The
    // structures hold raw pointers into this object's own strings, so a Connection must not be
    // copied.
    explicit Connection(const fs::path& sys = kData, unsigned char level = 1)
        : m_database((sys / "gen3mjpa.dat").string()), m_profile((sys / "genpfjpa.dat").string())
    {
        m_block.path = m_database.data();
        m_init.profilePath = m_profile.c_str();
        m_init.level = level;
        m_init.database = &m_block;
        m_init.mark = 17;
        m_user.magic = 173;
        m_result = Ginit(1, &m_init, &m_user);
    }
    // Runs after a failed start as well. The member strings are still alive here, because members
    // are destroyed only after this body.
    ~Connection() { Gend(1, 0, m_stats, &m_user); }

    int Result() const { return m_result; }
    int FailedFile() const { return m_init.failedFile; }
    GcUser& User() { return m_user; }
    // Ginit with 2 changes the settings of a running connection; the next Check uses the new
    // level.
    void Level(unsigned char level)
    {
        m_init.level = level;
        EXPECT_EQ(Ginit(2, &m_init, &m_user), 0);
    }

    // Checks the first sentence of text; code is GCS's result.
    int Check(const std::string& text, int mode = 1, int* taken = nullptr)
    {
        int length = 0;
        // The length passed includes the terminating NUL, which is why the empty text in the
        // sentence test is passed with length 1.
        const int code = GCS(text.c_str(), static_cast<int>(text.size()) + 1, mode | 0x40, 0, &length, &m_user);
        if (taken)
            *taken = length;
        return code;
    }

    // Each finding as "rule start+length replacements..." with "~" for a deletion, "*" for the whole
    // sentence and "->n" for a link to the alternative group.
    std::vector<std::string> Findings()
    {
        // The list ends at the first null pointer or when the array is full. A row such as "2 15+3
        // ~14+4" reads: rule 2, three bytes from 15, delete four bytes from 14.
        std::vector<std::string> out;
        for (int i = 0; i < kGcMaxErrors && m_user.errors[i]; ++i) {
            const GcError& e = *m_user.errors[i];
            std::string row = std::to_string(e.rule) + " " + std::to_string(e.start) + "+" + std::to_string(e.length);
            if (e.deletes)
                row += " ~" + std::to_string(e.deleteStart) + "+" + std::to_string(e.deleteLength);
            if (e.wholeSentence)
                row += " *";
            // The replacements lie in one block of NUL-terminated strings, and each offset marks
            // where one starts.
            for (int k = 0; k < e.replacementCount; ++k)
                row += " " + std::string(e.replacements + e.replacementOffsets[k]);
            // Zero is a valid group; only a negative value means there is no link.
            if (e.alternative >= 0)
                row += " ->" + std::to_string(e.alternative);
            out.push_back(row);
        }
        return out;
    }

private:
    std::string m_database, m_profile;
    GcFileBlock m_block{};
    GcInitBuffer m_init{};
    GcUser m_user{};
    int m_stats[11] = {};
    int m_result = 0;
};

using Rows = std::vector<std::string>;

}  // namespace

TEST(GcChecker, EachRuleFindsItsShapeAtItsLevel)
{
    // Builds 41 words and adds "end.", so 42 words in 41 * 4 + 4 = 168 bytes. The finding covers
    // the whole sentence as 0+168.
    const std::string longSentence = [] {
        std::string s;
        for (int i = 0; i < 41; ++i)
            s += i % 2 ? "two " : "one ";
        return s + "end.";
    }();
    struct Case {
        const char* name;
        std::string sentence;
        int level;
        Rows findings;
    };
    // Levels run from 1, formal, to 3, casual, and a lower level reports more. In the first case
    // the second "the" starts at 15, but the deletion starts at 14 to take the space before it
    // along. In the either/nor case the two findings are linked because changing either word alone
    // mends the sentence.
    const std::vector<Case> cases = {
        {"spelling and a doubled word", "We recieve the the documents.", 3, {"1 3+7", "2 15+3 ~14+4"}},
        {"a before a vowel sound", "It is a apple and an unit.", 3, {"3 6+1 an", "3 18+2 a"}},
        {"sound, not letter", "An hour, a university, an honest man, a European.", 3, {}},
        {"the capital kept", "A orange is here.", 3, {"3 0+1 An"}},
        {"either nor at standard", "Either he nor she came.", 2, {"4 0+6 Neither ->1", "4 10+3 or"}},
        {"either nor not at casual", "Either he nor she came.", 3, {}},
        {"either or is right", "Either he or she nor they came.", 1, {}},
        {"wordy phrase at formal", "In the event that it rains we stay.", 1, {"5 0+17 if in case"}},
        {"wordy phrase not at standard", "In the event that it rains we stay.", 2, {}},
        {"over forty words", longSentence, 1, {"6 0+" + std::to_string(longSentence.size()) + " *"}},
        {"forty words and a bit at standard", longSentence, 2, {}},
    };
    for (const Case& c : cases) {
        Connection gc(kData, static_cast<unsigned char>(c.level));
        ASSERT_EQ(gc.Result(), 0);
        const int code = gc.Check(c.sentence);
        // GCS answers 0 when there are findings and 1 when there are none.
        EXPECT_EQ(code, c.findings.empty() ? 1 : 0) << c.name;
        EXPECT_EQ(gc.Findings(), c.findings) << c.name;
    }
}

TEST(GcChecker, SpellingOnlyModeLeavesTheStyleRulesOutButNotTheDoubledWord)
{
    // The default level 1 would report both the wordy phrase and "a apple", so their absence below
    // comes from mode 4 alone.
    Connection gc;
    ASSERT_EQ(gc.Result(), 0);
    EXPECT_EQ(gc.Check("We recieve the the documents in the event that a apple falls.", 4), 0);
    EXPECT_EQ(gc.Findings(), (Rows{"1 3+7", "2 15+3 ~14+4"}));
    gc.Level(3);
    EXPECT_EQ(gc.Check("In the event that a apple falls.", 1), 0);
    // At level 1 the phrase "In the event that" would be listed too; at level 3 only the article
    // remains.
    EXPECT_EQ(gc.Findings(), Rows{"3 18+1 an"}) << "the level change is taken up";
}

TEST(GcChecker, SentencesEndAtStopsFollowedBySpaceOrAtLineEnds)
{
    Connection gc;
    ASSERT_EQ(gc.Result(), 0);
    struct Case {
        std::string text;
        int taken;
    };
    // The count includes the white space after the stop: "One. " is 5 and "Why?  " is 6. The stop
    // inside "2.5" has no space after it and ends nothing, and a CR LF pair counts as two bytes.
    for (const Case& c : std::vector<Case>{{"One. Two.", 5},
                                           {"Why?  Because.", 6},
                                           {"Version 2.5 is out. Next", 20},
                                           {"First line\r\nsecond", 12},
                                           {"First line\nsecond", 11},
                                           {"No end", 6}}) {
        int taken = 0;
        gc.Check(c.text, 1, &taken);
        EXPECT_EQ(taken, c.taken) << c.text;
    }
    int taken = -1;
    EXPECT_EQ(GCS("", 1, 1, 0, &taken, &gc.User()), 4);
    EXPECT_EQ(gc.Check(" .. \n", 1), -51) << "no word in grammar mode";
    EXPECT_EQ(gc.Check(" .. \n", 4), 1) << "nothing to spell";
}

TEST(GcChecker, MoreThanTwentyFiveFindingsAnswerTwo)
{
    Connection gc;
    ASSERT_EQ(gc.Result(), 0);
    std::string many;
    // Twenty-six unknown words are one more than can be reported. The answer is then 2 with an
    // empty list, not the first twenty-five.
    for (int i = 0; i < 26; ++i)
        many += "xqzv ";
    EXPECT_EQ(gc.Check(many), 2);
    EXPECT_EQ(gc.User().errors[0], nullptr);
}

TEST(GcChecker, MessagesNameTheTextFoundAndExplanationsExistWhereTheRuleHasOne)
{
    Connection gc;
    ASSERT_EQ(gc.Check("We recieve it."), 0);
    // The number selects the text wanted: 6 fills texts[1] with the message, in which the word
    // found stands in braces, and 8 fills texts[3] with the explanation.
    GcMessageRequest request{6, {}};
    ASSERT_EQ(Gmessage(1, gc.User().errors[0], &request, &gc.User()), 0);
    ASSERT_NE(request.texts[1], nullptr);
    EXPECT_NE(std::string(request.texts[1]).find("{recieve}"), std::string::npos);
    GcMessageRequest explain{8, {}};
    EXPECT_EQ(Gmessage(1, gc.User().errors[0], &explain, &gc.User()), 0);
    EXPECT_NE(explain.texts[3], nullptr);
    EXPECT_EQ(Gmessage(2, gc.User().errors[0], &request, &gc.User()), 0);
    GcError stranger{};
    EXPECT_EQ(Gmessage(1, &stranger, &request, &gc.User()), -54) << "a record the checker did not make";
}

TEST(GcChecker, AlternativesOfAMisspelledWordComeFromHunspell)
{
    Connection gc;
    ASSERT_EQ(gc.Result(), 0);
    const char* text = nullptr;
    const std::uint16_t* offsets = nullptr;
    std::uint16_t state = 0;
    ASSERT_EQ(Galternatives("recieve", &text, &offsets, &state, 0, 0, &gc.User()), 704);
    std::vector<std::string> alternatives;
    // The offset 1000 ends the list and is not a position in the text.
    for (int k = 0; offsets[k] != 1000; ++k)
        alternatives.emplace_back(text + offsets[k]);
    ASSERT_FALSE(alternatives.empty());
    EXPECT_EQ(alternatives.front(), "receive");
    EXPECT_EQ(Galternatives("recieve", &text, &offsets, &state, 2, 0, &gc.User()), 704);
    EXPECT_EQ(state, 0);
}

TEST(GcChecker, StartFailuresNameTheirFile)
{
    TestFolder folder("gc-start");
    // The database folder sits one level down because the checker also looks for the English
    // dictionary in its parent, here "common".
    const fs::path sys = folder.Path() / "common" / "sys";
    {
        // A start with a missing file gives -30 and a file that cannot be parsed gives -21. The
        // folder does not exist yet, so the database is the first file missed.
        Connection gc(sys);
        EXPECT_EQ(gc.Result(), -30) << "no database";
        EXPECT_EQ(gc.FailedFile(), 0);
    }
    write(sys / "gen3mjpa.dat", "not\ta rule\n");
    // This file is valid, so the -21 below can only come from the database. The next pair swaps
    // the roles.
    write(sys / "genpfjpa.dat", "1\t0\n");
    EXPECT_EQ(Connection(sys).Result(), -21) << "garbage database";
    write(sys / "gen3mjpa.dat", "1\t1\t3\tspelling\t{%s}\t\t\n");
    write(sys / "genpfjpa.dat", "one\tzero\n");
    EXPECT_EQ(Connection(sys).Result(), -21) << "garbage rule states";
    write(sys / "genpfjpa.dat", "1\t0\n");
    // Turns the system dictionaries away, as an installed one would hide the missing file.
    GcSetSystemFolders((folder.Path() / "none").c_str(), "");
    {
        Connection gc(sys);
        EXPECT_EQ(gc.Result(), -30) << "no English dictionary anywhere";
        EXPECT_EQ(gc.FailedFile(), kGcNoFile);
    }
    // Needs Hunspell's US English files on the machine; copy_file throws if they are not there.
    fs::copy_file("/usr/share/hunspell/en_US.aff", folder.Path() / "common" / "en_US.aff");
    fs::copy_file("/usr/share/hunspell/en_US.dic", folder.Path() / "common" / "en_US.dic");
    EXPECT_EQ(Connection(sys).Result(), 0) << "the common folder's dictionary comes first";
    // Later tests depend on these folders, so they are set back here.
    GcSetSystemFolders("/usr/share/hunspell", "/usr/share/myspell/dicts");

    Connection gc;
    GcFileBlock block{};
    GcInitBuffer init{};
    init.database = &block;
    GcUser fresh{};
    EXPECT_EQ(Ginit(1, &init, &fresh), -54) << "no paths";
    block.path = const_cast<char*>("x");
    init.profilePath = "y";
    // The paths "x" and "y" name no real data, yet the answer is -12 and not -30: the check for a
    // running connection comes before any file is opened.
    EXPECT_EQ(Ginit(1, &init, &gc.User()), -12) << "started twice";
}

TEST(GcChecker, ThePersonalDictionaryKeepsWordsAcrossConnections)
{
    TestFolder folder("gc-personal");
    GcSetUserFolder(folder.Path().c_str());
    char buffer[256] = {};
    char word[46] = {};
    // The request points at word, so rewriting that array changes what the next Gpersonal call
    // adds. Its first argument is 1 to open the list and 2 to add a word.
    GcDictionaryRequest request{buffer, 0, 0, 4, 173, 45, word};
    {
        Connection gc;
        EXPECT_EQ(Gpersonal(2, &request, &gc.User()), 2) << "not open yet";
        ASSERT_EQ(Gpersonal(1, &request, &gc.User()), 0);
        std::snprintf(word, sizeof word, "Brennic");
        EXPECT_EQ(Gpersonal(2, &request, &gc.User()), 0);
        std::snprintf(word, sizeof word, "two words");
        EXPECT_EQ(Gpersonal(2, &request, &gc.User()), -54);
        EXPECT_EQ(gc.Check("Brennic works."), 1) << "known at once";
    }
    {
        // A new connection reads the list from the user folder only when Gpersonal opens it, so
        // the same sentence is first flagged and then accepted.
        Connection gc;
        EXPECT_EQ(gc.Check("Brennic works."), 0) << "unknown until the dictionary is opened";
        ASSERT_EQ(Gpersonal(1, &request, &gc.User()), 0);
        EXPECT_EQ(gc.Check("Brennic works."), 1);
        const char* text = nullptr;
        const std::uint16_t* offsets = nullptr;
        std::uint16_t state = 0;
        // A known word answers 703, where the misspelled one in the alternatives test answers 704.
        EXPECT_EQ(Galternatives("Brennic", &text, &offsets, &state, 1, 0, &gc.User()), 703);
    }
    {
        // The folder does not exist. Opening still succeeds with an empty list, and the problem
        // shows only when a word has to be saved.
        GcSetUserFolder((folder.Path() / "gone").c_str());
        Connection gc;
        ASSERT_EQ(Gpersonal(1, &request, &gc.User()), 0) << "a missing list is an empty one";
        std::snprintf(word, sizeof word, "Tolmeck");
        EXPECT_EQ(Gpersonal(2, &request, &gc.User()), 2) << "the folder cannot take the list";
    }
    // The user folder outlives this test, and its temporary folder is about to go.
    GcSetUserFolder("");
}
