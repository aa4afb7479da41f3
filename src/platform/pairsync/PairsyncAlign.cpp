#include "pairsync/PairsyncAlign.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

#include "pairsync/PairsyncLexicon.h"

namespace pairsync {
namespace {

// Priors of the bead kinds, in kBeadKinds order: most pairs are 1-1.
constexpr double kPriors[6] = {0.89, 0.0099 / 2, 0.0099 / 2, 0.089 / 2, 0.089 / 2, 0.011};
// A sentence left without a partner costs this beyond its prior, whatever its length: measured by
// length alone a long dropped sentence would cost more than shifting several pairs to absorb it.
constexpr double kDropCost = 2.0;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int32_t kRowsPerReport = 1024;

// -log(2 * (1 - Phi(z))) for z >= 0; its asymptote where erfc underflows.
double ExactTailCost(double z)
{
    if (z < 30) return -std::log(std::erfc(z / std::sqrt(2.0)));
    return z * z / 2 + std::log(z) + 0.5 * std::log(3.14159265358979323846 / 2);
}

// The search evaluates the tail millions of times: a table with linear steps in between.
constexpr double kTailStep = 1.0 / 256;
constexpr int32_t kTailSize = 30 * 256 + 2;

double TailCost(double z)
{
    static const std::vector<double> table = [] {
        std::vector<double> t(kTailSize);
        for (int32_t k = 0; k < kTailSize; ++k) t[k] = ExactTailCost(k * kTailStep);
        return t;
    }();
    const double at = z / kTailStep;
    if (at >= kTailSize - 1) return ExactTailCost(z);
    const int32_t k = static_cast<int32_t>(at);
    return table[k] + (table[k + 1] - table[k]) * (at - k);
}

struct Band {
    std::vector<int32_t> lo, hi;      // per row, inclusive
    std::vector<size_t> offset;       // per row, into kind
    std::vector<uint8_t> kind;        // 1 + index into kBeadKinds of the best bead ending at the cell
};

// The lexicon's view of the search's cells: for the current row (English sentence i - 1 of the
// stretch) and the one before, what the English sentence and each Japanese sentence of the band
// match of each other, so that a bead's gain costs a few look-ups.
class RowMasks
{
public:
    RowMasks(const Lexicon& lexicon, int32_t enBegin, int32_t jaBegin, int32_t m)
        : m_lexicon(lexicon), m_matcher(lexicon), m_enBegin(enBegin), m_jaBegin(jaBegin)
    {
        for (auto& row : m_rows) row.pairs.assign(static_cast<size_t>(m) + 1, {});
    }
    // Row i (i >= 1) over columns [lo, hi]: column j holds English i - 1 against Japanese j - 1.
    void Start(int32_t i, int32_t lo, int32_t hi)
    {
        Row& row = m_rows[i % 2];
        row.i = i;
        row.lo = std::max(lo - 1, 1);
        row.hi = hi;
        m_matcher.SetEnglish(m_enBegin + i - 1);
        for (int32_t j = row.lo; j <= row.hi; ++j)
            row.pairs[static_cast<size_t>(j)] = m_matcher.Match(m_jaBegin + j - 1);
    }
    // English e - 1 against Japanese j - 1, for e the current row or the one before.
    Lexicon::Pair At(int32_t e, int32_t j) const
    {
        const Row& row = m_rows[e % 2];
        if (row.i == e && j >= row.lo && j <= row.hi) return row.pairs[static_cast<size_t>(j)];
        return m_lexicon.Match(m_enBegin + e - 1, m_jaBegin + j - 1);
    }
    // The gain of the bead of a English and b Japanese sentences (both 1 or 2) that ends at cell (i, j).
    double Gain(int32_t i, int32_t j, int32_t a, int32_t b) const
    {
        Lexicon::Mask english[2] = {0, 0};
        double gain = 0;
        for (int32_t g = j - b + 1; g <= j; ++g) {
            Lexicon::Mask japanese = 0;
            for (int32_t e = i - a + 1; e <= i; ++e) {
                const Lexicon::Pair pair = At(e, g);
                japanese |= pair.ja;
                english[i - e] |= pair.en;
            }
            gain += m_lexicon.JapaneseGain(m_jaBegin + g - 1, japanese);
        }
        for (int32_t e = i - a + 1; e <= i; ++e) gain += m_lexicon.EnglishGain(m_enBegin + e - 1, english[i - e]);
        return gain;
    }

private:
    struct Row {
        int32_t i = -1, lo = 1, hi = 0;
        std::vector<Lexicon::Pair> pairs;
    };
    const Lexicon& m_lexicon;
    Lexicon::Matcher m_matcher;
    int32_t m_enBegin, m_jaBegin;
    Row m_rows[2];
};

// Runs the search in one band; false when progress stopped it. `touched` tells whether the path
// ran along an edge of the band that is not an edge of the matrix.
bool Search(const CostModel& model, const Lexicon* lexicon, int32_t enBegin, int32_t jaBegin,
            const std::vector<double>& enSum, const std::vector<double>& jaSum, int32_t n, int32_t m,
            const std::vector<int32_t>& centers, int32_t halfWidth, const RowProgress& progress,
            std::vector<Bead>& beads, bool& touched)
{
    Band band;
    band.lo.resize(n + 1);
    band.hi.resize(n + 1);
    band.offset.resize(n + 2);
    for (int32_t i = 0; i <= n; ++i) {
        const int64_t center = centers[i];
        band.lo[i] = static_cast<int32_t>(std::max<int64_t>(0, center - halfWidth));
        band.hi[i] = static_cast<int32_t>(std::min<int64_t>(m, center + halfWidth));
        band.offset[i + 1] = band.offset[i] + static_cast<size_t>(band.hi[i] - band.lo[i] + 1);
    }
    band.kind.assign(band.offset[n + 1], 0);
    std::optional<RowMasks> masks;
    if (lexicon) masks.emplace(*lexicon, enBegin, jaBegin, m);

    // Costs of the last three rows, indexed by column.
    std::vector<double> rows[3];
    for (auto& row : rows) row.assign(static_cast<size_t>(m) + 1, kInfinity);
    auto at = [&](int32_t i, int32_t j) {
        if (i < 0 || j < band.lo[i] || j > band.hi[i]) return kInfinity;
        return rows[i % 3][static_cast<size_t>(j)];
    };
    for (int32_t i = 0; i <= n; ++i) {
        auto& row = rows[i % 3];
        if (i >= 3) std::fill(row.begin() + band.lo[i - 3], row.begin() + band.hi[i - 3] + 1, kInfinity);
        if (masks && i > 0) masks->Start(i, band.lo[i], band.hi[i]);
        for (int32_t j = band.lo[i]; j <= band.hi[i]; ++j) {
            double best = i == 0 && j == 0 ? 0 : kInfinity;
            uint8_t bestKind = 0;
            for (int k = 0; k < 6; ++k) {
                const int32_t a = kBeadKinds[k][0], b = kBeadKinds[k][1];
                if (a > i || b > j) continue;
                const double from = at(i - a, j - b);
                if (from == kInfinity) continue;
                double c = from + model.KindCost(k, enSum[i] - enSum[i - a], jaSum[j] - jaSum[j - b]);
                if (masks && a > 0 && b > 0) c -= kLexicalWeight * masks->Gain(i, j, a, b);
                if (c < best) {
                    best = c;
                    bestKind = static_cast<uint8_t>(k + 1);
                }
            }
            row[static_cast<size_t>(j)] = best;
            band.kind[band.offset[i] + static_cast<size_t>(j - band.lo[i])] = bestKind;
        }
        if (progress && i > 0 && (i % kRowsPerReport == 0 || i == n) && !progress(i)) return false;
    }

    touched = false;
    beads.clear();
    int32_t i = n, j = m;
    while (i > 0 || j > 0) {
        if ((j == band.lo[i] && j > 0) || (j == band.hi[i] && j < m)) touched = true;
        const uint8_t k = band.kind[band.offset[i] + static_cast<size_t>(j - band.lo[i])];
        if (k == 0) {  // unreachable within this band
            touched = true;
            beads.clear();
            return true;
        }
        const int32_t a = kBeadKinds[k - 1][0], b = kBeadKinds[k - 1][1];
        Bead bead{enBegin + i - a, jaBegin + j - b, a, b, 0};
        bead.cost = BeadCost(model, lexicon, bead, enSum[i] - enSum[i - a], jaSum[j] - jaSum[j - b]);
        bead.en -= enBegin;
        bead.ja -= jaBegin;
        beads.push_back(bead);
        i -= a;
        j -= b;
    }
    std::reverse(beads.begin(), beads.end());
    return true;
}

bool IsLatin(char16_t c)
{
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xFF01 && c <= 0xFF5E);
}

}  // namespace

void TextLengths(const std::vector<std::u16string_view>& en, const std::vector<std::u16string_view>& ja,
                 std::vector<double>& enLengths, std::vector<double>& jaLengths)
{
    enLengths.clear();
    jaLengths.clear();
    double enTotal = 0;
    for (const auto text : en) {
        enLengths.push_back(static_cast<double>(text.size()));
        enTotal += enLengths.back();
    }
    std::vector<double> latin;
    double latinTotal = 0, otherTotal = 0;
    for (const auto text : ja) {
        const auto count = static_cast<double>(std::count_if(text.begin(), text.end(), IsLatin));
        latin.push_back(count);
        jaLengths.push_back(static_cast<double>(text.size()) - count);
        latinTotal += count;
        otherTotal += jaLengths.back();
    }
    // A text mostly in Latin letters (its Japanese characters little more than full stops), or
    // too little English beyond the Latin part, says nothing of what a Japanese character is worth.
    const double rest = enTotal - latinTotal;
    const bool weigh = otherTotal > 0 && otherTotal >= latinTotal && rest >= enTotal / 10;
    const double ratio = weigh ? otherTotal / rest : 1;
    for (size_t j = 0; j < ja.size(); ++j) jaLengths[j] += latin[j] * ratio;
}

CostModel CostModel::ForTexts(const std::vector<double>& enLengths, const std::vector<double>& jaLengths)
{
    CostModel model;
    const double en = std::accumulate(enLengths.begin(), enLengths.end(), 0.0);
    const double ja = std::accumulate(jaLengths.begin(), jaLengths.end(), 0.0);
    if (en > 0 && ja > 0) model.m_ratio = ja / en;
    return model;
}

CostModel CostModel::Refit(const std::vector<Bead>& beads, const std::vector<double>& enLengths,
                           const std::vector<double>& jaLengths) const
{
    // The median of the squared, length-scaled differences of the 1-1 pairs, over the median of a
    // squared standard normal: pairs that the lengths got wrong weigh no more than their count.
    std::vector<double> spread;
    for (const auto& bead : beads) {
        if (bead.enCount != 1 || bead.jaCount != 1) continue;
        const double en = enLengths[bead.en], scaled = jaLengths[bead.ja] / m_ratio;
        spread.push_back((scaled - en) * (scaled - en) / std::max((en + scaled) / 2, 1.0));
    }
    CostModel model = *this;
    if (spread.size() < 20) return model;
    std::nth_element(spread.begin(), spread.begin() + static_cast<std::ptrdiff_t>(spread.size() / 2), spread.end());
    model.m_variance = std::max(spread[spread.size() / 2] / 0.4549, 1.0);
    return model;
}

double CostModel::Cost(int32_t enCount, int32_t jaCount, double enLength, double jaLength) const
{
    for (int k = 0; k < 6; ++k)
        if (kBeadKinds[k][0] == enCount && kBeadKinds[k][1] == jaCount) return KindCost(k, enLength, jaLength);
    return kInfinity;
}

double CostModel::KindCost(int kind, double enLength, double jaLength) const
{
    static const std::array<double, 6> priorCost = [] {
        std::array<double, 6> c{};
        for (int k = 0; k < 6; ++k) c[k] = -std::log(kPriors[k]);
        return c;
    }();
    if (kBeadKinds[kind][0] == 0 || kBeadKinds[kind][1] == 0) return priorCost[kind] + kDropCost;
    const double scaled = jaLength / m_ratio;
    const double mean = (enLength + scaled) / 2;
    const double z = std::fabs(scaled - enLength) / std::sqrt(m_variance * std::max(mean, 1.0));
    return priorCost[kind] + TailCost(z);
}

double BeadCost(const CostModel& model, const Lexicon* lexicon, const Bead& bead, double enLength, double jaLength)
{
    double cost = model.Cost(bead.enCount, bead.jaCount, enLength, jaLength);
    if (lexicon && bead.enCount > 0 && bead.jaCount > 0)
        cost -= kLexicalWeight * lexicon->BeadGain(bead.en, bead.enCount, bead.ja, bead.jaCount);
    return cost;
}

bool AlignStretch(const CostModel& model, const Lexicon* lexicon, const std::vector<double>& enLengths,
                  const std::vector<double>& jaLengths, int32_t enBegin, int32_t enEnd, int32_t jaBegin,
                  int32_t jaEnd, int32_t halfWidth, const RowProgress& progress, std::vector<Bead>& out)
{
    const int32_t n = enEnd - enBegin, m = jaEnd - jaBegin;
    std::vector<double> enSum(static_cast<size_t>(n) + 1, 0), jaSum(static_cast<size_t>(m) + 1, 0);
    for (int32_t i = 0; i < n; ++i) enSum[i + 1] = enSum[i] + enLengths[enBegin + i];
    for (int32_t j = 0; j < m; ++j) jaSum[j + 1] = jaSum[j] + jaLengths[jaBegin + j];

    // The first band follows the diagonal and must at least keep up with its slope from row to
    // row, with room for a 2-2 bead; a wider one follows the path the narrower one found.
    const int32_t full = std::max(n, m);
    int32_t width = halfWidth <= 0 ? full : std::max(halfWidth, (n == 0 ? 0 : (m + n - 1) / n) + 2);
    std::vector<int32_t> centers(static_cast<size_t>(n) + 1);
    for (int32_t i = 0; i <= n; ++i) centers[i] = n == 0 ? 0 : static_cast<int32_t>(static_cast<int64_t>(i) * m / n);
    std::vector<Bead> beads;
    for (;;) {
        width = std::min(width, full);
        bool touched = false;
        if (!Search(model, lexicon, enBegin, jaBegin, enSum, jaSum, n, m, centers, width, progress, beads, touched))
            return false;
        if (!touched || width >= full) break;
        width *= 2;
        if (!beads.empty()) {
            for (const auto& bead : beads)
                for (int32_t a = 0; a <= bead.enCount; ++a) centers[bead.en + a] = bead.ja + (a == 0 ? 0 : bead.jaCount);
        }
    }
    for (auto& bead : beads) {
        bead.en += enBegin;
        bead.ja += jaBegin;
    }
    out.insert(out.end(), beads.begin(), beads.end());
    return true;
}

}  // namespace pairsync
