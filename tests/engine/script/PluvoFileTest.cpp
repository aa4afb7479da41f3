/*
 * Tests the compiled form of a script: pluvodump writes it, and pluvo, pluvodump and
 * PluvoScript::Load read it back. The first tests pin the bytes, the next ones show that a reload
 * gives the same file and the same output as the text, and the last ones feed in damaged files. A
 * file is taken as compiled by its four magic bytes; without them it is compiled as text.
 */
#include "script/PluvoFile.h"

#include <gtest/gtest.h>

#include <string>

#include "ScriptFiles.h"
#include "script/PluvoScript.h"
#include "script/pluvo.h"

namespace {

// Leaves both script.txt and compiled.bin in files; the tests below open them again under these
// names.
std::string Dump(const ScriptFiles& files, const std::string& script)
{
    std::string source = files.Write("script.txt", script);
    EXPECT_EQ(pluvodump(source.c_str(), files.Path("compiled.bin").c_str(), nullptr), 0) << script;
    return files.Read("compiled.bin");
}

TEST(PluvoFile, OneCommandLayout)
{
    ScriptFiles files;
    // After the magic come a big-endian record count and the records: two address bytes and a
    // command byte each. "p" gives 2 records, its own and the end record 01 01 0B, so 4 + 4 + 3 +
    // 3 = 14 bytes. A jump adds its two-byte target, here record 1. The explicit lengths are
    // needed because the literals contain NUL bytes.
    EXPECT_EQ(Dump(files, "p\n"), std::string("QVRK\x00\x00\x00\x02\x01\x01\x06\x01\x01\x0B", 14));
    EXPECT_EQ(Dump(files, "$d\n"), std::string("QVRK\x00\x00\x00\x02\x4E\x01\x04\x01\x01\x0B", 14));
    EXPECT_EQ(Dump(files, "b x\n:x\n"),
              std::string("QVRK\x00\x00\x00\x03\x01\x01\x07\x00\x01\x01\x01\x0A\x01\x01\x0B", 19));
}

TEST(PluvoFile, ProgramBlockHoldsLengthFlagsAndScrambledCode)
{
    ScriptFiles files;
    std::string bytes = Dump(files, "/ab*/p\n");
    ASSERT_GT(bytes.size(), 12u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[8]), 0x0E);
    EXPECT_EQ(bytes.substr(9, 2), std::string("\x00\x16", 2));  // 22 code bytes
    EXPECT_EQ(bytes[11], 1);                                     // flags: width
    EXPECT_EQ(bytes.find("ab"), std::string::npos);              // the code is not stored in the clear
    // Header, marker, length with flags, code, second address, command and end record: 39 bytes.
    EXPECT_EQ(bytes.size(), 8u + 1 + 3 + 22 + 1 + 1 + 3);
}

const char* const kScripts[] = {
    "p\n",
    "/a/,/c/{\ns/(.)(.)/\\2\\1/g\n}\n$d\n",
    ":top\ns/aa/a/\n/aa/b top\n/^b/,$s/b/B/\nN\ns/\\n/|/\n",
    "/\x8A\xBF/s/\x8A\xBF+/\x8E\x9A/\nq\n",
    "s/x*abc/-/g\n/^\\<w/p\n",
};

TEST(PluvoFile, DumpLoadDumpGivesTheSameBytes)
{
    for (const char* script : kScripts) {
        ScriptFiles files;
        std::string first = Dump(files, script);
        // Without the magic the second pluvodump would compile the file as text instead of loading
        // it.
        ASSERT_EQ(first.substr(0, 4), "QVRK") << script;
        std::string compiled = files.Path("compiled.bin");
        ASSERT_EQ(pluvodump(compiled.c_str(), files.Path("again.bin").c_str(), nullptr), 0) << script;
        EXPECT_EQ(files.Read("again.bin"), first) << script;
    }
}

TEST(PluvoFile, LoadedScriptRunsLikeTheText)
{
    // The lines give the scripts something to act on: "aaaa" opens the range /a/,/c/ and "abcd"
    // closes it, "aaaa" also drives the loop, and "who" is there for \<w.
    const std::string input = "aaaa\nabcd\nb\x8A\xBF\x8A\xBF\nxxabc yz\nwho\nc\nbb\n";
    for (const char* script : kScripts) {
        ScriptFiles files;
        Dump(files, script);
        std::string in = files.Write("in.txt", input);
        ASSERT_EQ(pluvo(files.Path("script.txt").c_str(), in.c_str(), files.Path("text.out").c_str(), nullptr, nullptr), 0);
        ASSERT_EQ(pluvo(files.Path("compiled.bin").c_str(), in.c_str(), files.Path("bin.out").c_str(), nullptr, nullptr), 0);
        EXPECT_EQ(files.Read("bin.out"), files.Read("text.out")) << script;
    }
}

TEST(PluvoFile, FileWithoutMagicIsCompiledAsText)
{
    ScriptFiles files;
    std::string script = files.Write("s.txt", "QVR\n");
    EXPECT_FALSE(Kelmora::PluvoFileIsCompiled(script));
    EXPECT_EQ(pluvo(script.c_str(), nullptr, nullptr, nullptr, nullptr), 2);
    EXPECT_STREQ(pluvoerrmsg(), "invalid command");
}

int g_steps = 0;
// A damaged jump can make a loop: the step callback ends such a run.
int LimitSteps() { return ++g_steps < 1000; }

// Every truncation and many corruptions of a real file are refused or load a table that runs
// safely; none reads past the end of the file.
TEST(PluvoFile, TruncatedAndDamagedFilesAreRefused)
{
    ScriptFiles files;
    const std::string good = Dump(files, "/a(b|c)*/,/z/{\ns/[x-z\x8A\xBF]+/<&>/g\nb end\n}\n:end\n$d\n");
    std::string in = files.Write("in.txt", "abcb\nxyz\nq\n");
    for (std::size_t n = 0; n < good.size(); ++n) {
        std::string path = files.Write("cut.bin", good.substr(0, n));
        Kelmora::PluvoScript script;
        // Files too short for the magic are read as text scripts.
        EXPECT_EQ(script.Load(path), n == 0 ? 0 : n < 4 ? 2 : -1) << "cut at " << n;
    }
    int refused = 0;
    // Starts behind the magic, since a change there would turn the file into a text script.
    for (std::size_t i = 4; i < good.size(); ++i) {
        for (int v : {0x00, 0x01, 0x0B, 0x4E, 0x7F, 0xFF}) {
            std::string bad = good;
            bad[i] = static_cast<char>(v);
            if (bad == good)
                continue;
            std::string path = files.Write("bad.bin", bad);
            Kelmora::PluvoScript script;
            if (script.Load(path) != 0) {
                ++refused;
                continue;
            }
            // The counter is global, so each run needs its own start. A run that the callback ends
            // still returns 0.
            g_steps = 0;
            script.SetCallback(LimitSteps);
            EXPECT_EQ(script.Execute(in, files.Path("out.txt"), 0), 0);
        }
    }
    EXPECT_GT(refused, 0);

    std::string badMarker = good;  // the first record's first address: a program block follows
    ASSERT_EQ(badMarker[8], '\x0E');
    badMarker[8] = '\x0F';
    EXPECT_EQ(Kelmora::PluvoScript().Load(files.Write("marker.bin", badMarker)), -1);

    std::string absurdCount = good;
    // The count becomes 65535, far more records than the file holds.
    absurdCount[6] = '\xFF';
    absurdCount[7] = '\xFF';
    Kelmora::PluvoScript script;
    EXPECT_EQ(script.Load(files.Write("count.bin", absurdCount)), -1);
    EXPECT_NE(std::string(pluvoerrmsg()).find("Broken compiled script"), std::string::npos);
}

TEST(PluvoFile, UnwritableTargetIsAnError)
{
    ScriptFiles files;
    std::string source = files.Write("script.txt", "p\n");
    EXPECT_EQ(pluvodump(source.c_str(), files.Path("no/dir/c.bin").c_str(), nullptr), -1);
    EXPECT_EQ(pluvodump(nullptr, files.Path("c.bin").c_str(), nullptr), -1);
    EXPECT_EQ(pluvodump(source.c_str(), nullptr, nullptr), -1);
}

}  // namespace
