/*
 * Checks the free functions that read or edit a phrase or a dictionary entry: item views, numbers,
 * voice choice, codes at the head position, bracket pairs, child codes and the needs mask. Helpers
 * in the unnamed namespaces build small phrases by hand, so no dictionary or parser runs. Each
 * test then calls its function and compares the return value and, where there is one, the changed
 * argument or node. Several tests loop over a table of rows that differ in one condition each or
 * nearly so. Within a test that reuses one node, the steps build on each other and their order
 * matters.
 */
#include "analysis/PhraseQueries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A translation of English words; the first element is current.
JDTrans Translation(const std::vector<std::string>& words, std::vector<std::int32_t> ginfo = {})
{
    // The same ginfo goes on every word of the translation, so with "1,200" and "yen" both
    // elements carry the code, not just the number.
    std::vector<JDTransElem> elems;
    for (const std::string& text : words) {
        JDTransElem elem;
        elem.word = std::make_unique<JDEWord>();
        elem.word->text = text;
        elem.ginfo = ginfo;
        elems.push_back(std::move(elem));
    }
    JDTrans translation;
    translation.SetElems(std::move(elems));
    return translation;
}

// An entry with one pattern per list of translations.
JDEntry* NewEntry(std::int32_t classCode, const std::vector<std::vector<JDTrans>>& patterns)
{
    // The caller receives a raw pointer and must place it: the tests either hand it to SetEntry or
    // wrap it in a unique_ptr. The order of the lists matters, since a JDTransPos names pattern
    // and translation counted from 1.
    auto* entry = new JDEntry();
    entry->classCode = classCode;
    std::vector<JDPattern> made;
    for (const std::vector<JDTrans>& translations : patterns) {
        JDPattern pattern;
        pattern.SetTranslations(translations);
        made.push_back(std::move(pattern));
    }
    entry->SetPatterns(std::move(made));
    return entry;
}

// All translations go under a single pattern, so their listed order is the order in which a number
// is looked for.
std::unique_ptr<PhraseNode> NumberPhrase(const std::vector<JDTrans>& translations)
{
    auto node = std::make_unique<PhraseNode>();
    node->data.SetEntry(NewEntry(0, {translations}));
    return node;
}

// The ginfo code that marks a word as a number for ExtractNumber; without it even the text "7"
// yields none.
constexpr std::int32_t kNumeral = 139;

}  // namespace

TEST(PhraseQueries, TwoItemViewsNeedTwoItemsAndTwoPositions)
{
    PhraseNode node;
    node.kind = PhraseNode::kRoot;
    node.data.start = 0;
    node.data.end = 20;
    node.data.AppendItem(0x101, new JDEntry(), 4);
    EXPECT_FALSE(IsTwoItemSpecial(node));
    EXPECT_EQ(GetFirstItemCode(node), 0x101);
    EXPECT_EQ(GetSecondItemCode(node), 0) << "one item only";
    EXPECT_EQ(GetSecondItemEntry(node), nullptr);
    EXPECT_EQ(GetItemSpans(node).mid1, 4);
    // With one item the second span reads 0; it does not fall back to the phrase's end, 20.
    EXPECT_EQ(GetItemSpans(node).mid2, 0);

    node.data.AppendItem(0x501, nullptr, 9);
    EXPECT_FALSE(IsTwoItemSpecial(node)) << "no positions yet";
    // This call must come while extraPositions is still empty: the write is dropped, and the
    // getter then returns a default position.
    SetFirstTransPos(node, {1, 1});
    EXPECT_EQ(GetFirstTransPos(node), JDTransPos{}) << "positions are set only in a list of two";
    // Two items alone are not enough; sizing this list to two is what makes the phrase special and
    // lets the setters take effect.
    node.extraPositions.assign(2, JDTransPos{});
    EXPECT_TRUE(IsTwoItemSpecial(node));
    SetSecondTransPos(node, {2, 3});
    EXPECT_EQ(GetSecondTransPos(node), (JDTransPos{2, 3}));
    EXPECT_EQ(GetSecondItemCode(node), 0x501);
    EXPECT_NE(GetFirstItemEntry(node), nullptr);
    const PhraseItemSpans spans = GetItemSpans(node);
    EXPECT_EQ(spans.start, 0u);
    EXPECT_EQ(spans.mid1, 4);
    EXPECT_EQ(spans.mid2, 9);
    EXPECT_EQ(spans.end, 20u);

    // Items and positions stay as they were, so the kind alone turns the answer to false.
    node.kind = PhraseNode::kNew;
    EXPECT_FALSE(IsTwoItemSpecial(node)) << "only a root-kind phrase";
    RemoveAllItems(node.data);
    EXPECT_TRUE(node.data.items.empty());
    EXPECT_EQ(GetFirstItemCode(node), 0);
}

TEST(PhraseQueries, NumbersAreTakenWithoutCommasAndCompareByValue)
{
    struct Row {
        const char* name;
        std::vector<JDTrans> first;
        std::vector<JDTrans> second;
        const char* firstNumber;  // null: none
        // Also true when the first phrase has no number: "7" without the code against 3 gives
        // true. A true result therefore does not prove that two numbers were compared.
        bool ascending;
    };
    // Several rows would fail if the digits were compared as plain text: "1200" sorts before "950"
    // and "0010" before "9", yet neither pair is ascending. The 30-digit pair differs only in its
    // last digit and fits no 64-bit integer, so converting to one would fail too.
    const std::vector<Row> rows = {
        {"5 and 3", {Translation({"5"}, {kNumeral})}, {Translation({"3"}, {kNumeral})}, "5", false},
        {"3 and 5", {Translation({"3"}, {kNumeral})}, {Translation({"5"}, {kNumeral})}, "3", true},
        {"thousands comma", {Translation({"1,200", "yen"}, {kNumeral})}, {Translation({"950"}, {kNumeral})}, "1200",
         false},
        {"no numeral code", {Translation({"7"})}, {Translation({"3"}, {kNumeral})}, nullptr, true},
        {"no digits", {Translation({"seven"}, {kNumeral})}, {Translation({"3"}, {kNumeral})}, nullptr, true},
        {"the first with the code counts", {Translation({"8"}), Translation({"2"}, {kNumeral})},
         {Translation({"3"}, {kNumeral})}, "2", true},
        {"longer than any integer", {Translation({"123456789012345678901234567890"}, {kNumeral})},
         {Translation({"123456789012345678901234567891"}, {kNumeral})}, "123456789012345678901234567890", true},
        {"leading zeros", {Translation({"0010"}, {kNumeral})}, {Translation({"9"}, {kNumeral})}, "0010", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto a = NumberPhrase(row.first);
        auto b = NumberPhrase(row.second);
        // The preset text shows that a failed extraction leaves the output argument alone.
        std::string number = "untouched";
        EXPECT_EQ(ExtractNumber(*a, number), row.firstNumber != nullptr);
        EXPECT_EQ(number, row.firstNumber != nullptr ? row.firstNumber : "untouched");
        EXPECT_EQ(NumbersAscending(*a, *b), row.ascending);
    }
    PhraseNode empty;
    std::string number;
    EXPECT_FALSE(ExtractNumber(empty, number)) << "no entry";
}

TEST(PhraseQueries, VoiceTranslationsAreChosenByTheWordsMarker)
{
    struct Row {
        const char* name;
        std::int32_t classCode;
        // The attribute code the marker is stored under on the current word. Classes 0x1001 and
        // 0x1002 are looked up under 0x1000, the other voice classes here under their own code.
        std::int32_t markerCode;
        const char* marker;
        bool selected;
        // Rows that select nothing expect 1, the starting value, which checks that the position is
        // left unchanged.
        int trans;  // the translation selected, 1-based
    };
    const std::vector<Row> rows = {
        {"passive text of 0x1001", 0x1001, 0x1000, "be taken", true, 2},
        {"passive text of 0x1002", 0x1002, 0x1000, "be taken", true, 2},
        {"own code of 0xE027", 0xE027, 0xE027, "take", true, 1},
        {"*ACTIVE is the empty text", 0x5001, 0x5001, "*ACTIVE", true, 3},
        {"no translation reads so", 0xE012, 0xE012, "be given", false, 1},
        {"not a voice class", 0x101, 0x101, "be taken", false, 1},
        {"no marker of that code", 0x1001, 0xE027, "be taken", false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The marker is matched against a translation's words joined by spaces: "be taken" finds
        // the elements "be" and "taken" at position 2, while "*ACTIVE" finds the translation
        // without elements at position 3.
        std::unique_ptr<JDEntry> entry(
            NewEntry(row.classCode, {{Translation({"take"}), Translation({"be", "taken"}), Translation({})}}));
        JDTrans current = Translation({"take"});
        // The marker sits on the word of the current translation, not on the entry being searched.
        current.elems[0].word->SetAttr(row.markerCode, row.marker);
        JDTransPos pos{1, 1};
        EXPECT_EQ(SelectVoiceTranslation(current, *entry, pos), row.selected);
        EXPECT_EQ(pos, (JDTransPos{1, row.trans}));
    }
    std::unique_ptr<JDEntry> entry(NewEntry(0x1001, {{Translation({"take"})}}));
    JDTrans bare;
    JDTransPos pos{1, 1};
    EXPECT_FALSE(SelectVoiceTranslation(bare, *entry, pos)) << "no current element";
}

TEST(PhraseQueries, TranslationCodesAreReadAtTheHeadPosition)
{
    JDTrans marked = Translation({"go"});
    // These codes belong to the translation as a whole, unlike ginfo, which Translation() puts on
    // each word.
    marked.rinfo = {30, 84};
    PhraseNode node;
    node.data.SetEntry(NewEntry(0, {{Translation({"walk"}), marked}}));
    node.headPos = {1, 2};
    EXPECT_TRUE(HasTransFeature(&node, 84));
    EXPECT_FALSE(HasTransFeature(&node, 31));
    node.headPos = {1, 1};
    EXPECT_FALSE(HasTransFeature(&node, 84));
    // The entry has one pattern, so pattern 4 does not exist; the answer must be false rather than
    // a read past the list.
    node.headPos = {4, 1};
    EXPECT_FALSE(HasTransFeature(&node, 84)) << "a position outside the entry";
    EXPECT_FALSE(HasTransFeature(nullptr, 84));
    EXPECT_FALSE(HasTransFeature(node.firstSentinel, 84)) << "not a real node";
}

TEST(PhraseQueries, ABracketPairNodeSpansBothBracketsWithTheirEntries)
{
    // All offsets differ so that each result shows its source: the node takes 10 and 32 from the
    // outer edges, and its items take 12, where the opening ends, and 30, where the closing
    // starts.
    PhraseNode opening;
    opening.data.start = 10;
    opening.data.end = 12;
    auto* openingEntry = new JDEntry();
    openingEntry->headword = "(";
    opening.data.SetEntry(openingEntry);
    PhraseNode closing;
    closing.data.start = 30;
    closing.data.end = 32;

    PhraseNode node;
    node.data.start = 14;
    node.data.end = 28;
    node.data.AppendItem(0x101, new JDEntry(), 20);
    BuildBracketPairNode(node, opening, closing);
    EXPECT_EQ(node.data.start, 10u);
    EXPECT_EQ(node.data.end, 32u);
    ASSERT_EQ(node.data.items.size(), 2u) << "the former items go";
    EXPECT_EQ(node.data.items[0].code, 226);
    EXPECT_EQ(node.data.items[0].offset, 12);
    ASSERT_NE(node.data.items[0].entry, nullptr);
    EXPECT_EQ(node.data.items[0].entry->headword, "(");
    EXPECT_NE(node.data.items[0].entry, openingEntry) << "a copy of its own";
    EXPECT_EQ(node.data.items[1].code, 227);
    EXPECT_EQ(node.data.items[1].offset, 30);
    EXPECT_EQ(node.data.items[1].entry, nullptr) << "a closing without entry and no built-in one installed";
    // One default position per item, the list length that IsTwoItemSpecial asks for.
    EXPECT_EQ(node.extraPositions, (std::vector<JDTransPos>{{}, {}}));
}

TEST(PhraseQueries, TheFirstChildWithAnAspectCodeGivesIt)
{
    JDPattern plain;
    plain.rinfo = {30};
    JDPattern aspect;
    // The expected code 3 is neither first nor last, so returning either end of the list would
    // fail.
    aspect.rinfo = {84, 3, 5};
    struct Row {
        const char* name;
        std::vector<const JDPattern*> children;  // null: a child without a frame
        std::int32_t code;
    };
    const std::vector<Row> rows = {
        {"second child", {&plain, &aspect}, 3},
        {"none carries one", {&plain, &plain}, 0},
        {"a child without a frame ends the walk", {&plain, nullptr, &aspect}, 0},
        {"no children", {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PhraseNode node;
        for (const JDPattern* pattern : row.children) {
            auto* child = new PhraseNode();
            if (pattern != nullptr) {
                // A child given no candidate is how a null row entry becomes a child without a
                // frame. The patterns are locals of the test and outlive the nodes pointing at
                // them.
                child->candidates.emplace_back();
                child->candidates.back().pattern = pattern;
            }
            node.AppendChild(child);
        }
        EXPECT_EQ(FirstChildMemberCode(&node), row.code);
        // The children were made with new while their parent is on the stack, so they are released
        // here; the guard covers the row without children.
        if (node.FirstChild() != nullptr)
            DeletePhraseTree(node.FirstChild());
    }
    EXPECT_EQ(FirstChildMemberCode(nullptr), 0);
}

namespace {

// A phrase of category under parent (or free), with needs mask formFlags.
PhraseNode* Phrase(std::vector<std::unique_ptr<PhraseNode>>& owned, PhraseNode* parent, std::int32_t category,
                   std::uint32_t needs)
{
    // The vector owns the nodes, and returned pointers stay valid as it grows because only the
    // unique_ptrs move. Only the upward link is set; the parent does not list the node as a child.
    owned.push_back(std::make_unique<PhraseNode>());
    PhraseNode* node = owned.back().get();
    node->kind = PhraseNode::kChartPhrase;
    node->data.category = category;
    node->formFlags = needs;
    node->parent = parent;
    return node;
}

}  // namespace

TEST(PhraseQueries, TheEffectiveNeedsMaskComesFromTheClauseAPhraseBelongsTo)
{
    constexpr std::int32_t kNoun = 0x10;
    constexpr std::int32_t kVerb = 33;
    std::vector<std::unique_ptr<PhraseNode>> owned;

    // A noun under a noun under a finite verb takes the verb's low half and keeps its own high half.
    PhraseNode* verb = Phrase(owned, nullptr, kVerb, 0x0000BEEF);
    PhraseNode* middle = Phrase(owned, verb, kNoun, 0x11112222);
    PhraseNode* noun = Phrase(owned, middle, kNoun, 0xAAAA5555);
    // 0xAAAA is the noun's own high half and 0xBEEF the verb's low half; nothing of the middle
    // noun's 0x11112222 shows up.
    EXPECT_EQ(EffectiveNeedsMask(*noun), 0xAAAABEEFu);
    EXPECT_EQ(EffectiveNeedsMask(*Phrase(owned, nullptr, 48, 0x1234)), 0x1234u) << "an adverb without a clause";

    // A plainly closing verb hanging on a phrase with attachment bit 2 answers for the grandparent.
    struct Case {
        const char* name;
        std::uint32_t needs;
        std::uint16_t particles;
        std::uint32_t parentState;
        bool grandparent;
        std::uint32_t expected;
    };
    // Bits count from 0, so 0x100 is bit 8, 0x2 is bit 1 and the parent state 0x4 is bit 2. The
    // first two rows yield the grandparent's 0x7777; each later row breaks one condition and gets
    // the clause's own mask back. The parent's 0x3333 is never the answer.
    const Case cases[] = {
        {"needs bit 8", 0x100, 0, 0x4, true, 0x7777},
        {"needs bit 1 on a chart phrase", 0x2, 0, 0x4, true, 0x7777},
        {"an identification particle keeps its own", 0x100, 1, 0x4, true, 0x100},
        {"no attachment bit 2 on the parent", 0x100, 0, 0x0, true, 0x100},
        {"no real grandparent", 0x100, 0, 0x4, false, 0x100},
        {"neither needs bit", 0x1, 0, 0x4, true, 0x1},
    };
    for (const Case& c : cases) {
        PhraseNode* top = Phrase(owned, nullptr, kVerb, 0x7777);
        PhraseNode* parent = Phrase(owned, c.grandparent ? top : nullptr, kNoun, 0x3333);
        parent->state = c.parentState;
        PhraseNode* clause = Phrase(owned, parent, kVerb, c.needs);
        clause->particleCount = c.particles;
        EXPECT_EQ(EffectiveNeedsMask(*clause), c.expected) << c.name;
    }
}
