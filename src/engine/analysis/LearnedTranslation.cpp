/*
 * Turns a phrase's current translation into a flat text record, reads such records back, and moves
 * them between a phrase and the learning store. Learning and applying both start from the phrase's
 * head position and current reading: the reading gives the key, and the record carries the
 * translation with a marker of its source. A record read back lands in the spare slot just past
 * the pattern's own translations, and the head position is then pointed at it. The writing and
 * reading halves must agree field for field, since fields carry no names and are known only by
 * their order. Forgetting deletes the record and moves a phrase off that spare slot.
 */
#include "analysis/LearnedTranslation.h"

#include "analysis/ParticleTranslation.h"
#include "codes/CodeLabel.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDCodeTable.h"
#include "dict/JDDictSet.h"
#include "dict/JLDFile.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr char kSeparator = '\x08';
constexpr const char* kAbsent = "\x01";
constexpr const char* kEmpty = "\x02";
constexpr std::size_t kMaxNumberForm = 10000;
// Reading of a number-form value stops after this many elements; fields left over are ignored and
// the read still succeeds.
constexpr std::size_t kMaxNumberFormElements = 16;
constexpr int kNotOpen = -4012;
constexpr int kNoRecord = -4016;
constexpr int kBadNode = -9998;

// ---- writing -------------------------------------------------------------------------------------

class ValueWriter {
public:
    // The table is borrowed and may be null; codes are then written by name.
    explicit ValueWriter(JDCodeTable* table) : m_table(table) {}

    // The separator ends a field rather than standing between two, so an empty field still shows:
    // "a", "", "b" become a, 08, 08, b, 08.
    void Put(const std::string& field)
    {
        m_text += field;
        m_text += kSeparator;
    }
    void PutInt(long value) { Put(std::to_string(value)); }
    void PutString(const std::string* text) { Put(text == nullptr ? kAbsent : text->empty() ? kEmpty : *text); }
    // The code's index in the store's table when the table holds it, else its name; empty for 0.
    void PutCode(int value, int field)
    {
        if (value == 0) {
            Put("");
            return;
        }
        const JDCodeRecord* code = jdcode_by_value(value, field);
        // Only a positive index counts as found. The reader tells the two spellings apart by their
        // characters: a field of digits alone is an index, anything else a name.
        const int local = code != nullptr && m_table != nullptr ? m_table->FindLocalIndex(code->id) : 0;
        Put(local > 0 ? std::to_string(local) : CodeName(value, field, 'E', ""));
    }
    const std::string& Text() const { return m_text; }

private:
    JDCodeTable* m_table;
    std::string m_text;
};

// Field order: text, epos, inflections, a kind letter with its own fields, a newline field,
// number, definite, indefinite, an. ReadNameFormElement reads the same order, so a change here
// needs the same change there.
void WriteWord(ValueWriter& w, const JDEWord& word)
{
    w.PutString(&word.text);
    w.PutCode(word.epos, JDF_EPOS);
    if (word.inflections.IsEmpty()) {
        w.Put(kAbsent);
    } else {
        std::string joined;
        word.inflections.ToText(joined, "\t");
        // The leading tab stays in the field and reaches the word's SetInflections on reading. As
        // the joined text is not empty here, the field is at least two bytes long and can't be
        // taken for the lone tab that ends an element.
        w.Put(joined.empty() ? std::string(kEmpty) : "\t" + joined);
    }
    const std::string* de = word.GetAttr(260);
    const std::string* ni = word.GetAttr(259);
    // The letter tells the reader how many fields follow: "A" one (usage), "X" none, "N" three
    // (count, attribute 260, attribute 259). For epos 75 and 83 the count and the two attributes
    // are not stored.
    if (word.epos == 75 || word.epos == 83) {
        w.Put("A");
        w.PutCode(word.usage, JDF_USAGE);
    } else if (word.count == 0 && de == nullptr && ni == nullptr) {
        w.Put("X");
    } else {
        w.Put("N");
        w.PutCode(word.count, JDF_COUNT);
        w.PutString(de);
        w.PutString(ni);
    }
    // A fixed mark after the part of varying length: the reader refuses the record when the
    // newline is not exactly here, which catches fields that have slipped.
    w.Put("\n");
    w.PutCode(word.number, JDF_NUMBER);
    w.PutCode(word.definite, JDF_DEFINITE);
    w.PutCode(word.indefinite, JDF_INDEFINITE);
    w.Put(word.an != 0 ? "1" : "0");
}

// ---- reading -------------------------------------------------------------------------------------

std::vector<std::string> SplitFields(const std::string& value, bool dropEmpty)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Stopping at the end of the text means the last separator adds no empty field, and a last
    // field without its separator is still taken. With dropEmpty, a, 08, 08, b, 08 gives two
    // fields instead of three.
    while (start < value.size()) {
        std::size_t end = value.find(kSeparator, start);
        if (end == std::string::npos)
            end = value.size();
        if (!dropEmpty || end > start)
            fields.push_back(value.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

bool ParseNumber(const std::string& text, long& out)
{
    // Nine characters, sign included, keep the value at 999999999 or below, so std::stol can't
    // overflow and the callers' casts to 32 bits lose nothing. On false, out is left as it was.
    if (text.empty() || text.size() > 9)
        return false;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return false;
    for (std::size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9')
            return false;
    out = std::stol(text);
    return true;
}

bool AllDigits(const std::string& text)
{
    // Takes no sign and sets no length limit, so a run of ten digits passes here but fails
    // ParseNumber; Code then yields 0 for it.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A field reader that fails, and stays failed, past the last field.
class FieldReader {
public:
    FieldReader(std::vector<std::string> fields, const JDCodeTable* table) : m_fields(std::move(fields)), m_table(table) {}

    bool Ok() const { return m_ok; }
    // Drops to 0 once the reader has failed, which makes later counts fail too and ends loops that
    // run on it.
    std::size_t Left() const { return m_ok ? m_fields.size() - m_next : 0; }
    // The reference points into the reader's own fields, which don't change after construction, so
    // it holds as long as the reader lives.
    const std::string& Next()
    {
        static const std::string none;
        if (!m_ok || m_next >= m_fields.size()) {
            m_ok = false;
            return none;
        }
        return m_fields[m_next++];
    }
    // A malformed number fails the whole reader, not just this call. Callers can therefore read
    // several fields in a row and test Ok once afterwards.
    long Number()
    {
        long value = 0;
        if (!ParseNumber(Next(), value))
            m_ok = false;
        return value;
    }
    // A count of items that each take at least perItem fields; fails when the fields cannot hold them.
    long Count(std::size_t perItem)
    {
        const long n = Number();
        // With 10 fields left and perItem 3, a count of 3 needs 9 and passes, while 4 needs 12 and
        // fails. A failed count returns 0, so the caller's loop doesn't run.
        if (n < 0 || static_cast<std::size_t>(n) * perItem > Left())
            m_ok = false;
        return m_ok ? n : 0;
    }
    std::string String()
    {
        const std::string& f = Next();
        return f == kAbsent || f == kEmpty ? std::string() : f;
    }
    bool IsAbsent(const std::string& f) const { return f == kAbsent; }
    // A code that can't be resolved, belongs to another field or has no value gives 0 without
    // failing the reader; only running out of fields does that. One unknown code thus doesn't cost
    // the whole record.
    int Code(int field)
    {
        const std::string& f = Next();
        if (f.empty())
            return 0;
        const JDCodeRecord* code = nullptr;
        if (AllDigits(f)) {
            long local = 0;
            if (m_table != nullptr && ParseNumber(f, local))
                code = jdcode_record(m_table->GetCode(static_cast<std::int32_t>(local)));
        } else if (const JDNameEntry* entry = jdcode_lookup(f, true)) {
            code = entry->code;
        }
        return code != nullptr && code->field == field && code->hasValue ? code->value : 0;
    }
    // Moves past the next field that is a single tab; false when there is none.
    bool SkipToTab()
    {
        // Fields before the tab are dropped, so an element with extra fields at its end still
        // reads and the next one starts at the right place.
        while (m_ok) {
            if (Next() == "\t")
                return m_ok;
        }
        return false;
    }

private:
    std::vector<std::string> m_fields;
    const JDCodeTable* m_table;
    std::size_t m_next = 0;
    bool m_ok = true;
};

// Absent becomes a null pointer and empty an empty text, keeping the difference the writer
// recorded.
void SetInflections(JDEWord& word, const std::string& field)
{
    if (field == kAbsent)
        word.SetInflections(nullptr);
    else if (field == kEmpty)
        word.SetInflections("");
    else
        word.SetInflections(field.c_str());
}

bool ReadNameFormElement(FieldReader& r, JDTransElem& elem)
{
    elem.caseNo = static_cast<std::int32_t>(r.Number());
    // Copied, because the flag is tested again after other fields have been considered; "1" means
    // a word follows, "0" a form text.
    const std::string flag = r.Next();
    if (flag == "1") {
        auto word = std::make_unique<JDEWord>();
        word->text = r.String();
        word->epos = r.Code(JDF_EPOS);
        SetInflections(*word, r.Next());
        const std::string kind = r.Next();
        if (kind == "A") {
            word->usage = r.Code(JDF_USAGE);
        } else if (kind == "N") {
            word->count = r.Code(JDF_COUNT);
            // The order 260, then 259 matches WriteWord; swapping it would exchange the two
            // attributes.
            for (int code : {260, 259}) {
                const std::string& f = r.Next();
                if (!r.IsAbsent(f))
                    word->SetAttr(code, f == kEmpty ? std::string() : f);
            }
        }
        if (r.Next() != "\n")
            return false;
        word->number = r.Code(JDF_NUMBER);
        word->definite = r.Code(JDF_DEFINITE);
        word->indefinite = r.Code(JDF_INDEFINITE);
        word->an = r.Next() == "1" ? 1 : 0;
        elem.word = std::move(word);
    } else if (flag == "0") {
        const std::string& f = r.Next();
        if (!r.IsAbsent(f))
            elem.SetForm(f == kEmpty ? std::string() : f, 0);
    } else {
        // An element with another flag is passed over up to its tab and keeps only its case
        // number. The read goes on and the element still counts.
        return r.SkipToTab();
    }
    const long k = r.Count(1);
    // Codes that resolve to 0 are left out, so the list may end up shorter than the count.
    for (long i = 0; i < k; ++i)
        if (const int code = r.Code(JDF_GINFO); code > 0)
            elem.ginfo.push_back(code);
    return r.SkipToTab();
}

std::string IntText(int value)
{
    return std::to_string(value);
}

// Adds one slot to both keys. A slot with code 0, no categories and no case adds ",/" to the name
// form and "0,-1/" to the number form. The name form uses the table's index when there is one, so
// a key is found again only with a table that gives the same index.
void AppendMember(LearnedKeys& keys, const JDCodeTable* table, int code, const SemanticFeatureList& features,
                  int caseCode)
{
    std::string name;
    if (code != 0) {
        const JDCodeRecord* record = jdcode_by_value(code, JDF_POS);
        const int local = record != nullptr && table != nullptr ? table->FindLocalIndex(record->id) : 0;
        name = local > 0 ? IntText(local) : CodeName(code, JDF_POS, 'E', "");
    }
    keys.name += name + ",";
    keys.number += IntText(code) + ",";
    // Only the first category decides the H mark; later ones have no effect on the key.
    if (!features.Numbers().empty() && SemanticFeature(features.Numbers().front()).IsNUM()) {
        keys.name += "H,";
        keys.number += "H,";
    }
    if (caseCode != 0)
        keys.name += CodeName(caseCode, JDF_CASE, 'J', "");
    keys.number += caseCode != 0 ? IntText(caseCode) : "-1";
    keys.name += "/";
    keys.number += "/";
}

// The pattern of the node's head translation; null without one.
const JDPattern* CurrentPattern(const PhraseNode& node)
{
    return node.data.entry != nullptr ? node.data.entry->GetPatternAt(HeadPosition(node)) : nullptr;
}

const PhraseCandidate* CarryingCandidate(const PhraseNode& node, const JDPattern* pattern)
{
    // Compares addresses, not contents. Without a match the serializer sees no slots and writes
    // only word elements with case number 0.
    for (const PhraseCandidate& candidate : node.candidates)
        if (candidate.pattern == pattern)
            return &candidate;
    return nullptr;
}

bool MarkerPasses(const std::string& marker, const JDDictSet& set)
{
    // These two markers pass whatever dictionaries are open. The others depend on the set, and an
    // empty marker is refused.
    if (marker == "!@#$" || marker == "*LOC")
        return true;
    if (marker == "%^&*")
        return set.HasKind2Dict();
    return !marker.empty() && set.HasFileNamed(marker);
}

}  // namespace

LearnedKeys MakeLearnedKey(const JDEntry& entry, const PhraseCandidate* candidate, const JDPattern* pattern,
                           const JDCodeTable* table)
{
    LearnedKeys keys;
    if (candidate == nullptr && pattern == nullptr)
        return keys;
    // For headword W, class 3, conjugation 2, kind 0x7001 and one bare slot, the number form is
    // "W(3,2)P/0,-1/". Without slots it ends at "W(3,2)P", with no slash.
    keys.name = entry.headword + "(" + CodeName(entry.classCode, JDF_POS, 'E', "") + "," +
                CodeName(entry.conjType, JDF_IT, 'E', "") + ")";
    keys.number = entry.headword + "(" + IntText(entry.classCode) + "," + IntText(entry.conjType) + ")";
    const int kind = candidate != nullptr ? candidate->code : pattern->jspec;
    const char* suffix = kind == 0x7001 ? "P" : kind == 0x7002 ? "S" : "";
    keys.name += suffix;
    keys.number += suffix;
    // Class 16 leaves the slots out, so all readings of such an entry with the same suffix share
    // one record.
    if (entry.classCode == 16)
        return keys;
    const std::size_t count = candidate != nullptr ? candidate->members.size() : pattern->caseElems.size();
    if (count == 0)
        return keys;
    keys.name += "/";
    keys.number += "/";
    if (candidate != nullptr) {
        for (const PhraseMember& m : candidate->members)
            AppendMember(keys, table, m.slotType, m.slotFeatures, m.GetCaseCode(0));
    } else {
        for (const JDCaseElem& e : pattern->caseElems)
            AppendMember(keys, table, e.pos, e.features, e.cases.empty() ? 0 : e.cases.front());
    }
    return keys;
}

std::string LearnedSourceMarker(const JDOrigin& origin, const JDDictSet* set)
{
    switch (origin.kind) {
    case 1:
        return "!@#$";
    case 2:
        return "%^&*";
    case 7:
        return "*LOC";
    case 3: {
        // Without a set the name stays empty, and LearnTranslation then writes nothing.
        std::string name;
        if (set != nullptr)
            set->GetSlotFileName(origin, name);
        return name;
    }
    default:
        return std::string();
    }
}

std::string SerializeLearnedTranslation(const std::string& marker, const PhraseCandidate* carrier,
                                        const JDTrans& trans, JDCodeTable* table)
{
    ValueWriter w(table);
    w.Put(kAbsent);
    w.Put(marker);
    w.PutInt(static_cast<long>(trans.rinfo.size()));
    for (int code : trans.rinfo)
        w.PutCode(code, JDF_RINFO);
    std::vector<const JDTransElem*> written;
    const std::size_t members = carrier != nullptr ? carrier->members.size() : 0;
    for (const JDTransElem& elem : trans.elems) {
        // With two slots on the carrier, an element of case 2 is kept and one of case 3 dropped;
        // case 0 needs a word. The filter runs before the count is written, because the reader
        // relies on that count matching the elements.
        if ((elem.caseNo == 0 && elem.word != nullptr) ||
            (elem.caseNo > 0 && static_cast<std::size_t>(elem.caseNo) <= members))
            written.push_back(&elem);
    }
    w.Put("\t");
    w.PutInt(static_cast<long>(written.size()));
    for (const JDTransElem* elem : written) {
        w.PutInt(elem->caseNo);
        w.Put(elem->word != nullptr ? "1" : "0");
        if (elem->word != nullptr) {
            WriteWord(w, *elem->word);
        } else {
            const bool has = elem->HasAttr(0);
            w.PutString(has ? &elem->GetAttr(0) : nullptr);
        }
        w.PutInt(static_cast<long>(elem->ginfo.size()));
        for (int code : elem->ginfo)
            w.PutCode(code, JDF_GINFO);
        w.Put("\t");
    }
    return w.Text();
}

bool ReadLearnedTranslation(const std::string& value, const JDCodeTable* table, std::int32_t entryPos,
                            JDTrans& trans, std::string& marker)
{
    FieldReader r(SplitFields(value, false), table);
    if (r.Next() != kAbsent)
        return false;
    const std::string readMarker = r.Next();
    // Everything is built in locals and moved out only at the end, so a record that breaks off
    // halfway leaves the caller's translation and marker alone.
    JDTrans out;
    const long n = r.Count(1);
    for (long i = 0; i < n; ++i)
        if (const int code = r.Code(JDF_RINFO); code > 0)
            out.rinfo.push_back(code);
    if (!r.SkipToTab())
        return false;
    // The shortest element has three fields: case number, flag and closing tab. A record without
    // elements is refused.
    const long m = r.Count(3);
    if (!r.Ok() || m < 1)
        return false;
    std::vector<JDTransElem> elems;
    for (long i = 0; i < m; ++i) {
        JDTransElem elem;
        if (!ReadNameFormElement(r, elem) || !r.Ok())
            return false;
        elems.push_back(std::move(elem));
    }
    out.SetElems(std::move(elems));
    // The name form doesn't store which element was current, so it is chosen anew from the entry's
    // class code that the caller passes.
    out.ChooseElem(entryPos);
    trans = std::move(out);
    marker = readMarker;
    return true;
}

bool ReadNumberFormTranslation(const std::string& value, JDTrans& trans, std::string& marker)
{
    if (value.size() > kMaxNumberForm)
        return false;
    // Codes are plain numbers here, so no table is needed. Empty fields are dropped before
    // reading, so the fields are counted without them.
    FieldReader r(SplitFields(value, true), nullptr);
    const std::string readMarker = r.Next();
    const long current = r.Number();
    JDTrans out;
    const long n = r.Count(1);
    for (long i = 0; i < n; ++i)
        out.rinfo.push_back(static_cast<std::int32_t>(r.Number()));
    std::vector<JDTransElem> elems;
    // This form has no element count: elements are read until the fields run out or the limit is
    // reached.
    while (r.Ok() && r.Left() > 0 && elems.size() < kMaxNumberFormElements) {
        JDTransElem elem;
        elem.caseNo = static_cast<std::int32_t>(r.Number());
        int formCode = 0;
        if (r.Next() == "1") {
            auto word = std::make_unique<JDEWord>();
            word->text = r.String();
            word->epos = static_cast<std::int32_t>(r.Number());
            r.Next();
            SetInflections(*word, r.Next());
            if (word->epos == 71) {
                r.Next();
            } else if (word->epos == 75) {
                word->usage = static_cast<std::int32_t>(r.Number());
                const long form = r.Number();
                // The form number becomes a ginfo code, 1 giving 62 and 2 giving 70. It is held
                // back until the element's own ginfo list has been read, then added at the end.
                formCode = form == 1 ? 62 : form == 2 ? 70 : 0;
            } else if (word->epos == 76) {
                static constexpr int kAdverbForms[] = {0, 62, 70, 72, 58, 73};
                const long form = r.Number();
                // Form 3 gives 72, for example; a number outside 1 to 5 gives 0, which adds no
                // code.
                formCode = form >= 1 && form <= 5 ? kAdverbForms[form] : 0;
            } else {
                word->count = static_cast<std::int32_t>(r.Number());
                for (int code : {260, 259}) {
                    const std::string& f = r.Next();
                    if (!r.IsAbsent(f))
                        word->SetAttr(code, f == kEmpty ? std::string() : f);
                }
            }
            word->number = static_cast<std::int32_t>(r.Number());
            word->definite = static_cast<std::int32_t>(r.Number());
            word->indefinite = static_cast<std::int32_t>(r.Number());
            word->an = r.Next() == "1" ? 1 : 0;
            elem.word = std::move(word);
        }
        const long k = r.Count(1);
        for (long i = 0; i < k; ++i)
            if (const long code = r.Number(); code != 0)
                elem.ginfo.push_back(static_cast<std::int32_t>(code));
        if (formCode != 0)
            elem.ginfo.push_back(formCode);
        if (!r.Ok())
            return false;
        elems.push_back(std::move(elem));
    }
    if (!r.Ok() || elems.empty())
        return false;
    std::int32_t index = static_cast<std::int32_t>(current);
    // The stored index is used only when it names an element with a word. Otherwise the last
    // element with a word is taken: index 5 among three elements with words at 0 and 1 gives 1.
    // With no words at all it is 0.
    if (index < 0 || static_cast<std::size_t>(index) >= elems.size() || elems[static_cast<std::size_t>(index)].word == nullptr) {
        index = 0;
        for (std::size_t i = elems.size(); i-- > 0;) {
            if (elems[i].word != nullptr) {
                index = static_cast<std::int32_t>(i);
                break;
            }
        }
    }
    out.elems = std::move(elems);
    out.current = index;
    trans = std::move(out);
    marker = readMarker;
    return true;
}

bool IsLearningStoreWritable(const JLDFile* store)
{
    return store != nullptr && store->IsOpen() && !store->IsReadOnly();
}

int LearnTranslation(JLDFile* store, const JDDictSet* set, PhraseNode& node)
{
    if (store == nullptr || !IsRealPhrase(&node) || node.GetCurrentCandidate() == nullptr)
        return 0;
    const JDPattern* pattern = CurrentPattern(node);
    const JDTransPos pos = HeadPosition(node);
    const JDTrans* trans = node.data.entry != nullptr ? node.data.entry->GetTransAt(pos) : nullptr;
    if (pattern == nullptr || trans == nullptr || trans->elems.empty())
        return 0;
    // Positions count from 1, so with transCount 3 the pattern's own translations are 1 to 3 and 4
    // is the spare slot. That slot's source is kept in origin2, apart from the pattern's own
    // origin.
    const bool spare = static_cast<std::uint32_t>(pos.trans - 1) == pattern->transCount;
    const std::string marker = LearnedSourceMarker(spare ? pattern->origin2 : pattern->origin, set);
    if (marker.empty())
        return 0;
    // The table must exist before the key and the value are made, since both may spell codes by
    // their index in it.
    if (store->CodeTable() == nullptr && !store->CreateCodeTable())
        return -1;
    const LearnedKeys keys = MakeLearnedKey(*node.data.entry, node.GetCurrentCandidate(), nullptr, store->CodeTable());
    // The slots are checked against the candidate that carries the translation's pattern, which
    // may differ from the current reading that makes the key.
    const std::string value =
        SerializeLearnedTranslation(marker, CarryingCandidate(node, pattern), *trans, store->CodeTable());
    return store->WriteEntry(keys.name, value) ? 1 : -1;
}

int ForgetTranslation(JLDFile* store, PhraseNode& node)
{
    if (store == nullptr || !store->IsOpen() || store->IsReadOnly())
        return kNotOpen;
    if (!IsRealPhrase(&node) || node.data.entry == nullptr || node.GetCurrentCandidate() == nullptr)
        return kBadNode;
    const LearnedKeys keys = MakeLearnedKey(*node.data.entry, node.GetCurrentCandidate(), nullptr, store->CodeTable());
    // Both deletions run before either result is tested; joining them in one condition could skip
    // the second and leave a record behind.
    const bool byName = store->DeleteEntry(keys.name);
    const bool byNumber = store->DeleteEntry(keys.number);
    if (!byName && !byNumber)
        return kNoRecord;
    const JDPattern* pattern = CurrentPattern(node);
    // Only a phrase standing on the spare slot is moved. The slot's contents stay, but the head
    // position no longer points there.
    if (pattern != nullptr && static_cast<std::uint32_t>(HeadPosition(node).trans - 1) == pattern->transCount) {
        node.headPos = JDTransPos{HeadPosition(node).pattern, 1};
        node.learnedDiffers = 0;
    }
    return 0;
}

int ApplyLearnedTranslation(JLDFile& store, const JDDictSet& set, PhraseNode& node, const JDOrigin& origin)
{
    const JDPattern* pattern = CurrentPattern(node);
    const PhraseCandidate* reading = node.GetCurrentCandidate();
    // A pattern whose origin kind is 5 is left as it is, even when the store has a record for its
    // key.
    if (!IsRealPhrase(&node) || pattern == nullptr || pattern->origin.kind == 5 || reading == nullptr)
        return 0;
    const LearnedKeys keys = MakeLearnedKey(*node.data.entry, reading, nullptr, store.CodeTable());
    JDTrans learned;
    std::string marker;
    std::string value;
    bool read = false;
    // The number key is tried only when no record is found under the name key. A name record that
    // fails to parse ends the attempt and doesn't fall back.
    if (store.ReadEntry(keys.name, value))
        read = ReadLearnedTranslation(value, store.CodeTable(), node.data.entry->classCode, learned, marker);
    else if (store.ReadEntry(keys.number, value))
        read = ReadNumberFormTranslation(value, learned, marker);
    if (!read || !MarkerPasses(marker, set))
        return 0;
    JDPattern& own = *OwnHeadPattern(node, static_cast<std::size_t>(HeadPosition(node).pattern - 1));
    // Makes index transCount exist, and with it the range searched below. transCount itself isn't
    // raised, so code that walks the pattern's own translations, such as FindTranslationByText,
    // doesn't see the learned one.
    if (own.trans.size() <= own.transCount)
        own.trans.resize(own.transCount + 1);
    // Must come before the move below, which empties learned. Only the pattern's own translations
    // are compared, not one learned earlier in the spare slot.
    const bool known = std::any_of(own.trans.begin(), own.trans.begin() + own.transCount,
                                   [&learned](const JDTrans& t) { return t.Equals(learned); });
    own.trans[own.transCount] = std::move(learned);
    own.origin2 = origin;
    node.headPos = JDTransPos{HeadPosition(node).pattern, static_cast<int>(own.transCount) + 1};
    node.learnedDiffers = known ? 0 : 1;
    return 1;
}
