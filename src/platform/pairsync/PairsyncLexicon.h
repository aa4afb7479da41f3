#pragma once

// What the words of two sentence lists say about their pairing: the Japanese sentences' words (from
// the caller's morphology) with their English equivalents (from the caller's dictionary), and the
// English sentences' words, so that a bead whose English holds the equivalents of its Japanese
// words can be rewarded beside its lengths.
//
// Each Japanese word that has equivalents weighs by how telling a match is: the chance p that a
// word's equivalent shows up in its sentence's translation against the chance q that it shows up
// in an English sentence at all (the share of the text's English sentences that hold one of its
// equivalents, drawn towards a prior). A matched word gains log(p / q) + log((1 - q) / (1 - p));
// an unmatched one gains nothing, whichever bead it sits in, so the gains of different paths
// compare.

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
    // The words of one sentence that a bead can match: one bit per word of a Japanese sentence.
    using Mask = uint64_t;
    static constexpr int kMaxWords = 64;

    // Looks up every Japanese sentence's words and their equivalents (each distinct word once) and
    // tokenises the English sentences. Returns 0, or the first negative answer of a query, or
    // kAlCancelled when progress asked to stop; the lexicon is then empty.
    int32_t Build(const std::vector<std::u16string_view>& en, const std::vector<std::u16string_view>& ja,
                  const LexiconQuery& morph, const LexiconQuery& dict, const LookupProgress& progress);

    // No Japanese word with equivalents: the lexicon adds nothing.
    bool Empty() const { return m_wordCount == 0; }
    int32_t EnglishCount() const { return static_cast<int32_t>(m_enTokens.size()); }
    int32_t JapaneseCount() const { return static_cast<int32_t>(m_jaWords.size()); }

    // The Japanese sentence's words that the English sentence holds an equivalent of.
    Mask Match(int32_t en, int32_t ja) const;
    // The gain of the words of a Japanese sentence that a mask names.
    double Gain(int32_t ja, Mask matched) const;
    // The gain of a bead, from scratch.
    double BeadGain(int32_t en, int32_t enCount, int32_t ja, int32_t jaCount) const;

    // p from the 1-1 beads of an alignment: the share of their Japanese words that their English
    // matches (unchanged when they hold too few words).
    Lexicon Refit(const std::vector<Bead>& beads) const;
    double MatchChance() const { return m_p; }

    // Answers Match for one English sentence at a time by a look-up per equivalent: the search
    // asks it for every Japanese sentence of its band.
    class Matcher
    {
    public:
        explicit Matcher(const Lexicon& lexicon) : m_lexicon(lexicon), m_marks(lexicon.m_tokenCount, 0) {}
        void SetEnglish(int32_t en);
        Mask Match(int32_t ja) const;

    private:
        const Lexicon& m_lexicon;
        std::vector<uint32_t> m_marks;  // per token: the stamp of the sentence that holds it
        uint32_t m_stamp = 0;
    };

private:
    void ComputeGains();

    // Per English sentence: its distinct token ids.
    std::vector<std::vector<uint32_t>> m_enTokens;
    // Per Japanese sentence: its words' ids (at most kMaxWords, the rarest kept) and their gains.
    std::vector<std::vector<uint32_t>> m_jaWords;
    std::vector<std::vector<float>> m_jaGains;
    // Per word: its equivalents' token ids, the chance q of a match by accident.
    std::vector<std::vector<uint32_t>> m_wordTokens;
    std::vector<double> m_wordChance;
    size_t m_wordCount = 0;
    size_t m_tokenCount = 0;
    double m_p = 0.5;
};

// The English words of a text as the lexicon compares them: ASCII letters and digits (full-width
// ones folded), lower case, a plural or verb ending taken off, function words left out.
std::vector<std::string> EnglishWords(std::u16string_view text);

}  // namespace pairsync
