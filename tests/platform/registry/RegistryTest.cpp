/*
 * Tests the registry functions that keep HKEY_CURRENT_USER in a text file of the store folder. The
 * first tests cover values, names and the rules for deleting; the later ones cover the file itself
 * when it is damaged, cannot be written, or is written by a process that gets killed or by several
 * at once. Forked children play those other processes and end with _exit or a signal. Parent and
 * children share nothing but the store, so what the parent reads afterwards must have come through
 * the file.
 */
#include "registry/Registry.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "RegistryTestFolder.h"
#include "WholeFile.h"
#include "registry/RegistryHive.h"

namespace {

using namespace registry;

class RegistryTest : public RegistryTestFolder {};

std::string allBytes()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

TEST_F(RegistryTest, EveryValueTypeReadsBackAsWritten)
{
    // The values are stored as v0 to v7 in this order, and both loops count the same way. Those
    // holding zero bytes have explicit lengths, as a zero would end the literal.
    const RegValue values[] = {
        MakeDword(0xFFFFFFFEu),
        MakeString("日本語 text with blanks: 100%"),
        MakeString("%UserDir%\\dic", REG_EXPAND_SZ),
        {REG_BINARY, allBytes()},
        {REG_MULTI_SZ, std::string("a\0b\0\0", 5)},
        {REG_QWORD, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
        {REG_DWORD, std::string("\x01\x02", 2)},  // a malformed DWORD is kept as stored
        {REG_NONE, ""},
    };
    int i = 0;
    for (const RegValue& value : values)
        ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, "Software\\Kelmora\\Test", "v" + std::to_string(i++), value));
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, "Software\\Kelmora\\Test", "", MakeString("unnamed")));
    i = 0;
    for (const RegValue& value : values)
        EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, "Software\\Kelmora\\Test", "v" + std::to_string(i++)), value) << i;
    EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, "Software\\Kelmora\\Test", ""), MakeString("unnamed"));
    // A missing value, a missing key and the same path under another root all give an empty
    // answer.
    EXPECT_FALSE(QueryValue(HKEY_CURRENT_USER, "Software\\Kelmora\\Test", "missing"));
    EXPECT_FALSE(QueryValue(HKEY_CURRENT_USER, "Software\\Missing", "v0"));
    EXPECT_FALSE(QueryValue(HKEY_LOCAL_MACHINE, "Software\\Kelmora\\Test", "v0"));
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, "Software\\Kelmora\\SETUP\\EJ", "StyleName", MakeString("a")));
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, "software\\KELMORA\\setup\\ej\\", "stylename", MakeString("b")));
    // Leading, doubled and trailing backslashes do not matter either, so all three paths mean one
    // key.
    EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, "\\Software\\\\Kelmora\\Setup\\Ej", "STYLENAME"), MakeString("b"));
    // The second write changed the value, but the listings still show the names as first written.
    EXPECT_EQ(EnumKeys(HKEY_CURRENT_USER, "SOFTWARE\\kelmora"), std::vector<std::string>{"SETUP"});
    EXPECT_EQ(EnumValues(HKEY_CURRENT_USER, "Software\\Kelmora\\SETUP\\EJ"), std::vector<std::string>{"StyleName"});
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software"));
}

TEST_F(RegistryTest, DeletesFollowTheRegistryRules)
{
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, "P\\DICT\\EJ\\A", "x", MakeDword(1)));
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, "P\\DICT\\EJ", "y", MakeDword(2)));

    EXPECT_FALSE(DeleteKey(HKEY_CURRENT_USER, "P\\DICT\\EJ"));  // has a sub-key
    // The refused deletion must not have touched the key's own values.
    EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, "P\\DICT\\EJ", "y"), MakeDword(2));
    EXPECT_TRUE(DeleteKey(HKEY_CURRENT_USER, "P\\DICT\\EJ\\A"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "P\\DICT\\EJ\\A"));
    EXPECT_TRUE(DeleteKey(HKEY_CURRENT_USER, "P\\DICT\\EJ"));
    EXPECT_FALSE(DeleteKey(HKEY_CURRENT_USER, "P\\DICT\\EJ"));  // gone already
    EXPECT_FALSE(DeleteKey(HKEY_CURRENT_USER, ""));  // the root is never deleted

    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, "P\\Workspace\\Bars\\1", "v", MakeDword(1)));
    EXPECT_TRUE(DeleteTree(HKEY_CURRENT_USER, "P\\Workspace"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "P\\Workspace\\Bars"));
    // DICT came into being as a parent of EJ. It stays after EJ was deleted, and the deletion of
    // its neighbour Workspace leaves it alone too.
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "P\\DICT"));
    EXPECT_FALSE(DeleteTree(HKEY_CURRENT_USER, "P\\Workspace"));

    EXPECT_FALSE(DeleteValue(HKEY_CURRENT_USER, "P\\DICT", "none"));
    EXPECT_FALSE(DeleteValue(HKEY_CURRENT_USER, "P\\Missing", "none"));
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, "P\\DICT", "z", MakeDword(3)));
    EXPECT_TRUE(DeleteValue(HKEY_CURRENT_USER, "P\\DICT", "Z"));
    EXPECT_FALSE(QueryValue(HKEY_CURRENT_USER, "P\\DICT", "z"));
    // A key stays when its last value is deleted.
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "P\\DICT"));
}

TEST_F(RegistryTest, CreateKeyMakesEveryLevelAndANullRootRefusesEverything)
{
    EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, "A\\B\\C"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "A\\B"));
    // Creating a key that exists is a success, not an error.
    EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, "A\\B\\C"));
    EXPECT_FALSE(CreateKey(nullptr, "A"));
    EXPECT_FALSE(SetValue(nullptr, "A", "v", MakeDword(1)));
    EXPECT_FALSE(QueryValue(nullptr, "A", "v"));
    EXPECT_FALSE(KeyExists(nullptr, "A"));
}

TEST_F(RegistryTest, ReadsAndUnchangedWritesLeaveTheStoreFileAlone)
{
    EXPECT_FALSE(QueryValue(HKEY_CURRENT_USER, "Software", "x"));
    // Reading must not create the store file.
    EXPECT_FALSE(std::filesystem::exists(StoreFolder() / "HKEY_CURRENT_USER.reg"));
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, "Software", "x", MakeDword(1)));
    // A save puts a new file in the place of the old one, so the inode number tells whether a save
    // took place, even within the resolution of the time stamps.
    struct stat before{}, after{};
    ASSERT_EQ(::stat((StoreFolder() / "HKEY_CURRENT_USER.reg").c_str(), &before), 0);
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, "Software", "x", MakeDword(1)));
    EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, "Software"));
    ASSERT_EQ(::stat((StoreFolder() / "HKEY_CURRENT_USER.reg").c_str(), &after), 0);
    // Writing the same value and creating an existing key both succeed without a save.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, "Software", "x", MakeDword(2)));
    ASSERT_EQ(::stat((StoreFolder() / "HKEY_CURRENT_USER.reg").c_str(), &after), 0);
    // The old file is still there while the new one is written, so the two cannot have the same
    // inode number.
    EXPECT_NE(before.st_ino, after.st_ino);
}

TEST_F(RegistryTest, ADamagedStoreIsKeptAsideAndItsReadableKeysSurvive)
{
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, "Software\\K", "a", MakeDword(1)));
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, "Software\\K", "b", MakeDword(2)));
    std::filesystem::path store = StoreFolder() / "HKEY_CURRENT_USER.reg";
    std::string text = ReadWholeFile(store);
    // Cutting at the last "end" leaves both values readable but the store no longer whole; the
    // garbage line adds something that does not parse.
    std::string damaged = text.substr(0, text.rfind("end"));  // lost its end line
    damaged += "garbage line\n";
    std::ofstream(store, std::ios::binary | std::ios::trunc) << damaged;

    // Reading goes on with what can be understood, even before anything is repaired.
    EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, "Software\\K", "b"), MakeDword(2));
    // This write replaces the damaged store. The damaged text has to be kept byte for byte beside
    // it, and the values that were readable go into the new one.
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, "Software\\K", "c", MakeDword(3)));
    EXPECT_EQ(ReadWholeFile(StoreFolder() / "HKEY_CURRENT_USER.reg.damaged"), damaged);
    EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, "Software\\K", "a"), MakeDword(1));
    EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, "Software\\K", "c"), MakeDword(3));
    RegistryHive hive;
    EXPECT_TRUE(hive.Parse(ReadWholeFile(store)));
}

// A write that fails (here: the file size limit stands in for a full disk) answers failure, keeps
// the store as it was and leaves no temporary file behind.
TEST_F(RegistryTest, AFailedWriteLeavesTheStoreAndNoTemporaryFile)
{
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, "Software\\K", "a", MakeDword(1)));
    const std::filesystem::path store = StoreFolder() / "HKEY_CURRENT_USER.reg";
    const std::string before = ReadWholeFile(store);
    // The limit applies to a whole process and cannot simply be lifted again, so it is set in a
    // child.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The value of 20000 bytes cannot fit into 4096. With SIGXFSZ ignored the write returns an
        // error; otherwise the signal would end the child.
        struct rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The exit code is turned round: 0 means that the write failed as it should.
        const bool saved = SetValue(HKEY_CURRENT_USER, "Software\\K", "big", MakeString(std::string(20000, 'x')));
        ::_exit(saved ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write answered success";
    EXPECT_FALSE(std::filesystem::exists(StoreFolder() / "HKEY_CURRENT_USER.reg.tmp"));
    // Compared as bytes, since the old store must be untouched and not just readable.
    EXPECT_EQ(ReadWholeFile(store), before);
    EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, "Software\\K", "a"), MakeDword(1));
}

// A writer killed at any moment leaves a whole store holding a prefix of its writes.
TEST_F(RegistryTest, AWriterKilledMidSaveLeavesTheStoreIntact)
{
    // Large values make each save take longer, so a kill is more likely to land inside one.
    const std::string big(20000, 'x');
    // The wait before the kill grows by 15 ms a round: 5, 20, 35, 50 and 65 ms.
    for (int round = 0; round < 5; ++round) {
        // In round 0 there is nothing to delete and a false answer is accepted. The call comes
        // first in the condition so that it runs in each round.
        ASSERT_TRUE(DeleteTree(HKEY_CURRENT_USER, "") || round == 0);
        // The child reports its first save through a pipe, so a loaded machine cannot make the kill
        // land before anything was written.
        int saved[2];
        ASSERT_EQ(::pipe(saved), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(saved[0]);
            for (int i = 0;; ++i) {
                // The loop has no end of its own; the kill ends it. The number at the end of each
                // value ties it to its name.
                SetValue(HKEY_CURRENT_USER, "Software\\K", "v" + std::to_string(i), MakeString(big + std::to_string(i)));
                if (i == 0 && (::write(saved[1], "s", 1) != 1 || ::close(saved[1]) != 0))
                    ::_exit(1);
            }
        }
        ::close(saved[1]);
        char signal = 0;
        // Blocks until the first save is done. If the child ends earlier, the read gives 0,
        // because the parent has closed its own writing end.
        ASSERT_EQ(::read(saved[0], &signal, 1), 1);
        ::close(saved[0]);
        ::usleep(static_cast<useconds_t>(5000 + round * 15000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        RegistryHive hive;
        std::string text = ReadWholeFile(StoreFolder() / "HKEY_CURRENT_USER.reg");
        EXPECT_TRUE(text.empty() || hive.Parse(text)) << "round " << round;
        std::vector<std::string> names = EnumValues(HKEY_CURRENT_USER, "Software\\K");
        EXPECT_GT(names.size(), 0u) << "the writer was killed before its first save";
        // The count alone sets the names to look for: three values must be v0, v1 and v2. A lost
        // write in the middle would leave one of them missing.
        for (size_t i = 0; i < names.size(); ++i) {
            std::string name = "v" + std::to_string(i);
            EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, "Software\\K", name), MakeString(big + std::to_string(i)));
        }
        // The store still takes writes after the crash.
        EXPECT_TRUE(SetValue(HKEY_CURRENT_USER, "Software\\K", "after", MakeDword(1)));
    }
}

TEST_F(RegistryTest, ConcurrentWritersKeepEachOthersKeys)
{
    // The writers use keys of their own but one common file. A save made from an outdated copy
    // would drop what another writer stored in between.
    constexpr int kWriters = 4;
    constexpr int kKeys = 25;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The write stands before "&& ok" in the loop, so one failure does not skip the writes
            // after it.
            bool ok = true;
            for (int i = 0; i < kKeys; ++i)
                ok = SetValue(HKEY_CURRENT_USER, "W" + std::to_string(w), "k" + std::to_string(i), MakeDword(static_cast<uint32_t>(i))) && ok;
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    // Waiting begins after all the children were started; otherwise they would run one after the
    // other and never meet.
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // All 4 x 25 = 100 values have to be there.
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kKeys; ++i)
            EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, "W" + std::to_string(w), "k" + std::to_string(i)),
                      MakeDword(static_cast<uint32_t>(i)));
}

}  // namespace
