/*
 * Checks the registry tree in memory and its text form. Serialize writes a hive as text, and Parse
 * answers true just for a whole one. The hive from sample holds awkward names and all byte values,
 * and the tests send it through a round trip, cut it short and damage it. The last test builds a
 * small tree of its own for listing and removing sub-keys.
 */
#include "registry/RegistryHive.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace registry;

RegistryHive sample()
{
    RegistryHive hive;
    // Filled directly, a value needs its name in lower case as the map key; the pair beside it
    // keeps the spelling to show.
    hive.Create("Software\\Kelmora\\Mirel-TolmeckV4\\SETUP\\EJ").values["stylename"] = {"StyleName", MakeString("<スタイルなし>")};
    hive.Create("Software\\Kelmora").values["homedir"] = {"HomeDir", MakeString("/home/u docs")};
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    // The blank, colon and percent sign in the key name and the 256 byte values test how the text
    // form writes special characters.
    hive.Create("Software\\Bin: 100% odd").values["b"] = {"b", RegValue{REG_BINARY, bytes}};
    hive.Create("").values[""] = {"", MakeDword(7)};
    return hive;
}

TEST(RegistryHive, RoundTripsEveryByte)
{
    RegistryHive hive = sample();
    std::string text = hive.Serialize();
    RegistryHive back;
    ASSERT_TRUE(back.Parse(text));
    EXPECT_EQ(back.Serialize(), text);
    EXPECT_EQ(back.Find("software\\bin: 100% ODD")->values.at("b").second.data.size(), 256u);
}

TEST(RegistryHive, TruncatedStoresAreNeverWhole)
{
    std::string text = sample().Serialize();
    // Tries each shorter length, from the empty text to one that lacks just its last byte.
    for (size_t n = 0; n < text.size(); ++n) {
        RegistryHive hive;
        EXPECT_FALSE(hive.Parse(text.substr(0, n))) << n;
    }
}

TEST(RegistryHive, CorruptedStoresParseWithoutFaults)
{
    std::string text = sample().Serialize();
    // The fixed seed gives the same damage in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int trial = 0; trial < 2000; ++trial) {
        std::string bad = text;
        for (int flips = 0; flips < 3; ++flips)
            bad[random() % bad.size()] = static_cast<char>(random());
        RegistryHive hive;
        // The answer is ignored, since a changed byte may still leave a readable text. What counts
        // is that the hive left behind, complete or not, can be written and parsed again.
        hive.Parse(bad);
        RegistryHive again;
        EXPECT_TRUE(again.Parse(hive.Serialize()));
    }
}

TEST(RegistryHive, SubKeysAreDirectChildrenOnly)
{
    RegistryHive hive;
    hive.Create("A\\B\\C");
    // "Bx" begins like "B", and "AB" like "A". Comparing bare prefixes would list or remove them
    // with their neighbours.
    hive.Create("A\\Bx");
    hive.Create("AB");
    EXPECT_EQ(hive.SubKeyNames("a"), (std::vector<std::string>{"B", "Bx"}));
    EXPECT_EQ(hive.SubKeyNames(""), (std::vector<std::string>{"A", "AB"}));
    hive.Remove("A\\B", true);
    EXPECT_EQ(hive.Find("A\\B\\C"), nullptr);
    EXPECT_NE(hive.Find("A\\Bx"), nullptr);
}

}  // namespace
