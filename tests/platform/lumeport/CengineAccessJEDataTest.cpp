// The JE access over liborlinde and the built data folder: the dictionary list, dictionary names
// and kinds reach the engine and answer its codes.
#include "api/EngineInterface.h"
#include "lumeport/CengineAccessJE.h"
#include "lumeport/CengineAccessManage.h"

#include "TestFolder.h"
#include "modules/cmd/CcmdEngineData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The build defines BRENNIC_DIST as the path of the data folder, and the engine is started on its
// "je" subfolder.
constexpr const char* kDist = BRENNIC_DIST;

// The engine is started once for the suite and shared, so its current sentence and dictionary list
// carry over from test to test. Each test therefore sends or translates what it depends on. A
// connection belongs to the address of m_window, which is what DisConnect is given to end it.
class CengineAccessJEData : public ::testing::Test {
protected:
    // The outcome is kept in s_init and asserted in SetUp, so a missing data folder fails each
    // test with the path in its message. Success needs both a nonzero answer from Init and a
    // result code of 0.
    static void SetUpTestSuite()
    {
        s_manage = new CengineAccessManage;
        DengineSet set[] = {{1, nullptr, nullptr}};
        s_init = s_manage->Init((std::string(kDist) + "/je").c_str(), 1, set) != 0 && s_manage->GetResultCode() == 0;
    }
    static void TearDownTestSuite()
    {
        delete s_manage;
        s_manage = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_init) << "eg_init on " << kDist << "/je";
        m_engine = s_manage->Connect(1, &m_window, 60000);
        ASSERT_NE(m_engine, nullptr);
    }
    void TearDown() override { s_manage->DisConnect(&m_window); }

    // Sends the basic dictionary and the given user dictionaries; the engine's code.
    int SendList(const std::vector<std::pair<int, std::string>>& users)
    {
        // The basic dictionary comes first and has no path. User dictionaries follow with
        // identifiers from 100 upwards in the order given, so two of them become 100 and 101 at
        // the second and third place.
        CengineAccessDataDictList dicts;
        dicts.Add(CengineAccessDataDict(EdictID::kBasic, EdictKind::kBasic, 0, "", "basic", false));
        int id = 100;
        for (const auto& [kind, path] : users)
            dicts.Add(CengineAccessDataDict(id++, kind, 0, path, "user", false));
        CengineAccessParam list;
        list.SetDictList(dicts);
        m_engine->Request(EengineRequest::kSetDictionaries, &list);
        return m_engine->GetResultCode();
    }

    // Hands back the engine's code and drops the answer of Request. For several requests a code
    // above zero is itself the result, such as a word number or a count of lines.
    int Send(int request, CengineAccessParam& param)
    {
        m_engine->Request(request, &param);
        return m_engine->GetResultCode();
    }

    static inline CengineAccessManage* s_manage = nullptr;
    static inline bool s_init = false;
    CengineAccessBase* m_engine = nullptr;
    int m_window = 0;
    // Members are initialised in the order of declaration, so the folder has to stand before the
    // two paths made from it.
    TestFolder m_folder{"lumeportdata"};
    std::string m_user = (m_folder.Path() / "customer").string();
    std::string m_missing = (m_folder.Path() / "missing").string();
};

TEST_F(CengineAccessJEData, TheDictionaryListNamesAndKindsReachTheEngine)
{
    // A writable user dictionary is made where none exists; a read-only one must exist.
    ASSERT_EQ(SendList({{EdictKind::kUserWrite, m_user}}), 0);
    // Basic is first, the writable dictionary second and the missing read-only one third, the
    // entry that the code points to.
    EXPECT_EQ(SendList({{EdictKind::kUserWrite, m_user}, {EdictKind::kUserRead, m_missing}}), -4022)
        << "the code names the list's third entry";
    // The list before was refused, so a good one is sent again before the dictionary is named.
    ASSERT_EQ(SendList({{EdictKind::kUserWrite, m_user}}), 0);

    CengineAccessParam param;
    param.SetDictionaryData(CengineAccessDataDict(100, EdictKind::kUserWrite, 0, m_user, "Customer words", false));
    EXPECT_EQ(Send(EengineRequest::kSetDictName, param), 0);

    CengineAccessParam name;
    // Kind and name are left blank in the question, so the values checked afterwards can only have
    // been filled in by the request.
    name.SetDictionaryData(CengineAccessDataDict(100, EdictKind::kNone, 0, m_user, "", false));
    EXPECT_EQ(Send(EengineRequest::kGetDictName, name), 0);
    EXPECT_EQ(name.GetDictionaryData().GetDictName(), "Customer words");

    CengineAccessParam info;
    info.SetDictionaryData(CengineAccessDataDict(100, EdictKind::kNone, 0, m_user, "", false));
    EXPECT_EQ(Send(EengineRequest::kGetDictInfo, info), 0);
    EXPECT_EQ(info.GetDictionaryData().GetKind(), EdictKind::kUserWrite);
    EXPECT_EQ(info.GetDictionaryData().GetDictName(), "Customer words");

    CengineAccessParam absent;
    absent.SetDictionaryData(CengineAccessDataDict(101, EdictKind::kNone, 0, m_missing, "", false));
    EXPECT_EQ(Send(EengineRequest::kGetDictName, absent), -4011);
    // An empty path has a code of its own, -1001, apart from the -4011 for a file that is not
    // there.
    absent.SetDictionaryData(CengineAccessDataDict(101, EdictKind::kNone, 0, "", "", false));
    EXPECT_EQ(Send(EengineRequest::kGetDictInfo, absent), -1001);
}

// 9 then 10 as the translation run sends them: the answer carries the engine data of the sentence.
TEST_F(CengineAccessJEData, ATranslationHandsBackItsEngineDataAndTheSentenceLoadsAgain)
{
    std::mutex mutex;
    std::condition_variable posted;
    unsigned postedId = 0;
    // The poster stores the id under the mutex before it notifies. The wait below compares the
    // stored id, so a notification that comes before the wait begins is not lost.
    s_manage->SetPoster([&](const void*, unsigned id) {
        std::lock_guard lock(mutex);
        postedId = id;
        posted.notify_all();
    });
    // A connection keeps the poster it was made with: the run's window connects now.
    int runWindow = 0;
    m_engine = s_manage->Connect(1, &runWindow, 60000);
    ASSERT_NE(m_engine, nullptr);
    // 東京の会社の社長に会った。
    const std::string original = "\x93\x8C\x8B\x9E\x82\xCC\x89\xEF\x8E\xD0\x82\xCC\x8E\xD0\x92\xB7\x82\xC9\x89\xEF\x82\xC1\x82\xBD\x81\x42";
    CengineAccessParam translate;
    translate.SetTranslateOriginalText(0, original);
    // The id comes back through the poster once the translation is done. Request 9 answers 0
    // before that, so the result must not be fetched until 4711 has been posted.
    translate.SetTranslateCmdID(4711);
    ASSERT_EQ(Send(EengineRequest::kTranslate, translate), 0);
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(posted.wait_for(lock, std::chrono::seconds(120), [&] { return postedId == 4711; }));
    }
    CengineAccessParam result;
    result.SetTranslateBufferSize(2048);
    ASSERT_EQ(Send(EengineRequest::kTranslateResult, result), 0);
    const std::string translation = result.GetTranslateText();
    ASSERT_FALSE(translation.empty());
    const std::vector<uint8_t>& info = result.GetTranslateInfo();
    ASSERT_GE(info.size(), 4u);

    // The run's reader takes the text part: the word array, then both texts.
    const size_t textPart = 2 + ((info[0] << 8) | info[1]);
    // The block's first two bytes hold a big-endian length that does not count themselves. Bytes
    // 0x01 0x2C mean 300, so the text part would end at 302, which has to lie inside the block.
    ASSERT_LE(textPart, info.size());
    std::vector<uint8_t> decoded(64000);
    // The output keeps its full 64000 bytes whatever the decoded length is, so the check searches
    // in it instead of comparing the whole.
    ASSERT_EQ(DecodeVarIntList(info.data(), textPart, decoded.data(), decoded.size()), 0);
    const std::string decodedText(decoded.begin(), decoded.end());
    EXPECT_NE(decodedText.find(original + '\0' + translation + '\0'), std::string::npos);

    // The sentence loads again (12) and answers for its words (14, 15, 17) and the learning mode (19).
    CengineAccessParam other;
    other.SetTranslateOriginalText(0, "\x8E\x84\x82\xCD\x96\x7B\x82\xF0\x93\xC7\x82\xDE\x81\x42");  // 私は本を読む。
    // Another sentence is sent in between, so that the answers after kGiveEquivData belong to the
    // data loaded back and not to the sentence translated last.
    other.SetTranslateCmdID(4712);
    ASSERT_EQ(Send(EengineRequest::kTranslate, other), 0);
    CengineAccessParam load;
    load.SetEquivText(original, translation);
    load.SetEquivTranslateInfo(info.data(), info.size());
    EXPECT_EQ(Send(EengineRequest::kGiveEquivData, load), 0);
    CengineAccessParam equiv;
    // The first number picks the text, 0 for the original and 1 for the translation, and the
    // second is a byte offset in it. The code that comes back is the number of the word found
    // there.
    equiv.SetEquivWhichStart(0, 0);
    const int word = Send(EengineRequest::kGetEquiv, equiv);
    ASSERT_GE(word, 0);
    int marked = -1;
    const DengineMarks& marks = equiv.GetEquiv(marked);
    EXPECT_EQ(marked, word);
    EXPECT_EQ(marks.orgCount, 1) << "東京 is one span of the original";
    EXPECT_EQ(marks.ranges[0][0], 0);
    // An offset far past the sentence belongs to no word and gives -1012.
    equiv.SetEquivWhichStart(0, 4000);
    EXPECT_EQ(Send(EengineRequest::kGetEquiv, equiv), -1012);

    CengineAccessParam words;
    words.SetWord(word, 0);
    EXPECT_GE(Send(EengineRequest::kGetEquivList, words), 0);
    EXPECT_FALSE(words.IsCanLearn());
    // Each equivalent names the dictionary it came from apart from its text.
    ASSERT_FALSE(words.GetWordList().empty());
    for (const DengineWordEntry& entry : words.GetWordList()) {
        EXPECT_EQ(entry.dictId, 1) << entry.word << ": the basic dictionary";
        // "01" is the basic dictionary's code, which stands in front of each text in the engine's
        // own list. Here it has to be split off, as dictId already carries it.
        EXPECT_EQ(entry.word.find("01"), std::string::npos) << entry.word;
    }
    CengineAccessParam parts;
    parts.SetWord(word, 0);
    EXPECT_EQ(Send(EengineRequest::kGetPosList, parts), 1);
    ASSERT_EQ(parts.GetWordList().size(), 1u);
    EXPECT_EQ(parts.GetWordList()[0].word, "\x96\xBC\x8E\x8C") << "名詞";
    // A number past the last word gives -1011, which is not the code for an offset that hits no
    // word. Setting the part of speech of the same word answers -9998 instead.
    parts.SetWord(9999, 0);
    EXPECT_EQ(Send(EengineRequest::kGetPosList, parts), -1011);
    EXPECT_EQ(Send(EengineRequest::kChangePos, parts), -9998) << "setting a part of speech is not offered";
    CengineAccessParam learn;
    learn.SetLearnWord(0, "");
    EXPECT_EQ(Send(EengineRequest::kSetLearnWord, learn), 0);
    learn.SetLearnWord(2, "");
    learn.SetWord(word, -1);
    EXPECT_EQ(Send(EengineRequest::kSetLearnWord, learn), 0) << "nothing learned to forget";

    // A choice past the word's list changes nothing: the translation and its data come back.
    CengineAccessParam change;
    change.SetEquivChangeData(word, 999);
    EXPECT_EQ(Send(EengineRequest::kChangeEquiv, change), 0);
    EXPECT_EQ(change.GetEquivTranslateText(), translation);
    EXPECT_FALSE(change.GetEquivTranslateInfo().empty());
    // The poster refers to this test's locals, and a connection keeps the poster it was made with.
    // So the run's connection is released and the poster removed before those locals end.
    s_manage->Release(&runWindow);
    s_manage->SetPoster(nullptr);
}

// The text requests: 31 finds the first unknown word, 39 lists morphemes, 41 dictionary lines.
TEST_F(CengineAccessJEData, TextRequestsAnswerTheEnginesLists)
{
    // The texts are Shift_JIS with two bytes per character, and positions are counted in bytes. 東京
    // fills bytes 0 to 3, and 東京の会社 is 10 bytes long.
    const std::string tokyo = "\x93\x8C\x8B\x9E";  // 東京
    const std::string text = tokyo + "\x82\xCC\x89\xEF\x8E\xD0";  // 東京の会社
    CengineAccessParam unknown;
    unknown.SetFindUnknownWord(text, 0, static_cast<int>(text.size()));
    EXPECT_EQ(Send(EengineRequest::kFindUnknownWord, unknown), 0) << "every word is known";
    const std::string madeUp = "\x83\x59\x83\x73\x83\x87\x83\x8D\x83\x93\x83\x4B";  // ズピョロンガ
    unknown.SetFindUnknownWord(tokyo + madeUp, 0, 0);
    // The engine may split the made-up word in its own way, so the place is checked only when it
    // reports one. The known 東京 takes the first four bytes, hence a start of at least 4.
    if (Send(EengineRequest::kFindUnknownWord, unknown) == 1) {
        EXPECT_GE(unknown.GetFindUnknownWordStartPos(), 4);
        EXPECT_GT(unknown.GetFindUnknownWordLength(), 0);
    }

    CengineAccessParam morph;
    morph.SetTranslateOriginalText(0, text);
    morph.SetFormatString("%m");
    EXPECT_EQ(Send(EengineRequest::kAnalyzeMorph, morph), 0);
    const std::string& morphemes = morph.GetTranslateText();
    // Each morpheme ends with a zero, so comparing five bytes proves that the first one is exactly
    // 東京 and not a longer word that begins with it.
    EXPECT_EQ(morphemes.substr(0, tokyo.size() + 1), tokyo + '\0');
    EXPECT_EQ(morphemes.substr(morphemes.size() - 2), std::string(2, '\0')) << "an empty text ends the list";

    CengineAccessParam entry;
    entry.SetDictionaryWord(tokyo);
    entry.SetFormatString("%x\n");
    // On success the code is the number of lines found. A word with no entry gives -4016 and not a
    // count of 0.
    const int lines = Send(EengineRequest::kDictEntry, entry);
    EXPECT_GE(lines, 1);
    EXPECT_NE(entry.GetDictionaryText().find("Tokyo"), std::string::npos) << entry.GetDictionaryText();
    entry.SetDictionaryWord(madeUp);
    EXPECT_EQ(Send(EengineRequest::kDictEntry, entry), -4016);
}

// The dictionary words of a sentence, for the dictionaries a selector lists.
TEST_F(CengineAccessJEData, SentenceDictionarySearchListsTheSelectedDictionariesLines)
{
    // The eg_ functions are called directly here and not through an access object, so the test
    // takes the engine's lock itself and holds it for the whole sequence.
    std::lock_guard engine(CengineAccessJE::EngineMutex());
    const std::string tokyo = "\x93\x8C\x8B\x9E";  // 東京
    const std::string text = tokyo + "\x82\xCC\x89\xEF\x8E\xD0";  // 東京の会社
    int size = 0;
    int count = 0;
    // Without output buffers the call answers -1002 and fills in the bytes and the entries needed.
    // The second call is then given buffers of exactly that size.
    ASSERT_EQ(eg_sent_search_dict(text.c_str(), "01", 0, &size, nullptr, &count, nullptr), -1002);
    ASSERT_GE(count, 2) << "東京 and 会社";
    // The filler shows whether the engine wrote up to the last byte: that byte has to be a zero
    // afterwards and not '#'.
    std::vector<char> texts(static_cast<std::size_t>(size), '#');
    std::vector<unsigned char> entries(static_cast<std::size_t>(count) * 52);
    // Size and count go in as the room available and come back as what was used, so each call
    // needs them set again.
    int room = size;
    int entryRoom = count;
    ASSERT_EQ(eg_sent_search_dict(text.c_str(), "01", 0, &room, texts.data(), &entryRoom, entries.data()), 0);
    EXPECT_EQ(room, size);
    EXPECT_EQ(entryRoom, count);
    EXPECT_EQ(texts.back(), '\0');
    EXPECT_EQ(std::string(texts.data()).find(tokyo), 0u) << texts.data();
    // An entry is 52 bytes. The dictionary's two-character code is at byte 4, and 16-bit numbers
    // start at byte 6: the count of source spans, the count of English spans, then start and
    // length of the first source span. For 東京 these are 1, 0, 0 and 4.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entries.data()) + 4, 2), "01");
    std::uint16_t span[4] = {};
    std::memcpy(span, entries.data() + 6, sizeof span);
    EXPECT_EQ(span[0], 1);
    EXPECT_EQ(span[1], 0);
    EXPECT_EQ(span[2], 0) << "東京 starts the sentence";
    EXPECT_EQ(span[3], 4);
    // A selector naming no dictionary of the set finds nothing; no job remains.
    room = size;
    entryRoom = count;
    EXPECT_EQ(eg_sent_search_dict(text.c_str(), "", 0, &room, texts.data(), &entryRoom, entries.data()), 0);
    EXPECT_EQ(entryRoom, 0);
    // The one byte used is the zero that ends an empty list.
    EXPECT_EQ(room, 1);
    EXPECT_EQ(eg_getequiv(0, 0, nullptr), -4004);
}

// The English words of a given translation that the sentence's dictionary words gave.
TEST_F(CengineAccessJEData, GuessedEquivalentsFindEachWordsEnglishOnce)
{
    std::lock_guard engine(CengineAccessJE::EngineMutex());
    const std::string text = "\x93\x8C\x8B\x9E\x82\xCC\x89\xEF\x8E\xD0";  // 東京の会社
    const std::string english = "A company in Tokyo";
    int count = 0;
    // As in the dictionary search, a call without an output buffer answers -1002 and reports how
    // many entries are needed.
    ASSERT_EQ(eg_guess_allequiv(text.c_str(), english.c_str(), 0, 0, "01", 0, &count, nullptr), -1002);
    ASSERT_GE(count, 2);
    std::vector<unsigned char> entries(static_cast<std::size_t>(count) * 52);
    int room = count;
    ASSERT_EQ(eg_guess_allequiv(text.c_str(), english.c_str(), 0, 0, "01", 0, &room, entries.data()), 0);
    bool tokyo = false;
    for (int i = 0; i < count; ++i) {
        std::uint16_t fields[6] = {};
        std::memcpy(fields, entries.data() + 52 * i + 6, sizeof fields);
        EXPECT_EQ(fields[0], 1) << "one source span";
        // Fields 2 and 3 place the source word, fields 4 and 5 its English. An entry that starts
        // at source byte 0 and has one English span is 東京, and its English is at byte 13 of the
        // given translation with length 5.
        if (fields[2] == 0 && fields[1] == 1) {
            EXPECT_EQ(english.substr(fields[4], fields[5]), "Tokyo");
            tokyo = true;
        }
    }
    EXPECT_TRUE(tokyo) << "東京 finds Tokyo";
    room = count;
    EXPECT_EQ(eg_guess_allequiv(text.c_str(), english.c_str(), 0, 0, "", 0, &room, entries.data()), 0);
    EXPECT_EQ(room, 0) << "an empty selector lists no dictionary";
}

// Request 34 names the dictionaries by the ids of the list sent with request 20.
TEST_F(CengineAccessJEData, SentenceSearchNamesDictionariesByTheirListIds)
{
    ASSERT_EQ(SendList({{EdictKind::kUserWrite, m_user}}), 0);
    const std::string text = "\x93\x8C\x8B\x9E\x82\xCC\x89\xEF\x8E\xD0";  // 東京の会社
    CengineAccessParam search;
    search.SetSentenceSearchDictionary(text, {EdictID::kBasic}, 0);
    EXPECT_EQ(Send(EengineRequest::kSentenceSearchDictionary, search), 0);
    ASSERT_GE(search.GetSentenceSearchLines().size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this tests how the line
    // begins.
    EXPECT_EQ(search.GetSentenceSearchLines()[0].rfind("\x93\x8C\x8B\x9E", 0), 0u) << "東京 first";
    // 100 is the identifier SendList gave the user dictionary, which was made empty for this test.
    search.SetSentenceSearchDictionary(text, {100}, 0);
    EXPECT_EQ(Send(EengineRequest::kSentenceSearchDictionary, search), 0);
    EXPECT_TRUE(search.GetSentenceSearchLines().empty()) << "the empty user dictionary has none of them";

    // 33: the equivalent array, its count first.
    CengineAccessParam guess;
    const std::string english = "A company in Tokyo";
    guess.SetGuessAllEquiv(text, english, nullptr, 0, {EdictID::kBasic}, 0);
    EXPECT_EQ(Send(EengineRequest::kGuessAllEquiv, guess), 0);
    int counted = 0;
    // The array is a 32-bit count followed by 52 bytes per entry, so two entries would take 108
    // bytes.
    const std::vector<uint8_t>& array = guess.GetEquivArray(counted);
    ASSERT_GE(array.size(), 4u);
    int32_t entries = 0;
    std::memcpy(&entries, array.data(), 4);
    EXPECT_GE(entries, 2);
    EXPECT_EQ(counted, entries);
    EXPECT_EQ(array.size(), 4u + 52u * static_cast<size_t>(entries));
}

// A word of an edited translation takes a choice of its own list; the result text follows.
TEST_F(CengineAccessJEData, AnEditedTranslationsWordTakesAChoiceOfItsList)
{
    std::lock_guard engine(CengineAccessJE::EngineMutex());
    const std::string text = "\x93\x8C\x8B\x9E\x82\xCC\x89\xEF\x8E\xD0";  // 東京の会社
    std::vector<char> output(1024);
    ASSERT_EQ(eg_translate_one(0, text.c_str(), nullptr, 1024, output.data(), nullptr, nullptr), 0);
    std::vector<char> block(64000);
    // The engine's data of the sentence is copied out with its length. eg_setinfo takes it back
    // below together with an English text that no longer equals the one the engine made.
    const int length = eg_getinfo(block.data(), static_cast<int>(block.size()), nullptr, nullptr);
    ASSERT_GT(length, 0);
    // The added word moves the rest of the English by three bytes, so the loaded data has to be
    // matched to a changed text.
    const std::string edited = std::string("So ") + output.data();
    ASSERT_EQ(eg_setinfo(text.c_str(), edited.c_str(), block.data(), length, nullptr, nullptr), 0);

    bool chosen = false;
    // Looks for the first word with a second equivalent, since which word has one depends on the
    // dictionary. A code of -1011 means that the words have run out; 64 merely bounds the search.
    for (int word = 0; word < 64 && !chosen; ++word) {
        std::vector<char> list(4000);
        int size = static_cast<int>(list.size());
        const int count = eg_getword(word, &size, list.data(), 0);
        if (count == -1011)
            break;
        // The code below reads the text after the first one and chooses entry 1, which takes a
        // list of at least two.
        if (count < 2)
            continue;
        // The second entry, without its dictionary code.
        const std::string second = std::string(list.data() + std::strlen(list.data()) + 1).substr(2);
        EXPECT_EQ(eg_setword(word, 99), 0) << "a choice past the list changes nothing";
        ASSERT_EQ(eg_setword(word, 1), 0);
        std::vector<char> result(1024);
        ASSERT_EQ(eg_gettrntxt(static_cast<int>(result.size()), result.data()), 0);
        // Notes after the equivalent start with " *" or " <", and the earlier of the two cuts them
        // off. If neither occurs, both searches give npos and the whole text stays.
        const std::string expected = second.substr(0, std::min(second.find(" *"), second.find(" <")));
        // The assembly capitalises the sentence's first word.
        std::string lower = result.data();
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_NE(lower.find(expected), std::string::npos) << result.data() << " / " << expected;
        chosen = true;
    }
    EXPECT_TRUE(chosen) << "some word of the sentence has two equivalents";
    EXPECT_EQ(eg_setword(0, -1), 0) << "nothing learned to forget";
}

}  // namespace

namespace {

// Translates text as the current job under the engine's lock; its English.
std::string TranslateNow(const std::string& text)
{
    // A failed translation gives an empty text, which the callers notice because the words or the
    // sentence they expect are missing from it.
    std::vector<char> output(2048);
    if (eg_translate_one(0, text.c_str(), nullptr, static_cast<int>(output.size()), output.data(), nullptr, nullptr) != 0)
        return {};
    return output.data();
}

std::string ResultText()
{
    std::vector<char> result(2048);
    return eg_gettrntxt(static_cast<int>(result.size()), result.data()) == 0 ? std::string(result.data()) : std::string();
}

// Splits a list of zero-terminated texts, which ends at an empty text or at size. The six bytes
// "a", zero, "bc", zero, zero give "a" from 0 and "bc" from 2, and the zero at 5 stops the loop.
std::vector<std::string> Texts(const char* data, int size)
{
    std::vector<std::string> out;
    for (int at = 0; at < size && data[at] != '\0'; at += static_cast<int>(std::strlen(data + at)) + 1)
        out.emplace_back(data + at);
    return out;
}

// Counts how often the engine asks. The answer 1 tells it to stop, so one call is the most a run
// should make.
int g_asked = 0;
int StopAtOnce()
{
    ++g_asked;
    return 1;
}

}  // namespace

// In a translated sentence a choice makes the English anew: 本 becomes another of its equivalents.
TEST_F(CengineAccessJEData, AChoiceInATranslatedSentenceChangesItsEnglish)
{
    std::lock_guard engine(CengineAccessJE::EngineMutex());
    const std::string english = TranslateNow("\x8E\x84\x82\xCD\x96\x7B\x82\xF0\x93\xC7\x82\xDD\x82\xDC\x82\xB7\x81\x42");  // 私は本を読みます。
    ASSERT_NE(english.find("book"), std::string::npos) << english;
    // 私は takes four bytes, so 本 starts at byte 4 of the original.
    const int word = eg_getequiv(0, 4, nullptr);  // 本
    ASSERT_GE(word, 0);
    std::vector<char> list(4000);
    int size = static_cast<int>(list.size());
    const int count = eg_getword(word, &size, list.data(), 0);
    const std::vector<std::string> texts = Texts(list.data(), size);
    ASSERT_GE(count, 2);
    ASSERT_EQ(texts.size(), static_cast<size_t>(count));
    // The first entry that does not name the book differently only by number.
    int other = -1;
    for (int i = 0; i < count && other < 0; ++i)
        if (texts[static_cast<size_t>(i)].find("book") == std::string::npos)
            other = i;
    ASSERT_GE(other, 0) << "本 has an equivalent other than book";
    // A choice is an index from 0, so count + 5 is past the list. It answers 0 like a valid one,
    // and only the result text shows that nothing was done.
    EXPECT_EQ(eg_setword(word, count + 5), 0) << "a choice past the list";
    EXPECT_EQ(ResultText(), english) << "changes nothing";
    ASSERT_EQ(eg_setword(word, other), 0);
    const std::string changed = ResultText();
    const std::string chosen = texts[static_cast<size_t>(other)].substr(2);
    EXPECT_NE(changed, english);
    // The equivalent may carry more after its first word, so just the part up to the first space
    // is looked for. Without a space the whole text is used.
    EXPECT_NE(changed.find(chosen.substr(0, chosen.find(' '))), std::string::npos) << changed << " / " << chosen;
    EXPECT_EQ(changed.find("book"), std::string::npos) << changed;
    // The new word list answers for the same word: its list now starts with the choice.
    size = static_cast<int>(list.size());
    // eg_getword wrote the used size into its argument, so the full room is given again first.
    ASSERT_GE(eg_getword(word, &size, list.data(), 0), 1);
    EXPECT_EQ(std::string(list.data()).substr(2), texts[static_cast<size_t>(other)].substr(2));
}

// A noun that takes する inflects as a verb whichever sense is chosen, though EDICT glosses the sense
// with a gerund (締結 "fastening") or a noun (記憶 "storage"): "is concluded" becomes "is fastened",
// not "is fasteninged". So both in the sentence just translated and in one loaded back from its
// saved engine data, as the window does.
TEST_F(CengineAccessJEData, AChosenEquivalentOfAVerbalNounTakesTheVerbsInflection)
{
    std::lock_guard engine(CengineAccessJE::EngineMutex());
    struct Row {
        const char* sentence;
        int word;  // the byte where the noun starts
        const char* english;
        const char* chosen;  // the equivalent taken from the list
        const char* changed;
    };
    // 契約が is three characters and ファイルが five, which puts the nouns at bytes 6 and 10.
    const Row rows[] = {
        {"\x8C\x5F\x96\xF1\x82\xAA\x92\xF7\x8C\x8B\x82\xB3\x82\xEA\x82\xE9\x81\x42", 6,  // 契約が締結される。
         "A contract is concluded.", "fasten", "A contract is fastened."},
        {"\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8B\x4C\x89\xAF\x82\xB3\x82\xEA\x82\xE9\x81\x42", 10,  // ファイルが記憶される。
         "A file is memorized.", "store", "A file is stored."},
    };
    for (const Row& row : rows) {
        // Each row runs twice: once on the sentence as just translated, and once after its data
        // was saved, another sentence translated and the data loaded back.
        for (const bool reloaded : {false, true}) {
            SCOPED_TRACE(std::string(row.changed) + (reloaded ? ", loaded back" : ", just translated"));
            const std::string english = TranslateNow(row.sentence);
            ASSERT_EQ(english, row.english);
            if (reloaded) {
                std::vector<char> block(64000);
                const int length = eg_getinfo(block.data(), static_cast<int>(block.size()), nullptr, nullptr);
                ASSERT_GT(length, 0);
                // This replaces the current sentence, so the choice below can work only if
                // eg_setinfo really restored the earlier one.
                TranslateNow("\x8E\x84\x82\xCD\x96\x7B\x82\xF0\x93\xC7\x82\xDE\x81\x42");  // 私は本を読む。
                ASSERT_EQ(eg_setinfo(row.sentence, english.c_str(), block.data(), length, nullptr, nullptr), 0);
            }
            const int word = eg_getequiv(0, row.word, nullptr);
            ASSERT_GE(word, 0);
            std::vector<char> list(4000);
            int size = static_cast<int>(list.size());
            const int count = eg_getword(word, &size, list.data(), 0);
            const std::vector<std::string> texts = Texts(list.data(), size);
            ASSERT_EQ(texts.size(), static_cast<size_t>(count));
            // The list shows the verbs, without the dictionary's two-digit code.
            const auto chosen =
                std::find_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.substr(2) == row.chosen; });
            ASSERT_NE(chosen, texts.end()) << "listed: " << ::testing::PrintToString(texts);
            // The place in the list is the choice's number, so the texts must stay in the order
            // the engine gave them.
            ASSERT_EQ(eg_setword(word, static_cast<int>(chosen - texts.begin())), 0);
            EXPECT_EQ(ResultText(), row.changed);
        }
    }
}

// 行きました: the verb's forms hold "went"; choosing another form changes the English.
TEST_F(CengineAccessJEData, AVerbsInflectedFormsAreListedAndOneIsTaken)
{
    std::lock_guard engine(CengineAccessJE::EngineMutex());
    // 私は東京に行きました。
    const std::string english = TranslateNow("\x8E\x84\x82\xCD\x93\x8C\x8B\x9E\x82\xC9\x8D\x73\x82\xAB\x82\xDC\x82\xB5\x82\xBD\x81\x42");
    const size_t went = english.find("went");
    ASSERT_NE(went, std::string::npos) << "[" << english << "]";
    // With 1 as the first argument the offset is one in the English text, here where "went"
    // starts.
    const int word = eg_getequiv(1, static_cast<int>(went), nullptr);
    ASSERT_GE(word, 0);
    std::vector<char> forms(1000);
    int size = static_cast<int>(forms.size());
    const int count = eg_getinfl(word, &size, forms.data());
    const std::vector<std::string> listed = Texts(forms.data(), size);
    ASSERT_GE(count, 3);
    ASSERT_EQ(listed.size(), static_cast<size_t>(count));
    // The forms come with a space on both sides, so the comparison includes them; "went" without
    // the spaces would not be found.
    EXPECT_NE(std::find(listed.begin(), listed.end(), " went "), listed.end());
    const auto going = std::find(listed.begin(), listed.end(), " going ");
    ASSERT_NE(going, listed.end());
    EXPECT_EQ(eg_getinfl(word, &size, nullptr), 0) << "no output: nothing listed";

    // Too little room is no error here: the call lists nothing and sets the size to 0, unlike
    // eg_get_word_combination, which answers -1002 with the size needed.
    int small = 3;
    EXPECT_EQ(eg_getinfl(word, &small, forms.data()), 0) << "no form fits three bytes";
    EXPECT_EQ(small, 0);
    size = static_cast<int>(forms.size());
    // The two calls before listed nothing, so the forms are listed again before one is chosen by
    // its number.
    ASSERT_EQ(eg_getinfl(word, &size, forms.data()), count);

    EXPECT_EQ(eg_setinfl(word, count), 0) << "a form past the list changes nothing";
    EXPECT_EQ(ResultText(), english);
    // The choice goes to the word whose forms were listed last, so another word number is refused
    // with -9998, while a form past the list is ignored with 0.
    EXPECT_EQ(eg_setinfl(9999, 0), -9998) << "a word that does not lead to the listed one";
    ASSERT_EQ(eg_setinfl(word, static_cast<int>(going - listed.begin())), 0);
    const std::string changed = ResultText();
    EXPECT_NE(changed.find("going"), std::string::npos) << changed;
    EXPECT_EQ(changed.find("went"), std::string::npos) << changed;
}

// The combinations of the words' choices: distinct texts, at most the count asked for, cut to
// the room with the size needed, stopped by the progress callback.
TEST_F(CengineAccessJEData, WordCombinationsListDistinctTranslations)
{
    std::lock_guard engine(CengineAccessJE::EngineMutex());
    const std::string english = TranslateNow("\x8E\x84\x82\xCD\x96\x7B\x82\xF0\x93\xC7\x82\xDD\x82\xDC\x82\xB7\x81\x42");  // 私は本を読みます。
    ASSERT_FALSE(english.empty());
    std::vector<char> out(64000);
    int size = static_cast<int>(out.size());
    const int one = eg_get_word_combination(1, &size, out.data(), 0, 0);
    EXPECT_EQ(one, 1);
    EXPECT_EQ(Texts(out.data(), size).size(), 1u);

    // Trying combinations changes the choices in the current sentence, so it is translated anew
    // before each run to start from the same state.
    TranslateNow("\x8E\x84\x82\xCD\x96\x7B\x82\xF0\x93\xC7\x82\xDD\x82\xDC\x82\xB7\x81\x42");
    size = static_cast<int>(out.size());
    const int many = eg_get_word_combination(6, &size, out.data(), 0, 0);
    ASSERT_GE(many, 2);
    EXPECT_LE(many, 6);
    std::vector<std::string> texts = Texts(out.data(), size);
    ASSERT_EQ(texts.size(), static_cast<size_t>(many));
    // The size counts each text with its zero and one more zero for the end of the list. Texts of
    // 10 and 12 bytes would need 1 + 11 + 13 = 25.
    size_t needed = 1;
    for (const std::string& t : texts)
        needed += t.size() + 1;
    EXPECT_EQ(static_cast<size_t>(size), needed);
    // std::unique finds only neighbours that are equal, so the texts are sorted first.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end()) << "each text once";

    TranslateNow("\x8E\x84\x82\xCD\x96\x7B\x82\xF0\x93\xC7\x82\xDD\x82\xDC\x82\xB7\x81\x42");
    int shortSize = 5;
    EXPECT_EQ(eg_get_word_combination(6, &shortSize, out.data(), 0, 0), -1002);
    EXPECT_EQ(static_cast<size_t>(shortSize), needed) << "the size the same texts need";

    g_asked = 0;
    // The callback is shared by the whole engine. The previous one is put back at the end, as
    // later tests would otherwise be stopped as well.
    auto* previous = eg_setcallback(StopAtOnce);
    size = static_cast<int>(out.size());
    EXPECT_EQ(eg_get_word_combination(6, &size, out.data(), 0, 0), -3000);
    EXPECT_EQ(g_asked, 1);
    eg_setcallback(previous);
}

// Requests 21, 35 and 37 reach the engine; 34's hits come back with their places and dictionary.
TEST_F(CengineAccessJEData, LookUpPhrasesCombinationsAndTerminologyHits)
{
    // An empty argument still sends the basic dictionary, so the searches below have one
    // dictionary to answer from.
    ASSERT_EQ(SendList({}), 0);
    const std::string tokyo = "\x93\x8C\x8B\x9E";  // 東京
    CengineAccessParam look;
    look.SetDictionaryWord(tokyo);
    EXPECT_EQ(Send(EengineRequest::kLookupWord, look), 0);
    EXPECT_NE(look.GetDictionaryText().find(tokyo), std::string::npos);
    look.SetDictionaryWord("\x82\xD5\x82\xD5\x82\xD5\x82\xD5\x82\xD5\x82\xD5");  // ぷぷぷぷぷぷ
    // The earlier search left text in the same parameter, and a failed one has to clear it.
    EXPECT_EQ(Send(EengineRequest::kLookupWord, look), -4016);
    EXPECT_TRUE(look.GetDictionaryText().empty());

    CengineAccessParam phrases;
    phrases.SetTranslateOriginalText(0, "\x8E\x84\x82\xCD\x96\x7B\x82\xF0\x93\xC7\x82\xDD\x82\xDC\x82\xB7\x81\x42");
    EXPECT_EQ(Send(EengineRequest::kAnalyzePhrase, phrases), 0);
    const std::vector<int16_t>& spans = phrases.GetAnalyzePhraseResult();
    ASSERT_FALSE(spans.empty());
    EXPECT_GE(spans[0], 1);
    // The first number counts the phrases and three numbers follow for each, so four phrases would
    // give 13.
    EXPECT_EQ(spans.size(), static_cast<size_t>(1 + 3 * spans[0]));

    // 37 works on the sentence 35 left.
    CengineAccessParam combination;
    // Eight bytes are too few for the result, so the request answers -1002 and GetWordData then
    // reports the size needed.
    combination.SetWordCombinationParam(100, 8, 0, 0);
    EXPECT_EQ(Send(EengineRequest::kWordCombination, combination), -1002);
    int needed = 0;
    combination.GetWordData(needed);
    ASSERT_GT(needed, 8);
    // Trying the choices leaves the sentence with other ones: the phrases are analysed anew.
    ASSERT_EQ(Send(EengineRequest::kAnalyzePhrase, phrases), 0);
    combination.SetWordCombinationParam(100, 64000, 0, 0);
    EXPECT_EQ(Send(EengineRequest::kWordCombination, combination), 0);
    // The data is a 32-bit count followed by the zero-terminated texts, which is why the split
    // starts at byte 4.
    const std::vector<char>& data = combination.GetWordData(needed);
    ASSERT_GE(data.size(), 4u);
    int32_t count = 0;
    std::memcpy(&count, data.data(), 4);
    EXPECT_GE(count, 1);
    EXPECT_EQ(Texts(data.data() + 4, static_cast<int>(data.size()) - 4).size(), static_cast<size_t>(count));

    // 34: 東京の会社 gives one hit per line, each placed in the original, named by the list.
    const std::string text = tokyo + "\x82\xCC\x89\xEF\x8E\xD0";
    CengineAccessParam search;
    search.SetSentenceSearchDictionary(text, {EdictID::kBasic}, 0);
    EXPECT_EQ(Send(EengineRequest::kSentenceSearchDictionary, search), 0);
    const std::vector<DengineYougoEntry>& hits = search.GetYougoEntries();
    // Hits and lines are parallel, so the line with the same index can explain a hit that has no
    // equivalent.
    ASSERT_EQ(hits.size(), search.GetSentenceSearchLines().size());
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(hits[0].original, tokyo);
    // This is the name SendList gave the first entry, so a hit is traced back to the list that was
    // sent.
    EXPECT_EQ(hits[0].dictName, "basic");
    ASSERT_EQ(hits[0].marks.size(), 1u);
    EXPECT_EQ(hits[0].marks[0].orgCount, 1);
    EXPECT_EQ(hits[0].marks[0].ranges[0][0], 0);
    EXPECT_EQ(hits[0].marks[0].ranges[0][1], 4);
    EXPECT_FALSE(hits[0].equivalent.empty()) << search.GetSentenceSearchLines()[0];
    int arrayCount = 0;
    EXPECT_EQ(search.GetEquivArray(arrayCount).size(), 4u + 52u * hits.size());
    EXPECT_EQ(static_cast<size_t>(arrayCount), hits.size());
}
