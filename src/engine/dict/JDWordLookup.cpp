/*
 * Finds the dictionary entries behind an inflected word by taking characters off its end and
 * testing each record found against the ending table. The strip counts the table allows are
 * collected once per word and then steer which shortened keys are searched. Finding is resumable
 * through the look-up object, whereas deleting runs through all candidates in one call.
 */
#include "dict/JDWordLookup.h"

#include "codes/JDCodeRegistry.h"
#include "dict/JDCodeTable.h"
#include "dict/JDEnding.h"

namespace {

constexpr int32_t kFinalOrAttributive = 0x80 | 0x100;
constexpr int32_t kDeleteFailed = -2004;
constexpr int32_t kMaxStrip = 3;

int32_t GlobalCode(const JDRecord& record, uint8_t local)
{
    // Records store small local indexes; the bound code table maps them to global codes. Index 0
    // or a record without a table gives 0.
    return record.codeTable == nullptr || local == 0 ? 0 : record.codeTable->GetCode(local);
}

int32_t ConjTypeOrNone(const JDRecord& record)
{
    const int32_t conj = JDRecordConjType(record);
    // The ending table is queried with an explicit code for "no conjugation", so a missing type is
    // replaced before matching. DeleteWord maps its argument in the same way.
    return conj == 0 ? JDNoConjugationCode() : conj;
}

bool Accepts(const JDWordLookup& lookup, const JDRecord& record)
{
    // This class is decided before the general tests, so its records are not subject to the
    // empty-key and headword checks below.
    if (record.IsClassCode24()) {
        return lookup.acceptLoct && !record.deleted && lookup.step == 0;
    }
    if (record.key.empty() || record.deleted || record.IsSlashHeadword() || record.IsInternalEntry() ||
        record.IsClassCode23()) {
        return false;
    }
    // A record that is itself an inflected form must equal the unshortened word, so the ending
    // table is not consulted for it.
    if (record.formIndex != 0) {
        return lookup.step == 0 && (JDFormValue(JDRecordForm(record)) & kFinalOrAttributive) != 0;
    }
    JDEndingSpec spec;
    spec.classCode = JDRecordClass(record);
    spec.conjType = ConjTypeOrNone(record);
    spec.strip = lookup.step;
    spec.useClass = spec.useConjType = spec.useStrip = true;
    std::vector<JDEndingMatch> rows;
    // The rows are matched against the full word, not the shortened key, since the ending is what
    // was stripped.
    JDFindEndingRows(lookup.word, rows, spec);
    return !rows.empty();
}

}  // namespace

int32_t JDRecordClass(const JDRecord& record)
{
    return GlobalCode(record, record.classIndex);
}

int32_t JDRecordConjType(const JDRecord& record)
{
    return GlobalCode(record, record.conjugationIndex);
}

int32_t JDRecordForm(const JDRecord& record)
{
    return GlobalCode(record, record.formIndex);
}

std::vector<bool> JDStripCounts(const std::string& word)
{
    std::vector<bool> counts;
    std::vector<JDEndingMatch> rows;
    JDFindEndingRows(word, rows, JDEndingSpec{});
    for (const JDEndingMatch& row : rows) {
        // The vector grows to the highest strip count seen plus one: rows with counts 0 and 2 give
        // true, false, true. A word without a matching row gives an empty vector, and then neither
        // search runs.
        if (static_cast<std::size_t>(row.strip) >= counts.size()) {
            counts.resize(row.strip + 1, false);
        }
        counts[row.strip] = true;
    }
    return counts;
}

std::string JDWithoutLastChars(const std::string& word, int32_t k)
{
    // Characters are taken as two bytes each: for a 6-byte word k = 1 leaves 4 bytes, and k = 3 or
    // more leaves nothing.
    const std::size_t cut = static_cast<std::size_t>(2 * k);
    return cut <= word.size() ? word.substr(0, word.size() - cut) : std::string();
}

void JDWordLookup::SetWord(const std::string& text)
{
    word = text;
    // acceptLoct is left alone, so the setting carries over to the next word.
    stripCounts = JDStripCounts(word);
    step = 0;
    query.SetKey(word, -1);
}

std::unique_ptr<JDRecord> JDBase::FindWord(JDWordLookup& lookup)
{
    // A found record is returned without moving the step, so the next call continues the same
    // query. Once FindExact runs dry, step and key advance together; they must stay paired because
    // Accepts judges the record by the step. After the last step further calls return null until
    // SetWord.
    while (static_cast<std::size_t>(lookup.step) < lookup.stripCounts.size()) {
        if (lookup.stripCounts[lookup.step]) {
            while (std::unique_ptr<JDRecord> record = FindExact(lookup.query)) {
                if (Accepts(lookup, *record)) {
                    return record;
                }
            }
        }
        ++lookup.step;
        lookup.query.SetKey(JDWithoutLastChars(lookup.word, lookup.step), -1);
    }
    return nullptr;
}

int32_t JDBase::DeleteWord(const std::string& word, int32_t classCode, int32_t conjCode)
{
    const std::vector<bool> candidates = JDStripCounts(word);
    const int32_t wantedConj = conjCode == 0 ? JDNoConjugationCode() : conjCode;
    int32_t count = 0;
    for (int32_t k = 0; k <= kMaxStrip && static_cast<std::size_t>(k) < candidates.size(); ++k) {
        if (!candidates[k]) {
            continue;
        }
        JDQuery query(JDWithoutLastChars(word, k), 0);
        while (std::unique_ptr<JDRecord> record = FindExact(query)) {
            JDEndingFilter filter;
            filter.SetClass(JDRecordClass(*record));
            filter.SetConjType(ConjTypeOrNone(*record));
            // The filter ties class, conjugation type and strip count to one row that must match
            // the end of the full word.
            filter.SetStrip(k);
            if (!filter.Next(word)) {
                continue;
            }
            // A negative classCode switches this restriction off, and conjCode is then ignored as
            // well.
            if (classCode >= 0 && (JDRecordClass(*record) != classCode || ConjTypeOrNone(*record) != wantedConj)) {
                continue;
            }
            if (!DeleteRecord(*record)) {
                // Records deleted before the failure stay deleted, and their number is not
                // reported.
                return kDeleteFailed;
            }
            ++count;
        }
    }
    return count;
}
