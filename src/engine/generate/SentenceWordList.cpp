/*
 * Keeps the word-level link between a Japanese source sentence and its English result, and carries
 * that link through edits, dumps and a packed binary form. The list owns both word vectors and the
 * English tree, while links between words are plain pointers into those vectors, so they live as
 * long as the list does. Words are numbered from 1 as they are appended, and lookups by number,
 * dump records and the packed form rely on that numbering. RemapFromEdit and RestoreWordList both
 * build lists whose words have no tree nodes behind them, so texts and equivalents must be stored
 * in the words themselves.
 */
#include "generate/SentenceWordList.h"

#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"
#include "generate/EnglishNode.h"
#include "generate/WordEquivalents.h"
#include "pipeline/EngineStatus.h"
#include "text/SJISConvert.h"

#include <map>
#include <string_view>
#include <new>

void DeleteSentenceWordList(SentenceWordList* list)
{
    delete list;
}

TargetWord::TargetWord(const char* wordText, EnglishNode* wordNode) : node(wordNode), text(wordText != nullptr ? wordText : "")
{
}

TargetWord::TargetWord(std::uint32_t wordOffset, std::uint32_t wordLength, const char* resultText)
{
    Set(wordOffset, wordLength, resultText, nullptr, nullptr, nullptr);
}

// Replaces the span, text and links together. The equivalents are replaced when a block is given;
// a null block leaves the earlier ones in place, whereas a block that starts with NUL clears them.
void TargetWord::Set(std::uint32_t wordOffset, std::uint32_t wordLength, const char* resultText, SourceWord* sourceWord,
                     TargetWord* nextWord, const char* alternatives)
{
    constexpr int kMaxAlternatives = 1000;
    offset = wordOffset;
    length = wordLength;
    const std::string_view whole = resultText != nullptr ? std::string_view(resultText) : std::string_view();
    // The offset test comes first because substr throws when its start lies beyond the end. A
    // length that runs too far is cut, so offset 3 and length 10 over a text of 5 bytes give the
    // last 2 bytes.
    text = wordOffset < whole.size() ? std::string(whole.substr(wordOffset, wordLength)) : std::string();
    source = sourceWord;
    next = nextWord;
    if (alternatives == nullptr)
        return;
    equivalents.clear();
    // Steps from text to text by the size just read plus its NUL. A block of "a", "bc" and an
    // empty text yields two equivalents, with steps of 2 and 3 bytes.
    for (int i = 0; i < kMaxAlternatives && *alternatives != '\0'; ++i) {
        equivalents.emplace_back(alternatives);
        alternatives += equivalents.back().size() + 1;
    }
}

SentenceWordList::~SentenceWordList()
{
    Clear();
}

// Takes ownership, so the record must come from new and must not already be in a list. The number
// is the size after the append, which keeps number n at index n - 1.
SourceWord* SentenceWordList::AddSourceWord(SourceWord* word)
{
    if (word == nullptr)
        return nullptr;
    sourceWords.emplace_back(word);
    word->number = static_cast<std::uint32_t>(sourceWords.size());
    return word;
}

TargetWord* SentenceWordList::AddTargetWord(TargetWord* word)
{
    if (word == nullptr)
        return nullptr;
    targetWords.emplace_back(word);
    word->number = static_cast<std::uint32_t>(targetWords.size());
    return word;
}

// Takes ownership of the English tree but merely notes the phrase tree. Passing the tree already
// held leaves it alone; a different pointer, null included, frees the old tree, and node pointers
// held in target words then dangle.
void SentenceWordList::SetSources(bool tagAwareFlag, bool noCapitalsFlag, std::uint32_t candidate,
                                  PhraseNode* phrases, EnglishNode* english)
{
    tagAware = tagAwareFlag;
    noCapitals = noCapitalsFlag;
    candidateIndex = candidate;
    phraseRoot = phrases;
    if (english != englishRoot) {
        delete englishRoot;
        englishRoot = english;
    }
}

SourceWord* SentenceWordList::GetSourceWord(std::size_t i) const
{
    return i >= 1 && i <= sourceWords.size() ? sourceWords[i - 1].get() : nullptr;
}

TargetWord* SentenceWordList::GetTargetWord(std::size_t i) const
{
    return i >= 1 && i <= targetWords.size() ? targetWords[i - 1].get() : nullptr;
}

// Matches on the phrase and the item code together, because several words can come from one phrase
// node. The first match in list order is the answer, and null means no word stands for that part.
SourceWord* SentenceWordList::FindSourceWordOf(const PhraseNode* phrase, std::uint32_t item) const
{
    for (const auto& word : sourceWords)
        if (word->phrase == phrase && word->itemCode == item)
            return word.get();
    return nullptr;
}

TargetWord* SentenceWordList::FindTargetWordOf(const EnglishNode* node) const
{
    for (const auto& word : targetWords)
        if (word->node == node)
            return word.get();
    return nullptr;
}

// Follows the further pieces of a word, so a position inside a later piece answers the first
// listed word whose chain reaches it. The piece count is capped at one more than the list size,
// which ends the walk if the links form a ring.
SourceWord* SentenceWordList::FindSourceWordAt(std::uint32_t position) const
{
    for (const auto& word : sourceWords) {
        std::size_t pieces = 0;
        for (const SourceWord* piece = word.get(); piece != nullptr && pieces < sourceWords.size() + 1;
             piece = piece->nextPart, ++pieces)
            if (position >= piece->offset && position - piece->offset < piece->length)
                return word.get();
    }
    return nullptr;
}

namespace {

// Answers an empty text for an offset at or past the end, where substr could throw, and cuts a
// length that runs too far.
std::string Slice(const std::string& text, std::uint32_t offset, std::uint32_t length)
{
    if (offset >= text.size())
        return {};
    return text.substr(offset, length);
}

std::string Converted(const std::string& text, bool utf8)
{
    if (!utf8)
        return text;
    std::string out;
    SJISXToUTF8(text, out);
    return out;
}

}  // namespace

void SentenceWordList::Dump(std::ostream& out, const std::string& sourceText, const std::string& resultText,
                            bool utf8) const
{
    for (const auto& word : sourceWords) {
        out << "OB\nI\t" << word->number << "\n";
        std::string text = Converted(Slice(sourceText, word->offset, word->length), utf8);
        out << "F\t" << text << "\n";
        // The headword describes the whole phrase node, so words that stand for an attached item
        // (a non-zero item code) get no SF line.
        if (word->itemCode == 0 && word->phrase != nullptr && word->phrase->data.entry != nullptr)
            out << "SF\t" << Converted(word->phrase->data.entry->headword, utf8) << "\n";
        std::string before;
        std::size_t at = word->offset;
        std::size_t size = word->length;
        if (utf8) {
            // Stored offsets count Shift-JIS bytes, so the UTF-8 position is the size of the
            // converted text before the word. Two kana before it take 4 bytes in Shift-JIS and 6
            // in UTF-8, so the P line changes from 4 to 6.
            SJISXToUTF8(Slice(sourceText, 0, word->offset), before);
            at = before.size();
            size = text.size();
        }
        out << "P\t" << at << "\nL\t" << size << "\nOE\n";
    }
    for (const auto& word : targetWords) {
        // A zero length marks a word that has no place in the result text.
        if (word->length == 0)
            continue;
        out << "TB\nI\t" << word->number << "\n";
        if (word->source != nullptr)
            out << "EI\t" << word->source->number << "\n";
        std::string text = Converted(Slice(resultText, word->offset, word->length), utf8);
        out << "F\t" << text << "\n";
        if (word->node != nullptr)
            out << "SF\t" << Converted(word->node->text, utf8) << "\n";
        std::string before;
        std::size_t at = word->offset;
        std::size_t size = word->length;
        if (utf8) {
            SJISXToUTF8(Slice(resultText, 0, word->offset), before);
            at = before.size();
            size = text.size();
        }
        out << "P\t" << at << "\nL\t" << size << "\nTE\n";
    }
}

// The tree pointer is reset because the destructor calls this too, and a second run must not free
// the tree again. The phrase tree pointer, the flags and the candidate index are left as they are.
void SentenceWordList::Clear()
{
    sourceWords.clear();
    targetWords.clear();
    delete englishRoot;
    englishRoot = nullptr;
}

int SentenceWordList::RemapFromEdit(SentenceWordList*& slot, int changeCount, const std::string& newResultText,
                                    const std::vector<EditMapRecord>& sourceMap,
                                    const std::vector<EditMapRecord>& targetMap)
{
    SentenceWordList* old = slot;
    if (old == nullptr)
        return EG_ERR_ARGUMENT;
    // Validation runs before anything is touched, so a bad record leaves the list in the slot as
    // it was. Kind 1 and zero-length records are passed over here because the target loop below
    // passes over them as well.
    for (const EditMapRecord& record : targetMap) {
        if (record.kind == 1 || record.length == 0)
            continue;
        if (record.newOffset < 0 || record.length < 0 ||
            static_cast<std::size_t>(record.newOffset) + static_cast<std::size_t>(record.length) > newResultText.size())
            return EG_ERR_ARGUMENT;
    }
    // A record matches when both its old offset and its length agree with the word, so a word
    // whose length was changed by the edit finds none.
    auto findRecord = [](const std::vector<EditMapRecord>& map, std::uint32_t offset, std::uint32_t length) {
        for (const EditMapRecord& record : map)
            if (static_cast<std::uint32_t>(record.oldOffset) == offset && static_cast<std::uint32_t>(record.length) == length)
                return &record;
        return static_cast<const EditMapRecord*>(nullptr);
    };
    if (changeCount == 0) {
        bool all = true;
        for (const auto& word : old->sourceWords) {
            const EditMapRecord* record = findRecord(sourceMap, word->offset, word->length);
            if (record == nullptr) {
                all = false;
                break;
            }
            word->offset = static_cast<std::uint32_t>(record->newOffset);
        }
        for (std::size_t i = 0; all && i < old->targetWords.size(); ++i) {
            TargetWord& word = *old->targetWords[i];
            const EditMapRecord* record = findRecord(targetMap, word.offset, word.length);
            if (record == nullptr) {
                all = false;
                break;
            }
            word.offset = static_cast<std::uint32_t>(record->newOffset);
        }
        if (all)
            return EG_OK;
    }

    SentenceWordList* made = new (std::nothrow) SentenceWordList;
    if (made == nullptr)
        return EG_ERR_MEMORY;
    // The new target words have no English node from which equivalents could be worked out later,
    // so the stored ones are marked as final.
    made->equivalentsFixed = true;
    made->tagAware = old->tagAware;
    made->noCapitals = old->noCapitals;
    // Pairs new source words with their old ones, so that the target loop can translate links that
    // point into the old list.
    std::vector<std::pair<SourceWord*, SourceWord*>> pairs;  // (new, old)
    bool continues = false;
    SourceWord* previousSource = nullptr;
    for (const EditMapRecord& record : sourceMap) {
        if (record.kind == 1)
            continue;
        // The phrase pointer stays null and the item code 0, as the new list is not tied to a
        // phrase tree.
        auto* word = new SourceWord{0, static_cast<std::uint32_t>(record.newOffset), static_cast<std::uint32_t>(record.length),
                                    nullptr, 0, nullptr, nullptr};
        made->AddSourceWord(word);
        // A piece is chained to the one before it when the old word went on directly and this
        // record is of kind 0. The flag is set by the previous record, so it must be read before
        // it is reset below.
        if (continues && record.kind == 0 && previousSource != nullptr)
            previousSource->nextPart = word;
        continues = false;
        for (const auto& oldWord : old->sourceWords) {
            if (oldWord->offset != static_cast<std::uint32_t>(record.oldOffset))
                continue;
            pairs.emplace_back(word, oldWord.get());
            // The old word continues when its next piece starts exactly where it ends: offset 4
            // and length 2 need a next piece at offset 6. A gap breaks the chain in the new list.
            continues = record.kind == 0 && oldWord->nextPart != nullptr &&
                        oldWord->nextPart->offset == oldWord->offset + oldWord->length;
            break;
        }
        previousSource = word;
    }
    continues = false;
    TargetWord* previousTarget = nullptr;
    for (const EditMapRecord& record : targetMap) {
        if (record.kind == 1 || record.length == 0)
            continue;
        auto* word = new TargetWord;
        word->offset = static_cast<std::uint32_t>(record.newOffset);
        word->length = static_cast<std::uint32_t>(record.length);
        word->text = newResultText.substr(word->offset, word->length);
        made->AddTargetWord(word);
        if (continues && record.kind == 0 && previousTarget != nullptr)
            previousTarget->next = word;
        continues = false;
        previousTarget = word;
        TargetWord* oldWord = nullptr;
        // Words of zero length are passed over because they take up no text, so their offset may
        // coincide with that of a real word.
        for (const auto& candidate : old->targetWords)
            if (candidate->length != 0 && candidate->offset == static_cast<std::uint32_t>(record.oldOffset)) {
                oldWord = candidate.get();
                break;
            }
        if (oldWord == nullptr)
            continue;
        // A list with fixed equivalents hands over its stored ones. Otherwise they are computed
        // from the old word, which must happen while the old list and its tree are still alive.
        if (old->equivalentsFixed)
            word->equivalents = oldWord->equivalents;
        else
            GetWordEquivalents(oldWord, nullptr, word->equivalents, 1, 0);
        // Target words continue by number, not by offset, since the old list numbers them in
        // order: word 5 continues when its next word is 6, but not when it is 8.
        continues = record.kind == 0 && oldWord->next != nullptr && oldWord->next->number == oldWord->number + 1;
        // Rebuilds the links in both directions by comparing old pointers and storing the new
        // counterparts. Old words without a record drop out, and links to them stay null.
        for (const auto& [newSource, oldSource] : pairs) {
            if (oldSource->firstTarget == oldWord)
                newSource->firstTarget = word;
            if (oldWord->source == oldSource)
                word->source = newSource;
        }
    }
    // The old list goes last, because the pairs and the equivalents above were read from it. Other
    // pointers to its words or its tree are invalid from here on.
    delete old;
    slot = made;
    return EG_OK;
}

// Counts through the wide form because neither Shift-JIS bytes nor extension sequences map one to
// one onto characters. Three units of which two form a surrogate pair count as 2; an unpaired
// surrogate counts as 1.
std::size_t CountCodePoints(const std::string& text)
{
    if (text.empty())
        return 0;
    std::wstring wide;
    SJISXToWide(text, wide);
    std::size_t count = 0;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const auto unit = static_cast<std::uint32_t>(wide[i]);
        // A high surrogate followed by a low one is one character.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size() && static_cast<std::uint32_t>(wide[i + 1]) >= 0xDC00 &&
            static_cast<std::uint32_t>(wide[i + 1]) <= 0xDFFF)
            ++i;
        ++count;
    }
    return count;
}

// The text is widened first, since Shift-JIS has no Thai characters of its own and a search of the
// raw bytes could not recognise them.
bool ContainsThaiScript(const std::string& text)
{
    if (text.empty())
        return false;
    std::wstring wide;
    SJISXToWide(text, wide);
    for (const wchar_t unit : wide)
        if (static_cast<std::uint32_t>(unit) >= 0x0E00 && static_cast<std::uint32_t>(unit) <= 0x0E7F)
            return true;
    return false;
}

bool IsNounAfterNounPhrase(const EnglishNode* node)
{
    if (node == nullptr || node->wordClass != EnglishNode::kN || node->prev == nullptr ||
        node->prev->kind != EnglishNode::kNP)
        return false;
    const EnglishNode* last = node->prev->LastChild();
    // A negative kind marks a sentinel of the child list and not a real word, so a phrase without
    // children is turned down here.
    if (last == nullptr || last->kind < 0 || last->wordClass != EnglishNode::kN)
        return false;
    // Nouns of origin kind 7 and up include the dates, numbers and quantities that the XML output
    // labels in its gen attribute. The test applies to words that stand for a whole phrase (item
    // code 0).
    if (last->itemCode == 0 && last->sourcePhrase != nullptr && last->sourcePhrase->kind >= 0 &&
        last->sourcePhrase->data.entry != nullptr && last->sourcePhrase->data.entry->origin.kind >= 7)
        return false;
    return !ContainsThaiScript(last->text) && !ContainsThaiScript(node->text);
}

namespace {

// The packed record's values, read with its length in hand.
class PackedReader {
public:
    PackedReader(const unsigned char* data, std::size_t size) : m_data(data), m_size(data != nullptr ? size : 0) {}

    bool Value(std::int16_t& value)
    {
        // The position stays at or below the size, so the subtraction cannot wrap. Values are
        // little-endian and signed: the bytes 05 01 give 261 and FF FF give -1.
        if (m_size - m_at < 2)
            return false;
        value = static_cast<std::int16_t>(m_data[m_at] | (m_data[m_at + 1] << 8));
        m_at += 2;
        return true;
    }
    // The next n bytes, or null when fewer remain.
    const unsigned char* Bytes(std::size_t n)
    {
        if (m_size - m_at < n)
            return nullptr;
        const unsigned char* at = m_data + m_at;
        m_at += n;
        return at;
    }
    std::size_t Position() const { return m_at; }
    // Does no range check: it is meant for values that Position returned earlier.
    void Seek(std::size_t at) { m_at = at; }

private:
    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// A source entry takes ten bytes: offset, length, number of the first target word, number of the
// next piece, and a fifth value that is read past but not used.
constexpr int kSourceEntryValues = 5;

// Turns a 1-based number into its record. Zero, negative and too large numbers give null, so a
// number from the data cannot index outside the list.
template <typename T>
T* RecordAt(const std::vector<std::unique_ptr<T>>& records, int number)
{
    return number >= 1 && static_cast<std::size_t>(number) <= records.size() ? records[static_cast<std::size_t>(number) - 1].get() : nullptr;
}

}  // namespace

// Reads a count and fixed-size source entries, then a count and target entries of varying size.
// The caller owns the result; an early return frees the partly built list.
SentenceWordList* RestoreWordList(const char* resultText, const unsigned char* data, std::size_t size)
{
    PackedReader in(data, size);
    std::int16_t n = 0;
    if (!in.Value(n) || n < 0)
        return nullptr;
    const std::size_t sourceEntries = in.Position();
    // Steps over the source entries to reach the target count and proves at the same time that
    // they are complete. With 3 source words, 30 bytes must remain.
    if (in.Bytes(static_cast<std::size_t>(n) * kSourceEntryValues * 2) == nullptr)
        return nullptr;
    std::int16_t m = 0;
    if (!in.Value(m) || m < 0)
        return nullptr;
    const std::size_t targetEntries = in.Position();

    auto list = std::make_unique<SentenceWordList>();
    list->rebuilt = true;
    // The words of both lists exist before any entry is decoded, because entries may refer to
    // words that come later or stand in the other list.
    for (int i = 0; i < n; ++i)
        list->AddSourceWord(new SourceWord);
    for (int i = 0; i < m; ++i)
        list->AddTargetWord(new TargetWord);

    in.Seek(sourceEntries);
    for (const auto& word : list->sourceWords) {
        std::int16_t v[kSourceEntryValues] = {};
        // The result is not tested, because the whole source block was found to be present above.
        for (std::int16_t& value : v)
            in.Value(value);
        word->offset = static_cast<std::uint32_t>(v[0]);
        word->length = static_cast<std::uint32_t>(v[1]);
        word->firstTarget = RecordAt(list->targetWords, v[2]);
        word->nextPart = RecordAt(list->sourceWords, v[3]);
    }

    in.Seek(targetEntries);
    std::string block;
    for (const auto& word : list->targetWords) {
        std::int16_t v[5] = {};
        for (std::int16_t& value : v)
            if (!in.Value(value))
                return nullptr;
        const int k = v[4];
        // The fifth value is the byte length of the equivalents block that follows the entry. With
        // 0 no bytes are read, and Set receives null and leaves the equivalents empty.
        const unsigned char* bytes = k >= 1 ? in.Bytes(static_cast<std::size_t>(k)) : nullptr;
        if (k < 0 || (k >= 1 && bytes == nullptr))
            return nullptr;
        // The block's texts end with an empty one; two NULs past the data end it where the caller
        // left them out.
        if (bytes != nullptr)
            block.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(k)).append(2, '\0');
        word->Set(static_cast<std::uint32_t>(v[0]), static_cast<std::uint32_t>(v[1]), resultText,
                  RecordAt(list->sourceWords, v[2]), RecordAt(list->targetWords, v[3]), bytes != nullptr ? block.c_str() : nullptr);
    }
    return list.release();
}
