#pragma once

// Sentence alignment: dynamic programming over the UTF-16 lengths of two sentence lists and, when
// the caller's lexicon is at hand, over the words of one that translate words of the other, with
// beads of 1-1, 1-0, 0-1, 2-1, 1-2 and 2-2 sentences, searched in a band around the diagonal that
// widens until the best path stays clear of its edges.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace pairsync {

class Lexicon;

// A bead: the first English and Japanese sentence it covers and how many of each.
struct Bead {
    int32_t en = 0;
    int32_t ja = 0;
    int32_t enCount = 0;
    int32_t jaCount = 0;
    double cost = 0;
    bool operator==(const Bead& other) const
    {
        return en == other.en && ja == other.ja && enCount == other.enCount && jaCount == other.jaCount;
    }
};

// The lengths the model compares: an English sentence's UTF-16 length; a Japanese sentence's
// Japanese characters plus its Latin ones (letters, digits, ASCII symbols and blanks, either
// width) each weighed as ratio-many Japanese characters, the ratio being the rest of the Japanese
// text's over the rest of the English text's. Names, commands and numbers are carried over as
// they stand, so counted one for one they would make a sentence full of them look several times
// longer than its English. When Latin characters make up most of the Japanese text, or nearly as
// much as the English text, the Japanese lengths are the plain UTF-16 ones.
void TextLengths(const std::vector<std::u16string_view>& en, const std::vector<std::u16string_view>& ja,
                 std::vector<double>& enLengths, std::vector<double>& jaLengths);

// The cost of a bead: minus the log of its kind's prior and of the chance that the two lengths,
// scaled by the texts' length ratio, differ as much as they do; a 1-0 or 0-1 bead adds a fixed cost.
class CostModel
{
public:
    // The ratio is the Japanese text's total length over the English one's (1 when either is empty).
    static CostModel ForTexts(const std::vector<double>& enLengths, const std::vector<double>& jaLengths);
    // The same ratio with the variance the 1-1 beads of a first alignment show (unchanged when
    // there are too few of them).
    CostModel Refit(const std::vector<Bead>& beads, const std::vector<double>& enLengths,
                    const std::vector<double>& jaLengths) const;
    double Cost(int32_t enCount, int32_t jaCount, double enLength, double jaLength) const;
    // The same for a kind given by its place in kBeadKinds.
    double KindCost(int kind, double enLength, double jaLength) const;
    double Ratio() const { return m_ratio; }
    double Variance() const { return m_variance; }

private:
    double m_ratio = 1;
    // Of the scaled length difference per character of the English side, until the texts give theirs.
    double m_variance = 6.8;
};

// The bead kinds in the order the search tries them: {English sentences, Japanese sentences}.
inline constexpr int32_t kBeadKinds[6][2] = {{1, 1}, {1, 0}, {0, 1}, {2, 1}, {1, 2}, {2, 2}};

// How much a bead's lexical gain counts against its length cost.
inline constexpr double kLexicalWeight = 1.0;

// The cost of a bead of the given lengths at the given place: the length model's, less the
// lexicon's gain for its words when there is a lexicon.
double BeadCost(const CostModel& model, const Lexicon* lexicon, const Bead& bead, double enLength, double jaLength);

// Called with the English sentences of the stretch done so far; false stops the search.
using RowProgress = std::function<bool(int32_t rowsDone)>;

// Aligns English sentences [enBegin, enEnd) with Japanese sentences [jaBegin, jaEnd) (indexes into
// the length lists, and into the lexicon's lists when it is not null) and appends the beads in
// order. The band starts at `halfWidth` sentences either side of the diagonal and doubles while the
// path touches its edge; 0 searches the full matrix. Returns false, with out unchanged, when
// progress asked to stop.
bool AlignStretch(const CostModel& model, const Lexicon* lexicon, const std::vector<double>& enLengths,
                  const std::vector<double>& jaLengths, int32_t enBegin, int32_t enEnd, int32_t jaBegin,
                  int32_t jaEnd, int32_t halfWidth, const RowProgress& progress, std::vector<Bead>& out);

inline constexpr int32_t kDefaultHalfWidth = 32;

}  // namespace pairsync
