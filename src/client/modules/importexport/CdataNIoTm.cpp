// Translation-memory exchange files through the TM file library, loaded at run time from "../tm/"
// beside the program's own folder.
#include "modules/importexport/CdataNIo.h"

#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/data/PairText.h"

#include "codepage/CodePage.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"
#include "recallcore/qztm.h"

#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <iterator>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Returned by LoadTM and SaveTM for failures they detect themselves; success is 0.
constexpr int32_t kFailed = -1;
constexpr size_t kMaxUserName = 128;
constexpr char kTmLibraryName[] = "../tm/librecallcore.so";

constexpr unsigned kStatus = CmsgType::kStatus;
constexpr unsigned kErrorBox = CmsgType::kBox | CmsgType::kError;

CmsgApi& Msg() { return CmsgApi::Shared(); }

// The library and its factories, resolved once for the process and never released.
struct DtmLibrary
{
    void* handle = nullptr;
    tm_create_file_reader_fn createReader = nullptr;
    tm_create_file_writer_fn createWriter = nullptr;
    tm_create_entry_fn createEntry = nullptr;
    tm_create_properties_fn createProperties = nullptr;
};

// Guards both g_tm and g_programFolder. TmLibrary and SetTmProgramFolder take it, so a change of
// folder cannot fall in the middle of a load.
std::mutex g_tmMutex;
DtmLibrary g_tm;
std::string g_programFolder;

// Call with g_tmMutex held, as it reads g_programFolder. A folder that was set wins; otherwise the
// link to the running executable gives it. When the link cannot be read the result is empty, which
// TmLibrary takes as having no library.
std::string ProgramFolder()
{
    if (!g_programFolder.empty()) return g_programFolder;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

// The library's factories; null when the library or one of them cannot be had (traced, not shown).
const DtmLibrary* TmLibrary()
{
    // A failed attempt leaves g_tm untouched, so the next call tries again; only a complete
    // success is remembered.
    std::lock_guard<std::mutex> lock(g_tmMutex);
    if (g_tm.handle != nullptr) return &g_tm;
    const std::string folder = ProgramFolder();
    // Only an absolute path: a library of that name in the current folder is never picked up.
    const fs::path path = fs::path(folder) / kTmLibraryName;
    // With a program folder of /opt/app/bin the path is /opt/app/bin/../tm/librecallcore.so.
    // RTLD_NOW makes an unresolved symbol fail here rather than at a later call, and RTLD_LOCAL
    // keeps the library's symbols from serving libraries loaded afterwards.
    void* handle = folder.empty() || !path.is_absolute() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        CtraceApi::TraceInfo("src/client/modules/data/datanio", __LINE__, 1);
        CtraceApi::TraceFile("TM library not loaded: %s", path.string());
        return nullptr;
    }
    // Filled as a local and copied to g_tm only once all four factories are found, so a non-null
    // g_tm.handle means that every factory pointer can be called.
    DtmLibrary lib;
    lib.handle = handle;
    lib.createReader = reinterpret_cast<tm_create_file_reader_fn>(dlsym(handle, "tm_create_file_reader"));
    lib.createWriter = reinterpret_cast<tm_create_file_writer_fn>(dlsym(handle, "tm_create_file_writer"));
    lib.createEntry = reinterpret_cast<tm_create_entry_fn>(dlsym(handle, "tm_create_entry"));
    lib.createProperties = reinterpret_cast<tm_create_properties_fn>(dlsym(handle, "tm_create_properties"));
    if (!lib.createReader || !lib.createWriter || !lib.createEntry || !lib.createProperties) {
        CtraceApi::TraceInfo("src/client/modules/data/datanio", __LINE__, 1);
        CtraceApi::TraceFile("TM library without its factories: %s", path.string());
        return nullptr;
    }
    g_tm = lib;
    return &g_tm;
}

// A null text gives an empty string, so LoadTM can pass on what GetText returns without a test of
// its own.
std::string ToSjis(const char16_t* text)
{
    std::string out;
    if (text != nullptr) codepage::FromUTF16(codepage::kShiftJIS, text, out);
    return out;
}

std::u16string FromSjis(const std::string& text)
{
    std::u16string out;
    codepage::ToUTF16(codepage::kShiftJIS, text, out);
    return out;
}

// The login name of the user, at most 128 bytes.
std::u16string LoginName()
{
    // Looks up the effective user. Without a password entry the name stays empty, and SaveTM then
    // writes its units without a creator.
    std::string name;
    if (const passwd* pw = getpwuid(geteuid()); pw != nullptr && pw->pw_name != nullptr) name = pw->pw_name;
    if (name.size() > kMaxUserName) name.resize(kMaxUserName);
    std::u16string out;
    codepage::ToUTF16(codepage::kUTF8, name, out);
    return out;
}

} // namespace

void CdataNIo::SetTmProgramFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(g_tmMutex);
    g_programFolder = folder;
    // The library found before stays loaded; the next use looks it up from the new folder.
    g_tm = DtmLibrary{};
}

// Reads all units into memory first, then inserts them at the place given by line and relative.
// Failures before the insertion return kFailed.
int32_t CdataNIo::LoadTM(const char* path, int32_t line, int16_t relative, int16_t orderFlag)
{
    if (m_pDoc == nullptr || path == nullptr) return kFailed;
    if (CdataNEditLink* editor = m_pDoc->GetEditor()) editor->ClearMarks(0);
    const DtmLibrary* lib = TmLibrary();
    if (lib == nullptr) return kFailed;

    // The whole file is read before the document changes: a file that turns out unreadable halfway
    // leaves the document as it was, a fresh one's empty entry included. Each unit becomes an empty
    // unnumbered entry and its pair.
    std::vector<CdataNBase::DnewSent> entries;
    // Sums of the text bytes for ReserveEntries, with one byte more for each text: a pair of 5 and
    // 8 bytes adds 6 and 9. The spacer entries have no text and are not counted.
    size_t orgBytes = 0, trnBytes = 0;
    {
        // The reader lives only in this block, so it is gone before the document is changed.
        qztm::TMAutoRelease<qztm::TMFileReader> reader;
        if (lib->createReader(&reader) != 0 || !reader) return kFailed;
        if (reader->Open(path, qztm::kKindTmx, "UTF-8", 0, 0, 0) != 0) return kFailed;
        // A nonzero orderFlag makes English the original and Japanese the translation; zero is the
        // other way round. SaveTM maps the flag the same way, so a file saved and loaded with the
        // same flag keeps its sides.
        const int originalLanguage = orderFlag ? qztm::kLangEnglish : qztm::kLangJapanese;
        const int translationLanguage = orderFlag ? qztm::kLangJapanese : qztm::kLangEnglish;
        const DdataNHeaderEntry spacer = MakeEntryHeader(kNFlagUnnumbered, 0, 0, 0, 0, -1);
        const DdataNHeaderEntry open = MakeEntryHeader(0, 0, 0, 0, 0, -1);
        const DdataNHeaderEntry locked = MakeEntryHeader(0x03, 0, 0, 0, 0, -1);
        for (size_t units = 1;; ++units) {
            qztm::TMAutoRelease<qztm::TMEntry> entry;
            int status = 0;
            // A nonzero return is a read error and drops everything collected so far. The end of
            // the file is told apart by a zero return with a nonzero status or no entry.
            if (reader->ReadNext(&entry, &status) != 0) {
                reader->Close();
                return kFailed;
            }
            if (status != 0 || !entry) break;
            // The spacer goes in ahead of its pair, so entries always holds an even number: a unit
            // takes two places, spacer first.
            entries.push_back({{}, {}, spacer, {}, false});
            CdataNBase::DnewSent pair{ToSjis(entry->GetText(originalLanguage)),
                                      ToSjis(entry->GetText(translationLanguage)), open, {}, false};
            // Only a pair that brings a translation gets the locked header; one with an empty
            // translation stays open.
            if (!pair.strTrn.empty()) pair.header = locked;
            orgBytes += pair.strOrg.size() + 1;
            trnBytes += pair.strTrn.size() + 1;
            entries.push_back(std::move(pair));
            // Units count from 1, so progress shows after the 10th, 20th and so on, not at the
            // first.
            if (units % 10 == 0) Msg().Display(kStatus, 40099, reader->GetProgress());
        }
        reader->Close();
    }

    // Done only after the file has been read completely, since this is the first step that changes
    // the document's entries. RestoreEmptySentence is its counterpart after the insertion.
    if (!RemoveEmptySentence()) {
        Msg().Display(kErrorBox, 40000);
        return kFailed;
    }
    // Worked out after the removal above, so that the position fits the document as it now stands.
    int32_t at = ToLine(line, relative);
    m_pDoc->ReserveEntries(static_cast<int32_t>(entries.size()), static_cast<int32_t>(orgBytes),
                           static_cast<int32_t>(trnBytes), 0);
    // Handed over in batches of whole units; a refused batch ends the import there.
    constexpr size_t kBatch = 512;
    // The batch size is even and a unit is two entries, so no batch splits a spacer from its pair.
    // 1200 entries go in as 512, 512 and 176.
    for (size_t first = 0; first < entries.size(); first += kBatch) {
        const size_t end = std::min(entries.size(), first + kBatch);
        // The strings are moved out of entries, so the elements already handed over must not be
        // read again; their number is still good for the loop.
        const std::vector<CdataNBase::DnewSent> batch(std::make_move_iterator(entries.begin() + static_cast<std::ptrdiff_t>(first)),
                                                     std::make_move_iterator(entries.begin() + static_cast<std::ptrdiff_t>(end)));
        if (m_pDoc->InsertSents(at, batch, kNNumberLine, 1) & 0x8000) break;
        // Moves past the accepted batch so that the next one follows it and the file's order is
        // kept.
        at += static_cast<int32_t>(batch.size());
    }
    RestoreEmptySentence();
    // By now at has moved past the accepted batches; the cap keeps the caret within the document
    // when the import ended at its last line.
    if (CdataNEditLink* editor = m_pDoc->GetEditor()) editor->SetCaretPos(std::min(at + 1, m_pDoc->GetLineCount()), 0, 0, 0, kNNumberLine);
    return 0;
}

// Writes sentences first to last, both included and counted from 1, as translation units. Needs an
// editor on the document, which LoadTM does not.
int16_t CdataNIo::SaveTM(const char* path, int32_t first, int32_t last, int16_t /*numbering*/, int16_t orderFlag)
{
    if (m_pDoc == nullptr || path == nullptr || m_pDoc->GetEditor() == nullptr) return kFailed;
    const DtmLibrary* lib = TmLibrary();
    if (lib == nullptr) return kFailed;
    qztm::TMAutoRelease<qztm::TMFileWriter> writer;
    qztm::TMAutoRelease<qztm::TMProperties> properties;
    if (lib->createWriter(&writer) != 0 || !writer || lib->createProperties(&properties) != 0 || !properties)
        return kFailed;
    properties->Set(u"description", u"");
    properties->Set(u"comment", u"");
    const int languages[] = {qztm::kLangEnglish, qztm::kLangJapanese};
    if (writer->Create(path, qztm::kKindTmx, "UTF-8", languages, 2, properties.get(), 0) != 0) return kFailed;

    const auto now = static_cast<int64_t>(std::time(nullptr));
    const std::u16string user = LoginName();
    // Comes before the count and the texts are read, so that both are taken after the flush.
    m_pDoc->FlushCurSent();
    const int32_t count = m_pDoc->GetSentCount();
    first = std::max(first, 1);
    // A negative last means up to the end, and one beyond the end is cut back to it. If first is
    // then greater than last, the loop writes nothing and the file is closed without units.
    if (last < 0 || last > count) last = count;
    const int originalLanguage = orderFlag ? qztm::kLangEnglish : qztm::kLangJapanese;
    const int translationLanguage = orderFlag ? qztm::kLangJapanese : qztm::kLangEnglish;
    bool failed = false;
    for (int32_t s = first; s <= last && !failed; ++s) {
        // A part boundary is no translation unit.
        if (m_pDoc->GetSentFlags(s, kNNumberSent) & kNFlagSeparator) continue;
        const std::string org = m_pDoc->GetRawDispText(s, kNSideOrg, kNNumberSent, 0);
        const std::string trn = m_pDoc->GetRawDispText(s, kNSideTrn, kNNumberSent, 0);
        // A pair with one empty side is still written, with a text for the other language only.
        if (org.empty() && trn.empty()) continue;
        qztm::TMAutoRelease<qztm::TMEntry> entry;
        if (lib->createEntry(&entry) != 0 || !entry) {
            failed = true;
            break;
        }
        // The converted string is a temporary that lives until the end of this statement, so its
        // pointer is good for this call only.
        if (!org.empty()) entry->SetText(originalLanguage, FromSjis(org).c_str());
        if (!trn.empty()) entry->SetText(translationLanguage, FromSjis(trn).c_str());
        entry->SetCreationTime(now);
        if (!user.empty()) entry->SetCreator(user.c_str());
        failed = writer->Write(entry.get()) != 0;
        if ((s - first + 1) % 10 == 0) Msg().Display(kStatus, 40091, s - first + 1, last - s);
    }
    // The result of Close counts too: the success message appears only when every unit was written
    // and the file closed without error.
    if (failed || writer->Close() != 0) {
        Msg().Display(kErrorBox, 40230, path);
        return kFailed;
    }
    Msg().Display(kStatus, 42105);
    return 0;
}
