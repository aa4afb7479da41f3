#include "dictsvc/EGDic.h"

#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDFile.h"
#include "dictsvc/EGDicJe.h"
#include "text/SJISConvert.h"

#include "TestFolder.h"
#include "WholeFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Declared by hand, as the function is compiled as C and its prototype stands in the C source. C
// linkage carries no parameter types, so a change of signature there must be repeated here.
extern "C" int egdic_life_from_c(const char* path, const char* source_line);

namespace {

std::string S(const std::string& utf8)
{
    std::wstring wide;
    UTF8ToWide(utf8, wide);
    std::string out;
    EXPECT_TRUE(WideToSJIS(wide, out)) << utf8;
    return out;
}

std::string U(const std::string& sjis)
{
    std::string out;
    SJISToUTF8(sjis, out);
    return out;
}

// Binary mode keeps each byte as given, which the damaged-dictionary test relies on. An existing
// file is replaced, and the stream closes on return, so the file is complete for the next call.
void Write(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

class EGDic : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before each test, so egdic_init is called again after a test that pointed it at
        // another folder.
        InitCodeRegistry();
        egdic_init("");
    }
    std::string Path(const std::string& name) const { return (folder.Path() / name).string(); }

    // Every line of a whole-dictionary retrieval in the format, in UTF-8.
    std::vector<std::string> Lines(EGDicHandle* handle, int format = 1, std::vector<unsigned>* keys = nullptr)
    {
        std::vector<std::string> lines;
        EGDicItem item{};
        // A null headword walks the whole dictionary. Any answer but 0 ends the loop, so an error
        // looks like the normal end and the lines read so far are returned.
        for (int result = egdic_retrieve_first(handle, nullptr, 0, format, &item); result == 0;
             result = egdic_retrieve_next(handle, &item)) {
            lines.push_back(U(item.text));
            if (keys)
                keys->push_back(item.key);
        }
        return lines;
    }

    // Compiles the source to a new dictionary and opens it in mode 2, which allows changes. The
    // caller closes the handle. A failed step does not stop the test here, so the handle can be
    // null and callers should check it.
    EGDicHandle* Compiled(const std::string& name, const std::string& source)
    {
        Write(Path(name + ".txt"), S(source));
        EXPECT_EQ(egdic_compile(1, Path(name).c_str(), 0, Path(name + ".txt").c_str(), 1, nullptr, nullptr), 0);
        EGDicHandle* handle = nullptr;
        EXPECT_EQ(egdic_open(Path(name).c_str(), 2, &handle), 0);
        return handle;
    }

    TestFolder folder{"egdic"};
};

TEST_F(EGDic, ACallerInCCreatesAddsListsDeletesAndCloses)
{
    // The headword has to be 本: the C side deletes with those two Shift-JIS bytes written into its
    // code.
    EXPECT_EQ(egdic_life_from_c(Path("c-dict").c_str(), S("*本 = book").c_str()), 0);
}

TEST_F(EGDic, LinesAreListedInOrderAndDeletedByKey)
{
    // The second line has no headword of its own and adds volume to 本, so two headwords give three
    // lines.
    EGDicHandle* handle = Compiled("three", "*本 = book\n= volume\n*黒 = black\n");
    ASSERT_NE(handle, nullptr);
    std::vector<unsigned> keys;
    const std::vector<std::string> lines = Lines(handle, 3, &keys);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "本\tbook");
    EXPECT_EQ(lines[1], "本\tvolume");
    EXPECT_EQ(lines[2], "黒\tblack");

    // With a key only that translation goes: book is removed and volume stays. A second try with
    // the same key finds nothing.
    EXPECT_EQ(egdic_delete(handle, S("本").c_str(), keys[0]), 0);
    EXPECT_EQ(Lines(handle, 3), (std::vector<std::string>{"本\tvolume", "黒\tblack"}));
    EXPECT_EQ(egdic_delete(handle, S("本").c_str(), keys[0]), -4016) << "already gone";
    // Key 0 names no particular translation, so 黒 can be deleted without looking up its key first.
    EXPECT_EQ(egdic_delete(handle, S("黒").c_str(), 0), 0);
    EXPECT_EQ(egdic_delete(handle, S("黒").c_str(), 0), -4016);
    EXPECT_EQ(Lines(handle, 3), (std::vector<std::string>{"本\tvolume"}));

    EGDicItem item{};
    EXPECT_EQ(egdic_retrieve_first(handle, S("本").c_str(), 0, 2, &item), 0);
    EXPECT_EQ(U(item.text), "\"本\",\"volume\"");
    EXPECT_EQ(egdic_retrieve_first(handle, S("赤").c_str(), 0, 1, &item), -4016);
    // The failed search above leaves no retrieval to continue, so the next step answers -4016 as
    // well.
    EXPECT_EQ(egdic_retrieve_next(handle, &item), -4016);
    EXPECT_EQ(egdic_close(handle), 0);
}

TEST_F(EGDic, TwoPatternsOfTwoTranslationsComeInOrder)
{
    // "write" stands under both patterns, so position and key have to tell the two apart. The four
    // lines come pattern by pattern: write, compose, write, draw.
    EGDicHandle* handle = Compiled("patterns", "*書く(V,K5)\n+1が\n=1 write(V)\n=1 compose(V)\n+1が 2を\n=1 write(V) 2\n=1 draw(V) 2\n");
    ASSERT_NE(handle, nullptr);
    std::vector<unsigned> keys;
    std::vector<std::string> lines = Lines(handle, 3, &keys);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("write"), std::string::npos);
    EXPECT_NE(lines[1].find("compose"), std::string::npos);
    EXPECT_NE(lines[2].find("write"), std::string::npos);
    EXPECT_NE(lines[3].find("draw"), std::string::npos);

    // keys[2] belongs to the second pattern's write. Afterwards write, compose and draw remain,
    // which shows that the first pattern's write was not taken for it.
    EXPECT_EQ(egdic_delete(handle, S("書く").c_str(), keys[2]), 0);
    lines = Lines(handle, 3);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("write"), std::string::npos);
    EXPECT_NE(lines[1].find("compose"), std::string::npos);
    EXPECT_NE(lines[2].find("draw"), std::string::npos);
    egdic_close(handle);
}

TEST_F(EGDic, EntryLineKeysAreFnv1)
{
    // The empty text gives the 32-bit FNV offset basis. For "a" the basis is multiplied by the
    // prime first, giving 0x050C5D1F, and then XORed with 0x61, giving 0x050C5D7E; the FNV-1a
    // order would give another key.
    EXPECT_EQ(EntryLineKey(""), 2166136261u);
    EXPECT_EQ(EntryLineKey("a"), 0x050C5D7Eu);
    // Only text closed by a newline counts as a line, so the trailing "c" is not returned.
    EXPECT_EQ(SplitLines("a\nb\nc"), (std::vector<std::string>{"a", "b"}));
}

TEST_F(EGDic, ArgumentsAndHandles)
{
    EGDicHandle* handle = nullptr;
    char buffer[256];
    int value = 0;
    // Bad arguments answer -1001: a null path or handle, a mode other than 1 or 2, a kind other
    // than 1 or 2. A missing dictionary is only required to give some negative code.
    EXPECT_EQ(egdic_open(nullptr, 1, &handle), -1001);
    EXPECT_EQ(egdic_open(Path("x").c_str(), 3, &handle), -1001);
    EXPECT_EQ(egdic_open(Path("x").c_str(), 1, nullptr), -1001);
    EXPECT_LT(egdic_open(Path("missing").c_str(), 1, &handle), 0);
    EXPECT_EQ(egdic_create(3, Path("x").c_str(), &handle), -1001);
    EXPECT_EQ(egdic_close(nullptr), -1001);
    EXPECT_EQ(egdic_flush(nullptr), -1001);
    EXPECT_EQ(egdic_gettype(nullptr, &value), -1001);
    EXPECT_EQ(egdic_getpath(nullptr, buffer, sizeof buffer), -1001);
    EXPECT_EQ(egdic_retrieve_next(nullptr, nullptr), -1001);
    EXPECT_EQ(egdic_delete_files(3, Path("x").c_str()), -1001);
    EXPECT_EQ(egdic_getencoding(0), 0);
    EXPECT_EQ(egdic_getencoding(1), 1);
    EXPECT_EQ(egdic_getencoding(2), 0);
    EXPECT_STREQ(egdic_getformatid(), "JE0001");
    EXPECT_EQ(egdic_term(), 0);

    // Starts as a non-null value that is never dereferenced, so the null found afterwards must
    // come from egdic_create. Kind 2 makes the .jld file but hands out no handle.
    EGDicHandle* store = reinterpret_cast<EGDicHandle*>(1);
    EXPECT_EQ(egdic_create(2, Path("store").c_str(), &store), 0);
    EXPECT_EQ(store, nullptr);
    EXPECT_TRUE(std::filesystem::exists(Path("store.jld")));

    ASSERT_EQ(egdic_create(1, Path("d").c_str(), &handle), 0);
    EXPECT_EQ(egdic_gettype(handle, &value), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(egdic_getmode(handle, &value), 0);
    EXPECT_EQ(value, 2);
    const std::string path = Path("d");
    // The size must cover the terminator too: a buffer as long as the path is one byte short and
    // answers -1002.
    EXPECT_EQ(egdic_getpath(handle, buffer, static_cast<int>(path.size())), -1002);
    EXPECT_EQ(egdic_getpath(handle, buffer, static_cast<int>(path.size() + 1)), 0);
    EXPECT_EQ(buffer, path);

    // A description of 63 bytes at most, never cut inside a character.
    const std::string title = "ab" + S("本本本本本本本本本本本本本本本本本本本本本本本本本本本本本本本本");
    EXPECT_EQ(egdic_setdescription(handle, title.c_str()), 0);
    EXPECT_EQ(egdic_getdescription(handle, buffer, sizeof buffer), 0);
    // The two letters shift the double-byte characters so that the limit of 63 falls inside one: 2
    // + 30 × 2 = 62 bytes fit whole, and the 63rd would be half a character. Reading it back needs
    // 63 bytes with the terminator.
    EXPECT_EQ(std::string(buffer), title.substr(0, 62));
    EXPECT_EQ(egdic_getdescription(handle, buffer, 62), -1002);
    EXPECT_EQ(egdic_getdescription(handle, buffer, 63), 0);

    unsigned key = 0;
    EGDicReport report{};
    // Form 5 is refused as an argument, -1001, while a source line without its leading asterisk is
    // refused as text, -1003, and fills in the report. The report may be null, as the next call
    // shows.
    EXPECT_EQ(egdic_add(handle, S("*本 = book").c_str(), 5, &report, &key), -1001);
    EXPECT_EQ(egdic_add(handle, S("本 = book").c_str(), 1, &report, &key), -1003);
    EXPECT_NE(report.code, 0);
    EXPECT_EQ(egdic_add(handle, S("*本 = book").c_str(), 1, nullptr, &key), 0);
    int headwords = 0, translations = 0;
    EXPECT_EQ(egdic_getstats(handle, &headwords, &translations), 0);
    EXPECT_EQ(headwords, 1);
    EXPECT_EQ(translations, 1);
    EXPECT_EQ(egdic_flush(handle), 0);
    EXPECT_EQ(egdic_delete_all(handle), 0);
    EXPECT_EQ(egdic_getstats(handle, &headwords, &translations), 0);
    EXPECT_EQ(headwords, 0);
    EXPECT_EQ(egdic_close(handle), 0);

    // In mode 1 the refusals differ: adding and deleting answer -4052, flushing and setting the
    // description -4018.
    ASSERT_EQ(egdic_open(path.c_str(), 1, &handle), 0);
    EXPECT_EQ(egdic_add(handle, S("*本 = book").c_str(), 1, nullptr, &key), -4052);
    EXPECT_EQ(egdic_delete(handle, S("本").c_str(), 0), -4052);
    EXPECT_EQ(egdic_delete_all(handle), -4052);
    EXPECT_EQ(egdic_flush(handle), -4018);
    EXPECT_EQ(egdic_setdescription(handle, "t"), -4018);
    EXPECT_EQ(egdic_close(handle), 0);

    EXPECT_EQ(egdic_delete_files(1, path.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(path + ".jdc"));
    EXPECT_EQ(egdic_delete_files(2, Path("store").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(Path("store.jld")));
}

TEST_F(EGDic, HeadwordOfASourceLine)
{
    char buffer[64] = "untouched";
    EXPECT_EQ(egdic_get_headword(S("*書く(V,K5)\n+1が\n=1 write(V)").c_str(), 1, buffer, sizeof buffer), 0);
    EXPECT_EQ(U(buffer), "書く");
    // Filled again because the successful call overwrote it; the check after the failed call needs
    // a known text.
    std::strcpy(buffer, "untouched");
    EXPECT_EQ(egdic_get_headword(S("本").c_str(), 1, buffer, sizeof buffer), -1003);
    EXPECT_STREQ(buffer, "untouched");
    // 本 takes two bytes and a terminator, three in all, so a buffer of two is refused rather than
    // cut.
    EXPECT_EQ(egdic_get_headword(S("*本 = book").c_str(), 1, buffer, 2), -1002);
    EXPECT_EQ(egdic_get_headword(S("*本 = book").c_str(), 4, buffer, sizeof buffer), -1001);
}

TEST_F(EGDic, CompileKindsAndOptions)
{
    Write(Path("src.txt"), S("*本 = book\n*黒 = black\n"));
    EXPECT_EQ(egdic_compile(1, Path("a").c_str(), 0, Path("src.txt").c_str(), 1, nullptr, nullptr), 0);
    // Option 4: the compiled dictionary is copied, the upper bits ignored.
    EXPECT_EQ(egdic_compile(1, Path("b").c_str(), 0, Path("a").c_str(), 0x14, nullptr, nullptr), 0);
    // 0x14 is 0x10 + 4, so for kind 1 it acts like option 4, and the source named is a compiled
    // dictionary rather than text.
    EGDicHandle* handle = nullptr;
    ASSERT_EQ(egdic_open(Path("b").c_str(), 1, &handle), 0);
    EXPECT_EQ(Lines(handle, 3), (std::vector<std::string>{"本\tbook", "黒\tblack"}));
    egdic_close(handle);
    // Appending copies the entries in.
    Write(Path("more.txt"), S("*赤 = red\n"));
    EXPECT_EQ(egdic_compile(1, Path("c").c_str(), 0, Path("more.txt").c_str(), 1, nullptr, nullptr), 0);
    // The third argument, 1, appends instead of replacing: the one entry of c and the two of a
    // make three.
    EXPECT_EQ(egdic_compile(1, Path("c").c_str(), 1, Path("a").c_str(), 4, nullptr, nullptr), 0);
    ASSERT_EQ(egdic_open(Path("c").c_str(), 1, &handle), 0);
    EXPECT_EQ(Lines(handle, 3).size(), 3u);
    egdic_close(handle);

    // Kind 2 refuses source text, and it refuses 0x14 too, although the same value was accepted
    // for kind 1 above.
    EXPECT_EQ(egdic_compile(2, Path("s").c_str(), 0, Path("src.txt").c_str(), 1, nullptr, nullptr), -1001);
    EXPECT_EQ(egdic_compile(2, Path("s").c_str(), 0, Path("src.txt").c_str(), 0x14, nullptr, nullptr), -1001);
    EXPECT_EQ(egdic_compile(1, Path("a").c_str(), 0, Path("src.txt").c_str(), 5, nullptr, nullptr), -1001);
    EGDicHandle* none = nullptr;
    ASSERT_EQ(egdic_create(2, Path("store").c_str(), &none), 0);
    // Stores are copied with option 4. The .jld extension is added when the target lacks it and
    // not doubled when it is there. A source that is no store answers -2017.
    EXPECT_EQ(egdic_compile(2, Path("copy").c_str(), 0, Path("store.jld").c_str(), 4, nullptr, nullptr), 0);
    EXPECT_TRUE(std::filesystem::exists(Path("copy.jld")));
    EXPECT_EQ(egdic_compile(2, Path("kept.jld").c_str(), 0, Path("store.jld").c_str(), 4, nullptr, nullptr), 0);
    EXPECT_TRUE(std::filesystem::exists(Path("kept.jld")));
    EXPECT_FALSE(std::filesystem::exists(Path("kept.jld.jld")));
    EXPECT_EQ(egdic_compile(2, Path("x").c_str(), 0, Path("src.txt").c_str(), 4, nullptr, nullptr), -2017);
}

TEST_F(EGDic, ProgressAndStopThroughTheCallback)
{
    // 青(Q) is the one bad entry, placed between good ones, so the callback's report can be told by
    // the word blue.
    const std::string source = S("*本 = book\n*黒 = black\n*赤 = red\n*青(Q) = blue\n*白 = white\n");
    Write(Path("src.txt"), source);
    struct Seen {
        int progress = 0;
        std::vector<int> codes;
        int stopAt = 0;
    } seen;
    // Called in two ways: without a report for progress, and with one for a bad entry. The lambda
    // captures nothing so that it converts to a plain C function pointer; its state travels
    // through user.
    auto callback = [](void* user, int percent, const EGDicReport* report) {
        auto* s = static_cast<Seen*>(user);
        if (!report) {
            EXPECT_GE(percent, -1);
            EXPECT_LE(percent, 100);
            ++s->progress;
            return 0;
        }
        s->codes.push_back(report->code);
        EXPECT_GT(report->line, 0);
        EXPECT_NE(std::string(report->entry_text).find("blue"), std::string::npos) << report->entry_text;
        // Returning 0 lets the compiler skip the bad entry and finish with 0. Any other value
        // stops it and becomes its own answer, as the 7 below shows.
        return s->stopAt;
    };
    EXPECT_EQ(egdic_compile(1, Path("d").c_str(), 0, Path("src.txt").c_str(), 1, callback, &seen), 0);
    EXPECT_GE(seen.progress, 1);
    EXPECT_FALSE(seen.codes.empty()) << "the bad entry is reported";
    seen = Seen{};
    seen.stopAt = 7;
    EXPECT_EQ(egdic_compile(1, Path("e").c_str(), 0, Path("src.txt").c_str(), 1, callback, &seen), 7);

    // Decompiling reports progress for the first entry.
    seen = Seen{};
    EXPECT_EQ(egdic_decompile(Path("d").c_str(), Path("out.txt").c_str(), 3, callback, &seen), 0);
    EXPECT_EQ(seen.progress, 1);
}

TEST_F(EGDic, DecompileInThreeForms)
{
    Write(Path("src.txt"), S("*本 = book\n*黒 = black\n"));
    ASSERT_EQ(egdic_compile(1, Path("d").c_str(), 0, Path("src.txt").c_str(), 1, nullptr, nullptr), 0);
    // Form 2 writes quoted fields with a comma and form 3 a tab between them, one translation to a
    // line. Form 1, tested after the loop, writes source text.
    struct Row {
        int format;
        std::string text;
    } rows[] = {{2, "\"本\",\"book\"\n\"黒\",\"black\"\n"}, {3, "本\tbook\n黒\tblack\n"}};
    for (const Row& row : rows) {
        ASSERT_EQ(egdic_decompile(Path("d").c_str(), Path("out.txt").c_str(), row.format, nullptr, nullptr), 0);
        EXPECT_EQ(U(ReadWholeFile(Path("out.txt"))), row.text);
    }
    ASSERT_EQ(egdic_decompile(Path("d").c_str(), Path("out.txt").c_str(), 1, nullptr, nullptr), 0);
    // The source form compiles back to the same dictionary.
    ASSERT_EQ(egdic_compile(1, Path("again").c_str(), 0, Path("out.txt").c_str(), 1, nullptr, nullptr), 0);
    EGDicHandle* handle = nullptr;
    ASSERT_EQ(egdic_open(Path("again").c_str(), 1, &handle), 0);
    EXPECT_EQ(Lines(handle, 3), (std::vector<std::string>{"本\tbook", "黒\tblack"}));
    egdic_close(handle);
    EXPECT_EQ(egdic_decompile(Path("d").c_str(), Path("out.txt").c_str(), 4, nullptr, nullptr), -1001);
    EXPECT_LT(egdic_decompile(Path("missing").c_str(), Path("out.txt").c_str(), 1, nullptr, nullptr), 0);
}

TEST_F(EGDic, ProtectedForeignAndSelfNamingTargetsAreRefused)
{
    Write(Path("src.txt"), S("*本 = book\n"));
    ASSERT_EQ(egdic_compile(1, Path("p").c_str(), 0, Path("src.txt").c_str(), 1, nullptr, nullptr), 0);
    // With the .jdc file read-only, opening for changes, creating over it, and compiling in both
    // replace and append mode answer -4014. Reading is still allowed.
    ASSERT_EQ(::chmod(Path("p.jdc").c_str(), 0444), 0);
    EGDicHandle* handle = nullptr;
    EXPECT_EQ(egdic_open(Path("p").c_str(), 2, &handle), -4014);
    EXPECT_EQ(egdic_create(1, Path("p").c_str(), &handle), -4014);
    EXPECT_EQ(egdic_compile(1, Path("p").c_str(), 0, Path("src.txt").c_str(), 1, nullptr, nullptr), -4014);
    EXPECT_EQ(egdic_compile(1, Path("p").c_str(), 1, Path("src.txt").c_str(), 1, nullptr, nullptr), -4014);
    ASSERT_EQ(egdic_open(Path("p").c_str(), 1, &handle), 0) << "reading stays allowed";
    egdic_close(handle);
    ::chmod(Path("p.jdc").c_str(), 0644);

    // A file that merely bears the .jdc extension is not a dictionary, so neither creating nor
    // compiling may replace it: both answer -2000 and its text stays.
    Write(Path("notes.jdc"), "my notes");
    EXPECT_EQ(egdic_create(1, Path("notes").c_str(), &handle), -2000);
    EXPECT_EQ(egdic_compile(1, Path("notes").c_str(), 0, Path("src.txt").c_str(), 1, nullptr, nullptr), -2000);
    EXPECT_EQ(ReadWholeFile(Path("notes.jdc")), "my notes");

    // Source and target may not be the same file, even when the names differ: "p" with its
    // extension added is p.jdc. The check has to come before the target is opened for writing, or
    // the source would be lost.
    EXPECT_EQ(egdic_compile(1, Path("src.txt").c_str(), 0, Path("src.txt").c_str(), 1, nullptr, nullptr), -1001);
    EXPECT_EQ(egdic_compile(1, Path("p").c_str(), 0, Path("p.jdc").c_str(), 4, nullptr, nullptr), -1001);
    EXPECT_EQ(egdic_decompile(Path("p").c_str(), Path("p.jdc").c_str(), 1, nullptr, nullptr), -1001);
    EXPECT_EQ(egdic_open(Path("p").c_str(), 1, &handle), 0) << "the dictionary is intact";
    EXPECT_EQ(Lines(handle, 3), std::vector<std::string>{"本\tbook"});
    egdic_close(handle);
}

TEST_F(EGDic, ARetrievalTakenOverByAnotherHandleEnds)
{
    EGDicHandle* first = Compiled("one", "*本 = book\n*黒 = black\n");
    EGDicHandle* second = Compiled("two", "*赤 = red\n*青 = blue\n");
    EGDicItem item{};
    // Starting the second retrieval ends the first, although the handles differ. The first then
    // answers -4016, the same code as a normal end, so a caller must finish one listing before
    // beginning another.
    ASSERT_EQ(egdic_retrieve_first(first, nullptr, 0, 3, &item), 0);
    ASSERT_EQ(egdic_retrieve_first(second, nullptr, 0, 3, &item), 0);
    EXPECT_EQ(egdic_retrieve_next(first, &item), -4016);
    EXPECT_EQ(egdic_retrieve_next(second, &item), 0);
    EXPECT_EQ(U(item.text), "青\tblue");
    egdic_close(first);
    egdic_close(second);
}

TEST_F(EGDic, DamagedDictionariesAnswerCodes)
{
    Write(Path("src.txt"), S("*本 = book\n*黒 = black\n"));
    ASSERT_EQ(egdic_compile(1, Path("d").c_str(), 0, Path("src.txt").c_str(), 1, nullptr, nullptr), 0);
    const std::string bytes = ReadWholeFile(Path("d.jdc"));
    // The data file is cut to nothing, 40 bytes, half, and all but its last three bytes, while the
    // index stays whole and can point past the end. No answer is checked: the test passes if every
    // call returns.
    for (std::size_t cut : {std::size_t{0}, std::size_t{40}, bytes.size() / 2, bytes.size() - 3}) {
        Write(Path("t.jdc"), bytes.substr(0, cut));
        std::filesystem::copy_file(Path("d.idx"), Path("t.idx"), std::filesystem::copy_options::overwrite_existing);
        EGDicHandle* handle = nullptr;
        if (egdic_open(Path("t").c_str(), 1, &handle) == 0) {
            Lines(handle, 1);
            egdic_close(handle);
        }
        egdic_decompile(Path("t").c_str(), Path("out.txt").c_str(), 1, nullptr, nullptr);
    }
    // One byte in every 97 is damaged in turn, each time in a fresh copy. XOR with a non-zero
    // value always changes the byte. The index is copied anew as well, because the add and delete
    // below may alter it.
    for (std::size_t at = 0; at < bytes.size(); at += 97) {
        std::string flipped = bytes;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
        Write(Path("f.jdc"), flipped);
        std::filesystem::copy_file(Path("d.idx"), Path("f.idx"), std::filesystem::copy_options::overwrite_existing);
        EGDicHandle* handle = nullptr;
        if (egdic_open(Path("f").c_str(), 2, &handle) == 0) {
            Lines(handle, 1);
            unsigned key = 0;
            egdic_add(handle, S("*本 = tome").c_str(), 1, nullptr, &key);
            egdic_delete(handle, S("本").c_str(), 0);
            egdic_close(handle);
        }
    }
}

TEST_F(EGDic, InitLooksForTheThaiTableUnderTheFolder)
{
    std::filesystem::create_directories(folder.Path() / "data" / "sys");
    Write(Path("data/sys/jtsyst.mtb"), "x");
    // The folder is given with and without a trailing slash, and both must lead to the table. Its
    // content is just "x", so its presence is enough to turn the flags from 3 to 2.
    for (const std::string& name : {Path("data"), Path("data") + "/"}) {
        EXPECT_EQ(egdic_init(name.c_str()), 0);
        EXPECT_EQ(EGDicSourceFlags(), 2u) << name;
    }
    EXPECT_EQ(egdic_init(Path("elsewhere").c_str()), 0);
    EXPECT_EQ(EGDicSourceFlags(), 3u);
    EXPECT_EQ(egdic_init(nullptr), 0);
    EXPECT_EQ(EGDicSourceFlags(), 3u);
}

}  // namespace

namespace {

TEST_F(EGDic, ObjectSlotsCompileDecompileMergeAndDeleteLines)
{
    // Four entries, the last one bad. Each good line counts as a headword here, so 本 counts twice
    // and the statistics give 3 headwords and 1 error.
    Write(Path("checked.txt"), S("*本 = book\n*本 = volume\n*かく/V/ +1が 2を =1 write/V/ 2\n*x/HUM/N/ =bad\n"));
    EGDicJe dictionary(Path("obj"), 0);
    ASSERT_EQ(dictionary.GetOpenError(), 0);
    const std::string logPath = Path("log.txt");
    ASSERT_EQ(dictionary.OpenLogFile(logPath), 0);
    EGDicStats stats;
    int calls = 0;
    // The comma expression counts the call and returns 0, which lets compiling go on. Four calls
    // are expected, so the bad entry is counted too.
    EXPECT_EQ(dictionary.CompileFrom(Path("checked.txt"), [&](const EGDicStats&) { return ++calls, 0; }, &stats, 0), 0);
    EXPECT_EQ(stats.headwords, 3);
    EXPECT_EQ(stats.errors, 1);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(dictionary.CompileFrom(Path("missing.txt"), nullptr, &stats, 0), -1);
    // The log is detached before it is read back. Its summary line gives headwords, translations,
    // errors and warnings in that order.
    dictionary.SetLogStream(nullptr);
    const std::string log = U(ReadWholeFile(logPath));
    EXPECT_NE(log.find("見出し語数=3 訳語数=3 エラー数=1 警告数=0"), std::string::npos) << log;

    // Form-0 lines carry their key; handed back they delete exactly their translation.
    std::vector<std::string> lines;
    char buffer[512];
    // Step 0 starts the listing and -1 asks for the next line, so step is a command and not a
    // counter.
    for (int step = 0; dictionary.NextEntryLine(step, 0, buffer, sizeof buffer) == 0; step = -1)
        lines.push_back(buffer);
    ASSERT_EQ(lines.size(), 3u);
    // The key after the last tab is cut off before comparing. It is eight characters long, nine
    // with its tab.
    EXPECT_EQ(U(lines[0]).substr(0, U(lines[0]).rfind('\t')), "本\t名詞\tbook");
    EXPECT_EQ(lines[0].size() - lines[0].rfind('\t'), 9u);
    // Holds a bare pointer into lines[1], the volume line, so that string must stay unchanged
    // until the deletion is done.
    const char* doomed[] = {lines[1].c_str()};
    EXPECT_EQ(dictionary.DeleteEntryLines(0, doomed, 1), 0);
    std::vector<std::string> after;
    for (int step = 0; dictionary.NextEntryLine(step, 0, buffer, sizeof buffer) == 0; step = -1)
        after.push_back(buffer);
    EXPECT_EQ(after, (std::vector<std::string>{lines[0], lines[2]}));
    EXPECT_EQ(dictionary.DeleteEntryLines(1, doomed, 1), -16);

    // Form 0 writes source text with the word classes filled in, and form 1 tab-separated pairs.
    // Only two headwords are left, since volume was deleted above.
    EXPECT_EQ(dictionary.DecompileTo(Path("back.txt"), nullptr, &stats, 0), 0);
    EXPECT_EQ(stats.headwords, 2);
    EXPECT_EQ(U(ReadWholeFile(Path("back.txt"))), "*本/N/ + =book/N/\n*かく/V/K5/ +1が 2を =1 write/V/ 2\n");
    EXPECT_EQ(dictionary.DecompileTo(Path("back.txt"), nullptr, &stats, 1), 0);
    EXPECT_EQ(U(ReadWholeFile(Path("back.txt"))), "本\tbook\nかく\twrite\n");

    // Merging another dictionary's entries in, checked again.
    Write(Path("other.txt"), S("*本 = tome\n*黒 = black\n"));
    {
        // The block ends the other dictionary's life before its files are merged.
        EGDicJe other(Path("other"), 0);
        ASSERT_EQ(other.CompileFrom(Path("other.txt"), nullptr, nullptr, 0), 0);
    }
    // book and write were left; tome and black join them, giving 4 translations. 本 is shared, so
    // the headwords are 本, かく and 黒. Merging a dictionary into itself is refused with -9.
    EXPECT_EQ(dictionary.MergeFromFile(Path("other"), nullptr, &stats), 0);
    EXPECT_EQ(dictionary.MergeFromFile(Path("obj"), nullptr, &stats), -9);
    // The answer is 0 although the dictionary has entries; the numbers themselves are read through
    // the two getters.
    EXPECT_EQ(dictionary.CountEntries(), 0);
    EXPECT_EQ(dictionary.GetHeadwordCount(), 3);
    EXPECT_EQ(dictionary.GetTranslationCount(), 4);
}

}  // namespace
