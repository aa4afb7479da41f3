#include "dict/JDFile.h"

#include "dictsrc/JDLexer.h"
#include "entry/JDEntry.h"

#include <list>
#include <memory>
#include <string>

// Merging compiles the merged entry back from its text, so it lives with the source language
// rather than with the stores it writes to.

namespace {

constexpr int32_t kErrMergeArgument = -1001;
constexpr int32_t kErrPatternExists = -1009;
constexpr int32_t kErrTooManyPatterns = -50013;
constexpr int32_t kErrMergeWrite = -4018;
constexpr uint32_t kMaxMergedPatterns = 100;

bool SharesPattern(const JDEntry& stored, const JDEntry& incoming)
{
    for (const JDPattern& a : stored.patterns) {
        for (const JDPattern& b : incoming.patterns) {
            if (a.Equals(b)) {
                return true;
            }
        }
    }
    return false;
}

// Extra headwords are kept by the record, not by the entry that is written back as source: the
// merged record takes every headword of the stored and of the new record that is not its key.
void KeepHeadwords(const JDRecord& stored, const JDRecord& incoming, JDRecord& merged)
{
    auto keep = [&](const std::string& headword) {
        if (!headword.empty() && !merged.HasHeadword(headword.data(), headword.size())) {
            merged.AddHeadword(headword.data(), headword.size());
        }
    };
    for (const JDRecord* source : {&stored, &incoming}) {
        keep(source->key);
        for (const std::string& headword : source->headwords) {
            keep(headword);
        }
    }
}

// The compiled text must give back the entry as it was meant, every translation included: a text
// that spells an item in a form the compiler reads otherwise would change the stored entry.
bool CompilesTo(const JDRecord& compiled, const JDEntry& meant)
{
    JDEntry back;
    return back.ReadRecord(compiled, JDOrigin{}) && back.Equals(meant);
}

}  // namespace

bool JDFile::MergeEntry(JDRecord& record, bool append)
{
    errorCode_ = 0;
    JDEntry incoming;
    if (record.codeTable != &CodeTable() || !incoming.ReadRecord(record, JDOrigin{}) || incoming.patterns.empty()) {
        errorCode_ = kErrMergeArgument;
        return false;
    }
    std::unique_ptr<JDRecord> partnerRecord;
    JDEntry partner;
    JDQuery query(record.key, 0);
    while (std::unique_ptr<JDRecord> stored = FindExact(query)) {
        JDEntry entry;
        if (!entry.ReadRecord(*stored, JDOrigin{}) || entry.patterns.empty()) {
            errorCode_ = kErrMergeArgument;
            return false;
        }
        if (entry.classCode == incoming.classCode && entry.conjType == incoming.conjType) {
            partner = std::move(entry);
            partnerRecord = std::move(stored);
            break;
        }
    }
    if (!partnerRecord) {
        if (!AddRecord(record)) {
            errorCode_ = errorCode_ != 0 ? errorCode_ : kErrMergeWrite;
            return false;
        }
        return true;
    }
    if (SharesPattern(partner, incoming)) {
        errorCode_ = kErrPatternExists;
        return false;
    }
    if (partner.PatternCount() >= kMaxMergedPatterns) {
        errorCode_ = kErrTooManyPatterns;
        return false;
    }
    std::list<JDPattern> patterns(partner.patterns.begin(), partner.patterns.end());
    if (append) {
        patterns.insert(patterns.end(), incoming.patterns.begin(), incoming.patterns.end());
    } else {
        patterns.insert(patterns.begin(), incoming.patterns.begin(), incoming.patterns.end());
    }
    partner.SetPatternsFromList(patterns);
    // A text that cannot spell every stored item would change the stored entry when compiled.
    std::string text;
    JDRecord merged(&CodeTable());
    if (!JDEntry::ToText(partner, text, 0) ||
        !JDLexer::CreateDefault()->CompileEntryText(text, merged, CodeTable(), nullptr) ||
        !CompilesTo(merged, partner)) {
        errorCode_ = kErrMergeArgument;
        return false;
    }
    KeepHeadwords(*partnerRecord, record, merged);
    // The merged entry is stored first; only then is the old one given up.
    if (!AddRecord(merged)) {
        errorCode_ = errorCode_ != 0 ? errorCode_ : kErrMergeWrite;
        return false;
    }
    if (!DeleteRecord(*partnerRecord)) {
        DeleteRecord(merged);
        errorCode_ = errorCode_ != 0 ? errorCode_ : kErrMergeWrite;
        return false;
    }
    return true;
}
