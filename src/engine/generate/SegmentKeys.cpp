/*
 * Turns a Japanese text in Shift-JIS into dictionary lookup keys, stored as NUL-terminated strings
 * one after another in the caller's buffer. GetSegmentKeys cuts the text, has it analysed and
 * walks the positions, and WalkPosition makes keys from a position's alternatives: base forms,
 * headwords and the items attached to a word. Each key goes through AddSegmentKey, which drops
 * repeats and watches the space. The dictionaries and the analyzer stay loaded in one static
 * object between calls; no lock guards it, so calls must come one at a time.
 */
#include "generate/SegmentKeys.h"

#include "analysis/BData.h"
#include "analysis/KakariDB.h"
#include "dict/JDDictSet.h"
#include "dict/JDEnding.h"
#include "entry/JDEntry.h"
#include "generate/SjisLiteral.h"
#include "morph/JEMorph.h"
#include "pipeline/EngineStatus.h"
#include "text/SJISText.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

bool HasItems(const BData& node)
{
    return FirstItemAfterHead(node) < node.items.size();
}

constexpr std::size_t kInputBytes = 254;
// The buffer-style sizes count the NUL, so a surface holds at most 126 bytes of text.
constexpr std::size_t kSurfaceBytes = 127;  // with the NUL
constexpr std::size_t kStemBytes = 62;
constexpr std::size_t kKeyBytes = 63;
constexpr std::int32_t kNoun = 16;
constexpr std::int32_t kVerb = 33;

// The literals are converted to Shift-JIS once, so they can be compared byte by byte with input
// and headwords.
struct KeyTexts {
    std::string tilde = SjisLiteral("～");
    std::string ellipsis = SjisLiteral("…");
    std::string suru = SjisLiteral("する");
    std::string i = SjisLiteral("い");
    std::string tachi = SjisLiteral("たち");
    std::string arigatou = SjisLiteral("ありがとう");
    std::string arigatouKanji = SjisLiteral("有難う");
    std::vector<std::string> punctuation = {SjisLiteral("、"), SjisLiteral("，"), SjisLiteral("。"),
                                            SjisLiteral("．")};
    std::string fullWidthSpace = SjisLiteral("　");
};

const KeyTexts& Texts()
{
    static const KeyTexts texts;
    return texts;
}

bool TakesNoEnding(std::int32_t conjClass)
{
    switch (conjClass) {
    case 14: case 15: case 17: case 19: case 20: case 45: case 46: return true;
    default: return false;
    }
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool StartsWith(const std::string& text, const std::string& head)
{
    // The comparison is clipped to the text's length, so a text shorter than head is simply
    // unequal.
    return text.compare(0, head.size(), head) == 0;
}

// The byte where the last character of text starts.
std::size_t LastCharacterStart(const std::string& text)
{
    // The walk has to begin at the front: a second byte in Shift-JIS can look like a first byte or
    // a plain letter, so stepping back from the end could split a character. An empty text gives
    // 0.
    std::size_t at = 0;
    std::size_t last = 0;
    while (at < text.size()) {
        std::size_t bytes = 1;
        SJISCharCodeAt(text, at, bytes);
        last = at;
        at += bytes;
    }
    return last;
}

// Appends tail when the result stays below limit bytes.
void AppendWithin(std::string& text, const std::string& tail, std::size_t limit)
{
    // It is all or nothing: a tail that does not fit is left out whole, never cut. The limit
    // itself is excluded, so callers pass kKeyBytes + 1 to allow 63 bytes.
    if (text.size() + tail.size() < limit)
        text += tail;
}

// The headword of an entry as a key: with its dictionary ending, class 16 with "する" for its last
// character, classes without an ending as they stand.
std::string EntryKey(const JDEntry& entry)
{
    std::string key(CutToWholeCharacters(entry.headword, kKeyBytes));
    if (TakesNoEnding(entry.conjType))
        return key;
    if (entry.conjType == 16) {
        // The last character goes first, and する takes its place.
        key.resize(LastCharacterStart(key));
        AppendWithin(key, Texts().suru, kKeyBytes + 1);
        return key;
    }
    AppendWithin(key, DictionaryEnding(entry.conjType), kKeyBytes + 1);
    return key;
}

bool IsKatakanaRunCharacter(unsigned code)
{
    // The long vowel mark 0x815B lies outside the katakana block but occurs inside katakana words,
    // so it must not end a run.
    return (code >= 0x8340 && code <= 0x8396) || code == 0x815B;
}

bool IsKanji(unsigned code)
{
    return code >= 0x889F && code <= 0xEAA4;
}

// The bytes of the run at the start of text of characters that pass test.
std::size_t RunLength(const std::string& text, bool (*test)(unsigned))
{
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t bytes = 1;
        // A one-byte character ends the run whatever the test says, so the length is a multiple of
        // 2.
        if (!test(SJISCharCodeAt(text, at, bytes)) || bytes != 2)
            break;
        at += bytes;
    }
    return at;
}

// The leading katakana or kanji run of a long verb key, when enough follows it; empty otherwise.
std::string LeadingRun(const std::string& key, bool endingAppended)
{
    // A key that got no ending is credited 4 bytes. コピーする with its ending has 10 bytes and passes;
    // its katakana run is 6, 4 more follow, and コピー results. 勉強する with its ending has only 8 and
    // gives nothing.
    if (key.size() + (endingAppended ? 0 : 4) < 10)
        return {};
    std::size_t run = RunLength(key, IsKatakanaRunCharacter);
    // A katakana run of fewer than two characters does not count, and a kanji run is tried
    // instead.
    if (run < 4)
        run = RunLength(key, IsKanji);
    if (run < 4 || key.size() < run + 4)
        return {};
    return key.substr(0, run);
}

struct KeyWalk {
    // A view only: the text belongs to GetSegmentKeys and must outlive the walk.
    std::string_view input;
    SegmentKeyBuffer& keys;
    int mode;
    // Once set it stays set, and both store methods answer false from then on. A key that was
    // skipped as a repeat is no failure.
    bool failed = false;

    bool Store(const std::string& key)
    {
        if (AddSegmentKey(keys, key) == EG_ERR_MEMORY)
            failed = true;
        return !failed;
    }
    bool StoreItems(const BData& node)
    {
        if (AddItemKeys(keys, input, node) == EG_ERR_MEMORY)
            failed = true;
        return !failed;
    }
};

// What one position leaves for the next.
struct PositionState {
    std::int32_t category = 0;
    bool symbol = false;
};

// One pass over the alternatives of a position; false when the buffer ran out.
bool WalkPosition(KeyWalk& walk, const BData& position, const PositionState& previous, bool filter, int startCount,
                  PositionState& state, bool& itemKeysDone)
{
    const KeyTexts& texts = Texts();
    // In mode 1 every alternative may add keys; in other modes the first one that gets past the
    // tests below ends the walk.
    for (const BData* node = &position; node != nullptr; node = node->nextAlternative) {
        const std::string surface = CopySurface(walk.input, kSurfaceBytes, *node, false);
        const std::string stem = CopySurface(walk.input, kSurfaceBytes, *node, true);
        // The first pass leaves out this verb reading of a word in い. GetSegmentKeys repeats the
        // walk without the filter if no key came of it, so the reading still serves as a last
        // resort.
        if (filter && node->category == kVerb && node->kind == 2 && !HasItems(*node) && surface.size() > 2 &&
            EndsWith(surface, texts.i))
            continue;
        // After a bare noun たち is the plural ending, as in 子供たち, so a verb reading with that stem
        // is dropped in both passes.
        if (previous.category == kNoun && node->category == kVerb && stem.size() == 4 && StartsWith(stem, texts.tachi))
            continue;
        // An alternative with this flag counts only while the position has stored no key.
        if (walk.keys.count > startCount && (node->flags & 1u) != 0)
            continue;
        if (node->entry == nullptr)
            continue;
        const JDEntry& entry = *node->entry;
        std::string headword(CutToWholeCharacters(entry.headword, kKeyBytes));
        if (headword == texts.tilde || headword == texts.ellipsis) {
            // The symbol itself makes no key, but the next position has to know of it: a する right
            // after it is not stored.
            state.symbol = true;
            // Item keys are taken from one alternative of the position only, and the mark carries
            // over to the second pass.
            if (!itemKeysDone && !walk.StoreItems(*node))
                return false;
            itemKeysDone = true;
            continue;
        }
        if (std::find(texts.punctuation.begin(), texts.punctuation.end(), headword) != texts.punctuation.end())
            continue;
        std::string key(CutToWholeCharacters(stem, kStemBytes));
        const std::int32_t workClass = (node->flags & 1u) != 0 ? 1 : entry.conjType;
        // The ending of the form found in the text is taken off before the dictionary ending goes
        // on. If the table gives み for 読み and む as the dictionary ending, 4 bytes shrink to 読 and
        // grow to 読む.
        const std::string formEnding = FormEnding(workClass, node->headTag);
        // The min keeps the size from going below zero when the ending is longer than the key.
        key.resize(key.size() - std::min(key.size(), formEnding.size()));
        bool endingAppended = false;
        // For class 16 the last character is exchanged for する in both key and headword, so the two
        // stay comparable.
        if (entry.conjType == 16) {
            key.resize(LastCharacterStart(key));
            headword.resize(LastCharacterStart(headword));
            AppendWithin(key, texts.suru, kKeyBytes + 1);
            AppendWithin(headword, texts.suru, kKeyBytes + 1);
            endingAppended = true;
        } else if (!TakesNoEnding(entry.conjType)) {
            const std::string ending = DictionaryEnding(workClass);
            // This repeats the test inside AppendWithin, which does not report whether it
            // appended; LeadingRun needs to know.
            endingAppended = !ending.empty() && key.size() + ending.size() < kKeyBytes + 1;
            AppendWithin(key, ending, kKeyBytes + 1);
            AppendWithin(headword, DictionaryEnding(entry.conjType), kKeyBytes + 1);
        }
        if (walk.mode != 1) {
            // The text's own spelling wins for flagged nodes and for words written in hiragana
            // whose headword is not; otherwise the headword is the key.
            const bool surfaceKey = (node->flags & 1u) != 0 || (IsAllHiragana(key) && !IsAllHiragana(headword));
            if (!(previous.symbol && key == texts.suru) && !walk.Store(surfaceKey ? key : headword))
                return false;
            // Returning here gives the position one word key at most, plus its item keys.
            return walk.StoreItems(*node);
        }
        bool followsSymbolVerb = false;
        if (previous.symbol && key == texts.suru)
            followsSymbolVerb = true;
        else if (!walk.Store(key))
            return false;
        // A longer form such as ありがとうございます also yields the bare word and its kanji spelling.
        if (StartsWith(key, texts.arigatou) && key.size() > texts.arigatou.size() &&
            (!walk.Store(texts.arigatou) || !walk.Store(texts.arigatouKanji)))
            return false;
        if (node->category == kVerb) {
            const std::string run = LeadingRun(key, endingAppended);
            if (!run.empty() && !walk.Store(run))
                return false;
        }
        if (!itemKeysDone && !walk.StoreItems(*node))
            return false;
        itemKeysDone = true;
        // A する after a symbol contributes only its items, so its headwords are left out as well.
        if (followsSymbolVerb)
            continue;
        // Entries chained to this one each add their headword; spellings already stored are
        // dropped by AddSegmentKey.
        for (const JDEntry* e = &entry; e != nullptr; e = e->next)
            if (!walk.Store(EntryKey(*e)))
                return false;
    }
    return true;
}

// The analyzer of the last set analysed over, with its tables loaded, and the set of system
// dictionaries that keys are looked up in: loading them costs many analyses, so they are kept
// until the engine ends or another set is asked for.
struct KeyAnalyzers {
    // Not owned: it names the set the analyzer was loaded from, which may be systemSet. The
    // analyzer therefore has to go before that set does.
    JDDictSet* set = nullptr;
    std::unique_ptr<JEMorph> morph;
    std::string systemFolder;
    std::unique_ptr<JDDictSet> systemSet;
};

KeyAnalyzers& Analyzers()
{
    static KeyAnalyzers analyzers;
    return analyzers;
}

// The set of the system dictionaries of folder (code "00"); null when they do not open.
JDDictSet* SystemSet(const std::string& folder)
{
    KeyAnalyzers& analyzers = Analyzers();
    if (analyzers.systemSet != nullptr && analyzers.systemFolder == folder)
        return analyzers.systemSet.get();
    // The analyzer working over the old system set is released first, so it does not outlive its
    // tables. One loaded from another set is kept.
    if (analyzers.set == analyzers.systemSet.get()) {
        analyzers.morph.reset();
        analyzers.set = nullptr;
    }
    // The old set and folder are cleared before opening, so after a failure nothing stale is found
    // and the next call tries again.
    analyzers.systemSet.reset();
    analyzers.systemFolder.clear();
    auto set = std::make_unique<JDDictSet>();
    if (!set->SetSystemDir(folder) || !set->OpenSystemDictionaries("00"))
        return nullptr;
    analyzers.systemSet = std::move(set);
    analyzers.systemFolder = folder;
    return analyzers.systemSet.get();
}

}  // namespace

std::string_view CutToWholeCharacters(std::string_view text, std::size_t maxBytes)
{
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t bytes = 1;
        SJISCharCodeAt(text, at, bytes);
        // A character that would cross the limit is left out whole: three two-byte characters with
        // a limit of 5 give 4 bytes.
        if (at + bytes > maxBytes)
            break;
        at += bytes;
    }
    return text.substr(0, at);
}

std::string TrimTrailingSpaces(const std::string& text)
{
    const std::string& wide = Texts().fullWidthSpace;
    // Marks the end of the last character that is no space. Going forward keeps characters whole,
    // and a text of spaces only comes out empty.
    std::size_t end = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t bytes = 1;
        const unsigned code = SJISCharCodeAt(text, at, bytes);
        const bool space = bytes == 1 ? (code == ' ' || (code >= 0x09 && code <= 0x0D))
                                      : text.compare(at, bytes, wide) == 0;
        at += bytes;
        if (!space)
            end = at;
    }
    return text.substr(0, end);
}

bool IsAllHiragana(std::string_view text)
{
    // Hiragana take two bytes each, so an odd length already rules them out. Empty text does not
    // count as hiragana.
    if (text.empty() || text.size() % 2 != 0)
        return false;
    for (std::size_t at = 0; at < text.size(); at += 2) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const auto trail = static_cast<unsigned char>(text[at + 1]);
        if (lead != 0x82 || trail < 0x9F || trail > 0xF1)
            return false;
    }
    return true;
}

int AddSegmentKey(SegmentKeyBuffer& keys, const std::string& key)
{
    // A single hiragana is no useful key and is refused like an empty one. The answer 0 means
    // nothing was added, which also holds for a repeat.
    if (key.empty() || (key.size() == 2 && IsAllHiragana(key)))
        return 0;
    // The buffer has no index, so the stored strings are walked from NUL to NUL. Only used bounds
    // the walk, and it must stay exact.
    for (int at = 0; at < keys.used;) {
        const char* stored = keys.buffer + at;
        const std::size_t length = std::strlen(stored);
        if (key == std::string_view(stored, length))
            return 0;
        at += static_cast<int>(length) + 1;
    }
    const int bytes = static_cast<int>(key.size()) + 1;
    // The NUL counts, so a key of 4 bytes needs 5 free. On failure the buffer and its counters are
    // unchanged.
    if (bytes > keys.remaining)
        return EG_ERR_MEMORY;
    std::memcpy(keys.buffer + keys.used, key.c_str(), key.size() + 1);
    keys.used += bytes;
    keys.remaining -= bytes;
    ++keys.count;
    return bytes;
}

int AddItemKeys(SegmentKeyBuffer& keys, std::string_view input, const BData& node)
{
    int added = 0;
    for (std::size_t i = FirstItemAfterHead(node); i < node.items.size(); ++i) {
        // Items with any of these four bits set in their code give no key.
        if ((node.items[i].code & 0xF000) != 0)
            continue;
        const auto from = static_cast<std::size_t>(std::max(node.items[i].offset, 0));
        // An item reaches to the start of the next one, even if that one is skipped, and the last
        // reaches to the end of the node.
        const std::size_t to = i + 1 < node.items.size() ? static_cast<std::size_t>(std::max(node.items[i + 1].offset, 0))
                                                         : node.end;
        // Only 4 to 39 bytes are taken. Items at 4 and 10 in a node ending at 12 give one key, ～
        // and the 6 bytes from 4; the last item has only 2.
        if (to > input.size() || from >= to || to - from < 4 || to - from > 39)
            continue;
        const int result = AddSegmentKey(keys, Texts().tilde + std::string(input.substr(from, to - from)));
        // Errors are recognised by their negative value and end the loop; keys added before stay
        // in the buffer.
        if (result < 0)
            return result;
        if (result > 0)
            ++added;
    }
    return added;
}

std::string CopySurface(std::string_view input, std::size_t outSize, const BData& node, bool stemOnly)
{
    std::size_t end = node.end;
    // The stem stops where the first item after the head begins. Without items stem and surface
    // are the same.
    if (stemOnly && HasItems(node))
        end = static_cast<std::size_t>(std::max(node.items[FirstItemAfterHead(node)].offset, 0));
    // Both bounds are clamped to the input, so a node reaching past the cut text gives a shorter
    // or empty piece.
    const std::size_t start = std::min<std::size_t>(node.start, input.size());
    end = std::clamp(end, start, input.size());
    // Without this test outSize - 1 would wrap to a huge limit.
    if (outSize == 0)
        return {};
    return TrimTrailingSpaces(std::string(CutToWholeCharacters(input.substr(start, end - start), outSize - 1)));
}

std::string FormEnding(std::int32_t conjClass, std::uint32_t mask)
{
    // Class 16 has its endings looked up under class 37.
    const auto* suffixes = JDGetConjSuffixes(conjClass == 16 ? 37 : conjClass);
    if (suffixes == nullptr)
        return {};
    for (const JDConjSuffix& suffix : *suffixes)
        if ((suffix.forms & mask) != 0)
            return suffix.text != nullptr ? suffix.text : "";
    return {};
}

std::string DictionaryEnding(std::int32_t conjClass)
{
    return FormEnding(conjClass, 0x100);
}

BData* AnalyzeForKeys(const std::string& text, JDDictSet& set)
{
    try {
        KeyAnalyzers& analyzers = Analyzers();
        // The analyzer is reused only for the very same set object; its tables are loaded again
        // for any other.
        if (analyzers.set != &set || analyzers.morph == nullptr) {
            // Clearing both before loading means a failed load leaves no analyzer paired with the
            // wrong set.
            analyzers.morph.reset();
            analyzers.set = nullptr;
            auto morph = std::make_unique<JEMorph>();
            if (!morph->LoadMorphTables(set))
                return nullptr;
            analyzers.morph = std::move(morph);
            analyzers.set = &set;
        }
        return analyzers.morph->AnalyzeMorphemes(text, {});
    } catch (...) {
        return nullptr;
    }
}

void ReleaseKeyAnalyzers()
{
    KeyAnalyzers& analyzers = Analyzers();
    // The analyzer goes before the system set it may have been loaded from.
    analyzers.morph.reset();
    analyzers.set = nullptr;
    analyzers.systemSet.reset();
    analyzers.systemFolder.clear();
}

int GetSegmentKeys(const std::string& systemFolder, int mode, const char* text, SegmentKeyBuffer& keys)
{
    // Null text is read as empty. The cut text is a local string because the walk keeps a view of
    // it.
    const std::string input(CutToWholeCharacters(text != nullptr ? text : "", kInputBytes));
    BData* analysis = nullptr;
    // If the dictionaries do not open, the loop below has nothing to walk and the answer is EG_OK
    // with no keys.
    if (JDDictSet* set = SystemSet(systemFolder))
        analysis = AnalyzeForKeys(input, *set);
    KeyWalk walk{input, keys, mode};
    PositionState previous;
    for (const BData* position = analysis; position != nullptr && !walk.failed; position = position->next) {
        PositionState state;
        bool itemKeysDone = false;
        const int startCount = keys.count;
        // False here means the buffer ran out, so the remaining positions are left alone.
        if (!WalkPosition(walk, *position, previous, true, startCount, state, itemKeysDone))
            break;
        // The second, unfiltered pass runs only when the first stored nothing. It shares state and
        // itemKeysDone, so a symbol already seen is remembered and item keys are not taken twice.
        if (keys.count == startCount && !WalkPosition(walk, *position, previous, false, startCount, state, itemKeysDone))
            break;
        // A word with items attached passes on category 0, so the たち rule applies only right after
        // a bare noun.
        previous.category = HasItems(*position) ? 0 : position->category;
        previous.symbol = state.symbol;
    }
    // The tree belongs to this method and is released after an early stop too. Keys stored before
    // a failure remain in the buffer.
    FreeNodeTree(analysis);
    return walk.failed ? EG_ERR_MEMORY : EG_OK;
}
