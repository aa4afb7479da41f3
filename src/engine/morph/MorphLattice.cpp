#include "morph/MorphLattice.h"

#include "dict/JDDictSet.h"
#include "dict/JDEnding.h"
#include "dict/JDRecord.h"
#include "codes/JDCodeSchema.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "entry/JDRecordBody.h"
#include "morph/MorphConnection.h"
#include "morph/MorphHitWords.h"
#include "morph/MorphNumerals.h"
#include "morph/MorphTransliterate.h"
#include "morph/MorphUnknownEntries.h"
#include "morph/MorphWordCost.h"
#include "numexpr/ExprRecognizer.h"
#include "numexpr/ExprStartFilter.h"
#include "regex/JRegexp.h"
#include "regex/jreg.h"
#include "script/PluvoSubst.h"
#include "text/SJISConvert.h"
#include "text/SJISText.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstring>
#include <string_view>
#include <tuple>

bool MorphMustSplit = false;

namespace {

MorphPositionInfo g_noPosition;

constexpr std::int32_t kMaxKeyCharacters = 51;
constexpr int kDurationCategory = 110;  // DUR
constexpr std::int32_t kEndingClass44 = 44;
// The ending class of the kana stem こ of 来る (EndingClassOf).
constexpr std::int32_t kKanaComeIrrealisClass = 40;
// Whether text holds a kanji (the first and second levels, 0x889F-0xEAA4), and whether it is kana
// alone (hiragana, katakana, the long-vowel mark).
bool HoldsKanji(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        std::size_t bytes = 0;
        const unsigned code = SJISCharCodeAt(text, i, bytes);
        if (code >= 0x889F && code <= 0xEAA4)
            return true;
        i += bytes;
    }
    return false;
}
// HoldsKanji of one character of the text, asked several times at every position: inline, without
// the walk. A kanji takes two bytes, a lead byte and the one after it.
[[gnu::always_inline]] inline bool IsKanji(std::string_view character)
{
    if (character.size() < 2)
        return false;
    const auto lead = static_cast<unsigned char>(character[0]);
    if (!IsSJISLeadByte(lead))
        return false;
    const unsigned code = lead * 256u + static_cast<unsigned char>(character[1]);
    return code >= 0x889F && code <= 0xEAA4;
}
bool IsKanaOnly(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        std::size_t bytes = 0;
        const unsigned code = SJISCharCodeAt(text, i, bytes);
        const bool kana = (code >= 0x829F && code <= 0x82F1) || (code >= 0x8340 && code <= 0x8396) || code == 0x815B;
        if (!kana)
            return false;
        i += bytes;
    }
    return !text.empty();
}

// A word the dictionary writes in kanji is read where the text writes it so. Its kana reading is
// kept beside it as a further headword, and running text does spell many such words in kana (わかる,
// とき), but kana right after a kanji mostly go on with that kanji's word: read through a reading
// there, 行かない would take 家内 "wife" for かない and 行かなければ 佳 "beautiful" for か. Such a
// reading is not taken after a kanji.
// The context bit kept words tell it by: low enough that these words, the most common after a
// kanji, are still found by their look-up list's name and by their key's first bytes.
constexpr std::uint64_t kAfterKanjiContext = 2;
// The context bit of the words at the start of a text that no particle may begin (lineStartParticles
// clear), above the look-up options.
constexpr std::uint64_t kNoLineStartParticleContext = std::uint64_t{1} << 48;

// What besides its hits and its key decides the words made at a position: the look-up options,
// whether the text starts there and whether a kanji comes before.
std::uint64_t WordsContext(std::int32_t options, bool textStart, bool afterKanji)
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(options)) << 2 | (textStart ? 1u : 0u) |
           (afterKanji ? kAfterKanjiContext : 0u);
}

bool ReadThroughReading(const JDRecord& record, std::string_view matched)
{
    return IsKanaOnly(matched) && HoldsKanji(record.key);
}

// Without word cost rules a word costs at most about a thousand besides ten times its entry's cost
// (taken off): an entry cost above this cannot make it unusable.
constexpr std::int32_t kLowestPlainWordCost = -9000;

// What a kanji word read from kana through its reading costs more than the word spelt.
constexpr std::int32_t kReadingThroughKanjiCost = 30;

// A one-byte letter or digit, or a full-width one (０-９ 0x824F-0x8258, Ａ-ｚ 0x8260-0x829A).
bool IsLetterOrDigit(unsigned char first, unsigned char second, bool twoByte)
{
    if (!twoByte)
        return std::isalnum(first) != 0;
    const unsigned code = first * 256u + second;
    return (code >= 0x824F && code <= 0x8258) || (code >= 0x8260 && code <= 0x829A);
}

bool IsContentCandidate(const MorphCandidate& c)
{
    if (c.sequence && !c.sequence->elements.empty() && c.sequence->elements.front().entries)
        return MorphConnection::IsContentCategory(c.sequence->elements.front().entries->classCode);
    return MorphConnection::IsContentCategory(c.classCode.category);
}

// The elements of a word-sequence record: inside the pattern group, every case group is one
// element, with its surface (whose character count is the element's length), the headword it is
// looked up by, an extra code and the codes of its class triple. Null for a damaged body or a
// record without elements.
std::unique_ptr<MorphWordSequence> ReadWordSequence(const JDRecord& record)
{
    auto sequence = std::make_unique<MorphWordSequence>();
    JDTokenReader reader(record);
    JDToken token;
    bool inPattern = false;
    MorphWordSequence::Element* element = nullptr;
    for (;;) {
        const int type = reader.Next(token);
        if (type == JDTokenEnd || type == JDTokenDamaged)
            break;
        if (type != JDTokenCode)
            continue;
        const std::int32_t id = token.value;
        if (id == JDC_PATTERN_BEGIN) {
            inPattern = true;
            continue;
        }
        if (id == JDC_PATTERN_END) {
            inPattern = false;
            element = nullptr;
            continue;
        }
        if (!inPattern)
            continue;
        if (id == JDC_JKAKU_BEGIN) {
            element = &sequence->elements.emplace_back();
            continue;
        }
        if (id == JDC_JKAKU_END) {
            element = nullptr;
            continue;
        }
        if (element == nullptr)
            continue;
        const JDCodeRecord* code = jdcode_record(id);
        const int field = code == nullptr ? 0 : JDCodeField(code);
        if (field == JDF_METAWORD) {
            JDToken operand;
            const int expected = id == JDC_METAWORD_SEARCHKFORM ? JDTokenCode : JDTokenString;
            if (reader.Next(operand) != expected)
                break;
            if (id == JDC_METAWORD_FORM)
                element->length = static_cast<std::int32_t>(SJISLength(operand.text));
            else if (id == JDC_METAWORD_SEARCHWORD)
                element->headword = operand.text;
            else
                element->extra = operand.value;
        } else if (field == JDF_POS || field == JDF_CASE) {
            element->classCode.category = jdcode_canonical(id);
        } else if (field == JDF_IT) {
            element->classCode.sub = jdcode_canonical(id);
        } else if (field == JDF_KFORM) {
            element->classCode.third = static_cast<std::uint32_t>(jdcode_canonical(id));
        }
    }
    if (reader.Failed() || sequence->elements.empty())
        return nullptr;
    for (const MorphWordSequence::Element& e : sequence->elements)
        if (e.headword.empty())
            return nullptr;
    return sequence;
}

// Finds every element's entries by an exact look-up of its headword: records that are ordinary
// words (no placeholder, no sequence) of the element's class triple. False when an element finds
// none.
bool ResolveWordSequence(JDDictSet& set, MorphWordSequence& sequence)
{
    for (MorphWordSequence::Element& element : sequence.elements) {
        JDEntry* tail = nullptr;
        JDSetCursor cursor(element.headword, 0);
        while (std::unique_ptr<JDRecord> record = set.FindNext(cursor)) {
            if (record->IsSlashHeadword() || record->IsClassCode23())
                continue;
            std::unique_ptr<JDEntry> entry = JDEntry::CreateFromRecord(*record, cursor.origin);
            if (!entry || entry->classCode != element.classCode.category || entry->conjType != element.classCode.sub ||
                static_cast<std::uint32_t>(entry->kform) != element.classCode.third)
                continue;
            JDEntry* raw = entry.release();
            if (tail == nullptr)
                element.entries.reset(raw);
            else
                tail->next = raw;
            tail = raw;
        }
        if (!element.entries)
            return false;
    }
    return true;
}

// The conjugation class whose ending table an entry uses: its conjugation code, except the sa-hen
// and ka-row stems that the key tells apart.
std::int32_t EndingClassOf(std::int32_t conjugation, std::string_view key)
{
    if (conjugation == 16) {
        static const char* const kSa[] = {"\x82\xB3", "\x82\xB5", "\x82\xB7", "\x82\xB9"};  // さしすせ
        for (int i = 0; i < 4; ++i)
            if (key == kSa[i])
                return 35 + i;
    }
    if (conjugation == 12 && key.size() >= 2) {
        const std::string_view last = key.substr(key.size() - 2);
        if (last == "\x82\xAB")  // き
            return 30;
        if (last == "\x82\xAD")  // く
            return 39;
        if (last == "\x82\xB1")  // こ
            return kKanaComeIrrealisClass;
    }
    return conjugation;
}

// The full-width form of a printable one-byte character, for the punctuation look-up; converted once.
const std::string& FullWidthOf(unsigned char c)
{
    static const std::array<std::string, 0x7F> forms = [] {
        std::array<std::string, 0x7F> out;
        for (unsigned char k = 0x20; k <= 0x7E; ++k) {
            std::wstring wide(1, k == ' ' ? wchar_t(0x3000) : static_cast<wchar_t>(k + 0xFEE0));
            WideToSJIS(wide, out[k]);
        }
        return out;
    }();
    return forms[c & 0x7F];
}

// The punctuation code (PunctCode) of the character that starts key, a one-byte character read as its
// full-width form; -1 for none. Asked at every position: worked out once for every character that
// can have one (every mark is of the 0x81 row).
inline int PunctCodeOfFirst(std::string_view key)
{
    // Most characters are kanji or kana: told by their first byte, without the tables.
    const auto first = static_cast<unsigned char>(key[0]);
    const bool oneByte = first >= 0x20 && first <= 0x7E;
    if (!oneByte && (first != 0x81 || key.size() < 2))
        return -1;
    static const std::array<std::array<std::int8_t, 256>, 2> codes = [] {
        std::array<std::array<std::int8_t, 256>, 2> out;
        for (std::size_t b = 0; b < 256; ++b) {
            const std::string& wide = FullWidthOf(static_cast<unsigned char>(b));
            const bool printable = b >= 0x20 && b <= 0x7E;
            out[0][b] = static_cast<std::int8_t>(printable && wide.size() == 2 ? PunctCode(wide.c_str()) : -1);
            const char mark[3] = {'\x81', static_cast<char>(b), 0};
            out[1][b] = static_cast<std::int8_t>(PunctCode(mark));
        }
        return out;
    }();
    return oneByte ? codes[0][first] : codes[1][static_cast<unsigned char>(key[1])];
}

// The symbol kind of a dictionary word: its entry's conjugation code, or for a symbol entry without
// one that spells a single sentence mark (。 ． ？ ！, also in one byte), the mark's punctuation code,
// as the punctuation candidate of that character has it. Without it the analysis reads the closing
// mark as a noun of its own that the whole sentence modifies.
std::int32_t SymbolKindOf(const JDEntry& entry, std::string_view surface)
{
    constexpr std::int32_t kLastSentenceMark = 4;
    if (entry.classCode != MorphCandidate::kSymbolCategory || entry.conjType != 0 || surface.empty())
        return entry.conjType;
    const std::size_t bytes = IsSJISLeadByte(static_cast<unsigned char>(surface[0])) ? 2 : 1;
    if (surface.size() != bytes)
        return entry.conjType;
    const int code = PunctCodeOfFirst(surface);
    return code >= 1 && code <= kLastSentenceMark ? code : entry.conjType;
}

// The headword between the slashes of a regular-expression entry, "/DUMMY/" otherwise.
std::string RegexOf(const JDRecord& record)
{
    std::string headword = record.headwords.empty() ? std::string("/DUMMY/") : record.headwords.front();
    if (headword.size() < 2 || headword.front() != '/' || headword.back() != '/')
        headword = "/DUMMY/";
    return headword.substr(1, headword.size() - 2);
}

// Expands a translation template of a regular-expression entry: "\\d" inserts group d folded to one
// byte, "\\s/x/y/" the whole match rewritten by that substitution, folded the same way, "\\Jd" the
// expression rendering of 第 and group d, "\\Ld" that of group d as a duration. False when a group
// is missing, a substitution does not compile, does not apply or gives up, or a rendering fails.
template <typename Group, typename Render>
bool ExpandMatchTemplate(std::string& text, const std::string& whole, Group group, Render render)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[i + 1];
        if (c >= '0' && c <= '9') {
            std::string value;
            if (!group(c - '0', value))
                return false;
            std::string folded;
            ToAsciiText(value, folded);
            out += folded;
            ++i;
        } else if (c == 's' && i + 2 < text.size()) {
            const char delimiter = text[i + 2];
            std::size_t end = i + 3;
            int seen = 0;
            for (; end < text.size() && seen < 2; ++end)
                if (text[end] == delimiter)
                    ++seen;
            if (seen < 2)
                return false;
            while (end < text.size() && text[end] == 'g')
                ++end;
            Kelmora::PluvoSubst subst;
            std::string replaced;
            if (!subst.Compile(text.substr(i + 1, end - i - 1)) || !subst.Exec(whole, replaced) || subst.GaveUp())
                return false;
            std::string folded;
            ToAsciiText(replaced, folded);
            out += folded;
            i = end - 1;
        } else if ((c == 'J' || c == 'L') && i + 2 < text.size() && text[i + 2] >= '0' && text[i + 2] <= '9') {
            std::string rendering;
            if (!render(c, text[i + 2] - '0', rendering))
                return false;
            out += rendering;
            i += 2;
        } else if (c == 'J' || c == 'L') {
            return false;
        } else {
            out += text[i];
        }
    }
    text = out;
    return true;
}

// Character count of text by the rules of SJISLength, and whether text ends on a character boundary
// (not on a lead byte left alone), so that the count of text followed by more is this count plus the
// count of the rest.
std::pair<std::int32_t, bool> MeasureSJIS(std::string_view text)
{
    std::int32_t count = 0;
    bool whole = true;
    for (std::size_t pos = 0; pos < text.size(); ++count) {
        const bool lead = IsSJISLeadByte(static_cast<unsigned char>(text[pos]));
        const bool pair = lead && pos + 1 < text.size() && text[pos + 1] != '\0';
        whole = !lead || pair || pos + 1 < text.size();
        pos += pair ? 2 : 1;
    }
    return {count, whole};
}

// One row of an ending table with what the lattice needs of it worked out once.
struct EndingRow {
    const char* text = "";  // never null
    std::uint32_t forms = 0;
    std::size_t bytes = 0;
    std::int32_t characters = 0;  // SJISLength of the ending
    bool whole = true;            // ends on a character boundary
};

// The rows of one conjugation class's ending table that can match where the text goes on with bytes
// b and c (an empty ending, a one-byte ending that is b, or one that starts with b and c), in the
// table's order; the end of the text is byte 256. The lattice tries the endings of every inflecting
// word it finds at every position: most rows are settled by their first character, and nearly all
// endings start with a character of the same lead byte.
class EndingIndex {
public:
    explicit EndingIndex(const std::vector<JDConjSuffix>& table)
    {
        std::vector<EndingRow> rows;
        for (const JDConjSuffix& suffix : table) {
            EndingRow row;
            row.text = suffix.text == nullptr ? "" : suffix.text;
            row.forms = suffix.forms;
            row.bytes = std::strlen(row.text);
            std::tie(row.characters, row.whole) = MeasureSJIS(std::string_view(row.text, row.bytes));
            rows.push_back(row);
        }
        m_empty = rows.empty();
        // Where no ending starts with b, only the empty ones can match: their range is shared.
        m_ranges.push_back(AddRows(rows, [](const EndingRow& row) { return row.bytes == 0; }));
        for (std::size_t b = 0; b < 256; ++b) {
            const auto first = [b](const EndingRow& row) {
                return row.bytes != 0 && static_cast<unsigned char>(row.text[0]) == b;
            };
            if (std::none_of(rows.begin(), rows.end(), first))
                continue;
            m_firstAt[b] = static_cast<std::uint32_t>(m_ranges.size());
            for (std::size_t c = 0; c <= 256; ++c)
                m_ranges.push_back(AddRows(rows, [b, c](const EndingRow& row) {
                    if (row.bytes == 0)
                        return true;
                    if (static_cast<unsigned char>(row.text[0]) != b)
                        return false;
                    return row.bytes == 1 || (c < 256 && static_cast<unsigned char>(row.text[1]) == c);
                }));
        }
    }
    bool Empty() const { return m_empty; }
    // The rows that may match text at byte at; what it read goes to reach, where text starts at byte
    // base of the key.
    std::pair<const EndingRow*, const EndingRow*> RowsAt(std::string_view text, std::size_t at,
                                                         MorphKeyReach& reach, std::size_t base) const
    {
        std::uint32_t range = 0;
        if (at < text.size()) {
            reach.Read(base + at + 1);
            range = m_firstAt[static_cast<unsigned char>(text[at])];
            if (range != 0) {
                if (at + 1 < text.size()) {
                    reach.Read(base + at + 2);
                    range += static_cast<unsigned char>(text[at + 1]);
                } else {
                    reach.End();
                    range += 256;
                }
            }
        } else {
            reach.End();
        }
        const auto [begin, end] = m_ranges[range];
        return {m_rows.data() + begin, m_rows.data() + end};
    }

private:
    // Appends the rows that pass keep, in order; their range in m_rows.
    template <typename Keep>
    std::pair<std::uint32_t, std::uint32_t> AddRows(const std::vector<EndingRow>& rows, Keep keep)
    {
        const auto begin = static_cast<std::uint32_t>(m_rows.size());
        for (const EndingRow& row : rows)
            if (keep(row))
                m_rows.push_back(row);
        return {begin, static_cast<std::uint32_t>(m_rows.size())};
    }

    std::vector<EndingRow> m_rows;
    // Range 0 holds the empty endings; a first byte some ending starts with has 257 ranges by the
    // second byte (256: the text ends after the first), the first of them at m_firstAt.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_ranges;
    std::array<std::uint32_t, 256> m_firstAt{};
    bool m_empty = true;
};

// The indexes of every conjugation class's ending table, made once; null where JDGetConjSuffixes has
// no table.
using EndingIndexes = std::array<std::unique_ptr<const EndingIndex>, 256>;
EndingIndexes MakeEndingIndexes()
{
    EndingIndexes out;
    for (std::int32_t c = 0; c < 256; ++c)
        if (const std::vector<JDConjSuffix>* table = JDGetConjSuffixes(c))
            out[static_cast<std::size_t>(c)] = std::make_unique<const EndingIndex>(*table);
    return out;
}

const EndingIndexes& AllEndingIndexes()
{
    static const EndingIndexes indexes = MakeEndingIndexes();
    return indexes;
}

// The index of a conjugation class's ending table; null where JDGetConjSuffixes has no table. Asked
// for every inflecting word found: kept small enough to be inlined.
inline const EndingIndex* EndingIndexOf(const EndingIndexes& indexes, std::int32_t conjClass)
{
    if (conjClass < 0 || conjClass >= 256)
        return nullptr;
    return indexes[static_cast<std::size_t>(conjClass)].get();
}

// Whether row's ending is in text at byte at, whose first byte is known to be the ending's first;
// what it read goes to reach, where text starts at byte base of the key. Endings are a few bytes
// long: a call to memcmp costs more than the comparison.
bool EndingAt(std::string_view text, std::size_t at, const EndingRow& row, MorphKeyReach& reach, std::size_t base)
{
    if (text.size() - at < row.bytes) {
        reach.End();
        return false;
    }
    reach.Need(base + at + row.bytes);
    for (std::size_t i = 1; i < row.bytes; ++i) {
        if (text[at + i] != row.text[i]) {
            reach.Read(base + at + i + 1);
            return false;
        }
    }
    reach.Read(base + at + row.bytes);
    return true;
}

// Calls add(length, bytes, forms, formFlags) for every form of an inflecting entry whose stem (the
// first stemBytes of key, stemLength characters; stemWhole: ends on a character boundary) starts
// key, in the order of its class's ending table (endings; class44: the table of the endings that
// may follow an ending, null when there is none; endingForm: the class is that one): the form is
// the first bytes of key, length characters, forms its inflection-form bits. What it read of key
// goes to reach. Inlined into the dictionary step, which asks it for every inflecting word it finds
// at every position.
template <typename Add>
void ForEachInflectedForm(std::string_view key, std::size_t stemBytes, std::int32_t stemLength, bool stemWhole,
                          const JDEntry& entry, const EndingIndex& endings, bool endingForm,
                          const EndingIndex* class44, MorphKeyReach& reach, Add add)
{
    stemBytes = std::min(stemBytes, key.size());
    const std::string_view rest = key.substr(stemBytes);
    // Every form is the stem and endings that the key goes on with: a prefix of the key. Its
    // character count is the parts' counts added up while they end on character boundaries.
    auto lengthOf = [key](std::size_t bytes, std::int32_t before, bool whole, const EndingRow& row) {
        return whole ? before + row.characters : static_cast<std::int32_t>(SJISLength(key.substr(0, bytes)));
    };
    const std::uint32_t extra = endingForm ? std::uint32_t{kMorphEndingForm} : 0u;
    const bool takesSecond = !(entry.ktypeFlags & 0x1) && !(entry.classCode & 0xF000) && class44 != nullptr;
    for (auto [row, rowsEnd] = endings.RowsAt(rest, 0, reach, stemBytes); row != rowsEnd; ++row) {
        if (!EndingAt(rest, 0, *row, reach, stemBytes))
            continue;
        const std::size_t n = row->bytes;
        const std::uint32_t forms = row->forms;
        std::uint32_t g = forms & ~0x4000u;
        const std::int32_t endingLength = row->characters;
        if ((entry.ktypeFlags & 0x8) && endingLength == 1 && (g & 0x400))
            g &= ~0x400u;
        const bool second = (forms & 0x4000) && takesSecond;
        if (g == 0 && !second)
            continue;
        const std::size_t bytes = stemBytes + n;
        const std::int32_t length = lengthOf(bytes, stemLength, stemWhole, *row);
        if (g != 0)
            add(length, bytes, g, extra);
        if (second) {
            const bool surfaceWhole = stemWhole && row->whole;
            for (auto [row2, rows2End] = class44->RowsAt(rest, n, reach, stemBytes); row2 != rows2End; ++row2) {
                if (row2->forms == 0 || !EndingAt(rest, n, *row2, reach, stemBytes))
                    continue;
                std::uint32_t f = kMorphEndingForm;
                if ((forms & ~(0x4000u | 0x40000u)) == 0)
                    f |= kMorphKeepKou;
                add(lengthOf(bytes + row2->bytes, length, surfaceWhole, *row2), bytes + row2->bytes, row2->forms, f);
            }
        }
    }
}

// Whether the stem (the first stemBytes of key) ends the text: nothing comes after it but a full stop
// or a colon (a heading over the command it names), and blanks. What it read of key goes to reach.
bool StemEndsSentence(std::string_view key, std::size_t stemBytes, MorphKeyReach& reach)
{
    std::string_view rest = key.substr(std::min(stemBytes, key.size()));
    // Quoted text ends as a line does: a title in corner brackets (「ファイルをマウント」) tells what to
    // do as a heading does.
    if (rest.size() >= 2 && rest[0] == '\x81' && (rest[1] == '\x76' || rest[1] == '\x78')) {
        reach.Read(stemBytes + 2);
        return true;
    }
    // Most stems go on with a word: the character after them says so, and the key's end is not read.
    const bool endMark = rest.empty() || rest[0] == ':' || rest[0] == ' ' || rest[0] == '\t' ||
                         (rest.size() >= 2 && rest[0] == '\x81' &&
                          (rest[1] == '\x42' || rest[1] == '\x44' || rest[1] == '\x46'));
    if (!endMark) {
        reach.Read(std::min(key.size(), stemBytes + 2));
        return false;
    }
    reach.End();
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t'))
        rest.remove_suffix(1);
    return rest.empty() || rest == ":" || rest == "\x81\x42" || rest == "\x81\x44" || rest == "\x81\x46";  // 。 ． ：
}

// Whether the irrealis stem こ of 来る written in kana (the first stemBytes of key) goes on with one of
// its own endings: ない, なかった, なく, なければ, ず, ぬ, られる or させる (こない "does not come").
// Bare before anything else it would take the place of the こ of これ, こと and こんな. What it read
// of key goes to reach.
bool KanaComeIrrealisGoesOn(std::string_view key, std::size_t stemBytes, MorphKeyReach& reach)
{
    const std::string_view rest = key.substr(std::min(stemBytes, key.size()));
    if (rest.size() < 4)
        reach.End();
    else
        reach.Read(stemBytes + 4);
    const auto startsWith = [rest](std::string_view s) { return rest.substr(0, s.size()) == s; };
    static constexpr std::string_view kEndings[] = {
        "\x82\xC8\x82\xA2", "\x82\xC8\x82\xA9", "\x82\xC8\x82\xAD", "\x82\xC8\x82\xAF",  // ない なか なく なけ
        "\x82\xB8", "\x82\xCA", "\x82\xE7\x82\xEA", "\x82\xB3\x82\xB9"};                  // ず ぬ られ させ
    return std::any_of(std::begin(kEndings), std::end(kEndings), startsWith);
}

}  // namespace

void MorphLattice::EmptyCandidate(MorphCandidate& candidate)
{
    candidate.entries.reset();
    candidate.merged.clear();
    candidate.numeral.reset();
    candidate.joinedNumerals.clear();
    candidate.sequence.reset();
    candidate.expression.reset();
}

void MorphLattice::NextMergedBlock(std::size_t least)
{
    // A block too small for the entries is passed over for this text.
    while (m_nextMergedBlock < m_mergedBlocks.size() && m_mergedBlocks[m_nextMergedBlock].size < least)
        ++m_nextMergedBlock;
    if (m_nextMergedBlock == m_mergedBlocks.size()) {
        const std::size_t size = std::max(kMergedBlockEntries, least);
        m_mergedBlocks.push_back({std::make_unique<const JDEntry*[]>(size), size});
    }
    MergedBlock& block = m_mergedBlocks[m_nextMergedBlock++];
    m_mergedAt = block.room.get();
    m_mergedRoom = block.size;
}

void MorphLattice::Clear()
{
    // The rows, cell lists and candidates keep their room for the next text: every attempt of every
    // sentence makes hundreds of them. Most candidates only borrow their entry: they hold nothing to
    // free, and whoever takes one again makes it anew. The others were listed as they came to own
    // something (a candidate listed twice is emptied twice, which leaves it as it was).
    for (MorphCandidate* candidate : m_owners)
        EmptyCandidate(*candidate);
    m_owners.clear();
    m_usedCandidates = 0;
    m_nextMergedBlock = 0;
    m_mergedAt = nullptr;
    m_mergedRoom = 0;
    if (m_candidates.size() > kMaxSpareCandidates)
        m_candidates.resize(kMaxSpareCandidates);
    // A row holds cells only once a cell list was handed out: a lattice cleared again has none.
    if (m_usedCellLists != 0) {
        for (std::size_t i = 0; i < m_usedCellLists; ++i)
            m_cellLists[i]->clear();
        m_usedCellLists = 0;
        for (CellRow& row : TextRows()) {
            std::fill_n(row.cells.begin(), row.longest, nullptr);
            row.longest = 0;
            row.dropped = false;
        }
    }
    for (std::int32_t i = 0; i < m_positionCount; ++i)
        m_positions[static_cast<std::size_t>(i)].attached.clear();
    m_positionCount = 0;
    m_unknownEntries.Release();
}

std::uint64_t MorphLattice::NextTextSerial()
{
    static std::atomic<std::uint64_t> serials{0};
    return serials.fetch_add(1, std::memory_order_relaxed) + 1;
}

void MorphLattice::SetText(const std::string& text, bool markAlnumRuns)
{
    Clear();
    m_textSerial = NextTextSerial();
    m_unknownEntries.Engage();
    if (!keepLookups)
        ForgetLookups();
    m_cells.reserve(100);
    m_emptyInput = text.empty();
    // Assigned in place: the text keeps its room from sentence to sentence.
    if (m_emptyInput)
        m_text.assign(1, ' ');
    else
        m_text.assign(text);

    // One position per character, read as SJISLength counts them: two bytes at a lead byte before a
    // byte that is not NUL (the terminator included), else one. There are no more positions than
    // bytes: the records are made before the walk, not checked for at every character.
    const std::size_t size = m_text.size();
    if (m_positions.size() < size)
        m_positions.resize(size);
    MorphPositionInfo* const positions = m_positions.data();
    const auto* chars = reinterpret_cast<const unsigned char*>(m_text.c_str());
    bool afterBlanks = false;
    bool previousTwoByte = true;
    bool previousClosingQuote = false;  // 」 or 』
    bool previousAlnum = false;
    std::size_t count = 0;
    for (std::size_t at = 0; at < size; ++count) {
        MorphPositionInfo& p = positions[count];
        p.Renew();
        const unsigned char first = chars[at];
        const bool twoByte = IsSJISLeadByte(first) && chars[at + 1] != 0;
        p.byteOffset = static_cast<std::uint32_t>(at);
        p.bytes[0] = static_cast<char>(first);
        if (twoByte)
            p.bytes[1] = static_cast<char>(chars[at + 1]);
        if (markAlnumRuns) {
            const bool alnum = IsLetterOrDigit(first, chars[at + 1], twoByte);
            if (previousAlnum && alnum)
                p.insideAlnum = true;
            previousAlnum = alnum;
        }
        const bool fullWidthSpace = twoByte && first == 0x81 && chars[at + 1] == 0x40;
        if (fullWidthSpace || (!twoByte && std::isspace(first))) {
            p.space = true;
            afterBlanks = true;
        } else {
            // Hiragana after a blank is a particle or an ending of the phrase before the blank (a
            // title or name set apart by blanks: 13章Debian プロジェクトへの寄付 を見て): it may join
            // that phrase at the cost of the blank, as when blanks are ignored.
            const bool hiragana = twoByte && IsHiragana(first, chars[at + 1]);
            if (afterBlanks && previousTwoByte && twoByte && !previousClosingQuote) {
                if (ignoreSpace || hiragana)
                    p.penalty = true;
                else
                    p.covered = true;
            }
            afterBlanks = false;
            previousTwoByte = twoByte;
            // A blank after a closing quotation mark is spacing, not a word boundary: the
            // particle after it (「設定」 を) belongs to the quoted phrase.
            previousClosingQuote = twoByte && first == 0x81 && (chars[at + 1] == 0x76 || chars[at + 1] == 0x78);
        }
        at += twoByte ? 2 : 1;
    }
    m_positionCount = static_cast<std::int32_t>(count);
    m_n = m_positionCount;
    m_anySpanEnd = false;

    // The rows (emptied by Clear) stay with their room for the next text that needs them.
    if (m_cells.size() < count)
        m_cells.resize(count);
}

MorphLattice::CandidateList* MorphLattice::CellFor(std::int32_t start, std::int32_t length)
{
    if (start < 0 || start >= m_n || length < 1 || length > m_n || start + length > m_n)
        return nullptr;
    CellRow& row = m_cells[static_cast<std::size_t>(start)];
    const auto index = static_cast<std::size_t>(length - 1);
    if (length > row.longest) {
        if (index >= row.cells.size())
            row.cells.resize((static_cast<std::size_t>(length) / 10 + 1) * 10);
        row.longest = length;
    }
    CandidateList*& cell = row.cells[index];
    if (cell == nullptr)
        cell = TakeCellList();
    return cell;
}

void MorphLattice::AddSpareCellList()
{
    m_cellLists.push_back(std::make_unique<CandidateList>());
}

void MorphLattice::SetInsideAlnum(std::int32_t i)
{
    if (i > 0 && i < m_n)
        m_positions[static_cast<std::size_t>(i)].insideAlnum = true;
}

void MorphLattice::ClearInsideAlnum(std::int32_t i)
{
    if (i > 0 && i < m_n)
        m_positions[static_cast<std::size_t>(i)].insideAlnum = false;
}

MorphPositionInfo& MorphLattice::NoPosition()
{
    return g_noPosition;
}

std::int32_t MorphLattice::CharAt(std::uint32_t b) const
{
    const auto it = std::lower_bound(m_positions.begin(), m_positions.begin() + m_positionCount, b,
                                     [](const MorphPositionInfo& p, std::uint32_t v) { return p.byteOffset < v; });
    return static_cast<std::int32_t>(it - m_positions.begin());
}

std::string MorphLattice::TextBetween(std::int32_t from, std::int32_t to) const
{
    from = std::clamp(from, 0, m_n);
    to = std::clamp(to, from, m_n);
    return m_text.substr(ByteOffset(from), ByteOffset(to) - ByteOffset(from));
}

int MorphLattice::AddCandidate(std::int32_t start, std::int32_t length, std::unique_ptr<MorphCandidate> candidate)
{
    if (!candidate)
        return 0;
    return PlaceCandidate(start, length, Adopt(std::move(candidate)));
}

int MorphLattice::AddCandidate(std::int32_t start, std::int32_t length, std::string_view surface,
                               MorphClassCode classCode, JDEntryChain entries, std::uint32_t flags,
                               std::int32_t extraCost, std::optional<std::uint32_t> entryFlags)
{
    MorphCandidate& candidate = TakeCandidate();
    candidate.Reset(start, length, surface, classCode, std::move(entries), nullptr, nullptr, flags, extraCost,
                    entryFlags);
    return PlaceCandidate(start, length, candidate);
}

int MorphLattice::PlaceCandidate(std::int32_t start, std::int32_t length, MorphCandidate& candidate,
                                 std::span<const NumeralLikeness> likeness)
{
    // A word dropped as unusable still makes its cell: the later steps see the same cells.
    CandidateList* cell = MorphMustSplit && length >= m_n ? nullptr : CellFor(start, length);
    if (cell == nullptr || candidate.wordCost >= MorphCandidate::kUnusable ||
        (start == 0 && !IsContentCandidate(candidate) && !IsLineStartParticle(candidate.classCode.category))) {
        DropLast();
        return 0;
    }
    const bool absorbed = AbsorbFollowingBlanks(start, length);
    if (absorbed)
        cell = CellFor(start, length);
    // Only a candidate with entries merges into another one: the expressions, which have none, do
    // not ask every candidate of their cell.
    for (MorphCandidate* other : candidate.entries ? *cell : m_empty) {
        if (MorphCandidate::MergeInto(*other, candidate)) {
            // Taking over a chain that is more than one borrowed entry makes other's entries its own.
            if (!IsBorrowedChain(candidate.entries))
                NoteOwner(*other);
            DropLast();
            return 0;
        }
    }
    // The same expression found twice stays one candidate; another rendering of it joins its chain.
    if (candidate.numeral) {
        for (MorphCandidate* other : *cell) {
            if (!other->numeral || other->classCode.category != candidate.classCode.category)
                continue;
            const NumeralRecord* record = other->numeral.get();
            const auto known = std::find_if(likeness.begin(), likeness.end(),
                                            [record](const NumeralLikeness& l) { return l.record == record; });
            if (known != likeness.end() ? known->sameCandidate : NumeralCandidateEquals(*record, *candidate.numeral)) {
                DropLast();
                return 0;
            }
            if (known != likeness.end() ? known->sameRecord : NumeralRecordEquals(*record, *candidate.numeral)) {
                other->joinedNumerals.push_back(std::move(candidate.numeral));
                DropLast();
                return 0;
            }
        }
    }
    candidate.length = length;
    if (absorbed)
        candidate.flags |= kMorphAbsorbedBlanks;
    if (candidate.FirstEntryMarked(kMorphMarkDropped))
        m_cells[static_cast<std::size_t>(start)].dropped = true;
    cell->push_back(&candidate);
    NoteOwner(candidate);
    return 1;
}

void MorphLattice::AddSpareCandidate()
{
    m_candidates.push_back(std::make_unique<MorphCandidate>());
}

MorphCandidate& MorphLattice::Adopt(std::unique_ptr<MorphCandidate> candidate)
{
    // The spare in its place moves to the end.
    if (m_usedCandidates < m_candidates.size()) {
        m_candidates.push_back(std::move(m_candidates[m_usedCandidates]));
        m_candidates[m_usedCandidates] = std::move(candidate);
    } else {
        m_candidates.push_back(std::move(candidate));
    }
    return *m_candidates[m_usedCandidates++];
}

void MorphLattice::DropLast()
{
    EmptyCandidate(*m_candidates[--m_usedCandidates]);
}



// Stretches length over the blanks after the word, up to a hard boundary; true when it took any.
bool MorphLattice::AbsorbFollowingBlanks(std::int32_t start, std::int32_t& length)
{
    const std::int32_t before = length;
    while (start + length < m_n && Position(start + length).space && !Position(start + length).hardBoundary)
        ++length;
    return length != before;
}

void MorphLattice::AddFoundWord(const FoundWord& word, std::string_view text)
{
    const std::string_view surface = text.substr(0, word.surfaceBytes);
    const std::int32_t start = word.start;
    std::int32_t length = word.length;
    // A chain of more than one entry is merged by copying: the word is made as it is.
    if (word.entry->next != nullptr) {
        MorphCandidate& candidate = TakeCandidate();
        candidate.Reset(start, length, surface, word.classCode, BorrowEntry(*word.entry), nullptr, nullptr, word.flags,
                        word.extraCost, word.entryFlags);
        PlaceCandidate(start, length, candidate);
        return;
    }
    // What the candidate would be: as ResetBorrowed makes it (its surface's character count is its length).
    const MorphClassCode classCode = MorphCandidate::StoredClassCode(word.classCode);
    // Most words join another candidate at once: their cost only decides whether they are unusable,
    // which without word cost rules only a very large entry cost makes them.
    std::optional<std::int32_t> cost;
    if (m_foundCell.costRules || word.entry->wordCost <= kLowestPlainWordCost)
        cost = MorphCandidate::WordCostOf(classCode, word.flags, length, surface, length, word.entry, false);
    const std::uint32_t flags = word.flags | (word.entryFlags & ~std::uint32_t{kMorphEntryMarks});

    // From here as AddCandidate. The words of one entry's forms and of entries with the same
    // headword mostly come one after another into the same cell: its look-up is kept.
    FoundCell& found = m_foundCell;
    if (start != found.start || length != found.length) {
        found.start = start;
        found.length = length;
        found.cell = MorphMustSplit && length >= m_n ? nullptr : CellFor(start, length);
        found.target = nullptr;
    }
    if (found.cell == nullptr || (cost && *cost >= MorphCandidate::kUnusable) ||
        (start == 0 && !MorphConnection::IsContentCategory(classCode.category) &&
         !IsLineStartParticle(classCode.category)))
        return;
    if (found.target == nullptr) {
        found.absorbedLength = length;
        found.absorbed = AbsorbFollowingBlanks(start, found.absorbedLength);
        found.target = found.absorbed ? CellFor(start, found.absorbedLength) : found.cell;
    }
    CandidateList* cell = found.target;
    for (MorphCandidate* other : *cell)
        if (MorphCandidate::MergeBorrowedInto(*other, classCode, flags, *word.entry, word.entryFlags))
            return;
    // A cost not worked out yet is one without rules.
    if (!cost)
        cost = MorphCandidate::RulelessWordCostOf(classCode, word.flags, length, surface, length, word.entry);
    if (word.extraCost != 0)
        cost = std::min(MorphCandidate::kUnusable, *cost + word.extraCost);
    MorphCandidate& candidate = TakeCandidate();
    candidate.ResetBorrowed(start, word.length, surface, classCode, *word.entry, word.flags, word.entryFlags, cost);
    candidate.length = found.absorbedLength;
    if (found.absorbed)
        candidate.flags |= kMorphAbsorbedBlanks;
    if (candidate.FirstEntryMarked(kMorphMarkDropped))
        m_cells[static_cast<std::size_t>(start)].dropped = true;
    cell->push_back(&candidate);
}

void MorphLattice::AddPunctuationCandidate(JDDictSet& set, std::int32_t p, std::string_view text, int code)
{
    const auto first = static_cast<unsigned char>(text[0]);
    const std::string_view surface = text.substr(0, IsSJISLeadByte(first) && text.size() > 1 ? 2 : 1);
    const std::string character(surface);
    static const std::string kOpening = "[";
    static const std::string kClosing = "]";
    const std::string* translation = code == 12 ? &kOpening : code == 13 ? &kClosing : nullptr;
    std::int32_t kou = 6;
    if (code >= 1 && code <= 4)
        kou = 1;
    else if (code == 16)
        kou = 2;
    else if (code == 8)
        kou = MorphConnection::kou4InUse ? 4 : 9;
    else if (code == 9)
        kou = 9;
    else if (code == 15)
        kou = MorphConnection::kou5InUse ? 5 : 16;
    // Borrowed from the entries the process keeps, as the unknown words' are: the same marks come back
    // in nearly every sentence.
    std::uint32_t entryFlags = 0;
    const JDEntry* entry = KeptSymbolEntry(character, translation, kou, set.FirstSystemOrigin(), &entryFlags);
    if (entry == nullptr)
        return;
    // Made out of a spare candidate, as AddCandidate would place a new one; its surface points at
    // the lattice's text, as a dictionary word's does, instead of a copy of the mark.
    MorphCandidate& candidate = TakeCandidate();
    candidate.ResetBorrowed(p, 1, surface, MorphCandidate::StoredClassCode(MorphClassCode{224, code, 0}), *entry,
                            kMorphPunctuation, entryFlags);
    PlaceCandidate(p, 1, candidate);
}

bool MorphLattice::MatchRegexEntry(std::int32_t p, const JDRecord& record, std::string& surface, std::int32_t& start,
                                   MorphRegexMatch& match)
{
    if (record.looseMatch)
        return false;
    const std::string expression = RegexOf(record);
    JRegexp regex;
    if (!regex.Compile(expression))
        return false;
    std::int32_t b = p;
    while (b > 0 && !Position(b).hardBoundary)
        --b;
    std::int32_t f = p + 1;
    while (f < m_n && !Position(f).hardBoundary)
        ++f;
    const bool anchored = !expression.empty() && expression[0] == '^';
    const std::int32_t subjectStart = anchored ? p : b;
    const std::string subject = anchored ? TextBetween(p, f) : TextBetween(b, p) + record.key;
    // Patterns come from users' dictionaries: one that gives up under the step budget matches nothing.
    if (!regex.Match(subject) || jreg_exec_failed())
        return false;
    const std::uint32_t base = ByteOffset(subjectStart);
    const std::uint32_t at = regex.GetMatchPosition(0);
    const std::uint32_t len = regex.GetMatchLength(0);
    surface = subject.substr(at, len);
    start = CharAt(base + at);
    match.groupStarts.clear();
    match.groupLengths.clear();
    for (int g = 0; g <= regex.GetNBlocks() && g < 10; ++g) {
        const std::uint32_t gs = regex.GetMatchPosition(g);
        const std::uint32_t gl = regex.GetMatchLength(g);
        if (gs == 0xFFFFFFFFu) {
            match.groupStarts.push_back(0);
            match.groupLengths.push_back(0);
            continue;
        }
        const std::int32_t cs = CharAt(base + gs);
        match.groupStarts.push_back(cs);
        match.groupLengths.push_back(CharAt(base + gs + gl) - cs);
    }
    match.start = start;
    match.length = static_cast<std::int32_t>(SJISLength(surface));
    return true;
}

void MorphLattice::AddDictionaryCandidates(JDDictSet& set, std::int32_t p, std::int32_t keyEnd, std::int32_t spanEnd,
                                           std::vector<MorphRegexMatch>& matches)
{
    // The key's bytes in the text, which the words found here point at for their surfaces. Most
    // positions take kept words found by these bytes alone, or by a list of hits the look-up keeps
    // for them; only punctuation and the words made afresh need the key as a string.
    const std::uint32_t from = ByteOffset(p);
    const std::string_view text(m_text.data() + from, ByteOffset(keyEnd) - from);
    // Made for a position that needs it: the key keeps its room from one position to the next (the
    // step never runs inside itself).
    static thread_local std::string keyRoom;
    const std::string& key = keyRoom;
    bool keyMade = false;
    const auto makeKey = [&] {
        if (!keyMade)
            keyRoom.assign(text);
        keyMade = true;
    };
    const bool rowEmpty = m_cells[static_cast<std::size_t>(p)].longest == 0;
    // Asked at every position: most characters are no punctuation mark.
    if (const int punctuation = text.empty() ? -1 : PunctCodeOfFirst(text); punctuation >= 0)
        AddPunctuationCandidate(set, p, text, punctuation);
    const std::int32_t options = ignoreSpace ? JDQuery::kRemoveBlanks : 0;
    // Where no word of another step has a say, the words follow from the hits, the look-up options,
    // whether the text starts here, the bytes of the key read for them and the blanks after them: made
    // once, they are copied wherever the same hits come back so. A word cost rule prices a word by its
    // surface and class, which the copy keeps, for as long as the rules stay (BuildLattice).
    // Which words a key past a span's end gives depends on where that end lies: they are not kept.
    const bool keepable = rowEmpty && !MorphMustSplit && spanEnd >= keyEnd;
    // The words made here also depend on whether a kanji comes before (ReadThroughReading).
    const bool afterKanji = p > 0 && IsKanji(std::string_view(m_text).substr(ByteOffset(p - 1), from - ByteOffset(p - 1)));
    const std::uint64_t context =
        WordsContext(options, p == 0, afterKanji) | (p == 0 && !lineStartParticles ? kNoLineStartParticleContext : 0u);
    const auto blanksAgree = [&](const MorphHitWords::Made& kept) {
        return std::all_of(kept.cells.begin(), kept.cells.end(), [&](const MorphHitWords::Cell& cell) {
            return TakesBlanksAfter(p, cell.length) == cell.blanksAfter;
        });
    };
    // Most keys take words kept for the first bytes they begin with, found before the key is looked
    // up by the probe worked out when the text's buckets were fetched (the same key in the same
    // context); the words of the next key are fetched meanwhile, and the bucket of the one after.
    const auto ahead = [this](std::int32_t at) {
        return static_cast<std::size_t>(at) < m_stretchAheadCount ? &m_stretchAhead[static_cast<std::size_t>(at)]
                                                                   : nullptr;
    };
    if (const StretchAhead* next = ahead(p + 1))
        m_hitWords.PrefetchStretchText(next->probe);
    if (const StretchAhead* after = ahead(p + 2))
        m_hitWords.PrefetchStretch(after->probe);
    if (keepable && m_lookups.KeptListsServe(set)) {
        const StretchAhead* here = ahead(p);
        const MorphHitWords::StretchProbe probe = here != nullptr && here->context == context &&
                                                          here->keyBytes == text.size()
                                                      ? here->probe
                                                      : MorphHitWords::Stretch(text, context);
        if (const MorphHitWords::Made* made = m_hitWords.FindByStretch(
                text, context, probe, m_lookups.KeptEpoch(), m_lookups.KeptListsEpoch(), blanksAgree)) {
            PlaceMadeWords(*made, p, text);
            return;
        }
    }
    const std::span<const MorphLookupHit> hits = m_lookups.Prefixes(set, text, options);
    const MorphHitWords::KeptList keptList{m_lookups.LastKeptList(), m_lookups.KeptListsEpoch()};
    if (keepable) {
        const MorphHitWords::Made* made =
            m_hitWords.Find(hits, keptList, context, text, m_lookups.KeptEpoch(), blanksAgree);
        if (made != nullptr) {
            if (m_lookups.LastDecidedByStretch())
                m_hitWords.KeepByStretch(text, context, keptList.epoch);
            PlaceMadeWords(*made, p, text);
            return;
        }
    }
    makeKey();
    // The words made afresh go into cells one after another: the cell of the last is kept.
    m_foundCell = FoundCell{};
    m_foundCell.costRules = WordCostRules::Any();
    MakeDictionaryWords(set, p, keyEnd, spanEnd, key, text, hits, keptList, context, keepable, matches);
}

std::int32_t MorphLattice::SpanEndBetween(std::int32_t from, std::int32_t to) const
{
    if (!m_anySpanEnd)
        return to;
    std::int32_t at = from + 1;
    while (at < to && !Position(at).spanEnd)
        ++at;
    return std::min(at, to);
}

void MorphLattice::MakeDictionaryWords(JDDictSet& set, std::int32_t p, std::int32_t keyEnd, std::int32_t spanEnd,
                                       const std::string& key, std::string_view text,
                                       std::span<const MorphLookupHit> hits, const MorphHitWords::KeptList& keptList,
                                       std::uint64_t context, bool keepable, std::vector<MorphRegexMatch>& matches)
{
    const std::size_t attachedBefore = Position(p).attached.size();
    MorphKeyReach reach(key);
    // The punctuation candidate reads the first character: its cell is among the ones made.
    if (key.size() >= 2)
        reach.Read(2);
    else
        reach.End();
    const EndingIndexes& indexes = AllEndingIndexes();
    const EndingIndex* const class44 = EndingIndexOf(indexes, kEndingClass44);

    const bool afterKanji = (context & kAfterKanjiContext) != 0;
    // Whether a common word spelt as the text spells it covers the first bytes of key. A word read
    // there through its kanji's reading would take that word's place (私窩子 "prostitute" for しかし
    // "however", 泣く "cry" for ない "not there"), so it does not compete with one. Asked only for
    // readings, which are few.
    // A rare word read so does not compete with a common word spelt as the text spells its first
    // kana either (海鼠子 "sea-cucumber ovaries" for この + ことは): running text that spells a rare
    // word in kana is rarer than the common word and what follows it.
    const auto commonSpelt = [&](std::size_t bytes, bool rare) {
        return std::any_of(hits.begin(), hits.end(), [&](const MorphLookupHit& hit) {
            const std::size_t spelt = std::min<std::size_t>(hit.matchedBytes, key.size());
            return hit.kind == MorphLookupHit::kWord && hit.entry != nullptr && hit.entry->wordCost >= 0 &&
                   (spelt == bytes || (rare && spelt < bytes)) &&
                   !ReadThroughReading(*hit.record, std::string_view(key).substr(0, spelt));
        });
    };
    // Whether every common word spelt as the text spells the stem of bytes is a content word that
    // does not inflect as the word read does (つか "or rather", つかむ beside 使う): the forms of a
    // verb read through its reading go on past such a word rather than take its place. A function
    // word (the たら of a condition before 垂らす's forms in もたらす) or a kana verb with the same
    // forms (くださる beside 下さる) keeps the reading out.
    const auto onlyPlainWordsSpelt = [&](std::size_t bytes, const JDEntry& reading) {
        return std::all_of(hits.begin(), hits.end(), [&](const MorphLookupHit& hit) {
            const std::size_t spelt = std::min<std::size_t>(hit.matchedBytes, key.size());
            if (hit.kind != MorphLookupHit::kWord || hit.entry == nullptr || hit.entry->wordCost < 0 ||
                spelt != bytes || ReadThroughReading(*hit.record, std::string_view(key).substr(0, spelt)))
                return true;
            const EndingIndex* endings =
                EndingIndexOf(indexes, EndingClassOf(hit.entry->conjType, key.substr(0, spelt)));
            return MorphConnection::IsContentCategory(hit.entry->classCode) &&
                   (endings == nullptr || endings->Empty() || hit.entry->conjType != reading.conjType);
        });
    };
    // Whether a word found here ends where the caller span does, inside the key: a longer word made of
    // it (a span over 設定 of 設定ファイル) may then go on past the span's end (below).
    const bool spanEndsAtWord = spanEnd < keyEnd && std::any_of(hits.begin(), hits.end(), [&](const MorphLookupHit& hit) {
        const std::size_t bytes = std::min<std::size_t>(hit.matchedBytes, key.size());
        return hit.kind == MorphLookupHit::kWord && MeasureSJIS(std::string_view(key).substr(0, bytes)).first == spanEnd - p;
    });
    std::string_view matched;
    std::int32_t keyLength = 0;
    bool matchedWhole = true;
    bool haveMatched = false;
    for (const MorphLookupHit& hit : hits) {
        if (hit.kind == MorphLookupHit::kSkip)
            continue;
        const JDRecord& record = *hit.record;
        const std::uint32_t flags = hit.loose ? std::uint32_t{kMorphTolerant} : 0u;
        if (static_cast<std::size_t>(hit.matchedBytes) > key.size())
            reach.End();
        else
            reach.Read(static_cast<std::size_t>(hit.matchedBytes));
        // Hits come by length: most share the matched text of the one before.
        const std::size_t matchedBytes = std::min<std::size_t>(hit.matchedBytes, key.size());
        if (matchedBytes != matched.size() || !haveMatched) {
            matched = std::string_view(key).substr(0, matchedBytes);
            std::tie(keyLength, matchedWhole) = MeasureSJIS(matched);
            haveMatched = true;
        }
        // A caller span that ends inside the key splits the words there as a firm boundary would,
        // but for the forms whose stem ends where the span does (a span over 譲渡 of 譲渡して), for a
        // function word that starts in the span (a span over 変更して of 変更してはならない ends inside
        // the auxiliary てはならない), and for the words made of a word that ends there (設定ファイル),
        // unless a second span ends inside them: a plain sentence reads them so, and the word,
        // starting in the span, keeps its English there.
        const bool functionWord = hit.kind == MorphLookupHit::kWord && hit.entry != nullptr &&
                                  !MorphConnection::IsContentCategory(hit.entry->classCode);
        if (spanEnd < p + keyLength && !functionWord &&
            (!spanEndsAtWord || SpanEndBetween(spanEnd, p + keyLength) < p + keyLength))
            continue;
        if (hit.kind == MorphLookupHit::kSequence) {
            std::unique_ptr<MorphWordSequence> sequence = ReadWordSequence(record);
            if (!sequence)
                continue;
            // An ending form is refused when the last word of the sequence takes no ending.
            if (!ResolveWordSequence(set, *sequence))
                continue;
            const MorphClassCode code = sequence->elements.back().classCode;
            auto candidate = std::make_unique<MorphCandidate>(p, keyLength, std::string(matched), code, JDEntryChain(),
                                                              nullptr, std::move(sequence), flags, 0);
            const JDEntry* last = candidate->LastEntry();
            if (last != nullptr && (last->ktypeFlags & 0x1) && (candidate->flags & 0x1))
                continue;
            AddCandidate(p, keyLength, std::move(candidate));
            continue;
        }
        if (hit.kind == MorphLookupHit::kAttached) {
            // Only read while the lattice holds the sentence, and the look-ups outlive that.
            Position(p).attached.emplace_back(keyLength, BorrowEntry(*hit.entry));
            continue;
        }
        if (hit.kind == MorphLookupHit::kPattern) {
            std::string surface;
            std::int32_t start = p;
            MorphRegexMatch match;
            if (!MatchRegexEntry(p, record, surface, start, match))
                continue;
            auto entry = std::make_unique<JDEntry>(*hit.entry);
            entry->headword = surface;
            match.entries = entry.get();
            auto candidate = std::make_unique<MorphCandidate>(
                start, match.length, surface, MorphClassCode{entry->classCode, entry->conjType, 0},
                JDEntryChain(entry.release()), nullptr, nullptr, flags | kMorphRegexEntry, 0, hit.entryFlags);
            matches.push_back(std::move(match));
            const std::int32_t length = candidate->length;
            AddCandidate(start, length, std::move(candidate));
            continue;
        }
        const JDEntry* entry = hit.entry;
        const bool throughReading = ReadThroughReading(record, matched);
        if (throughReading && afterKanji)
            continue;
        const bool rare = entry->wordCost < 0;
        const bool speltCovers = throughReading && commonSpelt(matched.size(), rare);
        const std::int32_t conjClass = EndingClassOf(entry->conjType, matched);
        const EndingIndex* endings = EndingIndexOf(indexes, conjClass);
        const bool inflects = endings != nullptr && !endings->Empty();
        // Nor is an inflecting word read from a one-kana stem through its reading (できます would be
        // で + 着ます "wear"): text spells such verbs in kanji.
        if (throughReading && matched.size() <= 2 && inflects)
            continue;
        const std::uint32_t third = static_cast<std::uint32_t>(entry->kform);
        // A common verb's stem spelt like a kana noun or conjunction (つか "or rather") does not take
        // that word's place, but its forms go on past it: the text spells common verbs in kana
        // (道具をつかって "using a tool"), and the lattice weighs those forms against the kana words.
        // A form spelt like a common kana word (つまり "that is", not 詰まる "be packed") stays out.
        const bool stemOnlyCovered =
            speltCovers && !rare && inflects && third == 0 && onlyPlainWordsSpelt(matched.size(), *entry);
        if (speltCovers && !stemOnlyCovered)
            continue;
        // Text spells a word in kana that is usually written so, and such a word has its kana as a
        // headword of its own: a kanji word read from kana through its reading (北 for the きた of
        // 利用できた, 内科 for the ないか of ないかもしれません) is the less likely reading.
        const std::int32_t extraCost = throughReading ? kReadingThroughKanjiCost : 0;
        if (endings == nullptr || endings->Empty() || third != 0) {
            const MorphClassCode code{entry->classCode, SymbolKindOf(*entry, matched), third};
            AddFoundWord(FoundWord{p, keyLength, matched.size(), code, entry, flags, hit.entryFlags, extraCost}, text);
            continue;
        }
        ForEachInflectedForm(key, matched.size(), keyLength, matchedWhole, *entry, *endings,
                             conjClass == kEndingClass44, class44, reach,
                             [&](std::int32_t length, std::size_t bytes, std::uint32_t forms, std::uint32_t formFlags) {
                                 if (stemOnlyCovered && commonSpelt(bytes, false))
                                     return;
                                 if (!functionWord && spanEnd < p + length &&
                                     SpanEndBetween(p + keyLength, p + length) < p + length)
                                     return;
                                 if (conjClass == kKanaComeIrrealisClass && bytes == matched.size() &&
                                     !KanaComeIrrealisGoesOn(key, bytes, reach))
                                     return;
                                 AddFoundWord(FoundWord{p, length, bytes,
                                                        MorphClassCode{entry->classCode, entry->conjType, forms},
                                                        entry, flags | formFlags, hit.entryFlags, extraCost},
                                              text);
                             });
        // A line that ends in the bare noun of a する verb after a particle is a heading or a list item
        // that tells what to do (設定を変更 "change the setting", 値を 1 に変更): the stem there is also
        // read as the verb's imperative, beside the noun (IsBareImperative), and the analysis takes it
        // when the phrase before fills its slot. Only the imperatives しろ and せよ of such verbs end in
        // hiragana, so a stem that does is left out.
        if (conjClass == kSahenNounConjugation && matchedWhole && !EndsInHiragana(matched) &&
            StemEndsSentence(key, matched.size(), reach))
            AddFoundWord(FoundWord{p, keyLength, matched.size(),
                                   MorphClassCode{entry->classCode, entry->conjType, kImperativeFormBits}, entry, flags,
                                   hit.entryFlags, extraCost},
                         text);
    }
    DropMarkedWords(p);
    if (keepable && m_lookups.KeptEpoch() == m_sentenceEpoch && MorphHitWords::Keepable(hits))
        KeepMadeWords(hits, keptList, context, key, reach, p, keyEnd, attachedBefore);
}

void MorphLattice::DropMarkedWords(std::int32_t p)
{
    // Only a row that a word to drop went into, and only the cells that exist: making every one would
    // make each row as long as the sentence.
    const CellRow& row = m_cells[static_cast<std::size_t>(p)];
    if (!row.dropped)
        return;
    for (std::int32_t i = 0; i < row.longest; ++i) {
        CandidateList* cell = row.cells[static_cast<std::size_t>(i)];
        if (cell == nullptr)
            continue;
        cell->erase(std::remove_if(cell->begin(), cell->end(),
                                   [](const MorphCandidate* c) { return c->FirstEntryMarked(kMorphMarkDropped); }),
                    cell->end());
    }
}

bool MorphLattice::TakesBlanksAfter(std::int32_t p, std::int32_t length) const
{
    const std::int32_t after = p + length;
    if (after >= m_n)
        return false;
    const MorphPositionInfo& next = m_positions[static_cast<std::size_t>(after)];
    return next.space && !next.hardBoundary;
}

void MorphLattice::KeepMadeWords(std::span<const MorphLookupHit> hits, const MorphHitWords::KeptList& keptList,
                                 std::uint64_t context, const std::string& key, MorphKeyReach& reach, std::int32_t p,
                                 std::int32_t keyEnd, std::size_t attachedBefore)
{
    MorphHitWords::Words& words = m_madeWords;
    words.Clear();
    const CellRow& row = m_cells[static_cast<std::size_t>(p)];
    for (std::int32_t i = 0; i < row.longest; ++i) {
        const CandidateList* cell = row.cells[static_cast<std::size_t>(i)];
        if (cell == nullptr)
            continue;
        // Blanks after a word join it, up to what ends them: no hard boundary comes before the key's
        // end, which is one unless the key was cut short. Where none follow, the copies look again.
        const bool blanksAfter = TakesBlanksAfter(p, i + 1);
        if (blanksAfter) {
            std::int32_t end = p + i + 1;
            while (end < keyEnd && IsSpace(end))
                ++end;
            if (end < keyEnd)
                reach.Read(ByteOffset(end + 1) - ByteOffset(p));
            else if (keyEnd - p < kMaxKeyCharacters)
                reach.End();
            else
                return;
        }
        words.cells.push_back({i + 1, blanksAfter});
        for (const MorphCandidate* candidate : *cell) {
            // The punctuation candidate is made at every position.
            if (candidate->flags & kMorphPunctuation)
                continue;
            MorphHitWords::Word& word = words.words.emplace_back();
            if (!candidate->BorrowedFormOf(word.form))
                return;
            if (connection != nullptr)
                connection->KeepForm(*candidate, word.form.connect);
            word.length = i + 1;
            word.surfaceBytes = static_cast<std::uint32_t>(candidate->surface.size());
            word.merged = static_cast<std::uint32_t>(words.merged.size());
            word.mergedCount = static_cast<std::uint32_t>(candidate->merged.size());
            words.merged.insert(words.merged.end(), candidate->merged.begin(), candidate->merged.end());
        }
    }
    const auto& attached = Position(p).attached;
    for (auto it = std::next(attached.begin(), static_cast<std::ptrdiff_t>(attachedBefore)); it != attached.end(); ++it)
        words.attached.push_back({it->first, it->second.get()});
    m_hitWords.Keep(hits, keptList, context, key, reach, m_lookups.KeptEpoch(), words);
}

void MorphLattice::PlaceMadeWords(const MorphHitWords::Made& made, std::int32_t p, std::string_view text)
{
    CellRow& row = m_cells[static_cast<std::size_t>(p)];
    // The kept words are the ones left once marked words were dropped: only the punctuation
    // candidate made before them may go.
    if (row.dropped)
        DropMarkedWords(p);
    // Most positions are served so: their cells are made at once and their candidates taken in one go.
    if (!made.cells.empty()) {
        const auto longest = static_cast<std::size_t>(made.cells.back().length);
        if (longest > row.cells.size())
            row.cells.resize((longest / 10 + 1) * 10);
        row.longest = std::max(row.longest, made.cells.back().length);
        for (const MorphHitWords::Cell& cell : made.cells) {
            CandidateList*& list = row.cells[static_cast<std::size_t>(cell.length - 1)];
            if (list == nullptr)
                list = TakeCellList();
        }
    }
    while (m_candidates.size() < m_usedCandidates + made.words.size())
        AddSpareCandidate();
    // The words' surfaces are the first bytes of the key, which text holds.
    const std::unique_ptr<MorphCandidate>* spare = m_candidates.data() + m_usedCandidates;
    m_usedCandidates += made.words.size();
    CandidateList* const* const cells = row.cells.data();
    for (const MorphHitWords::Word& word : made.words) {
        MorphCandidate& candidate = **spare++;
        // Most words merged none.
        const std::span<const JDEntry* const> merged =
            word.mergedCount == 0 ? std::span<const JDEntry* const>() : HoldMerged(made.MergedOf(word));
        candidate.ResetCopy(word.form, p, word.length, std::string_view(text.data(), word.surfaceBytes), merged);
        cells[static_cast<std::size_t>(word.length - 1)]->push_back(&candidate);
    }
    if (!made.attached.empty()) {
        auto& attached = Position(p).attached;
        for (const MorphHitWords::Attached& word : made.attached)
            attached.emplace_back(word.length, BorrowEntry(*word.entry));
    }
}

void MorphLattice::ApplyReplacementRules(JDDictSet& set)
{
    const std::vector<std::string>& rules = set.ReplacementRules();
    if (rules.empty())
        return;
    auto isReplacementSlot = [&set](const JDOrigin& origin) {
        for (const JDDictSet::Slot& slot : set.Slots())
            if (slot.replacement && slot.origin == origin)
                return true;
        return false;
    };
    for (CellRow& row : TextRows()) {
        for (std::int32_t i = 0; i < row.longest; ++i) {
            CandidateList* cell = row.cells[static_cast<std::size_t>(i)];
            if (!cell)
                continue;
            for (auto& candidate : *cell) {
                // The rules make every chain they look at the candidate's own.
                if (candidate->entries && !OwnsParts(*candidate))
                    m_owners.push_back(candidate);
                for (const std::string& rule : rules) {
                    if (!candidate->entries)
                        break;
                    candidate->OwnEntries();
                    std::vector<JDEntry*> all;
                    for (JDEntry* e = candidate->entries.release(); e != nullptr; e = e->next)
                        all.push_back(e);
                    std::vector<JDEntry*> replacing;
                    std::vector<JDEntry*> others;
                    for (JDEntry* e : all) {
                        std::string source;
                        if (!e->patterns.empty())
                            e->patterns.front().GetSourceFileRef(source);
                        const std::size_t slash = source.find_last_of('\\');
                        if (slash != std::string::npos)
                            source = source.substr(slash + 1);
                        (source == rule && isReplacementSlot(e->origin) ? replacing : others).push_back(e);
                    }
                    std::vector<JDEntry*> kept = all;
                    if (!replacing.empty() && !others.empty()) {
                        for (JDEntry* e : others) {
                            e->next = nullptr;
                            delete e;
                        }
                        kept = replacing;
                    }
                    for (std::size_t i = 0; i < kept.size(); ++i)
                        kept[i]->next = i + 1 < kept.size() ? kept[i + 1] : nullptr;
                    candidate->entries.reset(kept.empty() ? nullptr : kept.front());
                }
            }
            cell->erase(std::remove_if(cell->begin(), cell->end(),
                                       [](const MorphCandidate* c) {
                                           return !c->entries && !c->numeral && !c->sequence && !c->expression;
                                       }),
                        cell->end());
        }
    }
}

void MorphLattice::InstantiateMatches(const std::vector<MorphRegexMatch>& matches)
{
    // Only a pattern entry that matched makes a candidate to instantiate: most texts have none.
    if (matches.empty())
        return;
    for (CellRow& row : TextRows()) {
        for (std::int32_t i = 0; i < row.longest; ++i) {
            CandidateList* cell = row.cells[static_cast<std::size_t>(i)];
            if (!cell)
                continue;
            for (auto& candidate : *cell) {
                if (!(candidate->flags & kMorphRegexEntry))
                    continue;
                const auto match = std::find_if(matches.begin(), matches.end(), [&](const MorphRegexMatch& m) {
                    return m.entries == candidate->entries.get();
                });
                if (match == matches.end()) {
                    candidate = nullptr;
                    continue;
                }
                const std::string whole = TextBetween(match->start, match->start + match->length);
                auto group = [&](int g, std::string& out) {
                    if (g >= static_cast<int>(match->groupStarts.size()))
                        return false;
                    out = TextBetween(match->groupStarts[g], match->groupStarts[g] + match->groupLengths[g]);
                    return true;
                };
                auto render = [&](char kind, int g, std::string& out) {
                    if (g >= static_cast<int>(match->groupStarts.size()))
                        return false;
                    const std::int32_t start = match->groupStarts[g];
                    const std::string text = TextBetween(start, start + match->groupLengths[g]);
                    const std::optional<std::string> rendering =
                        kind == 'J' ? RenderExpressionText("\x91\xE6" + text, 0, nullptr, 0, candidate->entries->origin)
                                    : RenderExpressionText(text, kDurationCategory, this, start, candidate->entries->origin);
                    if (!rendering)
                        return false;
                    out = *rendering;
                    return true;
                };
                bool emptied = false;
                for (JDPattern& pattern : candidate->entries->patterns) {
                    std::vector<JDTrans> kept;
                    for (JDTrans& trans : pattern.trans) {
                        bool expandable = true;
                        for (JDTransElem& element : trans.elems) {
                            if (!element.word || element.word->text.find('\\') == std::string::npos)
                                continue;
                            if (!ExpandMatchTemplate(element.word->text, whole, group, render))
                                expandable = false;
                        }
                        if (expandable)
                            kept.push_back(std::move(trans));
                    }
                    pattern.SetTranslations(std::move(kept));
                    if (pattern.trans.empty() || pattern.transCount == 0)
                        emptied = true;
                }
                if (emptied)
                    candidate = nullptr;
            }
            cell->erase(std::remove_if(cell->begin(), cell->end(),
                                       [](const MorphCandidate* c) { return c == nullptr; }),
                        cell->end());
        }
    }
}

// What an expression spelt in kanji costs more where a dictionary word of the same stretch is found: two
// units of a word's cost, enough that the word wins where the two otherwise tie.
constexpr std::int32_t kNumeralBesideWordCost = 20;

bool MorphLattice::HoldsDictionaryWord(std::int32_t start, std::int32_t length) const
{
    const CandidateList& cell = Cell(start, length);
    return std::any_of(cell.begin(), cell.end(),
                       [](const MorphCandidate* c) { return c->entries && IsContentCandidate(*c); });
}

void MorphLattice::AddNumeralCandidates(std::int32_t p, std::int32_t boundary, const ExprStartFilter& filter,
                                       std::uint64_t pass)
{
    constexpr std::int32_t kWindow = 40;
    if (p < 0 || p >= m_n || IsNoStart(p))
        return;
    // A katakana character is a double-byte one: 0x8340 to 0x8396, and the long vowel mark 0x815B.
    // Asked at every position, so read from the bytes without making the character.
    auto isKatakana = [this](std::int32_t i) {
        if (i < 0 || i >= m_n)
            return false;
        const std::size_t at = ByteOffset(i);
        if (at + 1 >= m_text.size())
            return false;
        const unsigned code =
            static_cast<unsigned char>(m_text[at]) * 256u + static_cast<unsigned char>(m_text[at + 1]);
        return (code >= 0x8340 && code <= 0x8396) || code == 0x815B;
    };
    if (p > 0 && isKatakana(p - 1) && isKatakana(p))
        return;
    // Most positions cannot begin an expression: neither the text there nor a word found there can
    // lead to one, and the grammar would find nothing. Where one can, it is mostly in one of the two
    // outer tables only (a name word, say), and the other one is not parsed.
    unsigned tables = filter.TablesForText(m_text.c_str() + ByteOffset(p));
    if (tables != kExprBothTables)
        for (const auto& word : Attached(p)) {
            const JDEntry* entry = word.second.get();
            if (entry != nullptr && entry->catInfo)
                tables |= filter.TablesForSymbol(entry->catInfo->catCode);
        }
    if (tables == 0)
        return;
    const std::int32_t end = std::min(boundary, p + kWindow);
    const std::string_view text(m_text);
    const std::uint32_t from = ByteOffset(p);
    for (const NumeralResult& result : FindNumeralResults(*this, p, text.substr(from, ByteOffset(end) - from), end - p,
                                                          tables, pass)) {
        const std::int32_t n = result.length;
        if (result.symbol == 20005 && isKatakana(p + n - 1) && isKatakana(p + n))
            continue;
        // An expression spelt in kanji (a number, a time, a name) that the dictionary holds as a word of
        // its own is read as that word first: そのような一時保存 is "such temporary storage", not one
        // o'clock, and 簡潔 "concise", not the name Kan Isao. The reading stays, dearer, for a stretch
        // the word does not read well (十分に is the adverb "well" through it). A number in digits
        // (1時) is the number.
        const std::int32_t besideWord =
            (result.measures.traits & kMorphFirstKanji) != 0 && HoldsDictionaryWord(p, n) ? kNumeralBesideWordCost : 0;
        const std::string_view surface = text.substr(from, ByteOffset(p + n) - from);
        if (const std::uint64_t rules = WordCostRules::Generation(); result.ruleGeneration != rules) {
            result.ruleCost = WordCostRules::SingleCost(surface, result.storedClassCode.category, result.record != nullptr);
            result.ruleGeneration = rules;
        }
        MorphCandidate& candidate = TakeCandidate();
        // An expression made of dictionary words (a name, say) keeps its words instead of a rendering.
        candidate.ResetExpression(p, n, surface, result.measures, result.storedClassCode, result.record,
                                  result.parts ? ExpressionPartsAt(*result.parts, p) : nullptr, result.rulelessCost,
                                  result.cost + besideWord, result.ruleCost);
        PlaceCandidate(p, n, candidate, result.likeness);
    }
}

void MorphLattice::BuildLattice(JDDictSet& set)
{
    // The words kept from earlier texts carry the costs the word cost rules gave them then.
    if (const std::uint64_t rules = WordCostRules::Generation(); rules != m_rulesGeneration) {
        m_hitWords.Clear();
        m_rulesGeneration = rules;
    }
    std::vector<MorphRegexMatch> matches;
    // The next hard boundary after p (or the text's end), passing over spans' ends when pastSpanEnds.
    // found keeps the last answer, which serves every p before it: each stretch is walked once.
    const auto nextBoundary = [this](std::int32_t p, std::int32_t& found, bool pastSpanEnds) {
        if (found <= p) {
            found = p + 1;
            while (found < m_n && (!Position(found).hardBoundary || (pastSpanEnds && Position(found).spanEnd)))
                ++found;
        }
        return found;
    };
    // The look-up key of a position runs to the next hard boundary other than a span's end,
    // kMaxKeyCharacters at most: a word may go on past a span's end with its ending (MakeDictionaryWords).
    std::int32_t keyBoundary = 0;
    const auto keyEndOf = [&nextBoundary, &keyBoundary](std::int32_t p) {
        return std::min(nextBoundary(p, keyBoundary, true), p + kMaxKeyCharacters);
    };
    // The first reads of the kept words and lists of every position lie in tables of several
    // megabytes: fetched for the whole text before the first position is looked up, they arrive
    // together instead of one after another.
    // The probe of each key's stretch is kept for the dictionary step, which looks the key up by it.
    m_stretchAheadCount = 0;
    if (!MorphMustSplit) {
        const std::int32_t options = ignoreSpace ? JDQuery::kRemoveBlanks : 0;
        if (m_stretchAhead.size() < static_cast<std::size_t>(m_n))
            m_stretchAhead.resize(static_cast<std::size_t>(m_n));
        bool afterKanji = false;
        for (std::int32_t p = 0; p < m_n; ++p) {
            const std::uint32_t from = ByteOffset(p);
            const std::string_view key(m_text.data() + from, ByteOffset(keyEndOf(p)) - from);
            const std::uint64_t context = WordsContext(options, p == 0, afterKanji) |
                                          (p == 0 && !lineStartParticles ? kNoLineStartParticleContext : 0u);
            StretchAhead& ahead = m_stretchAhead[static_cast<std::size_t>(p)];
            ahead.probe = MorphHitWords::Stretch(key, context);
            ahead.context = context;
            ahead.keyBytes = key.size();
            m_hitWords.PrefetchStretch(ahead.probe);
            m_lookups.PrefetchFirstStretch(key, options);
            afterKanji = IsKanji(key);
        }
        m_stretchAheadCount = static_cast<std::size_t>(m_n);
        keyBoundary = 0;
    }
    // The next span's end after p (or the text's end), for the keys that run past one.
    std::int32_t spanEnd = 0;
    for (std::int32_t p = 0; p < m_n; ++p) {
        const std::int32_t keyEnd = keyEndOf(p);
        if (spanEnd <= p)
            spanEnd = SpanEndBetween(p, m_n);
        AddDictionaryCandidates(set, p, keyEnd, spanEnd, matches);
    }
    m_stretchAheadCount = 0;
    // The grammar asks for the words with a category record of the whole window, so every position
    // has its dictionary words first.
    const ExprStartFilter& filter = CurrentExprStartFilter();
    const std::uint64_t pass = NewNumeralPass();
    std::int32_t boundary = 0;
    for (std::int32_t p = 0; p < m_n; ++p)
        AddNumeralCandidates(p, nextBoundary(p, boundary, false), filter, pass);
    ApplyReplacementRules(set);
    InstantiateMatches(matches);
}
