/*
 * Packs a sentence's word list into 16-bit units for the caller, lists its word spans, and answers
 * the spacing questions of the XML output. SerializeWordLists sends everything through a
 * PackedWriter, which remembers an overflow, so the size is judged once at the end. Links between
 * words travel as word numbers, with 0 for no link. NoSpaceBefore and NoSpaceAfter first let
 * SpacingDecided settle the matter from the analysis and only then look at the characters of the
 * word.
 */
#include "generate/WordListOutput.h"

#include "analysis/PhraseNode.h"
#include "generate/EnglishNode.h"
#include "generate/SentenceWordList.h"
#include "generate/SjisLiteral.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The caller's size must include these bytes, yet the record may not use them: a size of 2,010
// leaves 10 bytes for the record, and a size of 2,000 leaves none, so that even the first count
// overflows.
constexpr int kReservedBytes = 2000;
constexpr std::size_t kMaxSpans = 255;

// Writes 16-bit units and raw bytes into the caller's buffer, never past limit bytes.
class PackedWriter {
public:
    // The buffer is addressed by bytes so that the equivalents can be copied in as they are
    // between the units.
    PackedWriter(std::uint16_t* buffer, std::size_t limit) : m_bytes(reinterpret_cast<unsigned char*>(buffer)), m_limit(limit) {}

    // Stores the low byte first whatever the byte order of the machine. Bits above the sixteenth
    // are dropped: 65,537 is stored as 1.
    void Unit(std::uint32_t value)
    {
        if (!Room(2))
            return;
        m_bytes[m_at] = static_cast<unsigned char>(value & 0xFF);
        m_bytes[m_at + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
        m_at += 2;
    }
    void Bytes(const char* data, std::size_t n)
    {
        if (!Room(n))
            return;
        std::memcpy(m_bytes + m_at, data, n);
        m_at += n;
    }
    bool Overflowed() const { return m_overflow; }
    std::size_t Written() const { return m_at; }

private:
    // An overflow is final: once one write did not fit, later ones are refused too, even if they
    // are small enough. Otherwise the record could go on with a gap in its middle.
    bool Room(std::size_t n)
    {
        if (m_at + n > m_limit)
            m_overflow = true;
        return !m_overflow;
    }

    unsigned char* m_bytes;
    std::size_t m_limit;
    std::size_t m_at = 0;
    bool m_overflow = false;
};

std::uint32_t NumberOf(const SourceWord* word)
{
    return word != nullptr ? word->number : 0;
}

std::uint32_t NumberOf(const TargetWord* word)
{
    return word != nullptr ? word->number : 0;
}

// The next target word of the same source word after word.
const TargetWord* NextOfSameSource(const SentenceWordList& list, const TargetWord& word)
{
    // Words without a source word are not chained to each other, though their source pointers are
    // equal.
    if (word.source == nullptr)
        return nullptr;
    // Starts at the index equal to the word's own number, which is the element after it when
    // numbers count from 1 in list order.
    for (std::size_t i = word.number; i < list.targetWords.size(); ++i)
        if (list.targetWords[i]->source == word.source)
            return list.targetWords[i].get();
    return nullptr;
}

bool StartsWithAny(const std::string& text, std::initializer_list<std::string> heads)
{
    // An empty head is skipped, because comparing zero characters would match every text.
    return std::any_of(heads.begin(), heads.end(), [&](const std::string& head) {
        return !head.empty() && text.compare(0, head.size(), head) == 0;
    });
}

bool EndsWithAny(const std::string& text, std::initializer_list<std::string> tails)
{
    return std::any_of(tails.begin(), tails.end(), [&](const std::string& tail) {
        return !tail.empty() && text.size() >= tail.size() &&
               text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    });
}

// False for a word rendering its own phrase whose analysis node has flag 0x04; else whether the
// word has feature 43. Answers true in decided when that settles it.
bool SpacingDecided(const EnglishNode& node, bool& decided)
{
    decided = true;
    // Tested before feature 43, so the flag wins when a word has both. A word made from an item of
    // the phrase (item code not 0) does not take this path.
    if (node.itemCode == 0 && node.sourcePhrase != nullptr && (node.sourcePhrase->data.flags & 0x04u) != 0)
        return false;
    if (node.TestFeature(43))
        return true;
    decided = false;
    return false;
}

}  // namespace

int SerializeWordLists(const SentenceWordList* list, std::uint16_t* buffer, int size)
{
    if (list == nullptr || buffer == nullptr || !list->equivalentsFixed || size < kReservedBytes)
        return 0;
    PackedWriter out(buffer, static_cast<std::size_t>(size - kReservedBytes));
    out.Unit(static_cast<std::uint32_t>(list->sourceWords.size()));
    for (const auto& word : list->sourceWords) {
        out.Unit(word->offset);
        out.Unit(word->length);
        out.Unit(NumberOf(word->firstTarget));
        out.Unit(NumberOf(word->nextPart));
        // The fifth unit of a source word is always 0; it has to stay, since a reader steps
        // through the record by five units a word.
        out.Unit(0);
    }
    out.Unit(static_cast<std::uint32_t>(list->targetWords.size()));
    for (const auto& word : list->targetWords) {
        std::string block;
        // The extra character is the string's own terminator, which separates one equivalent from
        // the next.
        for (const std::string& equivalent : word->equivalents)
            block.append(equivalent.c_str(), equivalent.size() + 1);
        // An empty string after the last equivalent closes the block, and a further zero keeps the
        // next unit on an even byte. "cat" gives 4 bytes, 5 with the closing zero and 6 with the
        // padding; "go" gives 3, then 4, and needs no padding. A word without equivalents has a
        // block of 0 bytes.
        if (!block.empty()) {
            block += '\0';
            if (block.size() % 2 != 0)
                block += '\0';
        }
        out.Unit(word->offset);
        out.Unit(word->length);
        out.Unit(NumberOf(word->source));
        out.Unit(NumberOf(NextOfSameSource(*list, *word)));
        out.Unit(static_cast<std::uint32_t>(block.size()));
        out.Bytes(block.data(), block.size());
    }
    return out.Overflowed() ? 0 : static_cast<int>(out.Written());
}

int GetWordSpans(const SentenceWordList* list, std::vector<int>& sourceSpans, std::vector<int>& targetSpans)
{
    // Cleared before the null test, so no spans of an earlier call remain when the call fails.
    sourceSpans.clear();
    targetSpans.clear();
    if (list == nullptr)
        return -1001;
    std::uint32_t position = 0;
    // Needed for words of length 0: they do not move position on, and without the mark the same
    // word would be chosen again and again.
    std::vector<bool> taken(list->sourceWords.size(), false);
    // Each round picks the untaken word with the smallest offset at or after the end of the last
    // one. Words that begin inside a chosen word are therefore left out: (0,4), (2,3), (4,2) gives
    // 0,4 and 4,2.
    while (sourceSpans.size() / 2 < kMaxSpans) {
        std::size_t best = list->sourceWords.size();
        for (std::size_t i = 0; i < list->sourceWords.size(); ++i) {
            const SourceWord& word = *list->sourceWords[i];
            if (taken[i] || word.offset < position || word.offset >= 65536)
                continue;
            // Only a smaller offset replaces the choice, so of several words at one offset the
            // first in the list wins.
            if (best == list->sourceWords.size() || word.offset < list->sourceWords[best]->offset)
                best = i;
        }
        if (best == list->sourceWords.size())
            break;
        taken[best] = true;
        const SourceWord& word = *list->sourceWords[best];
        sourceSpans.push_back(static_cast<int>(word.offset));
        sourceSpans.push_back(static_cast<int>(word.length));
        position = word.offset + word.length;
    }
    for (const auto& word : list->targetWords) {
        if (targetSpans.size() / 2 >= kMaxSpans)
            break;
        targetSpans.push_back(static_cast<int>(word->offset));
        targetSpans.push_back(static_cast<int>(word->length));
    }
    return list->equivalentsFixed ? 1 : 0;
}

std::ostream& EscapeXml(std::ostream& out, const std::string& text)
{
    // Works byte by byte. In Shift_JIS the second byte of a character is 0x40 or above, so it
    // cannot be mistaken for one of these three signs. Quotation marks pass unchanged.
    for (const char c : text) {
        switch (c) {
        case '<': out << "&lt;"; break;
        case '>': out << "&gt;"; break;
        case '&': out << "&amp;"; break;
        default: out << c;
        }
    }
    return out;
}

bool NoSpaceBefore(const EnglishNode* node, bool inner)
{
    if (node == nullptr)
        return false;
    bool decided = false;
    const bool answer = SpacingDecided(*node, decided);
    if (decided)
        return answer;
    if (node->kind == EnglishNode::kPERIOD || node->kind == EnglishNode::kCOMMA)
        return true;
    const std::string& text = node->text;
    if (text == "," || text == ":" || text == ";" || text == "." || text == "?" || text == "!")
        return true;
    // Opening signs are listed here as well as closing ones, so "(" is joined to the word before
    // it unless SpacingDecided ruled otherwise.
    if (!text.empty() && std::strchr("([{<)]}>\"'`", text[0]) != nullptr)
        return true;
    // Each sign takes two bytes in Shift_JIS, which is why the loop below steps by 2 and cuts
    // pieces of two bytes.
    static const std::string opening = SjisLiteral("〈") + SjisLiteral("《") + SjisLiteral("≪");
    static const std::string closing = SjisLiteral("〉") + SjisLiteral("》") + SjisLiteral("≫");
    for (std::size_t i = 0; i + 1 < opening.size(); i += 2)
        if (StartsWithAny(text, {opening.substr(i, 2), closing.substr(i, 2)}))
            return true;
    // A lone "&" or one followed by a space is an ordinary word and keeps its space.
    if (text.size() >= 2 && text[0] == '&' && text[1] != ' ')
        return true;
    // "-like" is joined to the word before it outside a group, but not when inner is set.
    if (StartsWithAny(text, {"/", "-", "~", SjisLiteral("～")}))
        return !inner;
    return false;
}

bool NoSpaceAfter(const EnglishNode* node, bool inner)
{
    if (node == nullptr)
        return false;
    bool decided = false;
    const bool answer = SpacingDecided(*node, decided);
    if (decided)
        return answer;
    const std::string& text = node->text;
    // Only a word that is nothing but a colon counts; a longer text ending in one goes on to the
    // tests below.
    if (text == ":")
        return true;
    // Closing brackets are absent here, so a space may follow them, while the plain quotation
    // marks join on both sides.
    if (EndsWithAny(text, {"(", "[", "{", "<", SjisLiteral("〈"), SjisLiteral("《"), SjisLiteral("≪"), "\"", "'", "`"}))
        return true;
    if (EndsWithAny(text, {"/", "-", "~", SjisLiteral("～")}))
        return !inner;
    return false;
}
