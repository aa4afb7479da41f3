/*
 * Writes the document to disk, keeps its backup copy and asks about unsaved changes. SaveDocument
 * takes the type from the settings without detecting it, has writeByType fill a temporary file and
 * then swaps that for the target. SaveModified therefore sets a type before the frame is asked to
 * save, and puts the former one back afterwards. For backups, SetupBackup claims a name by
 * creating the file, DoBackup writes into it and DeleteBackupFile removes it. An empty
 * m_strBackupFile means there is no backup.
 */
#include "modules/doc/CdocCore.h"

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataNotifexMessages.h"
#include "modules/data/CdataOOXMLPackage.h"
#include "modules/data/CdataWorkFile.h"
#include "modules/dataxml/CdataXMLFileServices.h"
#include "modules/doc/CdocReplaceFile.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Positive, so the test for negative results in SaveDocument would not catch it; hasWriter has to
// turn such types away beforehand.
constexpr int32_t kUnsupported = 1;

void trace(int line) { CtraceApi::TraceInfo("CdocCoreSave.cpp", line, 2); }

// The framework's texts of the question before closing.
constexpr const char* kAskToSave = "%s への変更を保存しますか?";
// The last resort of saveModified when the document has neither a path nor a window title.
constexpr const char* kUntitled = "無題";

}  // namespace

// Must list the same types as writeByType. Some types that can be opened, such as kText, kWord97,
// kPdf and kRtf, have no writer.
bool CdocCore::hasWriter(int32_t type)
{
    using namespace CdataFileType;
    switch (type) {
    case kPairText:
    case kCsv:
    case kOriginalText:
    case kTranslationText:
    case kHtml:
    case kSgml:
    case kPairDoc:
    case kPairDocTesk:
    case kPairDocRuk:
    case kTmx:
    case kDocx:
    case kPptx:
    case kXlsx:
    case kXml: return true;
    default: return false;
    }
}

// Writes each part's text to a file of its own, then has the package built from those files, the
// descriptors and the unpacked folder. Without that folder, still on disk since the open, nothing
// can be saved.
int32_t CdocCore::saveOoxml(const std::string& path)
{
    // Only an original opened from a package can be written back into one.
    if (m_strOoxmlFolder.empty() || m_aOoxmlPartInfo.empty()) {
        CmsgApi::Shared().Display(0x202u, 40221);
        return -1;
    }
    CdataNotifexMessages messages;
    DdataFileEnv env = MakeFileEnv(m_settings, &messages);
    CdataXMLFileServices xml(env, {});
    std::vector<std::string> written;
    std::vector<std::string> files;
    // Captures files by reference, so it also removes names added after this point.
    auto dropFiles = [&] {
        std::error_code ec;
        for (const std::string& file : files) fs::remove(file, ec);
    };
    int32_t line = 1;
    // SaveOoxmlPartText gets line, moves it on to the next part and sets it to 0 after the last,
    // which ends the loop. The first part is always tried.
    do {
        const std::string name = CdataWorkFile::MakeUniqueFileName(env.workFolder, "ooxf", ".xml").string();
        std::string partName;
        if (name.empty() || m_pEdit->SaveOoxmlPartText(name, line, partName) < 0) {
            // The failed name is added too, because the writer may have left an incomplete file
            // under it.
            files.push_back(name);
            dropFiles();
            return -1;
        }
        files.push_back(name);
        // Each entry joins the text file and the part name with a star, as in "a.xml*b".
        written.push_back(name + "*" + partName);
    } while (line != 0);
    if (!CdataOOXMLPackage::SetOOXMLDocument(env, xml, path, written, m_aOoxmlPartInfo, m_nOoxmlCodePage,
                                             m_strOoxmlFolder)) {
        dropFiles();
        if (!env.lastError.empty()) CmsgApi::Shared().Display(0x202u, env.lastError);
        return -1;
    }
    return 0;
}

int32_t CdocCore::writeByType(int32_t type, const std::string& path)
{
    using namespace CdataFileType;
    switch (type) {
    case kPairText:
        return m_pEdit->SavePairFile(path, 0, 0, -1);
    case kCsv:
        return m_pEdit->SavePairFile(path, 1, 0, -1);
    case kOriginalText:
        return m_pEdit->SaveSideText(path, 0, 0, -1, 0, {}, {});
    case kTranslationText:
        return m_pEdit->SaveSideText(path, 1, 0, -1, 0, {}, {});
    case kHtml:
    case kSgml:
        // The second argument picks the side: 0 for the original text and 1 for the translation
        // above, and here 1, or 2 when m_bFillFromOriginal is set. The title comes from the window
        // because path is only SaveDocument's temporary file.
        return m_pEdit->SaveSideText(path, m_bFillFromOriginal ? 2 : 1, 0, -1, m_nOriginalFileType == kHtml ? 0 : 1,
                                     m_frame.GetWindowTitle(), m_strCharset);
    case kPairDoc:
    case kPairDocTesk:
    case kPairDocRuk:
        return m_pEdit->SaveDocument(path, false);
    case kTmx:
        return m_pEdit->ExportTmFile(path);
    case kDocx:
    case kPptx:
    case kXlsx:
        return saveOoxml(path);
    case kXml:
        return m_pEdit->SaveXmlFile(path, m_strCharset, 0, -1);
    default:
        return kUnsupported;
    }
}

bool CdocCore::SaveDocument(const std::string& path)
{
    using namespace CdataFileType;
    const int32_t type = m_settings.GetCurrentFileType();
    if (!m_pEdit) {
        clearCurrentType();
        return false;
    }
    const bool pairDoc = type == kPairDoc || type == kPairDocTesk || type == kPairDocRuk;
    // Asked before anything is written: a writer run on no file would report that it cannot open it.
    if (!hasWriter(type)) {
        CmsgApi::Shared().Display(0x202u, 40221);
        clearCurrentType();
        return false;
    }
    // The writer fills a fresh file beside the target; only a complete file replaces the user's.
    const std::string temp = CdocReplaceFile::MakeTempBeside(path);
    if (temp.empty()) {
        trace(__LINE__);
        CtraceApi::TraceFile("CtaMiroDoc::OnSaveDocument() %s: %s", path, std::strerror(errno));
        return false;
    }
    const int32_t result = writeByType(type, temp);
    // A pair document must answer exactly 0, while other writers may answer a positive value. A
    // result of 3 fails for kPairDoc and passes for kCsv.
    if (result < 0 || (pairDoc && result != 0)) {
        std::remove(temp.c_str());
        return false;
    }
    if (!CdocReplaceFile::Replace(temp, path)) {
        trace(__LINE__);
        CtraceApi::TraceFile("CtaMiroDoc::OnSaveDocument() %s: %s", path, std::strerror(errno));
        return false;
    }
    // Only a pair-document save clears the edit control's modified mark. After an export to CSV,
    // say, unsaved edits still make IsModified true, so closing asks about them.
    if (pairDoc) {
        m_nOriginalFileType = type;
        // The backup moves along with the document: it is named after the path just saved, and the
        // former copy is deleted.
        SetupBackup(path);
        m_pEdit->SetModified(false);
    }
    m_frame.SetModifiedFlag(false);
    return true;
}

void CdocCore::SetupBackup(const std::string& path)
{
    const int interval = m_settings.GetFileSetting().BackupInterval;
    // An interval below 1 means backups are off.
    if (interval < 1) {
        m_frame.SetBackupTimer(0);
        DeleteBackupFile();
        return;
    }
    // The name has to be chosen first, since DoBackup does nothing without one.
    MakeBackupFileName(path);
    DoBackup();
    // The setting is in minutes and the timer takes milliseconds: 5 becomes 300000.
    m_frame.SetBackupTimer(interval * 60000);
}

std::string CdocCore::MakeBackupFileName(const std::string& path)
{
    const std::string ext = GetDocFileExt();
    fs::path folder;
    std::string name;
    const fs::path workFolder = m_settings.GetPath().m_strWorkPath;
    if (path.empty()) {
        folder = workFolder;
        name = m_frame.GetWindowTitle();
    } else {
        const fs::path p(path);
        folder = p.parent_path();
        name = p.stem().string();
        // A fresh name of our own tells whether the folder takes files; nothing there is touched.
        const int error = CdocReplaceFile::ProbeFolder(folder.empty() ? "." : folder.string());
        // Only these refusals move the backup to the work folder. Any other error is left to the
        // creation below, which stops if it fails for a reason other than a taken name.
        if (error == EACCES || error == EPERM || error == EROFS) {
            folder = workFolder;
            if (!m_bBackupFolderWarned) {
                m_bBackupFolderWarned = true;
                CmsgApi::Shared().Display(0x201u,
                                          "指定ファイルのフォルダにバックアップファイルを書き込むことが出来ません。\r\n"
                                          "書き込む位置をワークフォルダへと変更しました。");
            }
        }
    }
    // Deleted before a name is looked for, so that saving the same document again can reuse its
    // "$name" instead of finding it taken by its own old backup.
    DeleteBackupFile();
    // DeleteBackupFile keeps the name when the file is no longer there, so it is cleared here; the
    // early returns below then answer an empty name.
    m_strBackupFile.clear();
    // Without a work folder an unnamed document has nowhere of its own to keep a copy.
    if (folder.empty())
        return m_strBackupFile;
    // The name is taken by creating the file: a name merely seen free could be a user's file (or
    // another window's backup) by the time the first backup is written over it.
    fs::path candidate = folder / ("$" + name + ext);
    for (int n = 1; !CdocReplaceFile::CreateExclusive(candidate.string()); ++n) {
        // Only a taken name is worth another number. Any other error could come back for every
        // following name, and the loop would not end.
        if (errno != EEXIST) {
            // Without a name of our own there is no backup: writing one over a name we could not
            // check (and deleting it at close) might destroy a file of the user's.
            CtraceApi::TraceFile("CtaMiroDoc::MakeBackupFileName() %s: %s\n", candidate.string(),
                                 std::strerror(errno));
            return m_strBackupFile;
        }
        candidate = folder / ("$" + name + "-" + std::to_string(n) + ext);
    }
    m_strBackupFile = candidate.string();
    return m_strBackupFile;
}

int16_t CdocCore::DoBackup()
{
    // m_bInBackup turns away a call that arrives while a backup is still being written.
    if (!m_pEdit || m_bInBackup || m_strBackupFile.empty())
        return 0;
    trace(__LINE__);
    CtraceApi::TraceFile("CtaMiroDoc::DoBackup() start ... %s \n", m_strBackupFile);
    m_bInBackup = true;
    // The backup is a copy: the document keeps its modified mark.
    const bool modified = m_pEdit->IsModified();
    // The second argument is true for a backup and false for the real save in writeByType.
    const int32_t result = m_pEdit->SaveDocument(m_strBackupFile, true);
    m_pEdit->SetModified(modified);
    CtraceApi::TraceFile("CtaMiroDoc::DoBackup() Result = %d end\n", result);
    m_bInBackup = false;
    return static_cast<int16_t>(result);
}

void CdocCore::DeleteBackupFile()
{
    trace(__LINE__);
    CtraceApi::TraceFile("CtaMiroDoc::deleteBackupFile()\n");
    std::error_code ec;
    if (!m_strBackupFile.empty() && fs::is_regular_file(m_strBackupFile, ec)) {
        fs::remove(m_strBackupFile, ec);
        m_strBackupFile.clear();
    }
}

// The current type is only borrowed for the question and the save it may start.
bool CdocCore::SaveModified()
{
    trace(__LINE__);
    CtraceApi::TraceFile("CtaMiroDoc::SaveModified() START\n");
    bool answer = false;
    if (m_pEdit && m_pEdit->IsTrsBusy()) {
        // The window stays open either way; Yes stops the run first.
        if (CmsgApi::Shared().Display(0x401u, "翻訳実行中です。処理を中断しますか？") == CmsgResult::kYes)
            m_pEdit->OnTrsStop();
        answer = false;
    } else {
        const int32_t kept = m_settings.GetCurrentFileType();
        const std::string path = m_frame.GetPathName();
        // A type already chosen, or a document without a path, is saved as a pair document.
        // Otherwise the path decides, and the test below falls back to the pair document when its
        // type is unknown.
        if (kept != 0 || path.empty())
            m_settings.SetCurrentFileType(CdataFileType::kPairDoc);
        else
            DetectFileType(path);
        if (m_settings.GetCurrentFileType() == 0)
            m_settings.SetCurrentFileType(CdataFileType::kPairDoc);
        answer = saveModified();
        // Put back whatever the answer was, as detection and saving can both change the current
        // type.
        m_settings.SetCurrentFileType(kept);
    }
    CtraceApi::TraceFile("CtaMiroDoc::SaveModified() END return=%d\n", answer ? 1 : 0);
    return answer;
}

// True lets the window close: nothing was changed, the changes were declined, or the save
// succeeded. A save that fails or is given up answers false, so the edits stay in the open window.
bool CdocCore::saveModified()
{
    trace(__LINE__);
    CtraceApi::TraceFile("CtaMiroDoc::saveModified() START\n");
    if (!IsModified()) {
        CtraceApi::TraceFile("CtaMiroDoc::saveModified() 編集されていない return=%d\n", 1);
        return true;
    }
    // A path ending in "a.txt" asks about "a.txt"; without a path the window title is used.
    std::string name = fs::path(m_frame.GetPathName()).filename().string();
    if (name.empty())
        name = m_frame.GetWindowTitle();
    if (name.empty())
        name = kUntitled;
    const int choice = CmsgApi::Shared().Display(0x402u, kAskToSave, name);
    if (choice == CmsgResult::kCancel) {
        CtraceApi::TraceFile("CtaMiroDoc::saveModified() call AfxFormatString1() nID=IDCANCEL\n");
        return false;
    }
    if (choice == CmsgResult::kYes) {
        CtraceApi::TraceFile("CtaMiroDoc::saveModified() call AfxFormatString1() nID=IDYES\n");
        return m_frame.DoFileSave();
    }
    // Any answer other than Cancel and Yes counts as No, and the changes are given up.
    CtraceApi::TraceFile("CtaMiroDoc::saveModified() call AfxFormatString1() nID=IDNO\n");
    return true;
}
