/*
 * Turns a stall, a position where analysis has no word to go on with, into guessed candidates in
 * the lattice. AddUnknownCandidates grows a run of one character class around the stall. A
 * katakana run goes through spelling-variant rules and the dictionaries before a noun is guessed;
 * other runs are cut at split points, and the stretches that cover the stall become words, with
 * penalties for odd brackets and punctuation. Those words are kept by run text, class, stall
 * offset and whole-run flag, so a run that comes back skips the work. Kept words hold plain
 * pointers into the process's entry store, so they are discarded as soon as that store's drop
 * count changes.
 */
#include "morph/MorphUnknownWords.h"

#include "dict/JDDictSet.h"
#include "entry/JDEntry.h"
#include "morph/JEMorph.h"
#include "morph/MorphLattice.h"
#include "morph/MorphUnknownEntries.h"
#include "text/SJISText.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <initializer_list>
#include <optional>

namespace {

constexpr std::int32_t kBracketPenalty = 45;
constexpr std::int32_t kEdgePunctuationPenalty = 10;
constexpr std::int32_t kOrdinalSplitPenalty = 100;
// VariantWalk takes two branches at a match, so this bounds the variants of one run: 5 matches
// give at most 2^5 = 32 texts to look up.
constexpr std::size_t kMaxVariantMatches = 5;
constexpr std::int32_t kNoun = 0x10;
constexpr std::int32_t kSymbol = 0xE0;
constexpr std::int32_t kParticle = 0x300;
constexpr std::int32_t kWholeRunZen = 83;
constexpr std::int32_t kWholeRunKou = 1;

constexpr unsigned kLongVowel = 0x815B;  // ー
constexpr unsigned kMiddleDot = 0x8145;  // ・
const char kOrdinalPrefix[] = "\x91\xE6";  // 第

bool OneOf(unsigned code, std::initializer_list<unsigned> set)
{
    return std::find(set.begin(), set.end(), code) != set.end();
}

// Every character of an unknown run is tested against these sets: switches, not searches.

// ( （ [ ［ 「 『 【 { ｛ 〈 《 ≪ ＜
bool IsOpeningBracket(unsigned c)
{
    switch (c) {
    case 0x28: case 0x8169: case 0x5B: case 0x816D: case 0x8175: case 0x8177: case 0x8179:
    case 0x7B: case 0x816F: case 0x8171: case 0x8173: case 0x81E1: case 0x8183:
        return true;
    default:
        return false;
    }
}

// ) ） ] ］ 」 』 】 } ｝ 〉 》 ≫ ＞
bool IsClosingBracket(unsigned c)
{
    switch (c) {
    case 0x29: case 0x816A: case 0x5D: case 0x816E: case 0x8176: case 0x8178: case 0x817A:
    case 0x7D: case 0x8170: case 0x8172: case 0x8174: case 0x81E2: case 0x8184:
        return true;
    default:
        return false;
    }
}

// , ， 、 。 . ． ! ！ ? ？
bool IsEdgePunctuation(unsigned c)
{
    // The order of the set does not matter. Both full stops count here although IsSeparateLetter
    // leaves them out: a stretch may contain one unsplit, yet it is penalised for beginning or
    // ending with it.
    return OneOf(c, {0x2C, 0x8143, 0x8141, 0x8142, 0x2E, 0x8144, 0x21, 0x8149, 0x3F, 0x8148});
}

// Both bracket sets, 及, and the punctuation without the two full stops (, ， 、 。 ! ！ ? ？).
bool IsSeparateLetter(unsigned c)
{
    switch (c) {
    case 0x8B79: case 0x2C: case 0x8143: case 0x8141: case 0x8142: case 0x21: case 0x8149: case 0x3F: case 0x8148:
        return true;
    default:
        return IsOpeningBracket(c) || IsClosingBracket(c);
    }
}

// あぁぃぅぇおぉわゎよょんゃゅょっーぱぴぷぺぽさ
bool IsParticleEnding(unsigned c)
{
    return OneOf(c, {0x82A0, 0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A8, 0x82A7, 0x82ED, 0x82EC, 0x82E6, 0x82E5, 0x82F1,
                     0x82E1, 0x82E3, 0x82C1, 0x815B, 0x82CF, 0x82D2, 0x82D5, 0x82D8, 0x82DB, 0x82B3});
}

// A one-byte digit or a full-width one (０-９), by its code.
bool IsDigit(unsigned code)
{
    return code < 0x100 ? std::isdigit(static_cast<int>(code)) != 0 : code >= 0x824F && code <= 0x8258;
}

// Calls visit with the code (SJISChar::Code) of each character of text, in order: two bytes at a
// lead byte before a byte that is not NUL, else one.
template <typename Visit>
void ForEachCode(const std::string& text, Visit&& visit)
{
    // The terminating NUL of c_str() makes reading at + 1 valid at the last byte. A lead byte that
    // ends the text sees that NUL and is visited alone as a one-byte code.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.c_str());
    for (std::size_t at = 0; at < text.size();) {
        if (IsSJISLeadByte(bytes[at]) && bytes[at + 1] != 0) {
            visit(bytes[at] * 256u + bytes[at + 1]);
            at += 2;
        } else {
            visit(static_cast<unsigned>(bytes[at]));
            at += 1;
        }
    }
}

// The text of positions [from, to) in out, which keeps its room.
void AssignBetween(const MorphLattice& lattice, std::int32_t from, std::int32_t to, std::string& out)
{
    // Positions count characters, so both ends are turned into byte offsets before the text is
    // cut.
    const std::uint32_t a = lattice.ByteOffset(from);
    out.assign(lattice.Text(), a, lattice.ByteOffset(to) - a);
}

// True where the lattice says no word may start. The run scan steps over such positions, and after
// an ordinal prefix MakeUnknownWords charges for splitting at one.
bool IsOpenInsideAlnum(const MorphLattice& lattice, std::int32_t i)
{
    return lattice.IsNoStart(i);
}

// The entry of an unknown word, borrowed from the entries the process keeps (the lattice keeps
// them valid while it holds a text), and its flags (MorphCandidate::EntryFlagsOf); an empty chain
// when none is made.
JDEntryChain UnknownWordChain(const std::string& surface, int categoryCode, const MorphKanaTables& tables, int mode,
                              std::uint32_t& entryFlags)
{
    const JDEntry* entry = KeptUnknownWordEntry(surface, categoryCode, &tables, mode, &entryFlags);
    return entry == nullptr ? JDEntryChain() : BorrowEntry(*entry);
}

// Walks the choices depth first, leaving a match out before applying it, and calls atEnd once for
// each finished text. The first text is therefore the state unchanged. With two matches the order
// is: neither, the second, the first, both.
void VariantWalk(const MappedText& state, const std::vector<KanaVariantMatch>& matches, std::size_t next,
                 const std::function<void(const MappedText&)>& atEnd)
{
    if (next >= matches.size()) {
        atEnd(state);
        return;
    }
    VariantWalk(state, matches, next + 1, atEnd);
    const KanaVariantMatch& match = matches[next];
    // Match offsets refer to the source text, while earlier replacements may have shifted the
    // working text, so the offset is mapped through the state. The min keeps it inside the map.
    const std::size_t at = static_cast<std::size_t>(
        state.SourceToWorking(std::min(match.offset, state.SourceMapSize() - 1)));
    const std::string& current = state.Working();
    if (current.compare(at, match.key.size(), match.key) != 0)
        return;  // an earlier rule rewrote this place
    // A rule that would delete the whole text is not applied. The branch without it has already
    // been walked, so nothing else is lost.
    if (match.value.empty() && at == 0 && match.key.size() == current.size())
        return;
    // The replacement is made in a copy, because the caller's state still serves the other
    // branches.
    MappedText applied = state;
    applied.Replace(at, match.key.size(), match.value);
    VariantWalk(applied, matches, next + 1, atEnd);
}

}  // namespace

// Gives the class by which runs are grown. The tests run from special cases to general ones, so
// their order decides the characters that several tests could accept. Dashes and the long vowel
// mark take their class from the character just before them, which means the class of a position
// is not a property of its character alone.
int CharClassAt(const MorphLattice& lattice, std::int32_t position, bool dot)
{
    const std::string& text = lattice.Text();
    const SJISChar c = SJISCharAtByte(text, lattice.ByteOffset(position));
    // This takes in one-byte brackets, punctuation and blanks too; callers that must stop at a
    // blank ask the lattice's IsSpace separately.
    if (c.Length() <= 1)
        return kCharAlnum;
    const unsigned code = c.Code();
    if (OneOf(code, {0x815C, 0x817C, 0x815D})) {  // ― － ‐
        const bool afterKatakana =
            position > 0 && SJISCharAtByte(text, lattice.ByteOffset(position - 1)).IsKatakana();
        return afterKatakana ? kCharKatakana : kCharAlnum;
    }
    if (c.IsFullWidthLetter() || c.IsFullWidthDigit() || c.IsGreek() || c.IsCyrillic() ||
        OneOf(code, {0x8144, 0x817B, 0x815E, 0x814C, 0x818C, 0x818D}))  // ． ＋ ／ ´ ′ ″
        return kCharAlnum;
    // The mark joins the kana before it, so らーめん stays one hiragana run instead of breaking at ー.
    // At the start of the text, or after anything but hiragana, it counts as katakana.
    if (code == kLongVowel) {
        const bool afterHiragana =
            position > 0 && SJISCharAtByte(text, lattice.ByteOffset(position - 1)).IsHiragana();
        return afterHiragana ? kCharHiragana : kCharKatakana;
    }
    // With dot set, ・ links katakana words into one run. AddUnknownCandidates asks both ways: with
    // the dot for the end of the run, without it for the end of the first word.
    if (code == kMiddleDot && dot)
        return kCharKatakana;
    if (c.IsKatakana())
        return kCharKatakana;
    if (c.IsHiragana())
        return kCharHiragana;
    if (code >= 0xEF00 && code < 0xFA00)
        return kCharAlnum;
    if (c.IsKanji())
        return kCharKanji;
    return kCharSymbol;
}

// Fills boundaries with character offsets in strictly rising order, from 0 to the length of the
// run. A separate letter gets a split on both sides: ab(c gives 0, 2, 3, 4. With digitFlag a
// change between digit and non-digit splits as well: 12個 gives 0, 2, 3. An empty run leaves just
// the 0.
void UnknownRunBoundaries(const std::string& run, bool digitFlag, std::vector<std::int32_t>& boundaries)
{
    boundaries.assign(1, 0);
    std::int32_t k = 0;
    bool previousDigit = false;
    auto add = [&boundaries](std::int32_t b) {
        // Neighbouring separate letters ask for the same split twice. Dropping the repeat keeps
        // the offsets strictly rising, and MakeUnknownWords relies on that for its early break and
        // for stretches that are not empty.
        if (boundaries.back() < b)
            boundaries.push_back(b);
    };
    ForEachCode(run, [&](unsigned code) {
        const bool digit = IsDigit(code);
        if (IsSeparateLetter(code)) {
            add(k);
            add(k + 1);
        } else if (digitFlag && k > 0 && digit != previousDigit) {
            add(k);
        }
        previousDigit = digit;
        ++k;
    });
    add(k);
}

// Charges 45 for a closing bracket with nothing open and 45 for a bracket left open, so )a( costs
// 90. Only the depth is counted, not the kind: (」 counts as balanced. Edge punctuation adds 10 at
// either end, and a text that is one such mark is both its first and last character, so it costs
// 20.
std::int32_t BracketBalancePenalty(const std::string& text)
{
    std::int32_t open = 0;
    std::int32_t penalty = 0;
    bool any = false;
    unsigned first = 0;
    unsigned last = 0;
    ForEachCode(text, [&](unsigned c) {
        if (!any)
            first = c;
        any = true;
        last = c;
        if (IsOpeningBracket(c))
            ++open;
        else if (IsClosingBracket(c) && open > 0)
            --open;
        else if (IsClosingBracket(c))
            penalty += kBracketPenalty;
    });
    penalty += open * kBracketPenalty;
    if (any && IsEdgePunctuation(first))
        penalty += kEdgePunctuationPenalty;
    if (any && IsEdgePunctuation(last))
        penalty += kEdgePunctuationPenalty;
    return penalty;
}

// Collects up to maximum rule matches as byte offsets in text. A key ending in $ matches only at
// the end of the text, other keys wherever they occur. Matches come rule by rule, not by offset,
// and matches of different rules may overlap; VariantWalk checks that a key is still in place
// before replacing it.
void FindVariantRuleMatches(const KanaVariantTable& table, const std::string& text,
                            std::vector<KanaVariantMatch>& matches, std::size_t maximum)
{
    matches.clear();
    for (const auto& [rawKey, value] : table.table) {
        if (matches.size() >= maximum)
            return;
        std::string key = rawKey;
        const bool atEnd = !key.empty() && key.back() == '$';
        if (atEnd)
            key.pop_back();
        // A key that was empty, or was just the $, has nothing to match, and with length 0 the
        // search below would have no step to advance by.
        if (key.empty())
            continue;
        if (atEnd) {
            if (SJISEndsWith(text, key))
                matches.push_back({key, value, text.size() - key.size()});
            continue;
        }
        // The search resumes after the key just found, so matches of one rule do not overlap: a
        // four-byte key found at 2 is next looked for from 6.
        for (int at = SJISFind(text, key, 0); at >= 0 && matches.size() < maximum;
             at = SJISFind(text, key, static_cast<std::size_t>(at) + key.size()))
            matches.push_back({key, value, static_cast<std::size_t>(at)});
    }
}

// Looks up every variant, the unchanged text included, and adds the nouns found. A candidate
// carries the variant's spelling but covers the original start and length in the lattice, since
// that is the text it stands for. The count returned lets the caller decide whether a guess is
// still needed.
std::int32_t AddVariantDictionaryCandidates(MorphLattice& lattice, JDDictSet& set, std::int32_t start,
                                            std::int32_t length, const MappedText& state,
                                            const std::vector<KanaVariantMatch>& matches, std::size_t next)
{
    std::int32_t added = 0;
    VariantWalk(state, matches, next, [&](const MappedText& variant) {
        const std::string& text = variant.Working();
        if (text.empty())
            return;
        JDSetCursor cursor(text, 0);
        while (std::unique_ptr<JDRecord> record = set.FindNext(cursor)) {
            if (!record->IsWordEntry())
                continue;
            std::unique_ptr<JDEntry> entry = JDEntry::CreateFromRecord(*record, cursor.origin);
            if (!entry || entry->classCode != kNoun)
                continue;
            // The chain takes over the entry from the unique_ptr. The flags are 0 rather than
            // kMorphGuessed because this word comes from a dictionary.
            lattice.AddCandidate(start, length, text, MorphClassCode{kNoun, 0, 0}, JDEntryChain(entry.release()), 0u,
                                 0);
            ++added;
        }
    });
    return added;
}

// Appends to results without clearing it, beginning with text unchanged. Nothing removes
// duplicates if two sets of rules lead to the same spelling.
void EnumerateKatakanaVariants(const std::string& text, const std::vector<KanaVariantMatch>& matches,
                               std::vector<std::string>& results)
{
    VariantWalk(MappedText(text), matches, 0, [&results](const MappedText& variant) {
        results.push_back(variant.Working());
    });
}

// Here length covers the run with its middle dots, and wordLength stops at the first character
// that is not katakana by itself. For アイ・ウ the dictionaries are asked for all 4 characters, while
// the guessed noun is the 2 of アイ.
void AddKatakanaCandidates(JDDictSet& set, const MorphKanaTables& tables, MorphLattice& lattice, std::int32_t start,
                           std::int32_t length, std::int32_t wordLength, const std::string& run, int mode, bool late)
{
    if (length >= 2 && tables.variants) {
        std::vector<KanaVariantMatch> matches;
        FindVariantRuleMatches(*tables.variants, run, matches, kMaxVariantMatches);
        const std::int32_t added =
            AddVariantDictionaryCandidates(lattice, set, start, length, MappedText(run), matches, 0);
        // A dictionary hit makes the guess unnecessary, except on a late call, which adds the
        // guess as well.
        if (added > 0 && !late)
            return;
    }
    const std::string word = SJISSubstr(run, 0, static_cast<std::size_t>(wordLength));
    std::uint32_t entryFlags = 0;
    JDEntryChain entry = UnknownWordChain(word, kNoun, tables, mode, entryFlags);
    lattice.AddCandidate(start, wordLength, word, MorphClassCode{kNoun, 0, 0}, std::move(entry), kMorphGuessed, 0,
                         entryFlags);
}

// Expects the run's text in m_unknownRun, put there by AddUnknownCandidates. Positions in words
// are relative to start, so the list fits wherever the same run occurs, while p, start and end are
// lattice positions. After an ordinal prefix it also changes the lattice's flags, which is why
// such a result must not be kept.
void JEMorph::MakeUnknownWords(MorphLattice& lattice, std::int32_t start, std::int32_t end, std::int32_t p, int c,
                               bool digitFlag, const MorphKanaTables& tables, int mode,
                               std::vector<UnknownWordForm>& words)
{
    words.clear();
    std::vector<std::int32_t>& boundaries = m_unknownBoundaries;
    UnknownRunBoundaries(m_unknownRun, digitFlag, boundaries);
    // After an ordinal prefix, the split points inside a run of letters or digits as they were
    // before any candidate cleared them.
    std::vector<bool>& open = m_unknownOpen;
    // One flag more than the run has characters, since a split point may lie at the very end of
    // the run.
    open.clear();
    if (digitFlag)
        for (std::int32_t k = 0; k <= end - start; ++k)
            open.push_back(IsOpenInsideAlnum(lattice, start + k));
    const bool wholeRun = lattice.IsWholeRun(start);
    // Takes the pairs of split points with start + b1 <= p < start + b2. With splits 0, 2, 3, 4
    // and the stall at offset 2 these are 0-3, 2-3, 0-4 and 2-4.
    for (std::size_t e = 0; e < boundaries.size(); ++e) {
        const std::int32_t b2 = boundaries[e];
        if (start + b2 <= p)
            continue;
        for (std::size_t s = 0; s < e; ++s) {
            const std::int32_t b1 = boundaries[s];
            // Split points rise, so later ones lie beyond the stall too.
            if (start + b1 > p)
                break;
            std::string& text = m_unknownText;
            AssignBetween(lattice, start + b1, start + b2, text);
            std::int32_t penalty = BracketBalancePenalty(text);
            if (digitFlag) {
                for (std::int32_t b : {b1, b2}) {
                    // Tests the saved flag, not the lattice's: several stretches share a split
                    // point, and the first of them clears it in the lattice. Each must still pay
                    // its 100, or 200 when both ends are such points.
                    if (open[static_cast<std::size_t>(b)]) {
                        penalty += kOrdinalSplitPenalty;
                        lattice.ClearInsideAlnum(start + b);
                    }
                }
            }
            static const std::string kNoText;
            const bool empty = lattice.EmptyInput();
            // The category chooses the template the entry is made from. The word's own class stays
            // kNoun below, for symbols too.
            const std::int32_t category = !empty && IsAllFullWidthSymbols(text) ? kSymbol : kNoun;
            std::uint32_t entryFlags = 0;
            const JDEntry* entry = KeptUnknownWordEntry(empty ? kNoText : text, category, &tables, mode, &entryFlags);
            words.push_back({b1, b2, penalty, kNoun, entry, entryFlags, b1 == 0 && b2 == end - start && wholeRun});
        }
    }

    // Hiragana runs that end like a particle also get particle candidates for their endings.
    const std::int32_t length = end - start;
    if (c == kCharHiragana && length >= 2 &&
        IsParticleEnding(SJISCharAtByte(lattice.Text(), lattice.ByteOffset(end - 1)).Code())) {
        // Offers every proper ending without penalty and regardless of the stall: a run of 3
        // characters gives 2-3 and 1-3. The whole run is left to the noun candidates above.
        for (std::int32_t k = 1; k < length; ++k) {
            std::string& text = m_unknownText;
            AssignBetween(lattice, end - k, end, text);
            std::uint32_t entryFlags = 0;
            const JDEntry* entry = KeptUnknownWordEntry(text, kParticle, &tables, mode, &entryFlags);
            words.push_back({length - k, length, 0, kParticle, entry, entryFlags, false});
        }
    }
}

// Adds candidates around position p and returns where their run starts, which may lie before p. A
// position past the end is moved to the last character; an empty lattice gives 0 and a negative p
// comes back as it is, both without candidates.
std::int32_t JEMorph::AddUnknownCandidates(MorphLattice& lattice, JDDictSet& set, std::int32_t p,
                                           const MorphKanaTables& tables, int mode, bool late)
{
    const std::int32_t n = lattice.Size();
    if (p >= n) {
        if (n == 0)
            return 0;
        p = n - 1;
    }
    if (p < 0)
        return p;
    const int c = CharClassAt(lattice, p, false);

    std::int32_t start = p;
    // Walks left while the class stays the same, passing over no-start positions whatever their
    // class. A hard boundary lies in front of its character, so the run may include that character
    // but nothing before it. A stall on a space ends the walk at once, with the run starting at p.
    for (std::int32_t i = p;; --i) {
        const bool skip = i < p && IsOpenInsideAlnum(lattice, i);
        if (!skip && (CharClassAt(lattice, i, false) != c || lattice.IsSpace(i))) {
            start = i == p ? p : i + 1;
            break;
        }
        if (i == 0 || lattice.IsHardBoundary(i)) {
            start = i;
            break;
        }
    }
    // A run that the walk let begin inside an alphanumeric run of another class (the "12" of
    // "12個") would get only words that no path may start, and the sentence could not be analysed:
    // it begins where a word may begin.
    while (start < p && IsOpenInsideAlnum(lattice, start) && CharClassAt(lattice, start, false) != c)
        ++start;
    std::int32_t end = p + 1;
    std::int32_t limit = -1;
    for (; end < n; ++end) {
        if (lattice.IsHardBoundary(end))
            break;
        // The run must not end where no word may start, so such characters are taken in even when
        // their class differs.
        if (IsOpenInsideAlnum(lattice, end))
            continue;
        // Remembers the first position that is not katakana without the help of the dot. The run
        // itself may go on past it, because the test below accepts ・.
        if (c == kCharKatakana && limit < 0 && CharClassAt(lattice, end, false) != kCharKatakana)
            limit = end;
        if (CharClassAt(lattice, end, true) != c || lattice.IsSpace(end))
            break;
    }
    if (limit < 0)
        limit = end;
    if (end <= start || limit <= start)
        return p;

    // Reuses a member string for its storage; MakeUnknownWords reads the run from it, so it must
    // be filled before that call.
    std::string& run = m_unknownRun;
    AssignBetween(lattice, start, end, run);
    if (c == kCharKatakana) {
        AddKatakanaCandidates(set, tables, lattice, start, end - start, limit - start, run, mode, late);
        return start;
    }

    // The general branch: every stretch between two split points that covers the stall, kept for
    // the run unless it follows an ordinal prefix (which changes the lattice's flags), the text is
    // empty or the entries' English depends on the kana tables.
    const std::uint32_t runByte = lattice.ByteOffset(start);
    // Compares the two bytes in front of the run, and so needs at least two bytes there.
    const bool digitFlag = runByte >= 2 && lattice.Text().compare(runByte - 2, 2, kOrdinalPrefix) == 0;
    const bool wholeRun = lattice.IsWholeRun(start);
    const bool keepable = !digitFlag && !lattice.EmptyInput() && mode <= 1;
    const std::string_view runBytes = std::string_view(lattice.Text()).substr(runByte, run.size());
    // Part of the key, because the same run stalled at another character yields a different set of
    // stretches.
    const std::int32_t stall = p - start;
    std::optional<std::span<const UnknownWordForm>> kept;
    if (keepable)
        kept = m_keptUnknownWords.Find(runBytes, c, stall, wholeRun);
    if (!kept) {
        // Read before any entry is made. If making them causes the store to drop its entries, the
        // count has moved on by the time Keep compares it, and words with pointers to dropped
        // entries are not kept.
        const std::uint64_t drops = KeptUnknownEntriesDrops();
        MakeUnknownWords(lattice, start, end, p, c, digitFlag, tables, mode, m_unknownWords);
        if (keepable)
            m_keptUnknownWords.Keep(runBytes, c, stall, wholeRun, m_unknownWords, drops);
        // Keep copies the words, so the list just made can be read directly, whether or not it was
        // kept.
        kept = m_unknownWords;
    }
    for (const UnknownWordForm& word : *kept) {
        const std::uint32_t from = lattice.ByteOffset(start + word.from);
        const std::string_view text =
            std::string_view(lattice.Text()).substr(from, lattice.ByteOffset(start + word.to) - from);
        JDEntryChain entry = word.entry == nullptr ? JDEntryChain() : BorrowEntry(*word.entry);
        std::optional<std::uint32_t> entryFlags = word.entryFlags;
        if (entry && word.wholeRun) {
            // The kept entry is shared with other candidates and later sentences, so the two codes
            // are written into an entry of this candidate's own. The stored flags were worked out
            // for the entry before this change and are therefore withheld.
            entry = JDEntryChain(JDEntry::ShareEntry(*entry));
            entry->zen = kWholeRunZen;
            entry->kou = kWholeRunKou;
            entryFlags.reset();
        }
        lattice.AddCandidate(start + word.from, word.to - word.from, text, MorphClassCode{word.category, 0, 0},
                             std::move(entry), kMorphGuessed, word.penalty, entryFlags);
    }
    return start;
}

// Sets m_key and m_hash, which SlotOf reads. The three codes take a fixed number of bytes ahead of
// the run, so different requests cannot produce the same key bytes.
void KeptUnknownWords::MakeKey(std::string_view run, int charClass, std::int32_t stall, bool wholeRun)
{
    const std::int32_t codes[] = {charClass, stall, wholeRun ? 1 : 0};
    m_key.assign(reinterpret_cast<const char*>(codes), sizeof codes);
    m_key.append(run);
    // 0 marks a free slot.
    m_hash = std::max<std::size_t>(std::hash<std::string_view>{}(m_key), 1);
}

// Must run before kept words are read or added: a changed count means their entry pointers may no
// longer be valid.
void KeptUnknownWords::Check(std::uint64_t drops)
{
    if (drops == m_drops)
        return;
    Clear();
    m_drops = drops;
}

void KeptUnknownWords::Clear()
{
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_used = 0;
    m_keys.clear();
    m_words.clear();
}

// Finds the slot holding m_key, or the free slot where it belongs, by stepping on from the hash
// and wrapping at the end. The table must not be empty, and its size must be a power of two for
// the mask to work. The search ends because Keep lets at most half of the slots fill up.
std::size_t KeptUnknownWords::SlotOf() const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = m_hash & mask;
    for (; m_slots[i].hash != 0; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        // The hash and length are compared first to spare most of the byte comparisons; the bytes
        // decide, since different keys can share a hash.
        if (slot.hash == m_hash && slot.keyBytes == m_key.size() &&
            m_keys.compare(slot.key, slot.keyBytes, m_key) == 0)
            break;
    }
    return i;
}

// The span returned points into m_words, so it holds only until the next call that adds or clears
// words.
std::optional<std::span<const UnknownWordForm>> KeptUnknownWords::Find(std::string_view run, int charClass,
                                                                      std::int32_t stall, bool wholeRun)
{
    Check(KeptUnknownEntriesDrops());
    // Also covers the time before the first Keep, when there is no table for SlotOf to search.
    if (m_used == 0)
        return std::nullopt;
    MakeKey(run, charClass, stall, wholeRun);
    const Slot& slot = m_slots[SlotOf()];
    if (slot.hash == 0)
        return std::nullopt;
    return std::span<const UnknownWordForm>(m_words).subspan(slot.words, slot.wordCount);
}

// Stores a copy of words under the key of the run. The argument drops is the store's count from
// before the words were made. The words must not be a view into m_words, which grows here.
void KeptUnknownWords::Keep(std::string_view run, int charClass, std::int32_t stall, bool wholeRun,
                            std::span<const UnknownWordForm> words, std::uint64_t drops)
{
    Check(KeptUnknownEntriesDrops());
    if (drops != m_drops)
        return;
    // A full table is emptied as a whole, so no single key is ever removed and no probe sequence
    // is broken by a gap.
    if (m_used >= kLimit)
        Clear();
    if (m_slots.empty())
        m_slots.resize(2 * kLimit);
    MakeKey(run, charClass, stall, wholeRun);
    Slot& slot = m_slots[SlotOf()];
    if (slot.hash == 0) {
        ++m_used;
        slot.hash = m_hash;
        // The offset is taken before the append, so it marks where this key's bytes begin.
        slot.key = static_cast<std::uint32_t>(m_keys.size());
        slot.keyBytes = static_cast<std::uint32_t>(m_key.size());
        m_keys.append(m_key);
    }
    // Words kept again for the same run take the place of the ones before, which stay unread.
    slot.words = static_cast<std::uint32_t>(m_words.size());
    slot.wordCount = static_cast<std::uint32_t>(words.size());
    m_words.insert(m_words.end(), words.begin(), words.end());
}
