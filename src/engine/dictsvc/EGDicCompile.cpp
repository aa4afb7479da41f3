#include "dict/JLDFile.h"
#include "dictsrc/DicSrcText.h"
#include "dictsrc/JDLexer.h"
#include "dictsvc/EGDicHandle.h"
#include "entry/JDEntry.h"
#include "entry/JDEntryText.h"
#include "entry/JDRecordBody.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <system_error>

// Compile, decompile, add and the headword of a source line.

namespace {

// Floor of the capacity hint, so a short source still asks for this much room.
constexpr int kMinCapacity = 50000;

// The compiler's option bits for the low four bits of an option argument; -1 when not 1 to 3.
int LexerOptions(int options)
{
    // Only the low four bits count, so 17 (16 + 1) gives 0 just as 1 does. Value 4 gives -1
    // because a compiled source never goes through the text lexer.
    switch (options & 0xF) {
    case 1: return 0;
    case 2: return JDLexer::kCommaList;
    case 3: return JDLexer::kTabList;
    default: return -1;
    }
}

unsigned FormatFlags(int format)
{
    switch (format) {
    case 1: return EGDicSourceFlags();
    case 2: return kJDTextListCsv;
    case 3: return kJDTextList;
    default: return 0;
    }
}

int OpenCode(const JDFile& file)
{
    // The file's own code is passed on only when it is negative. Zero or a positive value would
    // read as success or as a callback's stop value, so it becomes -2000.
    return file.ErrorCode() < 0 ? file.ErrorCode() : -2000;
}

// The reads of the source with a 1,024-byte line buffer, at least 50,000.
int CapacityHint(std::FILE* source)
{
    // A read holds at most 1,023 bytes, so a line of 3,000 bytes counts as three. The count
    // therefore errs on the high side for long lines, which is harmless for a hint.
    char buffer[1024];
    int reads = 0;
    while (std::fgets(buffer, sizeof buffer, source))
        ++reads;
    return reads < kMinCapacity ? kMinCapacity : reads;
}

// Two paths that name one file (the second need not exist).
bool SameFile(const std::string& a, const std::string& b)
{
    // When both files exist, equivalent compares the files themselves and so sees through links
    // and different spellings. Otherwise only the normalised paths can be compared.
    std::error_code ec;
    if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec))
        return std::filesystem::equivalent(a, b, ec);
    return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec);
}

bool NamesDictionaryFile(const std::string& path, const std::string& dictionary)
{
    // A dictionary is one base name with three files, so a path clashes with it when it names any
    // of them, whichever extension the caller gave.
    const std::string base = JDStripDictExtension(dictionary);
    for (const char* ext : {".jdc", ".idx", ".idp"})
        if (SameFile(path, base + ext))
            return true;
    return false;
}

// Copies from over to through a temporary file beside it: a failed copy leaves no half file.
bool CopyReplacing(const std::string& from, const std::string& to)
{
    // The temporary file lies in the target's folder, so the rename stays within one file system.
    // Until that rename the old target is untouched, and each failure path removes the temporary
    // file.
    const std::string temporary = to + ".tmp-copy";
    std::error_code ec;
    std::filesystem::remove(temporary, ec);
    if (!std::filesystem::copy_file(from, temporary, std::filesystem::copy_options::overwrite_existing, ec)) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, to, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

// Scans the source: each word entry is written to output in flags' form and, with a target, added
// to it pattern by pattern. 0, the scan's error, the add's code or a callback's stop value.
int CopyEntries(EGDicHandle* target, void* user, JDFile& source, std::FILE* output, unsigned flags,
                EGDicCallback callback)
{
    JDFileScan scan;
    scan.Start(source);
    uint64_t length = 0;
    // The same 32764 is taken off the length and off each record's offset. With a length of 132764
    // the total is 100000, and a record at 57764 gives 25000 * 100 / 100000 = 25 percent. The
    // clamps keep the answer within 0 to 100.
    source.ValueFile().ValueLength(length);
    const int64_t total = static_cast<int64_t>(length) - 32764;
    int entries = 0;
    JDRecord record;
    JDEntry entry;
    std::string text;
    // The text goes out in chunks of about a MiB: one write each instead of one call per entry.
    // What an early return leaves is written on the way out, as a stream's buffer would be.
    struct Chunks {
        std::FILE* output;
        std::string pending;
        bool Write()
        {
            // The text is dropped even after a failed write, so the destructor does not try the
            // same chunk again.
            const bool written = pending.empty() || std::fwrite(pending.data(), 1, pending.size(), output) == pending.size();
            pending.clear();
            return written;
        }
        ~Chunks()
        {
            // The result is lost here, which is why the normal end of the scan calls Write itself
            // and checks it.
            if (output)
                Write();
        }
    } chunks{output, {}};
    constexpr std::size_t kOutputChunk = std::size_t{1} << 20;
    if (output)
        chunks.pending.reserve(kOutputChunk + 4096);
    // A copy into another dictionary compiles through the lexer, which may register codes.
    std::optional<JDEntryReadCache> cache;
    if (!target)
        cache.emplace();
    while (scan.Next(record)) {
        if (!record.IsWordEntry())
            continue;
        // Asked before the count goes up, so the callback runs at the 1st, 1001st and 2001st word
        // entry, and even a one-entry dictionary gives it one chance to stop.
        if (callback && entries % 1000 == 0) {
            int percent = 100;
            if (total > 0) {
                const int64_t at = static_cast<int64_t>(record.offset) - 32764;
                percent = static_cast<int>(std::min<int64_t>(100, std::max<int64_t>(0, at * 100 / total)));
            }
            const int answer = callback(user, percent, nullptr);
            if (answer > 0)
                return answer;
        }
        ++entries;
        // Most records have the plain shape that is written straight from their tokens.
        if (output && !target && JDEntry::AppendRecordText(record, chunks.pending, flags)) {
            if (chunks.pending.size() >= kOutputChunk && !chunks.Write())
                return -2000;
            continue;
        }
        // Every field of the entry is read from the record; the entry keeps its room between them.
        if (!entry.ReadRecord(record, JDOrigin{}))
            continue;
        if (output) {
            JDEntry::ToText(entry, text, flags);
            chunks.pending += text;
            if (chunks.pending.size() >= kOutputChunk && !chunks.Write())
                return -2000;
        }
        if (!target)
            continue;
        // Each pattern becomes a source text of its own under the entry's header, so one that does
        // not compile is reported and skipped without losing its neighbours.
        for (std::size_t p = 0; p < entry.patterns.size(); ++p) {
            std::string text;
            if (entry.patterns.size() == 1) {
                JDEntry::ToText(entry, text, 0);
            } else {
                std::string pattern;
                JDEntry::ToText(entry, text, kJDTextHeaderOnly);
                entry.patterns[p].ToText(pattern, 0, entry.classCode, false);
                text += "\n" + pattern;
            }
            EGDicReport stored{};
            unsigned key = 0;
            // 17 is 1 (dictionary source) plus 16 (new patterns after the stored ones). Patterns
            // A, B and C of one entry arrive in three calls, and without the 16 their order would
            // not be kept.
            const int added = egdic_add(target, text.c_str(), 17, &stored, &key);
            if (added == 0)
                continue;
            // These two codes concern a single pattern, so the copy reports them and goes on. Any
            // other failure ends the copy and becomes its result.
            if (added != -1003 && added != -1009)
                return added;
            std::string shown;
            JDEntry::ToText(entry, shown, kJDTextHeadwordOnly);
            if (entry.patterns[p].transCount > 0) {
                std::string words;
                entry.patterns[p].trans[0].GetText(words);
                shown += "\t" + words;
            }
            // There is no source line to point at, so both line numbers are 1. The headword and
            // first translation identify the pattern instead, in a string that lives only until
            // the callback returns.
            EGDicReport report{added == -1003 ? stored.code : -1002, 1, 1, shown.c_str(), ""};
            if (callback) {
                const int answer = callback(user, -1, &report);
                if (answer > 0)
                    return answer;
            }
        }
    }
    if (output && !chunks.Write())
        return -2000;
    return scan.Error();
}

int CompileText(const std::string& target, bool append, const std::string& source, int options,
                EGDicCallback callback, void* user)
{
    // Opened first so that a missing source is noticed while the target is still as it was. The
    // hint is read only for a new dictionary.
    std::FILE* in = std::fopen(source.c_str(), "r");
    if (!in)
        return -2000;
    const int hint = append ? 0 : CapacityHint(in);
    std::fclose(in);
    if (EGDicIsProtected(target))
        return -4014;
    if (!append && EGDicIsForeignFile(target))
        return -2000;
    JDFile file;
    if (!file.Open(target, append ? "u" : "w", 1, false, hint))
        return OpenCode(file);
    if (file.Kind() != 1)
        return -4014;
    std::unique_ptr<JDLexer> lexer = JDLexer::CreateWithMode(LexerOptions(options));
    CallbackForCompile report(callback, user);
    // The compile reads the source again by its path, so the stream used for the hint is already
    // closed.
    const int result = lexer->CompileFile(file, source, &report);
    const bool closed = file.Close();
    // -3001 can stand for a stop asked by the callback, in which case the caller gets the
    // callback's own value. A close failure is reported only when the compile itself succeeded, so
    // it never hides an earlier error.
    if (result == -3001)
        return report.StopValue() > 0 ? report.StopValue() : result;
    if (result == 0 && !closed)
        return -4018;
    return result;
}

int CompileDictionary(const std::string& target, bool append, const std::string& source, EGDicCallback callback,
                      void* user)
{
    JDFile from;
    if (!from.Open(source, "R", 0, false, 0))
        return OpenCode(from);
    if (from.Kind() != 1)
        return -4014;
    EGDicHandle* handle = nullptr;
    // Without append this creates an empty target, which also applies the handle's checks on
    // foreign files and dictionary kind before anything is copied over it.
    const int opened = EGDicOpenHandle(target.c_str(), append ? 1 : 0, 2, &handle);
    if (opened != 0)
        return opened;
    if (append) {
        const int result = CopyEntries(handle, user, from, nullptr, 0, callback);
        egdic_close(handle);
        return result;
    }
    // Both files are closed before the data file is replaced. This path copies bytes and does not
    // call the callback.
    from.Close();
    egdic_close(handle);
    if (!CopyReplacing(JDStripDictExtension(source) + ".jdc", JDStripDictExtension(target) + ".jdc"))
        return -2004;
    std::error_code ec;
    // The old index files describe the emptied target, not the copied data, so they go before the
    // index is built anew from the .jdc file.
    for (const char* ext : {".idx", ".idp"})
        std::filesystem::remove(JDStripDictExtension(target) + ext, ec);
    return JDFile::RebuildIndex(JDStripDictExtension(target), 0, 'H') ? 0 : -2004;
}

int CompileStore(const std::string& target, bool append, const std::string& source, int options)
{
    // The whole value is compared, not just the low bits: 20 (16 + 4) passes the caller's range
    // check but is refused here.
    if (options != 4 || append)
        return -1001;
    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (!in)
        return -2000;
    std::fclose(in);
    {
        // Opening the store proves that the source is one. The plain open before it keeps a
        // missing file (-2000) apart from a file that is no store (-2017).
        JLDFile store;
        if (!store.Open(source, "r", 0))
            return -2017;
        store.Close();
    }
    // "words" becomes "words.jld" and "words.jld" stays. The comparison with the source comes
    // afterwards because this final name is the one replaced.
    std::string name = target;
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".jld") != 0)
        name += ".jld";
    if (SameFile(source, name))
        return -1001;
    return CopyReplacing(source, name) ? 0 : -2004;
}

}  // namespace

int EGDicCompileImpl(int kind, const char* target, int append, const char* source, int options,
                     EGDicCallback callback, void* user)
{
    if (!target || !source || (kind != 1 && kind != 2))
        return -1001;
    const int low = options & 0xF;
    if (low < 1 || low > 4)
        return -1001;
    const std::string targetPath = target;
    const std::string sourcePath = source;
    if (kind == 2)
        return CompileStore(targetPath, append != 0, sourcePath, options);
    // A target that names its own source would be emptied before it is read.
    if (SameFile(sourcePath, targetPath) || NamesDictionaryFile(sourcePath, targetPath))
        return -1001;
    if (low == 4)
        return CompileDictionary(targetPath, append != 0, sourcePath, callback, user);
    return CompileText(targetPath, append != 0, sourcePath, options, callback, user);
}

int EGDicDecompileImpl(const char* dictionary, const char* output, int format, EGDicCallback callback, void* user)
{
    if (!dictionary || !output || format < 1 || format > 3)
        return -1001;
    // Opening the output for writing would empty a dictionary file of the same name.
    if (NamesDictionaryFile(output, dictionary))
        return -1001;
    JDFile file;
    if (!file.Open(dictionary, "R", 0, false, 0))
        return OpenCode(file);
    if (file.Kind() != 1)
        return -4014;
    // Created only after the dictionary has opened and proved to be of the right kind, so a bad
    // dictionary leaves an existing output file alone. A stopped run leaves the text written so
    // far.
    std::FILE* out = std::fopen(output, "w");
    if (!out)
        return -2000;
    // CopyEntries gathers its own chunks.
    std::setvbuf(out, nullptr, _IONBF, 0);
    int result = CopyEntries(nullptr, user, file, out, FormatFlags(format), callback);
    // A close failure replaces only a result of 0, so a stop value or an earlier error survives.
    if (std::fclose(out) != 0 && result == 0)
        result = -2000;
    return result;
}

int EGDicAddImpl(EGDicHandle* handle, const char* text, int options, EGDicReport* report, unsigned int* key)
{
    EGDicJe* dictionary = EGDicOf(handle);
    if (!dictionary || !text || !key)
        return -1001;
    const int lexerOptions = LexerOptions(options);
    if (lexerOptions < 0 || (options & 0xF) == 4)
        return -1001;
    // The key is handed out after a failed add too; it starts at 0 in case none is computed.
    uint32_t computed = 0;
    const int result = dictionary->AddSourceText(text, lexerOptions, (options & 16) != 0, report, &computed);
    *key = computed;
    // Translates the dictionary's small codes into those of the interface. For the rest the file's
    // own error says more than the general -9998.
    switch (result) {
    case 0: return 0;
    case -14: return -1003;
    case -4: return -4052;
    default: return dictionary->File().ErrorCode() != 0 ? dictionary->File().ErrorCode() : -9998;
    }
}

int EGDicGetHeadwordImpl(const char* text, int options, char* buffer, int size)
{
    if (!text || !buffer)
        return -1001;
    const int lexerOptions = LexerOptions(options);
    // Bits above the low four are refused, so the add-only option 16 gives -1001 here.
    if (lexerOptions < 0 || (options & ~0xF) != 0)
        return -1001;
    JDEntry entry;
    std::unique_ptr<JDLexer> lexer = JDLexer::CreateWithMode(lexerOptions);
    if (!lexer->CompileEntry(text, entry, nullptr))
        return -1003;
    std::string headword;
    JDEntry::ToText(entry, headword, EGDicSourceFlags() | kJDTextHeadwordOnly);
    // The size must include the final NUL: a headword of 4 bytes needs 5. The sign is tested first
    // because a negative size would turn into a huge unsigned number.
    if (size < 0 || static_cast<std::size_t>(size) < headword.size() + 1)
        return -1002;
    std::memcpy(buffer, headword.c_str(), headword.size() + 1);
    return 0;
}
