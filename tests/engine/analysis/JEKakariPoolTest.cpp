/*
 * Exercises the phrase pool of JEKakari and the helpers for phrases and dictionary entries,
 * without running an analysis. The pool tests request nodes and then read the counters, slots and
 * chain links back; a refused request has to surface as an error code and leave those values as
 * they were. Order matters there: a continuation is accepted only for the node at the last node
 * index, and an alternative takes the next free index whichever phrase it belongs to. The later
 * tests build words, translations and patterns by hand and check what the factories and entry
 * helpers make of them.
 */
#include "analysis/JEKakari.h"
#include "pipeline/JEException.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Returns the code of the JEException that call throws, or 0 when it returns normally, so a
// refusal can be compared in one line and the test goes on. Exceptions of other types pass through
// and fail the test.
int CodeOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const JEException& e) {
        return e.code;
    }
    return 0;
}

TEST(PhrasePool, PhrasesStopAtTwentyFiveHundredAndARefusalChangesNothing)
{
    JEKakari analyzer(nullptr, 1);
    PhraseNode* last = nullptr;
    for (int i = 0; i < JEKakari::kMaxPhrases; ++i)
        last = analyzer.NewPhrase();
    EXPECT_EQ(last->index, 2499);
    EXPECT_EQ(CodeOf([&] { analyzer.NewPhrase(); }), -4000);
    EXPECT_EQ(CodeOf([&] { analyzer.NewPhrase(last); }), -4000);  // a continuation too
    EXPECT_EQ(analyzer.PhraseCount(), 2500);
    EXPECT_EQ(analyzer.LastNodeIndex(), 2499);
    EXPECT_EQ(analyzer.CurrentNode(2499), last);
}

TEST(PhrasePool, NodeIndicesStopAtTenThousandFromBothFactories)
{
    JEKakari analyzer(nullptr, 1);
    PhraseNode* first = analyzer.NewPhrase();
    // Starts at 1 because NewPhrase has already taken node index 0; the alternatives then take 1
    // to 9999.
    for (int i = 1; i < JEKakari::kMaxNodes; ++i)
        analyzer.NewPhraseAlternative(*first);
    EXPECT_EQ(analyzer.LastNodeIndex(), 9999);
    EXPECT_EQ(CodeOf([&] { analyzer.NewPhraseAlternative(*first); }), -4000);
    // With a single phrase in the pool the phrase limit of 2500 is far off, so this refusal comes
    // from the node indices.
    EXPECT_EQ(CodeOf([&] { analyzer.NewPhrase(); }), -4000);
    EXPECT_EQ(analyzer.LastNodeIndex(), 9999);
    EXPECT_EQ(analyzer.PhraseCount(), 1);
    const JEKakari::PhraseSlot* slot = analyzer.Slot(0);
    EXPECT_EQ(slot->first, 0);
    // Adding alternatives moves last but not current: the first reading stays chosen until
    // SetCurrent picks another.
    EXPECT_EQ(slot->current, 0);
    EXPECT_EQ(slot->last, 9999);
}

TEST(PhrasePool, ContinuationsKeepTheirPhraseAndIndex)
{
    JEKakari analyzer(nullptr, 1);
    PhraseNode* a = analyzer.NewPhrase();
    PhraseNode* b = analyzer.NewPhrase();
    EXPECT_EQ(CodeOf([&] { analyzer.NewPhrase(a); }), -1003);  // a does not stand for the last index
    // b holds the last index, so it can be continued. The new node shares index 1 and becomes the
    // current node of that phrase, while b stays the head of the chain.
    PhraseNode* c = analyzer.NewPhrase(b);
    EXPECT_EQ(c->index, 1);
    EXPECT_EQ(c->prevChain, b);
    EXPECT_EQ(b->nextChain, c);
    EXPECT_EQ(analyzer.LastNodeIndex(), 1);
    EXPECT_EQ(analyzer.PhraseCount(), 2);
    EXPECT_EQ(analyzer.CurrentNode(1), c);
    EXPECT_EQ(analyzer.ChainHead(1), b);
    EXPECT_EQ(analyzer.CurrentNode(2), nullptr);

    // Phrase 0 gets its alternative after phrase 1 exists, so it takes node index 2. Slot 0 then
    // runs from 0 to 2 although index 1 belongs to the other phrase: the nodes of a phrase need
    // not be contiguous.
    PhraseNode* alternative = analyzer.NewPhraseAlternative(*a);
    EXPECT_EQ(alternative->index, 0);
    EXPECT_EQ(analyzer.Slot(0)->last, 2);
    EXPECT_EQ(analyzer.Slot(0)->first, 0);
    EXPECT_EQ(CodeOf([&] { analyzer.NewPhrase(c); }), -1003);  // the last index is the alternative's now

    analyzer.NewRoot();
    EXPECT_EQ(analyzer.GetRoot()->kind, PhraseNode::kRoot);
    EXPECT_FALSE(IsRealPhrase(analyzer.GetRoot()));
    analyzer.ResetPool();
    EXPECT_EQ(analyzer.PhraseCount(), 0);
    // -1 means that no index has been given out; the next phrase would start at 0 again.
    EXPECT_EQ(analyzer.LastNodeIndex(), -1);
    EXPECT_EQ(analyzer.GetRoot(), nullptr);
}

TEST(PhrasePool, PreparedStartsDetachTheNodeAndTheRootAndResetTheAlternatives)
{
    JEKakari analyzer(nullptr, 1);
    analyzer.NewRoot();
    PhraseNode* a = analyzer.NewPhrase();
    PhraseNode* other = analyzer.NewPhraseAlternative(*a);
    // Makes the alternative the current node of phrase 0, which the assertion on b's first child
    // confirms before anything is reset.
    analyzer.SetCurrent(0, -2);
    PhraseNode* b = analyzer.NewPhrase();
    // Two candidates with the second one selected, so that the return to candidate 0 can be seen.
    b->candidates.resize(2);
    b->selected = 1;
    PhraseNode* root = analyzer.GetRoot();
    root->AppendChild(b);
    b->AppendChild(analyzer.CurrentNode(0));
    ASSERT_EQ(b->FirstChild(), other);

    EXPECT_EQ(analyzer.PrepareStart(b), b);
    EXPECT_EQ(b->selected, 0u);
    EXPECT_EQ(b->FirstChild(), nullptr);
    EXPECT_EQ(b->parent, nullptr);
    EXPECT_EQ(root->FirstChild(), nullptr);

    EXPECT_EQ(analyzer.PreviousPrepared(b), a);  // the phrase before, back at its first alternative
    EXPECT_EQ(analyzer.CurrentNode(0), a);
    EXPECT_EQ(analyzer.PreviousPrepared(a), nullptr);
    EXPECT_EQ(analyzer.PrepareStart(nullptr), nullptr);
}

TEST(PhraseFactories, SymbolAndInsertedNounPhrases)
{
    JEKakari analyzer(nullptr, 1);
    PhraseNode* node = MakeSymbolPhrase(analyzer, *analyzer.NewPhrase());
    EXPECT_EQ(node->data.category, 224);
    EXPECT_EQ(node->data.kind, 25);
    EXPECT_NE(node->data.entry, nullptr);

    JDEWord word;
    word.text = "it";
    auto* dependent = new PhraseNode();
    SemanticFeatureList features(6);
    // The noun is inserted at offset 7 and covers no text, hence equal start and end. It takes the
    // dependent as its child, and the 42 comes back as the sole ginfo value of the translated
    // word.
    PhraseNode* noun = MakeInsertedNounPhrase(word, {0, 42}, features, 7, dependent);
    EXPECT_EQ(noun->kind, PhraseNode::kSupplied);
    EXPECT_EQ(noun->data.category, 16);
    EXPECT_EQ(noun->data.start, 7u);
    EXPECT_EQ(noun->data.end, 7u);
    EXPECT_EQ(noun->headPos, (JDTransPos{1, 1}));
    EXPECT_EQ(noun->FirstChild(), dependent);
    EXPECT_EQ(dependent->parent, noun);
    const JDEntry* entry = noun->data.entry;
    ASSERT_EQ(entry->patterns.size(), 1u);
    EXPECT_EQ(entry->patterns[0].features.Numbers(), features.Numbers());
    EXPECT_EQ(entry->patterns[0].origin, (JDOrigin{0, -1, -1}));
    const JDTrans* trans = entry->GetTransAt(noun->headPos);
    ASSERT_NE(trans, nullptr);
    ASSERT_EQ(trans->elems.size(), 1u);
    EXPECT_EQ(trans->elems[0].word->text, "it");
    EXPECT_EQ(trans->elems[0].ginfo, (std::vector<std::int32_t>{42}));
    EXPECT_EQ(CurrentEnglishWord(entry->patterns[0])->text, "it");
    DeletePhraseTree(noun);
}

TEST(EntryHelpers, NumberCharactersAndTokens)
{
    const std::pair<char, int> chars[] = {{'5', 1}, {'0', 1}, {'.', -1}, {'$', -1}, {'\\', -1}, {'a', 0}, {' ', 0}};
    for (const auto& [c, expected] : chars)
        EXPECT_EQ(ClassifyNumberChar(c), expected) << c;
    // The result is all or nothing: "12a" gives 0, not the 2 of its leading digits. "1.5" gives 0
    // as well, although ClassifyNumberChar tells '.' apart from ordinary characters.
    const std::pair<const char*, std::size_t> tokens[] = {{"12-3", 4}, {"12a", 0}, {"", 0}, {"?-?", 3}, {"1.5", 0}};
    for (const auto& [text, expected] : tokens)
        EXPECT_EQ(NumberTokenLength(text), expected) << text;
}

// Builds a pattern with one translation per word, each holding a single element. Elements own
// their word through a unique_ptr, so they are moved into place.
JDPattern PatternWith(std::vector<std::string> words)
{
    JDPattern pattern;
    std::vector<JDTrans> translations;
    for (const std::string& w : words) {
        JDTrans trans;
        JDTransElem elem;
        elem.word = std::make_unique<JDEWord>();
        elem.word->text = w;
        trans.elems.push_back(std::move(elem));
        translations.push_back(std::move(trans));
    }
    if (!translations.empty())
        pattern.SetTranslations(std::move(translations));
    pattern.jspec = static_cast<std::int32_t>(words.size());
    return pattern;
}

// Reads back the first word of each translation; it needs every translation to have an element
// with a word, as PatternWith makes them.
std::vector<std::string> Words(const JDPattern& pattern)
{
    std::vector<std::string> out;
    for (std::uint32_t t = 0; t < pattern.transCount; ++t)
        out.push_back(pattern.GetTrans(t)->elems[0].word->text);
    return out;
}

TEST(EntryHelpers, MergePatternsCollectsTranslationsAndMovesTheFollowingPatternsDown)
{
    JDEntry entry;
    entry.patterns.push_back(PatternWith({"a"}));
    entry.patterns.push_back(PatternWith({}));
    entry.patterns.push_back(PatternWith({"b", "c"}));
    entry.patterns.push_back(PatternWith({"d"}));
    entry.patterns.push_back(PatternWith({"e", "f", "g"}));
    // Patterns 0 to 2 become one: "a", nothing from the empty pattern, then "b" and "c". Old
    // patterns 3 and 4 move down to 1 and 2 with their translations intact.
    MergePatterns(entry, 0, 2, 2);
    ASSERT_EQ(entry.patterns.size(), 3u);
    EXPECT_EQ(Words(entry.patterns[0]), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Words(entry.patterns[1]), (std::vector<std::string>{"d"}));
    EXPECT_EQ(Words(entry.patterns[2]), (std::vector<std::string>{"e", "f", "g"}));

    JDEntry empty;
    empty.patterns.push_back(PatternWith({}));
    empty.patterns.push_back(PatternWith({}));
    MergePatterns(empty, 0, 1, 0);  // no translations: the first pattern keeps its own
    ASSERT_EQ(empty.patterns.size(), 1u);
    EXPECT_EQ(empty.patterns[0].transCount, 0u);
}

TEST(EntryHelpers, DropLeadingElementsMovesTheCurrentElement)
{
    // Two of the four elements go, so current drops by two but not below 0: 3 becomes 1, while 1
    // would be -1 and becomes 0.
    const std::pair<int, int> currents[] = {{3, 1}, {2, 0}, {1, 0}, {0, 0}};
    for (const auto& [before, after] : currents) {
        JDTrans trans;
        for (const char* w : {"a", "b", "c", "d"}) {
            JDTransElem elem;
            elem.word = std::make_unique<JDEWord>();
            elem.word->text = w;
            trans.elems.push_back(std::move(elem));
        }
        trans.current = before;
        DropLeadingElements(trans);
        ASSERT_EQ(trans.elems.size(), 2u);
        EXPECT_EQ(trans.elems[0].word->text, "c");
        EXPECT_EQ(trans.current, after) << before;
    }
}

}  // namespace
