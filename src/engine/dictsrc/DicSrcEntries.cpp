/*
 * Turns a parse area's headword records into stored dictionary records and reads stored records
 * back into an area. On the way out, BuildRecords makes one JDRecord per storable headword,
 * BodyWriter fills its body, and AddThenDelete puts the new records in before it gives up the ones
 * they replace. On the way in, a word lookup finds the stored records and BodyReader appends their
 * patterns, cases, translations and words to a matching headword record. Writer and reader share
 * one token order and one layout of form slots, so a change to either side needs the same change
 * in the other.
 */
#include "dictsrc/DicSrcStore.h"

#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDDictSet.h"
#include "dict/JDEnding.h"
#include "dict/JDFile.h"
#include "dict/JDToken.h"
#include "dict/JDValueFile.h"
#include "dict/JDWordLookup.h"
#include "dictsrc/DicSrcWalk.h"

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Moving entries between a parse area and stored records. A headword record of the area becomes
// one record keyed by the headword without the characters its dictionary-form ending replaces;
// its body is a flat run of code, integer and byte-string tokens that the entry decoder reads too.

using namespace dicsrc;

namespace {

// The token kinds that NextToken reports. BodyReader::Next turns a kind outside these four into
// -1, which ends the reading just as kTokenEnd does.
constexpr int kTokenInt = 105;
constexpr int kTokenBytes = 98;
constexpr int kTokenCode = 101;
constexpr int kTokenEnd = 64;

int32_t Id(const char* symbol)
{
    return JDSymbolCode(symbol);
}

// The field of a code id, or one of the area's pseudo-fields.
int FieldOf(int32_t code)
{
    // The name lookup is trusted only when it leads back to the same id. A name that resolves to
    // another code falls through to the field in the code's own schema record.
    const char* symbol = jdcode_name(code);
    if (symbol && *symbol) {
        int id = 0;
        const int field = dicsrc_code_of_name(symbol, &id);
        if (field != 0 && id == code)
            return field;
    }
    return JDCodeField(jdcode_record(code));
}

// The number of word forms an English part of speech keeps in a stored record.
int StoredFormCount(int32_t epos)
{
    // Writer and reader both use this count. Under E_A the texts take slots 0 and 1, which leaves
    // slots 2 and 3 for codes; under E_V they take slots 0 to 3. With 0, no EINFL string is
    // written and one that is read is ignored.
    if (epos == Id("E_N"))
        return 1;
    if (epos == Id("E_V"))
        return 4;
    if (epos == Id("E_A") || epos == Id("E_D"))
        return 2;
    return 0;
}

// A missing conjugation type can appear as 0 or as the explicit "none" code. Both sides of a
// comparison pass through here so that the two spellings count as equal.
int32_t NoneOrOO(int32_t conj)
{
    return conj == 0 ? JDNoConjugationCode() : conj;
}

// A null text becomes an empty string, so callers need to test only for empty.
std::string Text(const DicSrcArea* area, int handle)
{
    const char* text = dicsrc_text(area, handle);
    return text ? text : "";
}

// The first ending row that fits text under a class and conjugation type; -1 when none does.
int StripCount(const std::string& text, int32_t classCode, int32_t conj)
{
    JDEndingFilter filter;
    filter.SetClass(classCode);
    filter.SetConjType(NoneOrOO(conj));
    return filter.Next(text) ? filter.strip : -1;
}

// ---- area to record ------------------------------------------------------------------------

class BodyWriter {
public:
    BodyWriter(const DicSrcArea* area, JDCodeTable& table) : m_area(area), m_table(table) {}

    // Lays out the body as headword attributes, the pattern count, then the patterns. The buffer
    // is moved out at the end, so a writer serves one headword and BuildRecords makes a new one
    // each time.
    std::vector<uint8_t> Headword(std::size_t h)
    {
        const int32_t pos = dicsrc_get_i16(m_area, h + headword::kPos);
        Attributes(pos, h + headword::kAttributes);
        const std::vector<int> patterns = ChainMembers(m_area, DICSRC_PATTERNS, h + headword::kPatterns);
        Code(JDC_PATTERN_NO);
        JDEncodeInt(static_cast<int32_t>(patterns.size()), m_out);
        for (int p : patterns)
            Pattern(At(DICSRC_PATTERNS, p));
        return std::move(m_out);
    }

private:
    // Zero means an unset slot and leaves no token behind, which is why callers can pass slots
    // without testing them first.
    void Code(int32_t code)
    {
        if (code > 0)
            m_table.EncodeCode(code, m_out);
    }
    void Codes(std::size_t list)
    {
        for (uint16_t code : ListValues(m_area, list))
            Code(code);
    }
    // Slot codes are written without saying which slot they came from; the reader finds the slot
    // again from the field of the code. Slot C is shared: it holds a person code under N and a
    // tense code under D. Other parts of speech write no attributes.
    void Attributes(int32_t pos, std::size_t a)
    {
        if (pos == Id("N")) {
            Codes(a + attr::kFeatures);
            for (std::size_t slot : {attr::kSlotC, attr::kSlotD, attr::kSlotE})
                Code(dicsrc_get(m_area, a + slot));
        } else if (pos == Id("D")) {
            Codes(a + attr::kFeatures);
            for (std::size_t slot : {attr::kSlotA, attr::kSlotB, attr::kSlotC})
                Code(dicsrc_get(m_area, a + slot));
        }
    }
    // The order is attributes, restrictions, cases, translations, all between the begin and end
    // codes. The begin and end codes matter most, because the reader builds its structure from
    // them and skips the counts.
    void Pattern(std::size_t p)
    {
        Code(JDC_PATTERN_BEGIN);
        Attributes(dicsrc_get_i16(m_area, p + pattern::kPos), p + pattern::kAttributes);
        Codes(p + pattern::kRestrictions);
        const std::vector<int> cases = ChainMembers(m_area, DICSRC_CASES, p + pattern::kCases);
        // The case count is left out when there are no cases, whereas the translation count below
        // is written even when it is 0.
        if (!cases.empty()) {
            Code(JDC_JKAKU_NO);
            JDEncodeInt(static_cast<int32_t>(cases.size()), m_out);
            for (int c : cases)
                Case(At(DICSRC_CASES, c));
        }
        const std::vector<int> trans = ChainMembers(m_area, DICSRC_TRANS, p + pattern::kTranslations);
        Code(JDC_YAKU_NO);
        JDEncodeInt(static_cast<int32_t>(trans.size()), m_out);
        for (int t : trans) {
            const std::vector<int> words = ChainMembers(m_area, DICSRC_WORDS, At(DICSRC_TRANS, t) + trans::kWords);
            Code(JDC_YAKU_BEGIN);
            Code(JDC_EKAKU_NO);
            JDEncodeInt(static_cast<int32_t>(words.size()), m_out);
            for (int w : words)
                Word(At(DICSRC_WORDS, w));
            Code(JDC_YAKU_END);
        }
        Code(JDC_PATTERN_END);
    }
    void Case(std::size_t c)
    {
        Code(JDC_JKAKU_BEGIN);
        Code(dicsrc_get(m_area, c + caseelem::kPos));
        const std::string particle = Text(m_area, dicsrc_get(m_area, c + caseelem::kParticle));
        // The particle is kept as text in the area but as a code in the record, so it is looked up
        // by name. A text that names no code of the case field leaves no token.
        if (!particle.empty()) {
            const JDCodeInfo* info = jdcode_info_by_name(particle, true);
            if (info && info->code && info->code->field == JDF_CASE)
                Code(info->code->id);
        }
        if (dicsrc_get8(m_area, c + caseelem::kOptional))
            Code(Id("NINIKAKU"));
        // Kind 1 means the content bytes are a code list. Under kind 2 the same bytes hold a text
        // handle, which must not be walked as a list.
        if (dicsrc_get8(m_area, c + caseelem::kKind) == 1)
            Codes(c + caseelem::kContent);
        Code(JDC_JKAKU_END);
    }
    // The part of speech has to come before EINFL, because the reader uses the part of speech it
    // has already seen to decide how many forms to split off.
    void Word(std::size_t w)
    {
        Code(JDC_EKAKU_BEGIN);
        Code(Id("CASENO"));
        JDEncodeInt(dicsrc_get_i16(m_area, w + word::kCase), m_out);
        Code(dicsrc_get(m_area, w + word::kAn));
        const int32_t epos = dicsrc_get(m_area, w + word::kEPos);
        const std::string text = Text(m_area, dicsrc_get(m_area, w + word::kText));
        if (!text.empty()) {
            Code(JDC_EWORD);
            JDEncodeString(text, m_out);
            Code(epos);
        }
        const int forms = dicsrc_get_i16(m_area, w + word::kForms);
        const std::size_t f = forms > 0 ? At(DICSRC_FORMS, forms) : 0;
        // A forms record is a row of two-byte slots, so slot 3 lies 6 bytes in. A word without a
        // forms record reads as all zeros.
        auto slot = [&](int n) -> uint16_t { return f ? dicsrc_get(m_area, f + 2 * static_cast<std::size_t>(n)) : 0; };
        const int formCount = StoredFormCount(epos);
        if (f && formCount > 0 && slot(0) != 0) {
            std::string joined;
            // A tab goes before every form, so the string starts with one and an empty form still
            // keeps its place. Under E_A, "better" and "best" become "\tbetter\tbest".
            for (int i = 0; i < formCount; ++i)
                joined += "\t" + Text(m_area, slot(i));
            Code(Id("EINFL"));
            JDEncodeString(joined, m_out);
        }
        // What a slot means depends on the part of speech. Under E_N slots 1 and 2 are texts, told
        // apart by the code in front of them, and 3 to 6 are codes; E_A and E_DM keep codes in 2
        // and 3, E_D in 2 alone.
        if (f) {
            if (epos == Id("E_N")) {
                for (int n : {1, 2}) {
                    const std::string extra = Text(m_area, slot(n));
                    if (!extra.empty()) {
                        Code(n == 1 ? JDC_DE : JDC_NI);
                        JDEncodeString(extra, m_out);
                    }
                }
                for (int n = 3; n <= 6; ++n)
                    Code(slot(n));
            } else if (epos == Id("E_A") || epos == Id("E_DM")) {
                Code(slot(2));
                Code(slot(3));
            } else if (epos == Id("E_D")) {
                Code(slot(2));
            }
        }
        Codes(w + word::kGeneration);
        Code(JDC_EKAKU_END);
    }

    const DicSrcArea* m_area;
    JDCodeTable& m_table;
    std::vector<uint8_t> m_out;
};

// The stored records of the area's qualifying headword records; false when a code cannot take a
// one-byte index in the file's table.
bool BuildRecords(JDFile& file, const std::string& headwordText, const DicSrcArea* area,
                  std::vector<std::unique_ptr<JDRecord>>& out)
{
    const int count = dicsrc_get_i16(area, kHeadwordCount);
    for (int n = 0; n < count && n < kMaxHeadwords; ++n) {
        const std::size_t h = dicsrc_headword(n);
        // A headword record without patterns has nothing to store and is passed over without
        // failing the build.
        if (dicsrc_get(area, h + headword::kPatterns) == 0)
            continue;
        const int32_t pos = dicsrc_get_i16(area, h + headword::kPos);
        const int32_t conj = dicsrc_get_i16(area, h + headword::kInflection);
        const int strip = StripCount(headwordText, pos, conj);
        // No ending row fits the headword under this class and type, so no key can be formed and
        // the record is skipped.
        if (strip < 0)
            continue;
        JDCodeTable& table = file.CodeTable();
        const int32_t classIndex = table.GetLocalIndex(pos);
        const int32_t conjIndex = conj > 0 ? table.GetLocalIndex(conj) : 0;
        // The record keeps both indexes in one byte. The class needs an index from 1 to 255, while
        // the conjugation index may also be 0, meaning no type.
        if (classIndex <= 0 || classIndex > 0xFF || conjIndex > 0xFF)
            return false;
        auto record = std::make_unique<JDRecord>(&table);
        // With a strip count of 1, かく is stored under the key か; with 0 the key is the whole
        // headword.
        record->SetKey(JDWithoutLastChars(headwordText, strip).c_str());
        const std::string second = Text(area, dicsrc_get(area, h + headword::kSecondForm));
        if (!second.empty()) {
            // The second form loses the same number of characters as the headword, since both
            // share one ending. If nothing is left of it, no further headword is added.
            const std::string key = JDWithoutLastChars(second, strip);
            if (!key.empty())
                record->AddHeadword(key.c_str());
        }
        record->classIndex = static_cast<uint8_t>(classIndex);
        record->conjugationIndex = static_cast<uint8_t>(conjIndex);
        BodyWriter writer(area, table);
        record->SetBody(writer.Headword(h));
        out.push_back(std::move(record));
    }
    return true;
}

// The live records of file that are dictionary forms of word, restricted to a class and
// conjugation type unless classCode is -1; each once.
std::vector<std::unique_ptr<JDRecord>> StoredRecords(JDFile& file, const std::string& word, int32_t classCode,
                                                     int32_t conj)
{
    std::vector<std::unique_ptr<JDRecord>> found;
    std::set<uint32_t> seen;
    // Index k tells whether some ending replaces k characters of the word, so one search is made
    // for each possible key length.
    const std::vector<bool> strips = JDStripCounts(word);
    for (std::size_t k = 0; k < strips.size(); ++k) {
        if (!strips[k])
            continue;
        JDQuery query(JDWithoutLastChars(word, static_cast<int32_t>(k)), 0);
        // The query keeps its place between calls, so repeating the call with the same query walks
        // through the records under this key until none is left.
        while (std::unique_ptr<JDRecord> record = file.FindExact(query)) {
            if (record->deleted || !seen.insert(record->offset).second)
                continue;
            // A matching key is not enough. Looking up か for かく can also find records whose ending
            // is not く, so the record's own class and type must have an ending row that replaces
            // exactly k characters of this word.
            JDEndingFilter filter;
            filter.SetClass(JDRecordClass(*record));
            filter.SetConjType(NoneOrOO(JDRecordConjType(*record)));
            filter.SetStrip(static_cast<int32_t>(k));
            if (!filter.Next(word))
                continue;
            // Both types go through NoneOrOO, so a record stored with type 0 still matches a
            // request for the explicit "none" code.
            if (classCode >= 0 &&
                (JDRecordClass(*record) != classCode || NoneOrOO(JDRecordConjType(*record)) != NoneOrOO(conj)))
                continue;
            found.push_back(std::move(record));
        }
    }
    return found;
}

// Adds the new records, and only when every one was added gives up the old ones: a refused add
// leaves the stored entries as they were.
bool AddThenDelete(JDFile& file, std::vector<std::unique_ptr<JDRecord>>& fresh,
                   std::vector<std::unique_ptr<JDRecord>>& old)
{
    for (auto& record : fresh)
        if (!file.AddRecord(*record))
            return false;
    for (auto& record : old)
        if (!file.DeleteRecord(*record))
            return false;
    return true;
}

// ---- record to area ------------------------------------------------------------------------

class BodyReader {
public:
    // The cursor is set back to the start because the record may already have been read.
    BodyReader(DicSrcArea* area, JDRecord& record) : m_area(area), m_record(record) { m_record.cursor = 0; }

    // Reads the record's body into headword record h.
    void Headword(std::size_t h)
    {
        // Kept for the patterns: the body does not repeat the part of speech for them, so Pattern
        // copies this one into each pattern it creates.
        m_pos = dicsrc_get_i16(m_area, h + headword::kPos);
        for (;;) {
            const int kind = Next();
            if (kind == kTokenEnd || kind < 0)
                return;
            if (kind != kTokenCode)
                continue;
            // The stored count is read and thrown away; patterns are recognised by their begin
            // codes. A code outside a pattern belongs to the headword's attributes.
            if (m_value == JDC_PATTERN_NO)
                Next();
            else if (m_value == JDC_PATTERN_BEGIN)
                Pattern(h);
            else
                Attribute(h + headword::kAttributes, m_value);
        }
    }

    // True once the area has refused a record, a code or a text. Reading goes on after a refusal,
    // so the area then holds the part that fitted.
    bool Dropped() const { return m_dropped; }

private:
    // Each call overwrites m_value, so handlers that read a code's operand copy the code first.
    int Next()
    {
        const int kind = m_record.NextToken(m_value, m_text);
        return kind == kTokenEnd || kind == kTokenInt || kind == kTokenBytes || kind == kTokenCode ? kind : -1;
    }
    // Reads tokens up to the code end; false at the end of the body.
    template <class Handle>
    void Until(int32_t end, Handle handle)
    {
        // A handler that meets a begin code reads that block through its own end code before it
        // returns. Nested blocks are therefore used up and the outer loop goes on behind them.
        for (;;) {
            const int kind = Next();
            if (kind == kTokenEnd || kind < 0 || (kind == kTokenCode && m_value == end))
                return;
            handle(kind);
        }
    }
    void Drop() { m_dropped = true; }
    void AddCode(std::size_t list, int32_t code)
    {
        if (!dicsrc_list_append(m_area, list, 9999, static_cast<uint16_t>(code)))
            Drop();
    }
    // A refused text gives handle 0, which callers store as the unset value, and the loss is
    // remembered for the final answer.
    int AddText(const std::string& text)
    {
        const int handle = dicsrc_add_text(m_area, text.c_str());
        if (handle == 0)
            Drop();
        return handle;
    }

    // Undoes BodyWriter::Attributes by sorting codes into slots by their field. Codes of a field
    // not listed are ignored and do not count as dropped.
    void Attribute(std::size_t a, int32_t code)
    {
        switch (FieldOf(code)) {
        case JDF_FEAT: AddCode(a + attr::kFeatures, code); break;
        case JDF_PERSON: dicsrc_set(m_area, a + attr::kSlotC, static_cast<uint16_t>(code)); break;
        case JDF_GENDER: dicsrc_set(m_area, a + attr::kSlotD, static_cast<uint16_t>(code)); break;
        case JDF_NOUN_TYPE: dicsrc_set(m_area, a + attr::kSlotE, static_cast<uint16_t>(code)); break;
        case DICSRC_FIELD_ADVERB_PATTERN: dicsrc_set(m_area, a + attr::kSlotA, static_cast<uint16_t>(code)); break;
        case JDF_FNEG: dicsrc_set(m_area, a + attr::kSlotB, static_cast<uint16_t>(code)); break;
        case JDF_TENSE: dicsrc_set(m_area, a + attr::kSlotC, static_cast<uint16_t>(code)); break;
        default: break;
        }
    }

    // When no pattern record can be had, p stays 0 and the tokens are still read up to the end
    // code. Stopping early would make the caller take the rest of the pattern for headword
    // attributes.
    void Pattern(std::size_t h)
    {
        const int index = AppendRecord(m_area, DICSRC_PATTERNS, h + headword::kPatterns);
        if (index == 0)
            Drop();
        const std::size_t p = index ? At(DICSRC_PATTERNS, index) : 0;
        if (p)
            dicsrc_set(m_area, p + pattern::kPos, static_cast<uint16_t>(m_pos));
        // The body holds no number for a case, so cases are numbered again from 1 in stored order.
        int caseNumber = 0;
        Until(JDC_PATTERN_END, [&](int kind) {
            if (kind != kTokenCode)
                return;
            const int32_t code = m_value;
            if (code == JDC_JKAKU_NO || code == JDC_YAKU_NO) {
                Next();
            } else if (code == JDC_JKAKU_BEGIN) {
                Case(p, ++caseNumber);
            } else if (code == JDC_YAKU_BEGIN) {
                Translation(p);
            } else if (p && FieldOf(code) == JDF_RINFO) {
                AddCode(p + pattern::kRestrictions, code);
            } else if (p) {
                Attribute(p + pattern::kAttributes, code);
            }
        });
    }

    // With p at 0, or no case record to be had, the block is read through and nothing is kept.
    void Case(std::size_t p, int number)
    {
        const int index = p ? AppendRecord(m_area, DICSRC_CASES, p + pattern::kCases) : 0;
        if (p && index == 0)
            Drop();
        const std::size_t c = index ? At(DICSRC_CASES, index) : 0;
        if (c)
            dicsrc_set(m_area, c + caseelem::kNumber, static_cast<uint16_t>(number));
        Until(JDC_JKAKU_END, [&](int kind) {
            if (!c)
                return;
            if (kind == kTokenBytes) {
                if (dicsrc_get8(m_area, c + caseelem::kKind) == 2)
                    return;
                // The list must be released before its bytes are reused for the text handle, or
                // its storage could no longer be reached.
                if (dicsrc_get8(m_area, c + caseelem::kKind) == 1)
                    dicsrc_list_release(m_area, c + caseelem::kContent);
                dicsrc_set8(m_area, c + caseelem::kKind, 2);
                dicsrc_set(m_area, c + caseelem::kContent, static_cast<uint16_t>(AddText(m_text)));
                return;
            }
            if (kind != kTokenCode)
                return;
            const int32_t code = m_value;
            switch (FieldOf(code)) {
            case JDF_POS: dicsrc_set(m_area, c + caseelem::kPos, static_cast<uint16_t>(code)); break;
            case JDF_NINIKAKU:
                if (code == Id("NINIKAKU"))
                    dicsrc_set8(m_area, c + caseelem::kOptional, 1);
                break;
            case JDF_RINFO: AddCode(c + caseelem::kRestrictions, code); break;
            case JDF_FEAT:
                // Features and texts share the content bytes: a text content keeps its texts.
                if (dicsrc_get8(m_area, c + caseelem::kKind) != 2) {
                    dicsrc_set8(m_area, c + caseelem::kKind, 1);
                    AddCode(c + caseelem::kContent, code);
                }
                break;
            case JDF_CASE:
                // The first case code sets the particle and later ones are ignored. It is stored
                // as the code's Japanese name, the text that the writer looks up again.
                if (dicsrc_get(m_area, c + caseelem::kParticle) == 0) {
                    const JDCodeRecord* record = jdcode_record(code);
                    if (record && !record->jname.empty())
                        dicsrc_set(m_area, c + caseelem::kParticle, static_cast<uint16_t>(AddText(record->jname)));
                }
                break;
            default: break;
            }
        });
    }

    // A refused translation still passes 0 on to Word, which reads each word block to its end
    // without storing it.
    void Translation(std::size_t p)
    {
        const int index = p ? AppendRecord(m_area, DICSRC_TRANS, p + pattern::kTranslations) : 0;
        if (p && index == 0)
            Drop();
        const std::size_t t = index ? At(DICSRC_TRANS, index) : 0;
        Until(JDC_YAKU_END, [&](int kind) {
            if (kind != kTokenCode)
                return;
            if (m_value == JDC_EKAKU_NO)
                Next();
            else if (m_value == JDC_EKAKU_BEGIN)
                Word(t);
        });
    }

    void Word(std::size_t t)
    {
        const int index = t ? AppendRecord(m_area, DICSRC_WORDS, t + trans::kWords) : 0;
        if (t && index == 0)
            Drop();
        const std::size_t w = index ? At(DICSRC_WORDS, index) : 0;
        std::size_t f = 0;
        bool formsRefused = false;
        // The forms record is taken at the first slot that needs it, so a word without forms uses
        // none of the pool. A refusal is remembered, and later slots of the word do not ask again.
        auto forms = [&]() -> std::size_t {
            if (!f && !formsRefused) {
                const int n = dicsrc_pool_alloc(m_area, DICSRC_FORMS);
                if (n == 0) {
                    formsRefused = true;
                    Drop();
                } else {
                    dicsrc_set(m_area, w + word::kForms, static_cast<uint16_t>(n));
                    f = At(DICSRC_FORMS, n);
                }
            }
            return f;
        };
        auto setSlot = [&](int n, uint16_t value) {
            if (forms())
                dicsrc_set(m_area, f + 2 * static_cast<std::size_t>(n), value);
        };
        // The slot's former text is released when a new one takes its place, since the slot held
        // the handle to it.
        auto setTextSlot = [&](int n, const std::string& text) {
            if (!forms())
                return;
            const int handle = AddText(text);
            dicsrc_release_text(m_area, dicsrc_get(m_area, f + 2 * static_cast<std::size_t>(n)));
            dicsrc_set(m_area, f + 2 * static_cast<std::size_t>(n), static_cast<uint16_t>(handle));
        };
        Until(JDC_EKAKU_END, [&](int kind) {
            if (!w || kind != kTokenCode)
                return;
            const int32_t code = m_value;
            const int field = FieldOf(code);
            switch (field) {
            case JDF_CASENO:
                if (Next() == kTokenInt)
                    dicsrc_set(m_area, w + word::kCase, static_cast<uint16_t>(m_value));
                break;
            case JDF_EWORD:
                // Next comes first in the test so that the string is consumed even when the word
                // already has a text; the first text is the one kept.
                if (Next() == kTokenBytes && dicsrc_get(m_area, w + word::kText) == 0)
                    dicsrc_set(m_area, w + word::kText, static_cast<uint16_t>(AddText(m_text)));
                break;
            case JDF_GINFO: AddCode(w + word::kGeneration, code); break;
            case JDF_EPOS: dicsrc_set(m_area, w + word::kEPos, static_cast<uint16_t>(code)); break;
            case JDF_AN: dicsrc_set(m_area, w + word::kAn, static_cast<uint16_t>(code)); break;
            case JDF_DE:
            case JDF_NI:
                if (Next() == kTokenBytes)
                    setTextSlot(field == JDF_DE ? 1 : 2, m_text);
                break;
            case JDF_EINFL:
                if (Next() == kTokenBytes)
                    Inflections(setTextSlot, dicsrc_get(m_area, w + word::kEPos));
                break;
            // These slot numbers must agree with those in BodyWriter::Word. Slot 3 serves both the
            // count code and the usage code, and slot 2 holds a text after JDF_NI but a code for
            // the two position fields.
            case JDF_COUNT: setSlot(3, static_cast<uint16_t>(code)); break;
            case JDF_NUMBER: setSlot(4, static_cast<uint16_t>(code)); break;
            case JDF_INDEFINITE: setSlot(5, static_cast<uint16_t>(code)); break;
            case JDF_DEFINITE: setSlot(6, static_cast<uint16_t>(code)); break;
            case JDF_USAGE: setSlot(3, static_cast<uint16_t>(code)); break;
            case DICSRC_FIELD_PREP_POST:
            case DICSRC_FIELD_ADVERB_POSITION: setSlot(2, static_cast<uint16_t>(code)); break;
            default: break;
            }
        });
    }

    // Splits the forms of an EINFL string: at tabs when it begins with one, else at commas.
    template <class SetText>
    void Inflections(SetText& setTextSlot, int32_t epos)
    {
        const int count = StoredFormCount(epos);
        if (count == 0)
            return;
        std::string text = m_text;
        char separator = ',';
        // The leading tab is removed before splitting, or the first form would come out empty.
        // Both "\tbetter\tbest" and "better,best" give slot 0 "better" and slot 1 "best" under
        // E_A.
        if (!text.empty() && text[0] == '\t') {
            separator = '\t';
            text.erase(0, 1);
        }
        std::size_t start = 0;
        // Forms beyond the count are ignored, which keeps a third text under E_A out of slot 2,
        // where a code belongs.
        for (int n = 0; n < count; ++n) {
            const std::size_t end = text.find(separator, start);
            const std::string form = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // An empty form leaves its slot alone but still uses up a position: "\ta\t\tc" under
            // E_V fills slots 0 and 2.
            if (!form.empty())
                setTextSlot(n, form);
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }

    DicSrcArea* m_area;
    JDRecord& m_record;
    int32_t m_pos = 0;
    int32_t m_value = 0;
    std::string m_text;
    bool m_dropped = false;
};

// The dictionary-form ending of a record's conjugation type ("" when none).
std::string EndingOf(int32_t conj)
{
    // Stored keys lack their ending, so this is what has to be added to get the dictionary form
    // back, as か plus く gives かく. A type of 0 or below adds nothing.
    std::string ending;
    if (conj > 0)
        JDGetEndingOfConjType(jdcode_canonical(conj), ending);
    return ending;
}

// Takes a new headword record for a stored record: part of speech and inflection type from the
// record, the second form from its first further headword; 0 when seven are in use.
std::size_t NewHeadwordFor(DicSrcArea* area, const JDRecord& record, bool* complete)
{
    const std::size_t h = dicsrc_reserve_headword(area);
    if (h == 0) {
        if (complete)
            *complete = false;
        return 0;
    }
    const int32_t conj = JDRecordConjType(record);
    dicsrc_set(area, h + headword::kPos, static_cast<uint16_t>(JDRecordClass(record)));
    // A record without a type is entered with the explicit "none" code, not 0.
    dicsrc_set(area, h + headword::kInflection, static_cast<uint16_t>(NoneOrOO(conj)));
    // Further headwords are stored without their ending just as the key is, so the ending is put
    // back here. A refused text leaves the second form unset and clears complete.
    if (!record.headwords.empty()) {
        const int handle = dicsrc_add_text(area, (record.headwords.front() + EndingOf(conj)).c_str());
        if (handle == 0 && complete)
            *complete = false;
        dicsrc_set(area, h + headword::kSecondForm, static_cast<uint16_t>(handle));
    }
    return h;
}

// Undoes the last headword record when it holds no pattern, releasing its texts.
void DropIfEmpty(DicSrcArea* area, std::size_t h)
{
    if (dicsrc_get(area, h + headword::kPatterns) != 0)
        return;
    // The texts and the feature list go first, because clearing the record wipes the handles that
    // lead to them.
    dicsrc_release_text(area, dicsrc_get(area, h + headword::kReading));
    dicsrc_release_text(area, dicsrc_get(area, h + headword::kSecondForm));
    dicsrc_list_release(area, h + headword::kAttributes + attr::kFeatures);
    std::memset(dicsrc_bytes(area) + h, 0, kHeadwordSize);
    dicsrc_set(area, kHeadwordCount, static_cast<uint16_t>(dicsrc_get_i16(area, kHeadwordCount) - 1));
}

// False means that something did not fit; whatever was read before and after the refusal stays in
// the area.
bool ReadInto(DicSrcArea* area, std::size_t h, JDRecord& record)
{
    BodyReader reader(area, record);
    reader.Headword(h);
    return !reader.Dropped();
}

}  // namespace

// All records are built before the file's entries are touched, so a code without a usable index
// fails the call with nothing added or deleted. Outside replace mode the new records are simply
// added beside the stored ones.
bool dicsrc_store_entries(JDFile* file, const char* headwordText, const DicSrcArea* area)
{
    if (!file || !headwordText || !area)
        return false;
    std::vector<std::unique_ptr<JDRecord>> fresh;
    if (!BuildRecords(*file, headwordText, area, fresh))
        return false;
    std::vector<std::unique_ptr<JDRecord>> old;
    if (dicsrc_replace_mode()) {
        // Two new records of the same class and type find the same stored ones. Without this set,
        // such a record would be handed to DeleteRecord twice.
        std::set<uint32_t> seen;
        for (const auto& record : fresh) {
            for (auto& stored :
                 StoredRecords(*file, headwordText, JDRecordClass(*record), JDRecordConjType(*record))) {
                if (seen.insert(stored->offset).second)
                    old.push_back(std::move(stored));
            }
        }
    }
    return AddThenDelete(*file, fresh, old);
}

// Unlike dicsrc_store_entries, this ignores the replace mode and gives up the stored dictionary
// forms of the headword under every class and type. Entries that are to survive must therefore
// already be merged into the area.
bool dicsrc_register_line(JDFile* file, const char* headwordText, const DicSrcArea* area)
{
    if (!file || !headwordText || !area || !file->IsOpen() || file->IsReadOnly())
        return false;
    std::vector<std::unique_ptr<JDRecord>> fresh;
    if (!BuildRecords(*file, headwordText, area, fresh))
        return false;
    // The old records have to be collected before the new ones are added; a search made afterwards
    // would find the new ones too and delete them.
    std::vector<std::unique_ptr<JDRecord>> old = StoredRecords(*file, headwordText, -1, -1);
    return AddThenDelete(*file, fresh, old);
}

// Adds stored patterns to headword records the area already has; a stored record with no
// counterpart of the same class and type is left out. Without a dictionary or headword the answer
// is still true, as there is nothing to merge. False means the area has no headword record.
bool dicsrc_merge_stored(JDBase* dictionary, const char* headwordText, DicSrcArea* area, bool* complete)
{
    if (complete)
        *complete = true;
    if (!area || dicsrc_get_i16(area, kHeadwordCount) <= 0)
        return false;
    if (!dictionary || !headwordText)
        return true;
    JDWordLookup lookup(headwordText);
    // Merging adds no headword records, so the count can be taken once before the loop.
    const int count = std::min<int>(dicsrc_get_i16(area, kHeadwordCount), kMaxHeadwords);
    while (std::unique_ptr<JDRecord> record = dictionary->FindWord(lookup)) {
        const int32_t pos = JDRecordClass(*record);
        const int32_t conj = NoneOrOO(JDRecordConjType(*record));
        if (StripCount(headwordText, pos, conj) < 0)
            continue;
        for (int n = 0; n < count; ++n) {
            const std::size_t h = dicsrc_headword(n);
            if (dicsrc_get_i16(area, h + headword::kPos) == pos &&
                NoneOrOO(dicsrc_get_i16(area, h + headword::kInflection)) == conj) {
                if (!ReadInto(area, h, *record) && complete)
                    *complete = false;
                // A stored record goes into the first match alone; going on could put its patterns
                // into a second headword record as well.
                break;
            }
        }
    }
    return true;
}

// Starts the area on the headword and fills it from the stored records alone. The answer tells
// whether any pattern was loaded, while complete tells whether everything found had room, so true
// can come with complete cleared.
bool dicsrc_load_entry(JDDictSet* set, const JDOrigin& origin, const char* headwordText, DicSrcArea* area,
                       bool* complete)
{
    if (complete)
        *complete = true;
    if (!area || !headwordText)
        return false;
    if (!dicsrc_begin_headword(area, headwordText)) {
        if (complete)
            *complete = false;
        return false;
    }
    if (!set)
        return false;
    // With a valid origin, records share a headword record only if class and type both agree;
    // otherwise the class is enough. Two records of one class with different types thus give two
    // headword records in the first case and one in the second.
    const bool oneDictionary = origin.IsValid();
    JDSetWordLookup lookup(headwordText, origin);
    while (std::unique_ptr<JDRecord> record = set->FindEntryRecord(lookup)) {
        const int32_t pos = JDRecordClass(*record);
        const int32_t conj = NoneOrOO(JDRecordConjType(*record));
        if (StripCount(headwordText, pos, conj) < 0)
            continue;
        std::size_t h = 0;
        // Taken again for each stored record, because the loop itself adds headword records and
        // may drop them.
        const int count = std::min<int>(dicsrc_get_i16(area, kHeadwordCount), kMaxHeadwords);
        for (int n = 0; n < count && h == 0; ++n) {
            const std::size_t candidate = dicsrc_headword(n);
            if (dicsrc_get_i16(area, candidate + headword::kPos) == pos &&
                (!oneDictionary || NoneOrOO(dicsrc_get_i16(area, candidate + headword::kInflection)) == conj))
                h = candidate;
        }
        const bool fresh = h == 0;
        // With no headword record free this stored record is skipped, but the loop goes on, since
        // a later one may still fit a headword record already in use.
        if (fresh && (h = NewHeadwordFor(area, *record, complete)) == 0)
            continue;
        if (!ReadInto(area, h, *record) && complete)
            *complete = false;
        // Only a headword record made for this stored record may be undone here; one that was
        // there before may hold patterns from earlier records.
        if (fresh)
            DropIfEmpty(area, h);
    }
    const int count = std::min<int>(dicsrc_get_i16(area, kHeadwordCount), kMaxHeadwords);
    for (int n = 0; n < count; ++n)
        if (dicsrc_get(area, dicsrc_headword(n) + headword::kPatterns) != 0)
            return true;
    return false;
}

// Loads one given record without any lookup, rebuilding the headword from its key and ending.
// Unlike dicsrc_load_entry, it answers false when any part was dropped, even though the rest has
// been read into the area.
bool dicsrc_load_record(JDRecord* record, DicSrcArea* area)
{
    if (!record || !area)
        return false;
    const int32_t conj = JDRecordConjType(*record);
    if (!dicsrc_begin_headword(area, (record->key + EndingOf(conj)).c_str()))
        return false;
    bool complete = true;
    const std::size_t h = NewHeadwordFor(area, *record, &complete);
    if (h == 0)
        return false;
    return ReadInto(area, h, *record) && complete;
}
