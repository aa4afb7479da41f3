// Verb groups in the Chinese mode: a program of its own, for the built-in words of that mode.

#include "EnglishTreeText.h"
#include "VerbGroupText.h"
#include "analysis/BuiltinEntries.h"
#include "analysis/PhraseNode.h"
#include "dict/JDDictSet.h"
#include "entry/JDEntry.h"
#include "generate/EnglishNode.h"
#include "generate/VerbGroupEmission.h"
#include "generate/VerbGroupNormalization.h"
#include "text/SJISText.h"

#include "Sjis.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The Chinese mode, the installed rules and the category of the shared phrase are set once for the
// suite, so the tests must leave them as they find them.
class VerbGroupChinese : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The mode is on before the rules are installed and is cleared only after the set is gone,
        // so the set spends its whole life in one mode.
        SetJCMode(1);
        s_verbPhrase.data.category = 33;
        s_set = std::make_unique<JDDictSet>();
        InstallBuiltinRules(*s_set);
    }
    static void TearDownTestSuite()
    {
        s_set.reset();
        SetJCMode(0);
    }

    // The items, rewritten, emitted on the verb phrase; the words in UTF-8.
    static std::string Emitted(const char* items, EnglishNode& vp)
    {
        // The text passes through all three stages: read into items, rewritten in place, then
        // emitted into the phrase. The caller's phrase is changed, so it can be inspected
        // afterwards for flags, but a second call would add to the words of the first.
        VerbGroupItemList list = ReadVerbGroupItems(items);
        NormalizeVerbGroupItems(list, false);
        EmitVerbGroupItems(list, vp.FirstChild(), nullptr, false, false, false);
        return Utf8(PrintVerbGroupWords(vp));
    }

    // Builds a phrase holding one verb with its own dictionary word. The optional strings are
    // separated by commas: the negative comes first, the progressive second, so ",吃着" gives only a
    // progressive.
    static std::unique_ptr<EnglishNode> Verb(const char* utf8, const char* strings = nullptr)
    {
        auto vp = std::make_unique<EnglishNode>(EnglishNode::kVP);
        auto* verb = vp->AppendChild(new EnglishNode(Sjis(utf8).c_str(), EnglishNode::kV, &s_verbPhrase, 0));
        JDTransElem elem;
        elem.word = std::make_unique<JDEWord>();
        elem.word->text = Sjis(utf8);
        if (strings != nullptr)
            elem.word->SetInflections(Sjis(strings).c_str());
        verb->SetTransElem(&elem);
        return vp;
    }

    static std::string Utf8(const std::string& sjis);

    static std::unique_ptr<JDDictSet> s_set;
    static PhraseNode s_verbPhrase;
};

PhraseNode VerbGroupChinese::s_verbPhrase;

std::unique_ptr<JDDictSet> VerbGroupChinese::s_set;

std::string VerbGroupChinese::Utf8(const std::string& sjis)
{
    // The few Chinese words of these tests, back to UTF-8 for readable rows.
    std::string out = sjis;
    // 吃着 has to come before 吃. If 吃 were replaced first, the Shift-JIS form of 吃着 would no longer
    // be found and its second character would stay unconverted.
    for (const char* word : {"吃着", "正在", "了", "没", "不", "被", "吃", "有"}) {
        const std::string from = Sjis(word);
        // The search goes on behind the inserted word, measured by its UTF-8 length: 吃 takes three
        // bytes there, so the next search starts at the match plus three.
        for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + std::string(word).size()))
            out.replace(at, from.size(), word);
    }
    return out;
}

TEST_F(VerbGroupChinese, MarkersGoBeforeTheVerb)
{
    struct Row {
        const char* items;
        const char* words;
    };
    // "not aux_past" and "ing not" are each rewritten to a single item, 83 and 84, before
    // emission. That is why one 没 stands there, and neither 不 with 了 nor 正在.
    const Row rows[] = {
        {"aux_past", "了 吃/9"},
        {"aux_change", "了 吃/9"},
        {"not", "不 吃/9"},
        {"not aux_past", "没 吃/9"},
        {"ing", "正在 吃/9"},
        {"ing not", "没 吃/9"},
        {"PAS", "被 吃/9"},
    };
    for (const Row& row : rows) {
        // Emission inserts words into the phrase, so each row needs a new one.
        std::unique_ptr<EnglishNode> vp = Verb("吃");
        EXPECT_EQ(Emitted(row.items, *vp), row.words) << row.items;
    }
}

TEST_F(VerbGroupChinese, MarkerFlagsAndTheWordsOwnStrings)
{
    std::unique_ptr<EnglishNode> vp = Verb("吃");
    EmitVerbGroupItems(ReadVerbGroupItems("aux_past"), vp->FirstChild(), nullptr, false, false, false);
    // The first child is now the inserted 了, no longer the verb, so it must be fetched again after
    // emission.
    EXPECT_TRUE(vp->FirstChild()->TestFlag(23));

    // 有 is negated with 没; a word with its own negative string takes it.
    vp = Verb("有");
    EXPECT_EQ(Emitted("not", *vp), "没 有/9");
    vp = Verb("吃", "不吃");
    // The word's own string replaces its text and no marker is inserted. No form is set either,
    // hence no "/9", and the first child checked below is still the verb.
    EXPECT_EQ(Emitted("not", *vp), "不吃");
    EXPECT_TRUE(vp->FirstChild()->TestFlag(22));
    EXPECT_TRUE(vp->FirstChild()->TestFeature(44));

    // The progressive string of the word; negated, 没 goes in front.
    vp = Verb("吃", ",吃着");
    EXPECT_EQ(Emitted("ing", *vp), "吃着");
    vp = Verb("吃", ",吃着");
    // The same word prints its progressive string when affirmative. Under negation that string is
    // dropped and the plain verb comes back with form 9.
    EXPECT_EQ(Emitted("ing not", *vp), "没 吃/9");
}

TEST_F(VerbGroupChinese, AnAdjectiveTakesNoPastMarker)
{
    auto vp = std::make_unique<EnglishNode>(EnglishNode::kVP);
    vp->AppendChild(new EnglishNode("x", EnglishNode::kA));
    // The list is not normalized here, so the past item does reach emission, and it is emission
    // that adds nothing for an adjective.
    EmitVerbGroupItems(ReadVerbGroupItems("aux_past"), vp->FirstChild(), nullptr, false, false, false);
    EXPECT_EQ(PrintVerbGroupWords(*vp), "x");
}

}  // namespace
