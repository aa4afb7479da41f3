/*
 * Scores how well the words of English and Japanese sentences explain each other. Build gives
 * English stems and dictionary equivalents ids from one shared table, so a match is a comparison
 * of integers, then turns counts over both texts into chances and those into per-item gains. Match
 * reports the items two sentences share as bit masks, and the gain methods turn masks into scores
 * that BeadGain sums over a bead. Refit returns a copy weighed by what a first alignment's 1-1
 * beads show. Build has to run before the rest, and a Matcher needs SetEnglish before its Match.
 */
#include "pairsync/PairsyncLexicon.h"

#include "pairsync/pairsync.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace pairsync {
namespace {

// Words an English sentence holds whatever it says, and that dictionaries put around their
// equivalents ("to do something", "be able to").
const std::unordered_set<std::string_view>& FunctionWords()
{
    // The views point at string literals, which outlive the set. Words are looked up after Stem
    // has run, so "does" has to stand here as "doe".
    static const std::unordered_set<std::string_view> words = {
        "a", "an", "the", "to", "of", "in", "on", "at", "for", "by", "with", "from", "as", "into", "about",
        "be", "is", "are", "was", "were", "been", "am", "do", "doe", "did", "done", "have", "ha", "had",
        "and", "or", "not", "no", "it", "its", "this", "that", "these", "those", "there", "than", "then",
        "so", "if", "but", "which", "who", "what", "one", "someone", "something", "somebody", "sth", "etc",
        "you", "your", "we", "our", "he", "his", "she", "her", "they", "their", "them", "i", "my", "me",
        "can", "will", "would", "should", "may", "must", "also", "such", "any", "all", "some", "more"};
    return words;
}

char16_t FoldWidth(char16_t c)
{
    // The full-width forms lie 0xFEE0 above their ASCII counterparts: 0xFF21 becomes 0x41, 'A'.
    // Other characters, the ideographic space 0x3000 among them, pass through as they are.
    return c >= 0xFF01 && c <= 0xFF5E ? static_cast<char16_t>(c - 0xFEE0) : c;
}

bool IsWordChar(char16_t c)
{
    // Expects a character already folded by FoldWidth. Accepting ASCII alone is what lets
    // EnglishWords narrow the character to a char without loss.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Plural and verb endings, so that "packages" meets "package" and "installed" meets "install".
std::string Stem(std::string word)
{
    auto ends = [&](std::string_view tail) {
        return word.size() >= tail.size() && word.compare(word.size() - tail.size(), tail.size(), tail) == 0;
    };
    // The plural goes first so that the verb endings below see the bare word: "settings" becomes
    // "setting", then "sett". The result need not be a real word, since both languages'
    // equivalents pass through the same function. "class" and "status" keep their s.
    if (word.size() > 4 && ends("ies"))
        word.replace(word.size() - 3, 3, "y");
    else if (word.size() > 3 && ends("s") && !ends("ss") && !ends("us"))
        word.pop_back();
    // The length limits keep short words whole: "used" stays as it is, while "needed" becomes
    // "need".
    if (word.size() > 5 && ends("ing"))
        word.resize(word.size() - 3);
    else if (word.size() > 4 && ends("ed"))
        word.resize(word.size() - 2);
    return word;
}

// Kana, CJK punctuation and symbols: a single one of these is a particle or a mark, never a word
// worth a look-up.
bool IsKanaOrMark(char16_t c)
{
    // A single kanji such as 0x6728 lies outside these ranges, so it still gets its look-up.
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0xFF00 && c <= 0xFFEF) || c < 0x80;
}

bool HasJapanese(std::u16string_view word)
{
    // One kana or kanji is enough. A full-width Latin letter is changed by FoldWidth and so
    // doesn't count, which leaves purely Latin words of the morphology's answer to the separate
    // Latin pass in Build.
    return std::any_of(word.begin(), word.end(), [](char16_t c) { return c >= 0x3040 && FoldWidth(c) == c; });
}

// The prior of q: the chance that an English sentence holds a given content word, and the weight of
// that guess in sentences.
constexpr double kPriorChance = 0.01;
constexpr double kPriorSentences = 20;
// The least number of words a refit needs to replace p or p' (both 0.5 until then).
constexpr size_t kFewestWordsToRefit = 200;
constexpr int32_t kSentencesPerReport = 32;

}  // namespace

std::vector<std::string> EnglishWords(std::u16string_view text)
{
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        // A lone letter is dropped but a lone digit is kept, as in "step 5", because numbers are
        // carried over between the languages.
        const bool number = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (word.size() > 1 || number) {
            std::string stem = Stem(std::move(word));
            if (!FunctionWords().count(stem))
                words.push_back(std::move(stem));
        }
        // Also needed after the move above, which leaves the string in an unspecified state.
        word.clear();
    };
    for (const char16_t raw : text) {
        const char16_t c = FoldWidth(raw);
        if (IsWordChar(c))
            word += static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c);
        else
            flush();
    }
    // The last word has no separator behind it to flush it.
    flush();
    return words;
}

int32_t Lexicon::Build(const std::vector<std::u16string_view>& en, const std::vector<std::u16string_view>& ja,
                       const LexiconQuery& morph, const LexiconQuery& dict, const LookupProgress& progress)
{
    *this = Lexicon();
    std::unordered_map<std::string, uint32_t> tokenIds;
    std::vector<std::vector<int32_t>> postings;  // per token: the English sentences that hold it
    auto tokenId = [&](const std::string& token) {
        // The size is read before the insertion, so ids run 0, 1, 2 and so on without gaps. The
        // postings list grows in step, which lets an id serve directly as an index.
        const auto [it, added] = tokenIds.emplace(token, static_cast<uint32_t>(tokenIds.size()));
        if (added)
            postings.emplace_back();
        return it->second;
    };
    auto tokensOf = [&](std::u16string_view text) {
        std::vector<uint32_t> ids;
        for (const auto& word : EnglishWords(text))
            ids.push_back(tokenId(word));
        // Ascending order is what Match's binary search relies on. Without duplicates a sentence
        // enters a token's postings once and each bit of a mask stands for a different word.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return ids;
    };

    m_enTokens.reserve(en.size());
    for (size_t i = 0; i < en.size(); ++i) {
        m_enTokens.push_back(tokensOf(en[i]));
        // Postings are filled from the English sentences alone. A token first met later, in a
        // dictionary answer or the Japanese text, keeps an empty list and so adds nothing to a
        // word's count.
        for (const uint32_t t : m_enTokens.back())
            postings[t].push_back(static_cast<int32_t>(i));
    }

    // Words by their text; Latin words of the Japanese text (names, commands, numbers, carried
    // over as they stand) are their own equivalents and keyed apart from the Japanese ones.
    std::unordered_map<std::u16string, int32_t> wordIds;
    auto addWord = [&](std::u16string key, std::vector<uint32_t> tokens) -> int32_t {
        const auto found = wordIds.find(key);
        if (found != wordIds.end())
            return found->second;
        // -1 records a word without equivalents. It takes no place in m_wordTokens, but stays in
        // wordIds so that the dictionary isn't asked about it again.
        int32_t id = -1;
        if (!tokens.empty()) {
            id = static_cast<int32_t>(m_wordTokens.size());
            m_wordTokens.push_back(std::move(tokens));
        }
        wordIds.emplace(std::move(key), id);
        return id;
    };
    std::vector<std::u16string> answer, entries;
    m_jaWords.resize(ja.size());
    for (size_t j = 0; j < ja.size(); ++j) {
        std::vector<uint32_t>& words = m_jaWords[j];
        std::u16string latin;
        auto flushLatin = [&] {
            // The run goes through EnglishWords to be lower-cased, stemmed and filtered just as
            // the English side is. An empty run yields no words, so flushing at each Japanese
            // character does no harm.
            for (const auto& word : EnglishWords(latin)) {
                std::u16string key(1, u'\x01');
                key.append(word.begin(), word.end());
                const int32_t id = addWord(std::move(key), {tokenId(word)});
                if (id >= 0)
                    words.push_back(static_cast<uint32_t>(id));
            }
            latin.clear();
        };
        for (const char16_t c : ja[j]) {
            if (IsWordChar(FoldWidth(c)))
                latin += FoldWidth(c);
            else
                flushLatin();
        }
        flushLatin();

        answer.clear();
        // A negative answer ends the run and empties the lexicon, so the caller isn't left with a
        // half-built one.
        if (const int32_t r = morph(ja[j], answer); r < 0) {
            *this = Lexicon();
            return r;
        }
        for (auto& word : answer) {
            if (!HasJapanese(word) || (word.size() == 1 && IsKanaOrMark(word[0])))
                continue;
            // Looked up here as well as in addWord, because the dictionary must be asked before
            // addWord has tokens to store.
            const auto known = wordIds.find(word);
            int32_t id = known == wordIds.end() ? -1 : known->second;
            if (known == wordIds.end()) {
                entries.clear();
                if (const int32_t r = dict(word, entries); r < 0) {
                    *this = Lexicon();
                    return r;
                }
                // The words of all entries are pooled: "package" and "software parcel" give three
                // tokens, and an English sentence holding one of them is enough for a match.
                std::vector<uint32_t> tokens;
                for (const auto& entry : entries) {
                    const auto ids = tokensOf(entry);
                    tokens.insert(tokens.end(), ids.begin(), ids.end());
                }
                std::sort(tokens.begin(), tokens.end());
                tokens.erase(std::unique(tokens.begin(), tokens.end()), tokens.end());
                id = addWord(std::move(word), std::move(tokens));
            }
            if (id >= 0)
                words.push_back(static_cast<uint32_t>(id));
        }
        // A word that occurs twice in the sentence counts once and takes a single bit.
        std::sort(words.begin(), words.end());
        words.erase(std::unique(words.begin(), words.end()), words.end());
        // Progress is asked after sentences 32, 64 and so on; a shorter remainder at the end goes
        // unreported.
        if (progress && (j + 1) % kSentencesPerReport == 0 && !progress(static_cast<int32_t>(j + 1))) {
            *this = Lexicon();
            return kAlCancelled;
        }
    }
    // Counts the dictionary's tokens too, so arrays of this size, such as the Matcher's, can be
    // indexed by whatever token a word lists.
    m_tokenCount = tokenIds.size();
    m_wordCount = m_wordTokens.size();

    // q: the share of English sentences that hold one of the word's equivalents, drawn towards the
    // chance of a content word in any sentence as if that many sentences more had been seen: a
    // short text's shares say little. A word whose equivalents no sentence holds cannot tell
    // anything (q 1).
    m_wordChance.assign(m_wordCount, 1);
    // Holds the last word that counted each sentence, so a sentence with two equivalents of one
    // word counts once and the array needs no clearing between words.
    std::vector<int32_t> seen(en.size(), -1);
    for (size_t w = 0; w < m_wordCount; ++w) {
        size_t count = 0;
        for (const uint32_t t : m_wordTokens[w])
            for (const int32_t i : postings[t])
                if (seen[static_cast<size_t>(i)] != static_cast<int32_t>(w)) {
                    seen[static_cast<size_t>(i)] = static_cast<int32_t>(w);
                    ++count;
                }
        // With 100 sentences of which 5 match, q is (5 + 0.2) / 120, about 0.043 instead of 0.05.
        if (count > 0)
            m_wordChance[w] = (static_cast<double>(count) + kPriorSentences * kPriorChance) /
                              (static_cast<double>(en.size()) + kPriorSentences);
    }
    // q': the same for an English word over the Japanese sentences whose words it is an
    // equivalent of.
    m_tokenChance.assign(m_tokenCount, 1);
    {
        std::vector<uint32_t> count(m_tokenCount, 0);
        // The same marking by sentence: two Japanese words that share an equivalent count their
        // sentence once for that token.
        std::vector<int32_t> seenIn(m_tokenCount, -1);
        for (size_t j = 0; j < m_jaWords.size(); ++j)
            for (const uint32_t w : m_jaWords[j])
                for (const uint32_t t : m_wordTokens[w])
                    if (seenIn[t] != static_cast<int32_t>(j)) {
                        seenIn[t] = static_cast<int32_t>(j);
                        ++count[t];
                    }
        for (size_t t = 0; t < m_tokenCount; ++t)
            if (count[t] > 0)
                m_tokenChance[t] = (static_cast<double>(count[t]) + kPriorSentences * kPriorChance) /
                                   (static_cast<double>(ja.size()) + kPriorSentences);
    }
    // A sentence keeps its most telling words where it has more than a mask holds.
    auto keepTelling = [](std::vector<uint32_t>& items, const std::vector<double>& chance) {
        if (items.size() <= kMaxWords)
            return;
        // The lowest chances are the most telling, so the 64 smallest are moved to the front and
        // the rest cut. This has to wait until both sets of chances are counted from the full
        // lists.
        std::nth_element(items.begin(), items.begin() + kMaxWords, items.end(),
                         [&](uint32_t a, uint32_t b) { return chance[a] < chance[b]; });
        items.resize(kMaxWords);
        // nth_element leaves the ids in no useful order, and Match needs the English ones
        // ascending.
        std::sort(items.begin(), items.end());
    };
    for (auto& words : m_jaWords)
        keepTelling(words, m_wordChance);
    for (auto& tokens : m_enTokens)
        keepTelling(tokens, m_tokenChance);
    // Comes after the trimming, since the gains run parallel to the kept items.
    ComputeGains();
    return 0;
}

namespace {

// A matched item's gain over an unmatched one's, and an unmatched one's loss; nothing for an item
// no more likely to match in its translation than anywhere.
void Weigh(double p, double q, float& gain, float& loss)
{
    // This also keeps a q of 1, an item that can't match, away from the logarithm of zero below.
    if (q >= p) {
        gain = loss = 0;
        return;
    }
    const double lose = std::log((1 - q) / (1 - p));
    // The gain includes the loss because MaskGain starts by charging the loss for each item. With
    // p 0.5 and q 0.05 the loss is 0.64 and the gain 2.94, so a matched item ends at log(p / q),
    // 2.30.
    gain = static_cast<float>(std::log(p / q) + lose);
    loss = static_cast<float>(lose);
}

void WeighSide(const std::vector<std::vector<uint32_t>>& items, const std::vector<double>& chance, double p,
               std::vector<std::vector<float>>& gains, std::vector<float>& losses)
{
    gains.resize(items.size());
    losses.assign(items.size(), 0);
    for (size_t s = 0; s < items.size(); ++s) {
        // A refitted copy arrives with its old gains, which must go before the new ones are
        // appended.
        gains[s].clear();
        for (const uint32_t item : items[s]) {
            float gain = 0, loss = 0;
            Weigh(p, chance[item], gain, loss);
            gains[s].push_back(gain);
            losses[s] += loss;
        }
    }
}

// Starts as if nothing matched, then adds the gain of each set bit, so the work grows with the
// matches and not with the sentence's length. The mask's bits must be places in this same
// sentence's list.
double MaskGain(const std::vector<float>& gains, float loss, Lexicon::Mask matched)
{
    double sum = -static_cast<double>(loss);
    while (matched) {
        sum += gains[static_cast<size_t>(std::countr_zero(matched))];
        // Clears the lowest set bit: 0b101 takes gains[0], becomes 0b100, takes gains[2] and ends
        // the loop.
        matched &= matched - 1;
    }
    return sum;
}

// The share of a side's items that match in the 1-1 beads, counting only items that can match.
template <typename MaskOf>
double MatchedShare(const std::vector<Bead>& beads, const std::vector<std::vector<uint32_t>>& items,
                    const std::vector<double>& chance, bool english, MaskOf maskOf, double unchanged)
{
    size_t total = 0, matched = 0;
    for (const auto& bead : beads) {
        if (bead.enCount != 1 || bead.jaCount != 1)
            continue;
        const auto& list = items[static_cast<size_t>(english ? bead.en : bead.ja)];
        const Lexicon::Mask mask = maskOf(bead);
        for (size_t k = 0; k < list.size(); ++k) {
            // A chance of 1 was left by Build for an item that had no sentence to match; counting
            // it would pull the share down for no reason.
            if (chance[list[k]] >= 1)
                continue;
            ++total;
            matched += (mask >> k) & 1;
        }
    }
    if (total < kFewestWordsToRefit)
        return unchanged;
    // Keeps both p and 1 - p away from zero for the logarithms in Weigh: 190 matches of 200 give
    // 0.9, not 0.95. The check above has already ruled out a total of zero.
    return std::clamp(static_cast<double>(matched) / static_cast<double>(total), 0.1, 0.9);
}

}  // namespace

// Has to run again whenever m_p, m_pEnglish, the chances or the item lists change, as the stored
// gains are derived from them.
void Lexicon::ComputeGains()
{
    WeighSide(m_jaWords, m_wordChance, m_p, m_jaGains, m_jaLoss);
    WeighSide(m_enTokens, m_tokenChance, m_pEnglish, m_enGains, m_enLoss);
}

Lexicon::Pair Lexicon::Match(int32_t en, int32_t ja) const
{
    const auto& tokens = m_enTokens[static_cast<size_t>(en)];
    const auto& words = m_jaWords[static_cast<size_t>(ja)];
    Pair pair;
    for (size_t k = 0; k < words.size(); ++k)
        for (const uint32_t t : m_wordTokens[words[k]]) {
            // The position found is also the bit number. One Japanese word can set several English
            // bits, and several words can set the same one; the or-assignments make repeats
            // harmless.
            const auto at = std::lower_bound(tokens.begin(), tokens.end(), t);
            if (at == tokens.end() || *at != t)
                continue;
            pair.ja |= Mask{1} << k;
            pair.en |= Mask{1} << (at - tokens.begin());
        }
    return pair;
}

// The mask should be the union over the bead's English sentences, so that a word matched by two of
// them gains once.
double Lexicon::JapaneseGain(int32_t ja, Mask matched) const
{
    return MaskGain(m_jaGains[static_cast<size_t>(ja)], m_jaLoss[static_cast<size_t>(ja)], matched);
}

double Lexicon::EnglishGain(int32_t en, Mask matched) const
{
    return MaskGain(m_enGains[static_cast<size_t>(en)], m_enLoss[static_cast<size_t>(en)], matched);
}

double Lexicon::BeadGain(int32_t en, int32_t enCount, int32_t ja, int32_t jaCount) const
{
    if (enCount == 0 || jaCount == 0)
        return 0;
    double sum = 0;
    // An English sentence's mask is complete only after the last Japanese sentence has been
    // compared, so these are gathered across the outer loop and weighed after it. In a 2-1 bead,
    // the one Japanese sentence gets the union of both English sentences' matches.
    std::vector<Mask> english(static_cast<size_t>(enCount), 0);
    for (int32_t g = ja; g < ja + jaCount; ++g) {
        Mask japanese = 0;
        for (int32_t e = en; e < en + enCount; ++e) {
            const Pair pair = Match(e, g);
            japanese |= pair.ja;
            english[static_cast<size_t>(e - en)] |= pair.en;
        }
        sum += JapaneseGain(g, japanese);
    }
    for (int32_t e = en; e < en + enCount; ++e)
        sum += EnglishGain(e, english[static_cast<size_t>(e - en)]);
    return sum;
}

Lexicon Lexicon::Refit(const std::vector<Bead>& beads) const
{
    // The copy keeps the ids, lists and chances, so masks mean the same in both; only p, p' and
    // the gains derived from them are replaced. The beads must index the sentence lists given to
    // Build.
    Lexicon lexicon = *this;
    lexicon.m_p = MatchedShare(beads, m_jaWords, m_wordChance, false,
                               [&](const Bead& b) { return Match(b.en, b.ja).ja; }, m_p);
    lexicon.m_pEnglish = MatchedShare(beads, m_enTokens, m_tokenChance, true,
                                      [&](const Bead& b) { return Match(b.en, b.ja).en; }, m_pEnglish);
    lexicon.ComputeGains();
    return lexicon;
}

// Marks the sentence's tokens with a new stamp, which makes the previous sentence's marks stale
// without clearing an array as long as the vocabulary. It must run before the first Match, because
// fresh marks and the initial stamp are both 0 and would make each token look held.
void Lexicon::Matcher::SetEnglish(int32_t en)
{
    if (++m_stamp == 0) {  // the stamps went round: no old mark may pass for a new one
        std::fill(m_marks.begin(), m_marks.end(), 0);
        // 0 is the value of a cleared mark, so counting resumes at 1.
        m_stamp = 1;
    }
    const auto& tokens = m_lexicon.m_enTokens[static_cast<size_t>(en)];
    for (size_t k = 0; k < tokens.size(); ++k) {
        m_marks[tokens[k]] = m_stamp;
        // The place fits a byte, as a sentence keeps at most 64 tokens.
        m_places[tokens[k]] = static_cast<uint8_t>(k);
    }
}

// Gives the same masks as Lexicon::Match for the sentence last set, with one array look-up per
// equivalent in place of a binary search.
Lexicon::Pair Lexicon::Matcher::Match(int32_t ja) const
{
    const auto& words = m_lexicon.m_jaWords[static_cast<size_t>(ja)];
    Pair pair;
    for (size_t k = 0; k < words.size(); ++k)
        for (const uint32_t t : m_lexicon.m_wordTokens[words[k]])
            if (m_marks[t] == m_stamp) {
                pair.ja |= Mask{1} << k;
                pair.en |= Mask{1} << m_places[t];
            }
    return pair;
}

}  // namespace pairsync
