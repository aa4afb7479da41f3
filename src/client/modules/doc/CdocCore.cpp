/*
 * Chooses an importer of the edit control by the settings' current file type, and keeps the
 * original's name, type and unpacked package for later saves. A current type of 0 means it is
 * still to be detected from the path. OpenDocument checks the file, empties the document, runs
 * importByType and sets the type back to 0, so that the next open does not inherit it. Importers
 * answer a negative value for failure; zero or more counts as success. SetDocTitle then records
 * the original, gives the document its pair-document path and may set up the backup.
 */
#include "modules/doc/CdocCore.h"

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataInputFile.h"
#include "modules/data/CdataNotifexMessages.h"
#include "modules/data/CdataOOXMLPackage.h"
#include "modules/dataxml/CdataXMLFileServices.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Results of the importers that mean "nothing could be read".
constexpr int32_t kFailed = -1;

// Callers pass their own __LINE__; taken in here it would name this helper for every trace.
void trace(int line) { CtraceApi::TraceInfo("CdocCore.cpp", line, 2); }

// Only a is lowered, so b must already be in lower case. The unsigned char parameter keeps bytes
// above 127 from reaching std::tolower as negative values, for which its behaviour is undefined.
bool lowerEquals(std::string a, const char* b)
{
    std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return a == b;
}

}  // namespace

// There is no edit control yet: until SetEdit is called, OpenDocument and InsertDocument answer
// false.
CdocCore::CdocCore(CdataAppParam& settings, IdocFrame& frame, int direction)
    : m_settings(settings), m_frame(frame), m_nDirection(direction)
{
    trace(__LINE__);
    CtraceApi::TraceFile("CtaMiroDoc::CtaMiroDoc()");
}

// Both clean-ups work on paths held by this object and touch neither the edit control nor the
// frame.
CdocCore::~CdocCore()
{
    trace(__LINE__);
    CtraceApi::TraceFile("CtaMiroDoc::~CtaMiroDoc()");
    DeleteBackupFile();
    DeleteOoxmlWork();
}

// The folder, part files and descriptors are dropped together because files and descriptors are
// paired by index. Errors land in ec and are ignored, since this also runs from the destructor.
void CdocCore::DeleteOoxmlWork()
{
    std::error_code ec;
    if (!m_strOoxmlFolder.empty()) fs::remove_all(m_strOoxmlFolder, ec);
    m_strOoxmlFolder.clear();
    for (const std::string& file : m_aOoxmlPartFiles) fs::remove(file, ec);
    m_aOoxmlPartFiles.clear();
    m_aOoxmlPartInfo.clear();
}

// Only an importOption of 1 is passed on, as 1; any other value becomes 0.
int32_t CdocCore::openTagged(const std::string& path, int32_t importOption)
{
    CdataNotifexMessages messages;
    DdataFileEnv env = MakeFileEnv(m_settings, &messages);
    CdataXMLFileServices xml(env, {});
    // Without the catalog the page cannot be read: the open fails without a message.
    const fs::path catalog = CdataInputFile(env, xml).GetCatalogPath(CdataFileType::kHtml);
    if (catalog.empty()) return kFailed;
    return m_pEdit->LoadTaggedFile(path, catalog.string(), 1, importOption == 1 ? 1 : 0);
}

// Unpacks the package, then loads its parts one after the other. The result is that of the last
// part, not a sum: parts answering 5 and then 9 give 9. A negative answer ends the loop at once.
int32_t CdocCore::openOoxml(int32_t type, const std::string& path)
{
    using namespace CdataFileType;
    // The old package has to go first: its folder name is overwritten below, and the new part
    // files are appended to the list, which must start empty to match the descriptors.
    DeleteOoxmlWork();
    CdataNotifexMessages messages;
    DdataFileEnv env = MakeFileEnv(m_settings, &messages);
    CdataXMLFileServices xml(env, {});
    std::vector<fs::path> converted;
    fs::path folder;
    if (!CdataOOXMLPackage::GetOOXMLDocument(env, xml, type, path, false, converted, m_aOoxmlPartInfo,
                                             m_nOoxmlCodePage, folder)) {
        CmsgApi::Shared().Display(0x202u, env.lastError);
        // Whatever a failed unpack put into the descriptors is dropped, so that a later save does
        // not take them for a package.
        m_aOoxmlPartInfo.clear();
        return kFailed;
    }
    // Stored before the parts are loaded, so that DeleteOoxmlWork can still remove everything when
    // a step below fails.
    m_strOoxmlFolder = folder.string();
    for (const fs::path& file : converted) m_aOoxmlPartFiles.push_back(file.string());
    const fs::path catalog = CdataInputFile(env, xml).GetCatalogPath(type);
    if (catalog.empty()) return kFailed;
    // LoadOOXML maps the same three codes back to types. The last branch stands for kXlsx, because
    // importByType sends only three types here.
    const uint16_t format = type == kDocx ? 0x500 : type == kPptx ? 0x600 : 0x700;
    int32_t result = 0;
    // Entry i of both lists describes the same part. The shorter list sets the end: 3 descriptors
    // with 2 files load 2 parts.
    for (size_t i = 0; i < m_aOoxmlPartInfo.size() && i < m_aOoxmlPartFiles.size(); ++i) {
        fs::path part;
        int32_t kind = 0, number = 0;
        if (!CdataOOXMLPackage::SplitPartEntry(m_aOoxmlPartInfo[i], part, kind, number)) return kFailed;
        result = m_pEdit->LoadOoxmlParts(format, m_aOoxmlPartFiles[i], static_cast<uint16_t>(kind),
                                         static_cast<uint16_t>(number), catalog.string());
        if (result < 0) return result;
    }
    // The count shown comes from the edit control, as result is only the last part's answer.
    if (result > 0) CmsgApi::Shared().Display(0x100u, 40008, m_pEdit->GetContentSentCount());
    return result;
}

// Either flag is enough. SetDocTitle sets only the frame's and InsertDocument only the edit
// control's, so asking just one would miss changes.
bool CdocCore::IsModified() { return m_frame.IsModifiedFlag() || (m_pEdit && m_pEdit->IsModified()); }

void CdocCore::clearCurrentType() { m_settings.SetCurrentFileType(0); }

// The detector leaves its answer in the local env, so it is copied to the settings by hand. A
// caller that wants only the answer has to clear or restore the current type afterwards.
int32_t CdocCore::DetectFileType(const std::string& path)
{
    CdataNotifexMessages messages;
    DdataFileEnv env = MakeFileEnv(m_settings, &messages);
    CdataFileType::SetCurrentFileType(env, path);
    m_settings.SetCurrentFileType(env.currentFileType);
    return env.currentFileType;
}

std::string CdocCore::GetDocFileExt() const
{
    // A negative edition index is raised to 0 before the lookup. MakeDocFileName does the same, so
    // both speak of the same edition.
    return CdataFileType::GetDocFileExt(std::max(0, CdataAppParam::GetEditionIndex()), m_nDirection);
}

std::string CdocCore::MakeDocFileName(const std::string& original) const
{
    return CdataFileType::MakeDocFileName(std::max(0, CdataAppParam::GetEditionIndex()), m_nDirection, original)
        .string();
}

// Needs a non-null m_pEdit, which OpenDocument has checked. In LoadPairFileOpt the middle argument
// tells CSV (1) from pair text (0), and the last is the sentence to insert at: 0 for the emptied
// document, the caret's in InsertDocument.
int32_t CdocCore::importByType(int32_t type, const std::string& path, int32_t importOption)
{
    using namespace CdataFileType;
    switch (type) {
    case kPairText:
        return m_pEdit->LoadPairFileOpt(path, 0, 0);
    case kCsv:
        return m_pEdit->LoadPairFileOpt(path, 1, 0);
    case kText:
    case kWord97:
    case kPdf:
    case kRtf:
        return m_pEdit->LoadTextFile(path, 0, 0, importOption == 1 ? 1 : 0);
    case kPairDoc:
    case kPairDocTesk:
    case kPairDocRuk:
        return m_pEdit->LoadDocument(path);
    case kWork:
        // A work file is read like text, but no window is made of it.
        m_pEdit->LoadTextFile(path, 0, 0, 0);
        return kFailed;
    case kTmx:
        return m_pEdit->ImportTmFile(path, 0);
    case kHtml:
        return openTagged(path, importOption);
    case kDocx:
    case kPptx:
    case kXlsx:
        return openOoxml(type, path);
    case kXml: {
        const int32_t count = m_pEdit->LoadXmlFile(0x800, path);
        // Zero shows a message but is still returned as it is, so OpenDocument treats it as
        // success. A negative count shows no message here.
        if (count > 0) {
            // Kept for saving: writeByType hands it to the HTML, SGML and XML writers.
            m_strCharset = m_pEdit->GetXmlDocName();
            CmsgApi::Shared().Display(0x100u, 40008, count);
        } else if (count == 0) {
            CmsgApi::Shared().Display(0x201u, 40000);
        }
        return count;
    }
    default:
        CmsgApi::Shared().Display(0x202u, 40221);
        return kFailed;
    }
}

// Every check comes before DeleteContents, so a refused or unreadable file leaves the present
// document as it was. After that point a failing importer cannot bring the old content back. Each
// way out resets the current type.
bool CdocCore::OpenDocument(const std::string& path, int32_t importOption)
{
    using namespace CdataFileType;
    if (!m_pEdit) {
        clearCurrentType();
        return false;
    }
    if (m_settings.GetCurrentFileType() == 0)
        DetectFileType(path);
    const int32_t type = m_settings.GetCurrentFileType();
    if (IsDravonEdition(m_settings.GetEditionName()) && (type == kWord97 || type == kRtf)) {
        CmsgApi::Shared().Display(0x202u, 40221);
        clearCurrentType();
        return false;
    }
    // A folder opens for reading too: only a regular file that can be read is a document.
    std::error_code ec;
    std::ifstream probe(path, std::ios::binary);
    if (!fs::is_regular_file(path, ec) || !probe) {
        // Opening a folder need not set errno, so EISDIR is supplied to give the trace a reason.
        const int error = fs::is_directory(path, ec) ? EISDIR : errno;
        trace(__LINE__);
        CtraceApi::TraceFile("Open Error = %s", std::strerror(error));
        CmsgApi::Shared().Display(0x2302u, 40220);
        clearCurrentType();
        return false;
    }
    probe.close();
    m_pEdit->DeleteContents();
    // writeByType compares this with kHtml when it saves as HTML or SGML.
    m_nOriginalFileType = type;
    trace(__LINE__);
    CtraceApi::TraceFile("CtaMiroDoc::doOpenDocument() 開いたときのﾌｧｲﾙﾀｲﾌﾟ =%d", type);
    const int32_t result = importByType(type, path, importOption);
    // The reset and the refresh come before the result is tested: the old content is gone even
    // when the import failed, and the views must show that.
    clearCurrentType();
    m_frame.RefreshViews();
    if (result < 0)
        return false;
    // A document just read holds nothing to save yet.
    m_pEdit->SetModified(false);
    m_frame.SetModifiedFlag(false);
    trace(__LINE__);
    CtraceApi::TraceFile("読み込んだ文数 = %d", result);
    return true;
}

// Takes fewer types than OpenDocument: pair text, CSV, plain text, translation text and TMX.
bool CdocCore::InsertDocument(const std::string& path, int32_t importOption)
{
    using namespace CdataFileType;
    trace(__LINE__);
    CtraceApi::TraceFile("CtaMiroDoc::doInsertDocument() START");
    if (!m_pEdit) {
        clearCurrentType();
        return false;
    }
    const int32_t s0 = m_pEdit->GetCaretSentence();
    int32_t s = s0;
    // With the caret on empty sentence 5, that sentence is deleted and s becomes 4. Sentence 0 is
    // left alone, which keeps s from falling to -1.
    if (s > 0 && m_pEdit->IsSentenceEmpty(s)) {
        m_pEdit->DeleteSentence(s);
        --s;
    }
    if (m_settings.GetCurrentFileType() == 0)
        DetectFileType(path);
    int32_t result = kFailed;
    switch (m_settings.GetCurrentFileType()) {
    case kPairText:
        result = m_pEdit->LoadPairFileOpt(path, 0, s);
        break;
    case kCsv:
        result = m_pEdit->LoadPairFileOpt(path, 1, s);
        break;
    case kText:
        result = m_pEdit->LoadTextFile(path, s, 0, importOption == 1 ? 1 : 0);
        break;
    case kTranslationText:
        // Passes the caret's index s0 rather than the stepped-back s, and 1 in the argument that
        // is 0 for plain text.
        result = m_pEdit->LoadTextFile(path, s0, 1, 0);
        break;
    case kTmx:
        result = m_pEdit->ImportTmFile(path, s);
        break;
    default:
        CmsgApi::Shared().Display(0x202u, 40221);
        break;
    }
    clearCurrentType();
    m_frame.RefreshViews();
    if (result < 0)
        return false;
    // The undo records are dropped, so an insert cannot be undone.
    m_pEdit->ClearUndo();
    m_pEdit->SetModified(true);
    trace(__LINE__);
    CtraceApi::TraceFile("読み込んだ文数 = %d", result);
    return true;
}

// "$a.TMP" is refused, while "a.tmp" and "$a.txt" pass if they can be read. The file is really
// opened, which tests the access rights as well as its existence.
bool CdocCore::MayAddToRecent(const std::string& path)
{
    const fs::path p(path);
    const std::string name = p.filename().string();
    if (!name.empty() && name[0] == '$' && lowerEquals(p.extension().string(), ".tmp"))
        return false;
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    return fs::is_regular_file(p, ec) && static_cast<bool>(in);
}

void CdocCore::SetPathName(const std::string& path, bool addToRecent)
{
    // The path is set in any case; only the recent-file wish can be turned down.
    m_frame.SetPathName(path, addToRecent && MayAddToRecent(path));
}

void CdocCore::SetDocTitle(const std::string& originalFile, bool modified, bool addOriginal)
{
    const std::string title = MakeDocFileName(originalFile);
    trace(__LINE__);
    CtraceApi::TraceFile("CtaMiroDoc::SetDocTitle() OriginalFile=%s\n", originalFile);
    CtraceApi::TraceFile("CtaMiroDoc::SetDocTitle() TitleName=%s\n", title);
    m_frame.SetModifiedFlag(modified);
    const int32_t type = DetectFileType(originalFile);
    CtraceApi::TraceFile("CtaMiroDoc::SetDocTitle() OriginalFileType=%d\n", type);
    clearCurrentType();
    // For an unknown type only the modified flag has changed by now; path, original and backup
    // stay as they were.
    if (type == 0)
        return;
    m_nOriginalFileType = type;
    m_strOriginalFile = originalFile;
    // The order matters: each call replaces the document's path. The original goes first, for the
    // recent-file list, and the pair-document name last, so that it is the one that stays.
    if (addOriginal)
        SetPathName(originalFile, true);
    SetPathName(title, false);
    if (!m_pEdit || !m_pEdit->IsXmlOrg())
        SetupBackup(originalFile);
}

DdocFileDetail CdocCore::GetFileDetail()
{
    DdocFileDetail detail;
    detail.strName = m_frame.GetWindowTitle();
    std::error_code ec;
    if (!m_strOriginalFile.empty() && m_nOriginalFileType != 0) {
        detail.strFile = m_strOriginalFile;
        // The recorded original wins over the document's own path. That path counts only when the
        // file exists, since SetDocTitle may have set a name under which nothing has been saved.
        detail.nFileType = m_nOriginalFileType;
    } else if (const std::string own = m_frame.GetPathName(); !own.empty() && fs::is_regular_file(own, ec)) {
        detail.strFile = own;
        detail.nFileType = CdataFileType::kPairDoc;
    }
    if (m_pEdit) {
        detail.nSentCount = m_pEdit->GetSentCount();
        detail.nLineCount = m_pEdit->GetLineCount();
    }
    return detail;
}
