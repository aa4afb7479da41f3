/*
 * Counts the words of one file on the counter's own worker thread. StartAsync opens a document on
 * the caller's thread and starts the task, whose Execute has ReadDocument load the file into that
 * document and CountEntries walk its entries. Results leave through the properties, which raise
 * change events, and through Complete, after which the owner calls CloseDocument. The properties
 * are guarded by m_lock. The unpacked office files live in one state shared by all counters, so
 * counts must run one after another.
 */
#include "modules/wordcount/veskWordCounter.h"

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileEncoding.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/data/CdataNotifexMessages.h"
#include "modules/data/CdataOOXMLPackage.h"
#include "modules/data/CdataWorkFile.h"
#include "modules/edit/CeditNEditIo.h"
#include "modules/edit/CtaMiroEditFile.h"
#include "modules/wordcount/veskPhraseRanges.h"
#include "modules/wordcount/veskScopeGuards.h"
#include "modules/wordcount/veskText.h"
#include "modules/wordcount/veskWordCountTexts.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace vesk {

namespace {

#define THROW_WARNING(text) throw Exception((text), __FILE__, __LINE__, ExceptionType::Warning)

std::wstring accessViolation()
{
    std::wstring text;
    GetAccessViolationText(text);
    return text;
}

// The office package last unpacked for a count; only one count runs at a time, and CloseDocument
// deletes what it left.
struct DooxmlState {
    std::mutex lock;
    fs::path folder;
    std::vector<fs::path> converted;
    std::vector<std::string> parts;
};

// One instance for the whole process, created at the first call. Its users take its lock before
// they touch the lists.
DooxmlState& ooxmlState()
{
    static DooxmlState state;
    return state;
}

// A token that is a bare line break is no word.
bool isLineBreak(std::string_view token) { return token == "\r" || token == "\n" || token == "\r\n"; }

uint16_t formatCodeOf(int32_t fileType)
{
    switch (fileType) {
    case CdataFileType::kDocx:
        return CdataFileType::kFormatWord;
    case CdataFileType::kPptx:
        return CdataFileType::kFormatPowerPoint;
    default:
        return CdataFileType::kFormatExcel;
    }
}

}  // namespace

void WordCountTask::Run() { m_counter.Execute(); }

// The counter is owned by a shared pointer before its thread is set up: the list takes weak
// pointers from it, and if Initialize throws, the pointer destroys the counter again.
boost::shared_ptr<WordCounter> WordCounter::Create(IwordCountHost& host)
{
    boost::shared_ptr<WordCounter> counter(new WordCounter(host));
    counter->Initialize();
    return counter;
}

WordCounter::WordCounter(IwordCountHost& host) : m_host(host) {}

void WordCounter::Initialize()
{
    if (m_worker.Initialize() != kOk)
        THROW_WARNING(L"スレッドの初期化に失敗しました。");
    if (m_task.Register() != kOk)
        THROW_WARNING(L"スレッドの初期化に失敗しました");
}

WordCounter::~WordCounter()
{
    // The task is taken off before its thread is shut down, the reverse of Initialize.
    m_task.Unregister();
    m_worker.Shutdown(10000);
}

std::wstring WordCounter::GetFileName() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_strFileName;
}

void WordCounter::SetFileName(const std::wstring& value)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_strFileName = value;
    }
    // Raised after the lock is released: a handler that reads a property takes the same mutex,
    // which cannot be locked twice by one thread. The other setters keep this order too.
    RaisePropertyChanged(L"FileName");
}

int WordCounter::GetCodePage() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nCodePage;
}

void WordCounter::SetCodePage(int value)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_nCodePage = value;
    }
    RaisePropertyChanged(L"CodePage");
}

int WordCounter::GetTranslationType() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nTranslationType;
}

void WordCounter::SetTranslationType(int value)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_nTranslationType = value;
    }
    RaisePropertyChanged(L"TranslationType");
}

int WordCounter::GetWordCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nWordCount;
}

void WordCounter::SetWordCount(int value)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_nWordCount = value;
    }
    RaisePropertyChanged(L"WordCount");
}

std::wstring WordCounter::GetResultMessage() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_strResultMessage;
}

void WordCounter::SetResultMessage(const std::wstring& value)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_strResultMessage = value;
    }
    RaisePropertyChanged(L"ResultMessage");
}

void WordCounter::StartAsync()
{
    // Position 1 opens the document as type 1, and any other value as type 0.
    m_pDocument = m_host.OpenDocument(GetTranslationType() == 1 ? 1 : 0);
    if (!m_pDocument)
        THROW_WARNING(accessViolation());
    // Must be set before the task starts, because Execute reads it on the worker thread. If this
    // step throws, the document stays open until the caller closes it.
    m_pEdit = m_pDocument->GetPairDoc();
    if (!m_pEdit)
        THROW_WARNING(accessViolation());
    m_task.Start();
}

void WordCounter::CloseDocument()
{
    // Makes a call without an open document harmless, such as a second close.
    if (!m_pDocument || !m_pDocument->HasActiveView())
        return;
    m_pDocument->RebuildDisplay();
    if (!m_host.GetAppParam())
        return;
    {
        DooxmlState& state = ooxmlState();
        std::lock_guard<std::mutex> lock(state.lock);
        // The unpacked files are needed while the parts are loaded, so they are deleted here and
        // not at the end of the reading. Clearing the lists keeps the next close from deleting the
        // same paths again.
        if (!state.folder.empty())
            CdataWorkFile::DeleteFolder(state.folder);
        for (const auto& part : state.converted) {
            if (!part.empty())
                CdataWorkFile::DeleteFileIfExists(part);
        }
        state.folder.clear();
        state.converted.clear();
        state.parts.clear();
    }
    // The edit pointer belongs to the document, so it is cleared first. Moving the document into a
    // local empties the member before Close runs, and the object is destroyed on return even if
    // Close throws.
    m_pEdit = nullptr;
    std::unique_ptr<IwordCountDocument> document = std::move(m_pDocument);
    document->Close();
}

void WordCounter::CloseUserDictionaries()
{
    if (CdataAppParam* settings = m_host.GetAppParam())
        settings->CloseUserDicts(-1);
}

std::wstring WordCounter::FormatExceptionMessage(const Exception& exception)
{
    return exception.GetMessage() + L" [" + exception.GetSourceFile() + L" (" + std::to_wstring(exception.GetLine()) +
           L")]";
}

// Failures are caught here and turned into a result message, because the task's thread has no one
// to pass them to. Success, failure and cancelling all lead to Complete, on which the dialog model
// relies to start the next file or leave the running state.
void WordCounter::Execute()
{
    try {
        if (!m_host.GetAppParam())
            THROW_WARNING(accessViolation());
        m_bRunning = true;
        AutoFalse<std::atomic<bool>> running(&m_bRunning);
        // A cancel meant for an earlier run must not stop this one.
        m_bCancel = false;
        SetWordCount(0);
        SetResultMessage(L"");
        WordCounterBeginEventArgs begin;
        Begin.Raise(this, &begin);
        if (!m_pEdit)
            THROW_WARNING(accessViolation());
        const std::wstring path = GetFileName();
        if (path.empty())
            THROW_WARNING(L"ワードカウントに失敗しました。ファイル名が空です。");
        std::error_code ec;
        if (!fs::exists(fs::path(ToUtf8(path)), ec))
            THROW_WARNING(L"ワードカウントに失敗しました。ファイルが存在しません。" + path);
        int32_t fileType = 0;
        ReadDocument(path, GetCodePage(), GetTranslationType(), m_pEdit, fileType);
        const int32_t total = CountEntries(*m_pEdit, fileType);
        // Zero is treated as a failure so that the row shows a reason: the list displays a count
        // only when it is not 0.
        if (total == 0)
            THROW_WARNING(L"ファイル内容が空であるか、ワードが含まれていません。");
        SetWordCount(total);
        WordCounterCompleteEventArgs complete;
        complete.Succeeded = true;
        complete.WordCount = total;
        Complete.Raise(this, &complete);
    } catch (const Exception& e) {
        // The loop may already have reported part of the count. It is set back to 0 first, because
        // a count other than 0 would hide the message in the list.
        SetWordCount(0);
        SetResultMessage(FormatExceptionMessage(e));
        WordCounterCompleteEventArgs complete;
        complete.Error = e;
        complete.Succeeded = false;
        Complete.Raise(this, &complete);
    } catch (...) {
        // Takes exceptions of other types, such as those of the standard library. They carry no
        // source position in the form used above, so a general message is shown.
        SetWordCount(0);
        SetResultMessage(L"ワードカウントに失敗しました。");
        WordCounterCompleteEventArgs complete;
        complete.Succeeded = false;
        Complete.Raise(this, &complete);
    }
}

int32_t WordCounter::CountEntries(CdataNBase& doc, int32_t fileType)
{
    const CdataNEditLink* editor = doc.GetEditor();
    // Entries are numbered by sentence when there is no editor or its index kind is 1, otherwise
    // by line. The same numbering goes to the flag, text and range calls below, so that i means
    // one entry in all of them. Numbers start at 1.
    const bool bySentence = !editor || editor->GetIndexKind() == 1;
    const uint16_t numbering = bySentence ? 1 : 0;
    const int32_t count = bySentence ? doc.GetSentCount() : doc.GetLineCount();
    const bool ooxml = CdataFileType::IsOOXMLFileType(fileType);
    int32_t total = 0;
    for (int32_t i = 1; i <= count; ++i) {
        // Tested once per entry, so a cancel takes effect after the current entry. The exception
        // leaves through Execute, which reports the run as not succeeded.
        if (m_bCancel)
            throw Exception(L"ワードカウントを中断しました。", __FILE__, __LINE__, ExceptionType::Information);
        WordCounterProgressEventArgs progress;
        // Entry 5 of 20 gives 25.0. The count cannot be 0 here, since the loop would not have been
        // entered.
        progress.Percent = static_cast<double>(i) / count * 100.0;
        Progress.Raise(this, &progress);
        // The separator entries between an office package's parts hold no text of the document.
        if (ooxml && (doc.GetSentFlags(i, numbering) & 0x40))
            continue;
        const char* entry = doc.GetText(i, 0, numbering);
        if (!entry || !*entry)
            continue;
        std::string text = entry;
        if (fileType == CdataFileType::kHtml) {
            // The ranges mark the parts of an HTML entry to strip before counting. An entry
            // without ranges, or with nothing left afterwards, adds no words.
            const int16_t* ranges = doc.GetPhraseRanges(i, 0, numbering);
            if (!ranges)
                continue;
            text = StripPhraseRanges(text, ranges);
            if (text.empty())
                continue;
        }
        const int words = CountWordsOfText(text);
        for (int k = 0; k < words; ++k) {
            ++total;
            // The count is published every ten words, not for each one, to limit the events sent
            // to the list. The remainder carries over between entries: starting from 0, entries of
            // 7 and 6 words report 10 at the third word of the second. Execute sets the exact
            // total, here 13.
            if (++m_nWordsSinceReport >= 10) {
                m_nWordsSinceReport = 0;
                SetWordCount(total);
            }
        }
    }
    return total;
}

// Runs of spaces make no empty words: "a", two spaces, "b", a tab, "c", a space and a line feed
// give the tokens "a", "b" with tab and "c", and the line feed. The last is a bare line break, so
// the result is 2.
int WordCounter::CountWordsOfText(std::string_view text)
{
    // Only the space separates: tabs, line breaks and full-width spaces belong to their token.
    int words = 0;
    while (!text.empty()) {
        const size_t start = text.find_first_not_of(' ');
        if (start == std::string_view::npos)
            break;
        text.remove_prefix(start);
        const size_t end = text.find(' ');
        const std::string_view token = text.substr(0, end);
        // Without a further space the token was the whole rest, and removing all of it ends the
        // loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end);
        if (!isLineBreak(token))
            ++words;
    }
    return words;
}

// Loads a file into doc in stages: check the file, find its type, convert it to text, convert its
// code page, then call the loader for the type. toRead names the file the next stage has to read,
// first the original and later a work file, while the messages about loading use the original
// path. Problems are thrown as warnings, and Execute shows them in the row.
void WordCounter::ReadDocument(const std::wstring& path, int codePage, int /*translationType*/, CdataNBase* doc,
                               int32_t& fileType)
{
    fileType = 0;
    if (path.empty())
        THROW_WARNING(L"ファイル名が空です。");
    if (!doc)
        THROW_WARNING(L"入力された引数は NULL です。");
    const std::string file = ToUtf8(path);
    const fs::path source(file);
    std::error_code ec;
    if (!fs::exists(source, ec))
        THROW_WARNING(L"ファイルが存在しません。" + path);
    // A folder opens for reading too: only a regular file that can be read is a document.
    if (fs::is_directory(source, ec) || !std::ifstream(source, std::ios::binary))
        THROW_WARNING(L"ファイルオープンに失敗しました。" + path);
    CdataAppParam* settings = m_host.GetAppParam();
    if (!settings)
        THROW_WARNING(accessViolation());
    CdataNotifexMessages messages;
    DdataFileEnv env = MakeFileEnv(*settings, &messages);
    int32_t direction = -1;
    int32_t contentKind = 0;
    // A text file is counted as text whatever it holds: what the full look would sniff from it (and
    // convert part of it into a work file to learn) plays no part here.
    fileType = CdataFileType::GetFileTypeOfExtension(source);
    // Anything not known as text by its extension gets the full look, which may give a different
    // type.
    if (fileType != CdataFileType::kText)
        fileType = CdataFileType::GetFileType(env, source, direction, contentKind);
    // Checked before a work file is made, since such a type cannot be read without the library.
    if (CdataFileType::IsConvertFileType(fileType) && !m_host.HasConversionLibrary())
        THROW_WARNING(LoadWordCountString(kTextNoImporter));
    // This edition refuses Word 97 and RTF files even when the conversion library is there.
    if (CdataFileType::IsDravonEdition(settings->GetEditionName()) &&
        (fileType == CdataFileType::kWord97 || fileType == CdataFileType::kRtf))
        THROW_WARNING(LoadWordCountString(kTextNoImporter) + path);

    // Declared outside the conversion blocks because toRead may name one of these files until the
    // load at the end is done.
    AutoDeleteFiles workFiles;
    std::string toRead = file;
    if (CdataFileType::IsConvertFileType(fileType)) {
        const fs::path work = CdataWorkFile::MakeWorkFileName(env.workFolder, source, "", "");
        if (work.empty())
            THROW_WARNING(L"ファイル名が空です。");
        // Registered before the conversion writes the file, so a failed conversion is covered as
        // well.
        workFiles.Add(work);
        std::string error;
        if (m_host.ConvertTextFile(toRead, work.string(), error) != 0)
            THROW_WARNING(FromUtf8(error));
        toRead = work.string();
    }
    // An office package is a zip archive: its parts are converted once unpacked, never its bytes.
    // Plain English text in a code page that reads it as Shift-JIS does converts into itself: it is
    // read as it stands, without writing and reading back a copy.
    if (fileType != CdataFileType::kTmx && !CdataFileType::IsOOXMLFileType(fileType) &&
        !CdataFileEncoding::ReadsAsShiftJis(toRead, codePage)) {
        const fs::path work = CdataWorkFile::MakeWorkFileName(env.workFolder, source, "", "");
        if (work.empty())
            THROW_WARNING(L"ファイル名が空です。");
        workFiles.Add(work);
        const int32_t result = CdataFileEncoding::ConvertFileEncoding(env, toRead, work, codePage, true);
        if (result == CdataFileEncoding::kFailed)
            THROW_WARNING(L"コードページ変換に失敗しました。入力ファイル名 " + FromUtf8(toRead) + L" 出力ファイル名 " +
                          FromUtf8(work.string()));
        // When there was nothing to convert, toRead keeps naming the file of the stage before.
        if (result != CdataFileEncoding::kNothingToConvert)
            toRead = work.string();
    }

    const int16_t docDirection = doc->IsEJ() ? 0 : 1;
    CtaMiroEditIo io(doc, docDirection);
    // The import option of the open command: text lines are not joined.
    constexpr int32_t kLoadOption = 0;
    int32_t result = 0;
    switch (fileType) {
    // Pair text and CSV share one loader; its second argument, 0 or 1, tells them apart.
    case CdataFileType::kPairText:
        result = io.LoadPairFileOpt(toRead.c_str(), 0, 0);
        break;
    case CdataFileType::kCsv:
        result = io.LoadPairFileOpt(toRead.c_str(), 1, 0);
        break;
    case CdataFileType::kText:
    case CdataFileType::kWord97:
    case CdataFileType::kPdf:
    case CdataFileType::kRtf:
        result = io.LoadTextFile(toRead.c_str(), 0, 0, kLoadOption);
        break;
    case CdataFileType::kWork:
        io.LoadTextFile(toRead.c_str(), 0, 0, 0);
        return;
    case CdataFileType::kHtml: {
        const std::string& system = settings->GetPath().m_strSystemPath;
        // The catalogue is checked before loading so that the message says which part is missing:
        // the folder setting, the file, or the right to read it. Without this it would look like a
        // fault in the user's document.
        const std::wstring prefix = LoadWordCountString(kTextNoCatalog);
        if (system.empty())
            THROW_WARNING(prefix + L"フォルダ名が空です。");
        const fs::path catalog = fs::path(system) / "DTD" / "html.cat";
        if (!fs::exists(catalog, ec))
            THROW_WARNING(prefix + L"ファイルが存在しません。" + FromUtf8(catalog.string()));
        if (fs::is_directory(catalog, ec) || !std::ifstream(catalog, std::ios::binary))
            THROW_WARNING(prefix + L"ファイルオープンに失敗しました。" + FromUtf8(catalog.string()));
        result = io.LoadTaggedFile(toRead.c_str(), catalog.string().c_str(), 1, kLoadOption);
        break;
    }
    case CdataFileType::kPairDoc:
    case CdataFileType::kPairDocTesk:
    case CdataFileType::kPairDocRuk: {
        DeditFileServices services;
        services.pSettings = settings;
        CtaMiroEditFile pairFile(*doc, services);
        result = pairFile.LoadDocument(toRead);
        break;
    }
    case CdataFileType::kTmx:
        result = io.ImportTmFile(toRead.c_str(), 0);
        break;
    case CdataFileType::kDocx:
    case CdataFileType::kPptx:
    case CdataFileType::kXlsx:
        // Returns directly, because readOoxml reports its own failures and leaves no result to
        // test.
        readOoxml(*doc, docDirection, fileType, toRead, path);
        return;
    default:
        THROW_WARNING(L"未対応のファイル形式です。");
    }
    // The loaders report failure as a negative number; zero and above count as loaded.
    if (result < 0)
        THROW_WARNING(L"ファイル読み込みに失敗しました。" + path);
}

// Unpacks an office package into converted part files and loads them one after another into the
// same document, so that CountEntries sees the package as one text. path is the file to unpack,
// and original is the name shown in messages.
void WordCounter::readOoxml(CdataNBase& doc, int16_t direction, int32_t fileType, const std::string& path,
                            const std::wstring& original)
{
    // The package's own 8-bit setting stays as the user set it: unpacking takes none.
    CdataAppParam* settings = m_host.GetAppParam();
    CdataXMLServices* xml = m_host.GetXmlServices();
    if (!xml)
        THROW_WARNING(L"ファイル読み込みに失敗しました。" + original);
    CdataNotifexMessages messages;
    DdataFileEnv env = MakeFileEnv(*settings, &messages);
    DooxmlState& state = ooxmlState();
    // Held until the parts are loaded, because the loop below walks the shared list. CloseDocument
    // takes the same lock and so cannot delete the files while they are being read.
    std::lock_guard<std::mutex> lock(state.lock);
    int32_t codePage = 0;
    // The file list and the folder are filled in the shared state, not in locals: they outlive
    // this call, and CloseDocument needs them to remove the files.
    if (!CdataOOXMLPackage::GetOOXMLDocument(env, *xml, fileType, path, false, state.converted, state.parts, codePage,
                                             state.folder))
        THROW_WARNING(L"ファイル読み込みに失敗しました。" + original);
    const fs::path catalog = fs::path(settings->GetPath().m_strSystemPath) / "DTD" / "xml.cat";
    std::error_code ec;
    if (!fs::is_regular_file(catalog, ec))
        return;
    CtaMiroEditIo io(&doc, direction);
    for (const auto& part : state.converted) {
        if (io.LoadOoxmlParts(formatCodeOf(fileType), part.string().c_str(), 0, 0, catalog.string().c_str(), 0, 0) < 0)
            break;
    }
}

}  // namespace vesk
