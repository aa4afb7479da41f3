/*
 * Holds one open dictionary file and runs the operations that treat it as a whole: compiling into
 * it, writing it out, merging, emptying, counting and naming it. The constructor never throws its
 * own error but leaves a code in m_openError, and later operations test the open file, and where
 * they matter its write access and kind, before touching anything. Readers report in their own
 * statistics and result codes, which are converted here on the way to the caller's progress
 * function and return value. The log stream is shared by the compile and merge runs. The two
 * callback classes at the end carry compile messages to a caller's function or into a caller's
 * report.
 */
#include "dictsvc/EGDicJe.h"

#include "dict/JDRecord.h"
#include "dictsrc/DicSrcArea.h"
#include "dictsrc/DicSrcCompiler.h"
#include "dictsrc/DicSrcStore.h"
#include "dictsrc/DicSrcText.h"
#include "dictsrc/DicSrcWriter.h"
#include "dictsrc/JDLexer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <streambuf>
#include <system_error>

namespace {

// EGDicLines.cpp returns the same numbers as plain literals for these conditions, so a change here
// has to be made there too.
constexpr int kNotOpen = -10;
constexpr int kReadOnly = -4;
constexpr int kWrongKind = -8;
constexpr int kFailed = -16;

// An output stream over a C stream, for the compile log.
class FileBuf : public std::streambuf {
public:
    // The stream is borrowed: the buffer neither closes it nor checks it for null, so nothing may
    // be written through a buffer built on a null log.
    explicit FileBuf(std::FILE* file) : m_file(file) {}

protected:
    // No put area is ever set, so single characters arrive here one by one and keep their order
    // with text printed directly to the C stream. An EOF argument means there is nothing to write,
    // and 0 answers success.
    int overflow(int c) override { return c == EOF ? 0 : std::fputc(c, m_file); }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        return static_cast<std::streamsize>(std::fwrite(s, 1, static_cast<std::size_t>(n), m_file));
    }
    int sync() override { return std::fflush(m_file); }

private:
    std::FILE* m_file;
};

struct AreaFree {
    void operator()(DicSrcArea* area) const { dicsrc_free(area); }
};

EGDicStats FromReader(const DicSrcStats& s)
{
    EGDicStats out;
    out.headwords = s.entries;
    out.translations = s.translations;
    out.progress = s.line;
    out.total = s.totalLines;
    out.errors = s.errors;
    out.warnings = s.warnings;
    return out;
}

bool SamePathIgnoringCase(const std::string& a, const std::string& b)
{
    const std::string x = JDStripDictExtension(a);
    const std::string y = JDStripDictExtension(b);
    // The sizes are compared first because std::equal reads as many characters from y as x has.
    // The cast to unsigned char is needed since tolower is undefined for negative char values,
    // which bytes above 127 can be.
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char p, char q) {
               return std::tolower(static_cast<unsigned char>(p)) == std::tolower(static_cast<unsigned char>(q));
           });
}

}  // namespace

// ---- helpers ----

int EGDicMapReaderResult(int result)
{
    if (result >= 0)
        return 0;
    // For example, -3001, which CallbackForCompile::Add returns after a stop, becomes -11, while
    // its -4018 falls to the default and becomes -16.
    switch (result) {
    case -2000:
    case -2017: return -10;
    case -2002: return -2;
    case -3001: return -11;
    default: return -16;
    }
}

unsigned EGDicSourceFlags()
{
    // Keys are hashes of text rendered with these flags, so listing, adding and deleting must all
    // take the flags from here or their keys would not match.
    return g_egdicJtData ? 2u : 3u;
}

uint32_t EntryLineKey(std::string_view line)
{
    // Multiplication comes before the exclusive or, and the arithmetic wraps at 32 bits; either
    // change would alter the keys callers hold. Reading bytes as unsigned keeps the result
    // independent of the sign of char. An empty line yields 2166136261, printed as 811c9dc5 in a
    // listing.
    uint32_t hash = 2166136261u;
    for (unsigned char c : line) {
        hash *= 16777619u;
        hash ^= c;
    }
    return hash == 0 ? 1 : hash;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    // The text after the last line feed is dropped: "a\nb\nc" gives "a" and "b", and a text
    // without a line feed gives an empty vector.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void EGDicCopyCut(const std::string& text, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    // The cut works in place, so it needs a writable, terminated copy. Passing size - 1 reserves
    // the byte for the terminator: a 64-byte buffer receives at most 63 bytes of text.
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    dicsrc_cut(copy.data(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, copy.data(), std::strlen(copy.data()) + 1);
}

bool EGDicIsProtected(const std::string& path)
{
    // A value file its owner may not write counts as protected, also for a user who could
    // write it all the same.
    const std::string value = JDStripDictExtension(path) + ".jdc";
    struct stat info {};
    // A missing value file is not protected, otherwise no new dictionary could be created.
    if (::stat(value.c_str(), &info) != 0)
        return false;
    return ::access(value.c_str(), W_OK) != 0 || (info.st_mode & S_IWUSR) == 0;
}

bool EGDicIsForeignFile(const std::string& path)
{
    const std::string base = JDStripDictExtension(path);
    std::error_code ec;
    // One existing file of the three is enough once the kind lookup fails. The error_code form of
    // exists does not throw; a path that cannot be examined counts as absent.
    for (const char* ext : {".jdc", ".idx", ".idp"})
        if (std::filesystem::exists(base + ext, ec) && JDFile::GetKindOfFile(base) < 0)
            return true;
    return false;
}

// ---- EGDicJe ----

EGDicJe::EGDicJe(const std::string& path, int mode) : m_path(path), m_mode(mode)
{
    // A mode outside the listed ones keeps these defaults and opens for reading without a sharing
    // restriction.
    const char* fileMode = "r";
    uint32_t sharing = 0;
    switch (mode) {
    case 0: case 8: case 16: fileMode = "w"; break;
    case 1: case 9: case 17: fileMode = "u"; break;
    case 2: case 10: case 18: fileMode = "r"; break;
    default: break;
    }
    if (mode == 8 || mode == 9 || mode == 10)
        sharing = JDFile::kShareDenyWrite;
    else if (mode == 16 || mode == 17 || mode == 18)
        sharing = JDFile::kShareDenyAll;
    // One check before every write open: a dictionary the user may not write is protected.
    if (std::strcmp(fileMode, "r") != 0 && EGDicIsProtected(path)) {
        // Returning before Open leaves m_file closed, so a caller has to ask GetOpenError after
        // construction.
        m_openError = -4;
        return;
    }
    if (!m_file.Open(path, fileMode, 1 | sharing, true, 0))
        m_openError = m_file.ErrorCode() == -2006 ? -15 : -1;
}

EGDicJe::~EGDicJe()
{
    CloseLog();
    if (m_file.IsOpen())
        m_file.Close();
}

void EGDicJe::CloseLog()
{
    // A stream given through SetLogStream stays the caller's to close; one opened by OpenLogFile
    // is closed here. Clearing m_ownsLog afterwards keeps a stream set later from being closed by
    // mistake.
    if (m_log && m_ownsLog)
        std::fclose(m_log);
    m_log = nullptr;
    m_ownsLog = false;
}

int EGDicJe::SetLogStream(std::FILE* stream)
{
    // A null stream is allowed and turns logging off.
    CloseLog();
    m_log = stream;
    return 0;
}

int EGDicJe::OpenLogFile(const std::string& path)
{
    // The former log is given up before the new one is tried, so a failed open leaves the
    // dictionary without a log.
    CloseLog();
    std::FILE* stream = std::fopen(path.c_str(), "a");
    if (!stream)
        return -1;
    m_log = stream;
    m_ownsLog = true;
    return 0;
}

void EGDicJe::PrintStats(const EGDicStats& stats)
{
    if (!m_log)
        return;
    std::fprintf(m_log, "\x8C\xA9\x8Fo\x82\xB5\x8C\xEA\x90\x94=%d", stats.headwords);  // headwords
    // A negative count means there is no translation figure, and the field is left out.
    if (stats.translations >= 0)
        std::fprintf(m_log, " \x96\xF3\x8C\xEA\x90\x94=%d", stats.translations);  // translations
    std::fprintf(m_log, " \x83G\x83\x89\x81[\x90\x94=%d \x8Cx\x8D\x90\x90\x94=%d\n\n", stats.errors,
                 stats.warnings);  // errors, warnings
    std::fflush(m_log);
}

int EGDicJe::CompileFrom(const std::string& sourcePath, const EGDicProgress& progress, EGDicStats* stats,
                         int readerMode)
{
    if (!m_file.IsOpen())
        return kNotOpen;
    if (m_file.IsReadOnly())
        return kReadOnly;
    if (m_file.Kind() != 1)
        return kWrongKind;
    std::FILE* source = std::fopen(sourcePath.c_str(), "rb");
    if (!source)
        return -1;
    // The replace mode outlives this call, so the former value is kept and put back below. No
    // return may be added between the two calls.
    const int savedReplace = dicsrc_set_replace_mode(1);
    std::unique_ptr<DicSrcArea, AreaFree> area(dicsrc_new());
    // This value stands if no area could be allocated, and is mapped to -16 at the end.
    int result = -1000;
    DicSrcStats readerStats;
    if (area) {
        FileBuf buffer(m_log);
        std::ostream logStream(&buffer);
        std::ostream* log = m_log ? &logStream : nullptr;
        // An empty progress function answers 0, which lets the run go on. The lambda holds the
        // caller's function by reference, so the report must not be kept beyond this call.
        DicSrcReport report = dicsrc_store_report(&m_file, [&](const DicSrcStats& s) {
            return progress ? progress(FromReader(s)) : 0;
        });
        // Any readerMode other than 0 reads a word list, and commas are chosen for 2 alone, so
        // every remaining value reads tabs.
        result = readerMode == 0 ? dicsrc_compile_source(sourcePath, source, log, &m_file, area.get(), report,
                                                         &readerStats)
                                 : dicsrc_compile_word_list(sourcePath, source, readerMode == 2, log, &m_file,
                                                            area.get(), report, &readerStats);
        if (log)
            log->flush();
    }
    std::fclose(source);
    dicsrc_set_replace_mode(savedReplace);
    const EGDicStats out = FromReader(readerStats);
    if (stats)
        *stats = out;
    PrintStats(out);
    // The flush happens whatever the result, so entries stored before an error or a stop are
    // written out as well.
    m_file.Flush();
    return EGDicMapReaderResult(result);
}

int EGDicJe::DecompileTo(const std::string& outputPath, const EGDicProgress& progress, EGDicStats* stats, int format)
{
    if (!m_file.IsOpen())
        return kNotOpen;
    if (m_file.Kind() != 1)
        return kWrongKind;
    // An existing output file is emptied here, which is why the checks on the dictionary come
    // first.
    std::FILE* output = std::fopen(outputPath.c_str(), "w");
    if (!output)
        return -1;
    const int savedMode = dicsrc_output_mode();
    // The output mode is a setting outside this object; it is restored after the loop, which
    // leaves by break rather than return for that reason.
    dicsrc_set_output_mode(format == 1 ? 1 : format == 2 ? 2 : 0);
    EGDicStats out;
    out.total = m_file.EntryCount();
    std::unique_ptr<DicSrcArea, AreaFree> area(dicsrc_new());
    int result = area ? 0 : -1000;
    JDFileScan scan;
    scan.Start(m_file);
    JDRecord record;
    while (result == 0 && scan.Next(record)) {
        if (!record.IsWordEntry())
            continue;
        dicsrc_load_record(&record, area.get());
        out.translations += dicsrc_write_area(area.get(), output);
        if (std::ferror(output)) {
            result = -3;
            break;
        }
        ++out.headwords;
        out.progress = out.headwords;
        // A stop requested by the caller leaves result at 0; how far the export came is seen in
        // the statistics.
        if (progress && progress(out) != 0)
            break;
    }
    dicsrc_set_output_mode(savedMode);
    // Buffered output may not reach the disk until the close, so a full disk can first show here.
    // An error found earlier is kept.
    if (std::fclose(output) != 0 && result == 0)
        result = -3;
    if (stats)
        *stats = out;
    return result;
}

int EGDicJe::MergeFrom(IEGDic* source, const EGDicProgress& progress, EGDicStats* stats)
{
    // A null source or another kind of IEGDic gives a null pointer here and is answered as not
    // open.
    auto* from = dynamic_cast<EGDicJe*>(source);
    if (!from || !from->IsOpen() || !m_file.IsOpen())
        return kNotOpen;
    if (m_file.IsReadOnly())
        return kReadOnly;
    // Merging a dictionary into itself would read and write the same records, so it is refused
    // before any work starts.
    if (SamePathIgnoringCase(from->Path(), m_path))
        return -9;
    if (m_file.Kind() != 1 || from->File().Kind() != 1)
        return kWrongKind;
    FileBuf buffer(m_log);
    std::ostream logStream(&buffer);
    DicSrcStats readerStats;
    const int result = dicsrc_recheck_merge(from->Path(), from->File(), m_file, m_log ? &logStream : nullptr,
                                            [&](const DicSrcStats& s) { return progress ? progress(FromReader(s)) : 0; },
                                            &readerStats);
    logStream.flush();
    const EGDicStats out = FromReader(readerStats);
    if (stats)
        *stats = out;
    PrintStats(out);
    m_file.Flush();
    return EGDicMapReaderResult(result);
}

int EGDicJe::MergeFromFile(const std::string& sourcePath, const EGDicProgress& progress, EGDicStats* stats)
{
    // The source is opened for reading and closed when this object goes out of scope. Its open
    // error is returned before the target is looked at.
    EGDicJe source(sourcePath, 2);
    if (source.GetOpenError() != 0)
        return source.GetOpenError();
    return MergeFrom(&source, progress, stats);
}

int EGDicJe::DeleteAll()
{
    if (!m_file.IsOpen())
        return kNotOpen;
    if (m_file.IsReadOnly())
        return kReadOnly;
    switch (m_file.Kind()) {
    case 1: break;
    case 0: return -5;
    case 2: return -6;
    default: return kFailed;
    }
    // Emptying means closing the file and creating it anew at the same path with the same sharing.
    // The read-only modes have been turned away above, so 10 and 18 need no case. If the creation
    // fails the dictionary stays closed, and later operations answer -10.
    m_file.Close();
    uint32_t sharing = 0;
    if (m_mode == 8 || m_mode == 9)
        sharing = JDFile::kShareDenyWrite;
    else if (m_mode == 16 || m_mode == 17)
        sharing = JDFile::kShareDenyAll;
    return m_file.Open(m_path, "w", 1 | sharing, true, 0) ? 0 : -3;
}

int EGDicJe::CountEntries()
{
    // Counting into locals keeps the former figures when the count fails. The two getters return
    // the figures of the last successful call and do not follow later additions or deletions.
    int32_t headwords = 0;
    int32_t translations = 0;
    if (!m_file.IsOpen() || !m_file.CountRecords(headwords, translations))
        return -2;
    m_headwords = headwords;
    m_translations = translations;
    return 0;
}

int EGDicJe::SetDescription(const char* title)
{
    if (!title || !m_file.IsOpen() || m_file.IsReadOnly())
        return -3;
    // The header keeps 63 bytes: cut here, where a character is never split.
    char cut[64];
    EGDicCopyCut(title, cut, sizeof cut);
    return m_file.SetTitle(cut) ? 0 : -3;
}

int EGDicJe::GetDescription(char* buffer, int size)
{
    // A closed dictionary yields an empty title and still answers 0.
    std::string title;
    if (m_file.IsOpen())
        m_file.GetTitle(title);
    EGDicCopyCut(title, buffer, size);
    return 0;
}

int EGDicJe::GetPath(char* buffer, int size)
{
    EGDicCopyCut(m_path, buffer, size);
    return 0;
}

int EGDicJe::GetOpenKind()
{
    if (!m_file.IsOpen())
        return 5;
    // The answers are numbered differently from the kinds: kind 1 is answered as 2 and kind 2 as
    // 1.
    switch (m_file.Kind()) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 1;
    default: return 7;
    }
}

// ---- callbacks ----

int CallbackForCompile::Report(int kind, int code, const std::string& text)
{
    if (!m_callback)
        return 0;
    int answer = 0;
    if (kind == kProgress) {
        // A null report tells the caller that this is plain progress and not a message.
        answer = m_callback(m_user, ProgressPercent(), nullptr);
    } else if (kind == kError || kind == kWarning) {
        std::string lines;
        const int count = GetMessages(lines);
        const std::string shown = message.empty() ? text : message;
        // Warnings carry the negated code, so warning 5 arrives as -5. With currentLine 12 and a
        // count of 3 the first line is 10. The text pointers refer to local strings and are valid
        // only during the callback.
        EGDicReport report{kind == kError ? code : -code, currentLine, currentLine - count + 1, lines.c_str(),
                           shown.c_str()};
        answer = m_callback(m_user, ProgressPercent(), &report);
    } else {
        return 0;
    }
    // Zero and negative answers continue. The stopping answer is kept, so Add and StopValue can
    // still see it.
    if (answer >= 1) {
        m_stop = answer;
        return 1;
    }
    return 0;
}

int CallbackForCompile::Add(JDFile& dictionary, JDRecord& record)
{
    if (dictionary.MergeEntry(record, true))
        return 0;
    // These three failures concern a single record: they are reported and the compile goes on
    // unless the caller has stopped it. Any other store error ends it with -4018.
    int reported = 0;
    switch (dictionary.ErrorCode()) {
    case -1009: reported = -1002; break;
    case -50013: reported = -1013; break;
    case -1001: reported = -1000; break;
    default: return -4018;
    }
    // Report prefers message over its text argument, so a message left from an earlier report
    // would otherwise be shown with this code.
    message.clear();
    Report(kError, reported, "");
    return m_stop >= 1 ? -3001 : 0;
}

CallbackForAdd::CallbackForAdd(EGDicJe& dictionary, EGDicReport* report) : m_dictionary(dictionary), m_report(report)
{
    // A zeroed report lets the caller recognise by code 0 that nothing was reported.
    if (m_report)
        *m_report = EGDicReport{0, 0, 0, nullptr, nullptr};
}

int CallbackForAdd::Report(int kind, int code, const std::string& text)
{
    if (!m_report || (kind != kError && kind != kWarning))
        return 0;
    // A later error replaces an earlier one, but a warning once held is replaced by nothing. Error
    // A, error B, warning C leaves B; warning C followed by error A leaves C.
    const bool store = kind == kError ? !m_haveWarning : !m_haveWarning && !m_haveError;
    if (!store)
        return 0;
    (kind == kError ? m_haveError : m_haveWarning) = true;
    std::string lines;
    const int count = GetMessages(lines);
    // The texts are stored in the dictionary because the report outlives this callback. Its
    // pointers hold until the next stored report or the end of the dictionary object.
    m_dictionary.lastEntryText = lines;
    m_dictionary.lastMessage = message.empty() ? text : message;
    *m_report = EGDicReport{kind == kError ? code : -code, currentLine, currentLine - count + 1,
                            m_dictionary.lastEntryText.c_str(), m_dictionary.lastMessage.c_str()};
    return 0;
}
