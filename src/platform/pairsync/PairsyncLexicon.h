#pragma once

// What the words of two sentence lists say about their pairing: the Japanese sentences' words (from
// the caller's morphology) with their English equivalents (from the caller's dictionary), and the
// English sentences' words, so that a bead whose English holds the equivalents of its Japanese
// words can be rewarded beside its lengths, and one that leaves words of either side unexplained
// can be charged.
//
// Each side's items weigh by how telling a match is. A Japanese word: the chance p that its
// sentence's translation holds one of its equivalents against the chance q that an English
// sentence holds one at all (the share of the text's English sentences that do, drawn towards a
// prior). An English word: the chance p' that its sentence's original has a word it is an
// equivalent of against the chance q' that a Japanese sentence has one. In a bead of both
// languages a matched item gains log(p / q), an unmatched one log((1 - p) / (1 - q)) (a loss); an
// item alone in a bead of one language, or one that no sentence of the other side could match,
// weighs nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pairsync/PairsyncAlign.h"

namespace pairsync {

// Asks the caller's morphology (the words of a Japanese text, in their dictionary form) or its
// dictionary (the English equivalents of a word): fills out with the answer's strings and returns
// the caller's answer, negative to stop the run.
using LexiconQuery = std::function<int32_t(std::u16string_view text, std::vector<std::u16string>& out)>;

// Called with the Japanese sentences looked up so far; false stops the look-up.
using LookupProgress = std::function<bool(int32_t done)>;

class Lexicon
{
public:
    // One bit per item of a sentence: the words of a Japanese sentence, the words of an English one.
    using Mask = uint64_t;
    static constexpr int kMaxWords = 64;
    // What an English sentence and a Japanese sentence match of each other: the Japanese words
    // whose equivalents the English holds, the English words that are equivalents of them.
    struct Pair {
        Mask ja = 0, en = 0;
    };

    // Looks up every Japanese sentence's words and their equivalents (each distinct word once) and
    // tokenises the English sentences. Returns 0, or the first negative answer of a query, or
    // kAlCancelled when progress asked to stop; the lexicon is then empty.
    int32_t Build(const std::vector<std::u16string_view>& en, const std::vector<std::u16string_view>& ja,
                  const LexiconQuery& morph, const LexiconQuery& dict, const LookupProgress& progress);

    // No Japanese word with equivalents: the lexicon adds nothing.
    bool Empty() const { return m_wordCount == 0; }

    Pair Match(int32_t en, int32_t ja) const;
    // The gain of a Japanese sentence in a bead whose English matches the words of the mask; the
    // same of an English sentence.
    double JapaneseGain(int32_t ja, Mask matched) const;
    double EnglishGain(int32_t en, Mask matched) const;
    // The gain of a bead, from scratch: 0 for a bead of one language.
    double BeadGain(int32_t en, int32_t enCount, int32_t ja, int32_t jaCount) const;

    // p and p' from the 1-1 beads of an alignment: the shares of their items that match (each
    // unchanged when they hold too few items).
    Lexicon Refit(const std::vector<Bead>& beads) const;

    // Answers Match for one English sentence at a time by a look-up per equivalent: the search
    // asks it for every Japanese sentence of its band.
    class Matcher
    {
    public:
        explicit Matcher(const Lexicon& lexicon)
            : m_lexicon(lexicon), m_marks(lexicon.m_tokenCount, 0), m_places(lexicon.m_tokenCount, 0)
        {
        }
        void SetEnglish(int32_t en);
        Pair Match(int32_t ja) const;

    private:
        const Lexicon& m_lexicon;
        std::vector<uint32_t> m_marks;  // per token: the stamp of the sentence that holds it
        std::vector<uint8_t> m_places;  // per token: its place among that sentence's words
        uint32_t m_stamp = 0;
    };

private:
    void ComputeGains();

    // Per English sentence: its words' token ids in ascending order (at most kMaxWords, the most
    // telling kept), a matched one's gain over an unmatched one's, the loss of all unmatched.
    std::vector<std::vector<uint32_t>> m_enTokens;
    std::vector<std::vector<float>> m_enGains;
    std::vector<float> m_enLoss;
    // Per Japanese sentence: its words' ids (at most kMaxWords, the most telling kept), and the same.
    std::vector<std::vector<uint32_t>> m_jaWords;
    std::vector<std::vector<float>> m_jaGains;
    std::vector<float> m_jaLoss;
    // Per word: its equivalents' token ids, the chance q of a match by accident.
    std::vector<std::vector<uint32_t>> m_wordTokens;
    std::vector<double> m_wordChance;
    // Per token: the chance q' that a Japanese sentence has a word it is an equivalent of.
    std::vector<double> m_tokenChance;
    size_t m_wordCount = 0;
    size_t m_tokenCount = 0;
    double m_p = 0.5, m_pEnglish = 0.5;
};

// The English words of a text as the lexicon compares them: ASCII letters and digits (full-width
// ones folded), lower case, a plural or verb ending taken off, function words left out.
std::vector<std::string> EnglishWords(std::u16string_view text);

}  // namespace pairsync
