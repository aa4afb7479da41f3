/*
 * Lists a dictionary line by line and deletes or adds entries through the keys of such lines.
 * RetrieveStep is resumable: a starting step sets up one process-wide state, and each following
 * step hands out a queued line, fetching and rendering the next record when the queue is empty. A
 * key is the hash of the source-form line, whatever form was asked for. DeleteEntryLines relies on
 * this: it renders the stored records again and compares hashes to find the translations meant.
 * AddSourceText returns the same sort of key for the first line of what it compiled.
 */
#include "dictsvc/EGDicJe.h"

#include "dict/JDOrigin.h"
#include "dict/JDWordLookup.h"
#include "dictsrc/JDLexer.h"
#include "entry/JDEntry.h"
#include "entry/JDEntryText.h"
#include "entry/JDRecordBody.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

// Entry lines: one line per translation of an entry, named by the key of its source-form text.

namespace {

struct RetrieveState {
    // Both pointers are borrowed. They serve to tell who started the retrieval and whether a next
    // step comes for the same file.
    const void* owner = nullptr;
    JDFile* file = nullptr;
    bool byHeadword = false;
    JDWordLookup lookup;
    JDFileScan scan;
    // Lines of the record rendered last that have not been handed out yet.
    std::deque<std::pair<std::string, uint32_t>> pending;
    // Kept from step to step so that a listing does not allocate them for every record.
    JDRecord record;
    JDEntry entry;
    std::string source;
    std::string wanted;
};

RetrieveState& State()
{
    // All handles share this object and nothing locks it, so calls must not overlap. Starting a
    // retrieval on one handle ends the one running on another.
    static RetrieveState state;
    return state;
}

// The requested-form lines of an entry, each with the key of its source-form line (the lines that
// end with a line feed, as many as both forms have).
void AppendLines(RetrieveState& state, unsigned flags)
{
    const std::string& source = state.source;
    JDEntry::ToText(state.entry, state.source, EGDicSourceFlags());
    // When the source form itself is wanted, one rendering serves for both the line and its key.
    const bool sourceForm = flags == EGDicSourceFlags();
    if (!sourceForm)
        JDEntry::ToText(state.entry, state.wanted, flags);
    const std::string& lines = sourceForm ? source : state.wanted;
    std::size_t keyStart = 0;
    std::size_t lineStart = 0;
    // The two texts are walked in step, pairing the nth line of one with the nth of the other.
    // Source "a\nb\n" and wanted "x\ny\n" queue x with the key of a, and y with the key of b.
    for (;;) {
        const std::size_t keyEnd = source.find('\n', keyStart);
        const std::size_t lineEnd = lines.find('\n', lineStart);
        if (keyEnd == std::string::npos || lineEnd == std::string::npos)
            break;
        state.pending.emplace_back(lines.substr(lineStart, lineEnd - lineStart),
                                   EntryLineKey(std::string_view(source).substr(keyStart, keyEnd - keyStart)));
        keyStart = keyEnd + 1;
        lineStart = lineEnd + 1;
    }
}

}  // namespace

const void* RetrieveOwner()
{
    return State().owner;
}

int RetrieveStep(int step, JDFile& file, unsigned flags, std::string& text, uint32_t& key, bool withoutText,
                 const void* owner)
{
    // The arguments are checked before the shared state is touched, so a refused call does not
    // disturb a running retrieval.
    if (step != 0 && step != -1 && step != -2)
        return -1001;
    if (!file.IsOpen())
        return -1004;
    if (file.Kind() != 1)
        return -4014;
    RetrieveState& state = State();
    if (step == 0 || step == -2) {
        // Lines left over from an abandoned retrieval would otherwise be handed out first.
        state.pending.clear();
        state.owner = owner;
        state.file = &file;
        state.byHeadword = step == -2;
        if (step == 0)
            state.scan.Start(file);
        else
            state.lookup.SetWord(text);
    } else if (state.file != &file) {
        // This also answers a next step made before any retrieval was started, since the stored
        // file is null then.
        return -4016;
    }
    for (;;) {
        // Lines queued at the bottom of the loop are handed out here on the next pass. An entry
        // that gives no lines simply leads on to the next record.
        if (!state.pending.empty()) {
            text = std::move(state.pending.front().first);
            key = state.pending.front().second;
            state.pending.pop_front();
            return 0;
        }
        std::unique_ptr<JDRecord> lookedUp;
        JDRecord* record = nullptr;
        if (state.byHeadword) {
            // The lookup remembers its position, so repeated calls go through the records of the
            // headword.
            lookedUp = file.FindWord(state.lookup);
            record = lookedUp.get();
        } else {
            // A record the scan could not read ends it, whatever the record object holds then.
            bool found = false;
            while (!found && state.scan.Next(state.record))
                found = state.record.IsWordEntry();
            if (found)
                record = &state.record;
        }
        if (!record)
            return -4016;
        // In this mode a whole-dictionary scan stops at a single-pattern record without decoding
        // it, and text and key keep the values they came in with.
        if (withoutText && !state.byHeadword && JDIsSinglePattern(*record))
            return 0;
        // An entry that cannot be decoded is skipped rather than ending the retrieval.
        if (!state.entry.ReadRecord(*record, JDOrigin{}))
            continue;
        AppendLines(state, flags);
    }
}

int EGDicJe::NextEntryLine(int step, int form, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return -16;
    unsigned flags = 0;
    switch (form) {
    case 0: flags = kJDTextList | kJDTextListClass | kJDTextListNoQuote; break;
    case 1: flags = kJDTextListCsv; break;
    case 2: flags = EGDicSourceFlags(); break;
    default: return -16;
    }
    // The buffer is input as well as output: for step -2 it must hold a terminated headword, which
    // the found line then overwrites.
    std::string text = step == -2 ? buffer : "";
    uint32_t key = 0;
    const int result = RetrieveStep(step, File(), flags, text, key, false, this);
    switch (result) {
    case 0: break;
    case -4016: return -13;
    case -4014: return -8;
    case -1004: return -10;
    default: return -16;
    }
    if (form == 0) {
        char hex[16];
        // Key 42 is appended as a tab and 0000002a. It stands at the very end, so a short buffer
        // loses it first; a form 0 caller needs ten bytes beyond the text, counting the
        // terminator.
        std::snprintf(hex, sizeof hex, "\t%08x", key);
        text += hex;
    }
    EGDicCopyCut(text, buffer, size);
    return 0;
}

int EGDicJe::DeleteEntryLines(int action, const char* const* texts, int count)
{
    if ((action != 0 && action != 2) || !texts || count < 0)
        return -16;
    if (!IsOpen())
        return -10;
    if (File().IsReadOnly())
        return -4;
    if (File().Kind() != 1)
        return -8;
    // Each usable text becomes a key and the headword to look under. Null, malformed and
    // uncompilable texts are skipped without an error.
    std::vector<std::pair<uint32_t, std::string>> wanted;
    for (int i = 0; i < count; ++i) {
        if (!texts[i])
            continue;
        const std::string text = texts[i];
        if (action == 0) {
            // The key follows the last tab and the headword precedes the first, whatever columns
            // lie between: "dog\tinu\t0000002a" gives key 42 and headword dog.
            const std::size_t last = text.rfind('\t');
            if (last == std::string::npos)
                continue;
            unsigned value = 0;
            if (std::sscanf(text.c_str() + last + 1, "%x", &value) != 1)
                continue;
            wanted.emplace_back(value, text.substr(0, text.find('\t')));
        } else {
            JDEntry entry;
            std::unique_ptr<JDLexer> lexer = JDLexer::CreateWithMode(0);
            if (!lexer->CompileEntry(text, entry, nullptr))
                continue;
            std::string source, headword;
            JDEntry::ToText(entry, source, EGDicSourceFlags());
            JDEntry::ToText(entry, headword, EGDicSourceFlags() | kJDTextHeadwordOnly);
            const std::vector<std::string> lines = SplitLines(source);
            if (lines.empty())
                continue;
            // Only the first line supplies the key, so a text with several translations names its
            // first one.
            wanted.emplace_back(EntryLineKey(lines[0]), headword);
        }
    }
    // Marks per stored record: its record object and one mark vector per pattern.
    struct Group {
        // A copy is needed because the record found by the lookup is released at the end of its
        // pass, while the changes are made later.
        std::unique_ptr<JDRecord> record;
        std::vector<std::vector<int>> marks;
    };
    // Grouping by record offset gathers the marks of several texts, so a record hit twice is still
    // changed once. Nothing is written until all lookups are done.
    std::map<uint32_t, Group> groups;
    for (const auto& [key, headword] : wanted) {
        JDWordLookup lookup(headword);
        while (std::unique_ptr<JDRecord> record = File().FindWord(lookup)) {
            JDEntry entry;
            if (!entry.ReadRecord(*record, JDOrigin{}))
                continue;
            std::string source;
            JDEntry::ToText(entry, source, EGDicSourceFlags());
            const std::vector<std::string> lines = SplitLines(source);
            std::size_t line = 0;
            for (std::size_t p = 0; p < entry.patterns.size(); ++p) {
                for (uint32_t t = 0; t < entry.patterns[p].transCount && line < lines.size(); ++t, ++line) {
                    if (EntryLineKey(lines[line]) != key)
                        continue;
                    Group& group = groups[record->offset];
                    if (!group.record) {
                        group.record = record->Copy();
                        group.marks.resize(entry.patterns.size());
                        for (std::size_t k = 0; k < entry.patterns.size(); ++k)
                            group.marks[k].assign(entry.patterns[k].transCount, 0);
                    }
                    if (p < group.marks.size() && t < group.marks[p].size())
                        group.marks[p][t] = 1;
                }
            }
        }
    }
    int result = 0;
    // A failed record sets -3 but the remaining ones are still processed. Texts that matched
    // nothing leave the result at 0.
    for (auto& [offset, group] : groups) {
        (void)offset;
        switch (JDRemoveTranslations(*group.record, group.marks)) {
        case JDRemoveResult::Rewritten:
            if (!File().ReplaceRecord(*group.record))
                result = -3;
            break;
        // Once no translation remains, the whole record is deleted instead of being replaced.
        case JDRemoveResult::Empty:
            if (!File().DeleteRecord(*group.record))
                result = -3;
            break;
        case JDRemoveResult::Refused: result = -3; break;
        }
    }
    return result;
}

int EGDicJe::DeleteHeadwordEntries(const char* headword)
{
    if (!headword)
        return -16;
    if (!IsOpen())
        return -10;
    if (File().IsReadOnly())
        return -4;
    if (File().Kind() != 1)
        return -8;
    const int32_t deleted = File().DeleteWord(headword, -1, -1);
    if (deleted < 0)
        return -3;
    // The count of deleted records is reduced to success or -13 for none.
    return deleted == 0 ? -13 : 0;
}

int EGDicJe::AddSourceText(const char* text, int lexerOptions, bool after, EGDicReport* report, uint32_t* key)
{
    if (!text)
        return -16;
    if (!IsOpen())
        return -10;
    if (File().Kind() != 1)
        return -8;
    if (File().IsReadOnly())
        return -4;
    std::unique_ptr<JDLexer> lexer = JDLexer::CreateWithMode(lexerOptions);
    // Constructing the callback clears the caller's report, so calls refused above leave the
    // report as it was.
    CallbackForAdd callback(*this, report);
    JDRecord record(&File().CodeTable());
    if (!lexer->CompileEntryText(text, record, File().CodeTable(), &callback))
        return -14;
    // The key comes from the compiled record read back, not from the caller's text, so it equals
    // the key a listing computes from the same rendering. It is set before the merge and therefore
    // also when storing fails.
    JDEntry entry;
    if (entry.ReadRecord(record, JDOrigin{})) {
        std::string source;
        JDEntry::ToText(entry, source, EGDicSourceFlags());
        const std::vector<std::string> lines = SplitLines(source);
        if (key)
            *key = lines.empty() ? EntryLineKey("") : EntryLineKey(lines[0]);
    }
    if (File().MergeEntry(record, after))
        return 0;
    // This store failure counts as a fault of the text: it is put in the report as -1013, unless a
    // warning is already held there, and answered like a compile error.
    if (File().ErrorCode() == -50013) {
        callback.message.clear();
        callback.Report(JDCCallback::kError, -1013, "");
        return -14;
    }
    return -3;
}
