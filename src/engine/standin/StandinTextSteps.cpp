/*
 * Two text steps around the morpheme lattice. The first gives the lattice its text and turns break
 * marks into hard boundaries; the second guesses an unknown word from a run of characters of one
 * script. Both convert between byte offsets and the lattice's character positions.
 */
#include "standin/StandinTextSteps.h"

#include "morph/MorphUnknownEntries.h"
#include "text/SJISText.h"

#include <cctype>

namespace {

enum class Script { Kanji, Hiragana, Katakana, Latin, Digit, Space, Other };

Script ScriptAt(const std::string& text, std::uint32_t at)
{
    const SJISChar c = SJISCharAtByte(text, at);
    if (c.IsKanji())
        return Script::Kanji;
    if (c.IsHiragana())
        return Script::Hiragana;
    // 0x815B is the long vowel mark; counting it as katakana keeps a word such as ラーメン in one run.
    if (c.IsKatakana() || c.IsHalfWidthKatakana() || c.Code() == 0x815B)
        return Script::Katakana;
    if (c.IsFullWidthDigit() || (c.Length() == 1 && std::isdigit(c.Byte(0))))
        return Script::Digit;
    if (c.IsFullWidthLetter() || (c.Length() == 1 && std::isalpha(c.Byte(0))))
        return Script::Latin;
    if (c.IsFullWidthSpace() || (c.Length() == 1 && std::isspace(c.Byte(0))))
        return Script::Space;
    return Script::Other;
}

}  // namespace

void StandinTextSteps::ApplyPreSubstitutions(MappedText& text, MorphLattice& lattice,
                                             const std::vector<BreakMark>& breaks, const std::vector<MorphSpan>&)
{
    // Must come first, because the positions looked up below refer to this text.
    lattice.SetText(text.Working());
    for (const BreakMark& mark : breaks) {
        if (mark.offset < 0 || static_cast<std::size_t>(mark.offset) >= text.SourceMapSize())
            continue;
        // A mark counts bytes of the source text, so it is mapped to the working text and then to
        // a character position.
        const std::int32_t working = text.SourceToWorking(static_cast<std::size_t>(mark.offset));
        const std::int32_t position = lattice.CharAt(static_cast<std::uint32_t>(working));
        // Position 0 and the end of the text are edges already and get no boundary.
        if (position > 0 && position < lattice.Size())
            lattice.SetHardBoundary(position);
    }
}

std::int32_t StandinTextSteps::AddUnknownCandidates(MorphLattice& lattice, JDDictSet&, const std::string&,
                                                    std::int32_t p, const MorphKanaTables& tables, int mode, bool)
{
    const std::int32_t n = lattice.Size();
    if (p < 0 || p >= n)
        return p;
    const std::string& text = lattice.Text();
    const Script script = ScriptAt(text, lattice.ByteOffset(p));
    std::int32_t end = p + 1;
    // The run grows forward from p only: in "ABC12", p = 0 gives "ABC", p = 1 gives "BC" and p = 3
    // gives "12". A space or other symbol stays a single character.
    if (script != Script::Other && script != Script::Space)
        while (end < n && ScriptAt(text, lattice.ByteOffset(end)) == script)
            ++end;
    const std::string surface = text.substr(lattice.ByteOffset(p), lattice.ByteOffset(end) - lattice.ByteOffset(p));
    std::unique_ptr<JDEntry> entry = MakeUnknownWordEntry(surface, 0x10, &tables, mode);
    if (!entry)
        return p;
    // release() gives up ownership of the entry, so entry must not be used after this call.
    lattice.AddCandidate(p, end - p,
                         std::make_unique<MorphCandidate>(p, end - p, surface, MorphClassCode{16, 0, 0},
                                                          JDEntryChain(entry.release()), nullptr, nullptr,
                                                          kMorphGuessed, 0));
    // The result is p on every path, so it does not tell whether a candidate was added.
    return p;
}
