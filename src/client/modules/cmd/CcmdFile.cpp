#include "modules/cmd/CcmdFile.h"

#include "modules/cmd/CcmdTrsState.h"

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileEncoding.h"
#include "modules/data/CdataFileHead.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataInputFile.h"
#include "modules/data/CdataMLang.h"
#include "modules/data/CdataNotifexMessages.h"
#include "modules/data/CdataWorkFile.h"
#include "modules/importexport/CdataSaveNotice.h"
#include "modules/doc/CdocCore.h"
#include "modules/doc/CdocReplaceFile.h"
#include "modules/file/CfilePairHtml.h"
#include "modules/dataxml/CdataXMLFileServices.h"
#include "modules/dataxml/CdataXMLUserTagManage.h"
#include "xml/XmlProgramText.h"
#include "modules/defword/CdefwordExtractor.h"
#include "modules/defword/CdefwordMgr.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace CdataFileType;

namespace {

// Removes a UTF-8 byte-order mark from the start of the file, if it has one.
void dropByteOrderMark(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    if (bytes.rfind("\xEF\xBB\xBF", 0) != 0)
        return;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data() + 3, static_cast<std::streamsize>(bytes.size() - 3));
}

constexpr const char* kOpenFailed = "読み込みに失敗しました。";

void trace(int line) { CtraceApi::TraceInfo("CcmdFile.cpp", line, 2); }

// A converter marks page ends with form feeds: a page end is a line end, and the one after the
// last page is nothing, so that no empty sentence follows the text.
bool endPagesAsLines(const std::string& file)
{
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return false;
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (text.find('\f') == std::string::npos)
        return true;
    while (!text.empty() && (text.back() == '\f' || text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    std::replace(text.begin(), text.end(), '\f', '\n');
    text += '\n';
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

bool isPairDocType(int32_t type) { return type == kPairDoc || type == kPairDocTesk || type == kPairDocRuk; }

void deleteAll(std::vector<std::string>& files)
{
    for (const auto& f : files)
        CdataWorkFile::DeleteFileIfExists(f);
    files.clear();
}

// A request of the file commands: the script, the document type, the input and output type names
// and the arguments in order.
CtoolScriptData scriptRequest(const std::string& path, const std::string& docType, const std::string& inType,
                              const std::string& outType, std::vector<std::string> args)
{
    CtoolScriptData request;
    request.m_strPath = path;
    request.m_strDocType = docType;
    request.m_strFile[0] = inType;
    request.m_strFile[1] = outType;
    request.m_arrArgs = std::move(args);
    return request;
}

}  // namespace

std::unique_ptr<CcmdBase> CcmdFileFactory::Create() { return std::make_unique<CcmdFile>(m_host); }

bool CcmdFile::SamePath(const std::string& a, const std::string& b)
{
    std::error_code ec1, ec2;
    const fs::path pa = fs::weakly_canonical(fs::absolute(a), ec1);
    const fs::path pb = fs::weakly_canonical(fs::absolute(b), ec2);
    if (ec1 || ec2)
        return fs::absolute(a).lexically_normal() == fs::absolute(b).lexically_normal();
    return pa == pb;
}

std::string CcmdFile::makeWorkFile(const std::string& source)
{
    const fs::path name = CdataWorkFile::MakeWorkFileName(m_host.GetSettings().GetPath().m_strWorkPath, source, "", "");
    m_workFiles.push_back(name.string());
    return name.string();
}

CdocCore* CcmdFile::execFileNew(int direction)
{
    const int32_t maxWindows = m_host.GetSettings().GetFileSetting().MultiBootMax;
    if (maxWindows >= 0 && m_host.GetChildFrameCount(direction) >= maxWindows) {
        CmsgApi::Shared().Display(0x201u, 42003);
        return nullptr;
    }
    return m_host.NewDocument(direction);
}

void CcmdFile::execFileNewDefault(int flags)
{
    trace(__LINE__);
    CtraceApi::TraceFile("CcmdFile::execFileNewDefault() %d\n", flags);
    CdocCore* ej = (flags & 1) ? execFileNew(0) : nullptr;
    if (flags & 2)
        execFileNew(1);
    // The EJ window, made first, is the one the user meets.
    if (ej && (flags & 2))
        m_host.ActivateDocument(ej);
}

void CcmdFile::Execute(int id, DcmdParam* param)
{
    if (param && id == 57600) {
        execFileNewDefault(static_cast<int>((*param)[0] & 0xFFFF));
        return;
    }
    // The menu's new EJ, JE and JEJ documents: the window limit holds for them as for the
    // new-file command (the application marks a JEJ document before it runs 38210).
    if (id == 36101 || id == 36102 || id == 38210) {
        execFileNew(id == 36101 ? 0 : 1);
        return;
    }
    if (!param || (id != 36163 && id != 36164 && id != 36165))
        return;
    auto* file = param->Pointer<DcmdFileParam>(10);
    if (!file)
        return;
    const size_t words = id == 36164 ? 1 : (id == 36163 ? 3 : 2);
    const size_t strings = id == 36164 ? 5 : 4;
    if (file->wordArray.size() < words || file->stringArray.size() < strings) {
        // A block too short for its command: nothing runs, and the result word says so.
        trace(__LINE__);
        CtraceApi::TraceFile("CcmdFile::Execute() %d: DcmdFileParam too short\n", id);
        (*param)[11] = 0;
        return;
    }
    const auto& w = file->wordArray;
    const auto& s = file->stringArray;
    int result = 0;
    if (id == 36163) {
        int alreadyOpen = 0;
        result = execOpenProcess(w[0], w[1], s[0], s[1], s[2], s[3], alreadyOpen, w[2]);
        file->result = alreadyOpen ? -1 : 0;
    } else if (id == 36165) {
        result = execOpenProcess(w[0], w[1], s[0], s[1], s[2], s[3], 0);
    } else {
        // The save type name chooses nothing here: the settings' current save type does.
        const int32_t codePage = file->dwordArray.empty() ? 0 : static_cast<int32_t>(file->dwordArray[0]);
        result = execSaveProcess(w[0], s[0], s[1], s[2], s[3], s[4], codePage);
    }
    (*param)[11] = result;
}

CdocCore* CcmdFile::OpenDocumentFile(const std::string& path, bool* openFailed, int chosenDirection,
                                     int32_t chosenCodePage, const DcmdPreOpenRequest* chosen)
{
    if (openFailed)
        *openFailed = false;
    // The checks and the import trace many lines: the log stays open until the command ends.
    CtraceApi::KeepOpen keepLog;
    std::error_code ec;
    CmsgApi& msg = CmsgApi::Shared();
    if (path.empty() || !fs::exists(path, ec)) {
        msg.Display(0x202u, 40220);
        if (openFailed)
            *openFailed = true;
        return nullptr;
    }
    // Each check below and the open itself look at the file's beginning again: it is read once, each
    // sample of it is detected once, and its type, which the window's title asks for again, is looked
    // at once. Each also asks for the program's folder: it is resolved once.
    CdataFileHead::Scope head(path);
    CdataMLang::DetectionScope detections;
    CdataFileType::TypeScope types;
    CdataAppParam::FolderScope folders;
    CdataAppParam& settings = m_host.GetSettings();
    CdataNotifexMessages messages;
    DdataFileEnv env = MakeFileEnv(settings, &messages);
    int32_t direction = -1, contentKind = 0;
    int32_t type = GetFileType(env, path, direction, contentKind);
    if (type == kText)
        type = contentKind == kUnknown ? kText : contentKind;
    // Text whose every line holds a comma reads as pairs or as plain sentences: the user decides.
    if (type == kCsv && contentKind == kCsv && GetFileTypeOfExtension(path) != kCsv)
        type = AskPairFileKind(env, 1, path, kCsv);
    int32_t codePage = chosenCodePage;
    if (chosenDirection >= 0)
        direction = chosenDirection;
    bool failed = false;
    if (type == kUnknown) {
        // Neither a known extension nor readable text.
        msg.Display(0x202u, 40015);
        failed = true;
    } else if (type == kPairText || type == kText || type == kCsv || type == kHtml || type == kXml ||
               IsOOXMLFileType(type) || IsConvertFileType(type)) {
        // The text check tells binary data and the text's language; a file that fails it is not
        // imported, so that no window fills with garbage. A converted document is looked at as the
        // text the converter gives; an XML file by its parse, a package by the text of its main part.
        CdataXMLFileServices xml(env, &CcmdTrsState::PumpMessages);
        CdataInputFile input(env, xml);
        int32_t japanese = -1;
        std::string text = path;
        if (IsConvertFileType(type)) {
            text = makeWorkFile(path);
            std::string error;
            if (m_host.ConvertTextFile(path, text, error) != 0) {
                msg.Display(0x202u, error.empty() ? std::string("文書の変換に失敗しました。") : error);
                failed = true;
            }
        }
        int32_t detected = 0;
        if (!failed && !input.ConvertInputFile(text, IsConvertFileType(type) ? kText : type, detected, japanese))
            failed = true;
        else if (direction < 0)
            direction = japanese == 1 ? 1 : 0;
        // The check reads the file's beginning only: a text that starts in plain ASCII (a long
        // English preface, option lists) is looked at whole before it counts as ASCII.
        const bool ownEncoding = type == kXml || IsOOXMLFileType(type);
        if (!failed && !ownEncoding && (detected == 0 || detected == 20127)) {
            int32_t whole = 0;
            const fs::path sample = CdataFileEncoding::MakeShiftJisWorkFile(env, text, whole, true);
            if (!sample.empty())
                CdataWorkFile::DeleteFileIfExists(sample);
            if (whole != 0)
                detected = whole;
        }
        if (chosenCodePage == 0)
            codePage = detected;
        deleteAll(m_workFiles);
    }
    if (!failed && direction < 0) {
        const CdocCore* active = m_host.GetActiveDocument();
        direction = active ? active->GetDirection() : 1;
    }
    if (failed) {
        if (openFailed)
            *openFailed = true;
        return nullptr;
    }
    const int32_t maxWindows = settings.GetFileSetting().MultiBootMax;
    if (maxWindows >= 0 && !m_host.FindOpenDocument(direction, path, type) &&
        m_host.GetChildFrameCount(direction) >= maxWindows) {
        msg.Display(0x201u, 42003);
        return nullptr;
    }
    DcmdPreOpenRequest ask;
    ask.type = type;
    ask.direction = direction;
    settings.m_nXmlTagTableId = -1;
    if (type == kXml)
        reloadTagTable(env, ask);
    ask.codePage = codePage;
    ask.nonAscii = !(direction == 0 && codePage == 20127);
    const bool asked = chosen || (chosenDirection < 0 && askPreOpenType(ask));
    if (asked) {
        if (chosen) {
            // The open dialog asked already; the file's type decides which of its answers apply.
            askPreOpenType(ask);
            const DcmdPreOpenRequest rows = ask;
            ask = *chosen;
            ask.direction = direction;
            ask.codePage = codePage;
            ask.nonAscii = rows.nonAscii;
            ask.encodingEnabled = rows.encodingEnabled;
            ask.tagFilterEnabled = rows.tagFilterEnabled;
        } else if (!m_host.AskPreOpenType(ask)) {
            return nullptr;  // cancelled: no message, and the file is not to blame
        }
        direction = ask.direction;
        if (ask.encodingEnabled)
            codePage = ask.codePage;
        if (ask.tagFilterEnabled)
            settings.m_nXmlTagTableId = ask.tagFilterId;
        if (direction == 0 && type != kTmx)
            settings.GetFileSetting().EightBitConv = ask.encodingEnabled && ask.nonAscii ? 1 : 0;
        // Filters and input scripts work on plain text only.
        if (type != kPairText && type != kText && type != kCsv && type != kOriginalText && type != kTranslationText)
            ask.preFilter = ask.runner = ask.inputScript = {};
    }
    // Extraction of defined words on opening an imported file: as the question chose, else as the
    // settings ask when the pattern files are installed. The translation commands wait while the
    // busy flag is set.
    const bool extract = asked ? ask.extractDefword
                               : IsImportFileType(type) && settings.GetFileSetting().ExtractDefword != 0 &&
                                     CdefwordExtractor::CanExtract(settings);
    if (extract)
        SetDocOpenBusy();
    int alreadyOpen = 0;
    const bool opened =
        execOpenProcess(direction, type, path, ask.preFilter, ask.runner, ask.inputScript, alreadyOpen, codePage) != 0;
    CdocCore* document = opened ? m_host.GetActiveDocument() : nullptr;
    if (extract && document && !alreadyOpen)
        m_host.ExtractDefinedWords(document);
    if (extract)
        ResetDocOpenBusy();
    if (!opened) {
        if (openFailed)
            *openFailed = true;
        return nullptr;
    }
    return document;
}

void CcmdFile::reloadTagTable(DdataFileEnv& env, DcmdPreOpenRequest& ask)
{
    CdataAppParam& settings = m_host.GetSettings();
    CdataXMLFileServices xml(env, &CcmdTrsState::PumpMessages);
    CdataInputFile input(env, xml);
    std::string message;
    if (!input.ReloadXMLTagFilterTable(settings.GetFileSetting().XMLTagFilterTable, message))
        CmsgApi::Shared().Display(0x202u, message);
    // Documents that chose an entry of the old table keep it alive.
    settings.m_pXMLTagTable = xml.TakeUserTagTable();
    ask.tagFilters.clear();
    if (settings.m_pXMLTagTable)
        for (const CdataXMLTagTableInfo& entry : settings.m_pXMLTagTable->GetEntries())
            if (entry.check)
                ask.tagFilters.emplace_back(entry.id, xml::FromProgramText(entry.title));
}

bool CcmdFile::askPreOpenType(DcmdPreOpenRequest& ask)
{
    const int32_t type = ask.type;
    if (type == kTmx || type == kXml || IsOOXMLFileType(type)) {
        // These carry their own encoding and take no text filter: only the direction is asked,
        // and for XML the tag filter.
        ask.filtersEnabled = false;
        ask.encodingEnabled = false;
        ask.tagFilterEnabled = type == kXml;
        return true;
    }
    return IsTextImportFileType(type) ||
           (IsImportFileType(type) && CdefwordExtractor::CanExtract(m_host.GetSettings()));
}

int CcmdFile::execOpenProcess(int direction, int32_t type, std::string path, const std::string& preFilter,
                              const std::string& runner, const std::string& inputScript, int& alreadyOpen,
                              int32_t codePage)
{
    alreadyOpen = 0;
    int result = 1;
    CdataAppParam& settings = m_host.GetSettings();
    CmsgApi& msg = CmsgApi::Shared();
    std::string typeName = GetFileTypeName(type);
    if (isPairDocType(type) || (IsDravonEdition(settings.GetEditionName()) && (type == kWord97 || type == kRtf)))
        typeName.clear();
    if (m_host.FindOpenDocument(direction, path, type)) {
        if (m_host.IsFileRunActive()) {
            msg.Display(0x201u, "次のファイルは既に開かれているので、スキップします。\r\n\r\n%s", path);
            return 0;
        }
        msg.Display(0x201u, "既に開かれています。");
        alreadyOpen = 1;
        return 1;
    }
    settings.SetCurrentFileType(type);
    const std::string callerPath = path;
    CdataNotifexMessages messages;
    DdataFileEnv env = MakeFileEnv(settings, &messages);
    CdocCore* doc = nullptr;
    do {
        if (IsConvertFileType(type)) {
            const std::string work = makeWorkFile(path);
            std::string error;
            if (m_host.ConvertTextFile(path, work, error) != 0 || !endPagesAsLines(work)) {
                msg.Display(0x202u, error.empty() ? std::string("文書の変換に失敗しました。") : error);
                result = 0;
                break;
            }
            path = work;
        }
        // A package is bytes of a zip file: no text encoding of it is converted.
        if (!typeName.empty() && typeName != "tmx" && typeName != "xml" && !IsOOXMLFileType(type)) {
            const std::string work = makeWorkFile(path);
            const int32_t r = CdataFileEncoding::ConvertFileEncoding(env, path, work, codePage, true);
            if (r == CdataFileEncoding::kFailed) {
                msg.Display(0x202u, env.lastError);
                result = 0;
                break;
            }
            if (r == CdataFileEncoding::kReplaced)
                msg.Display(0x201u, env.lastError);
            if (r != CdataFileEncoding::kNothingToConvert)
                path = work;
        }
        if (!preFilter.empty() && !typeName.empty()) {
            const std::string work = makeWorkFile(path);
            const CtoolScriptData request = scriptRequest(runner, {}, typeName, {}, {preFilter, path, work});
            if (m_host.RunScript(direction, request))
                path = work;
            else {
                trace(__LINE__);
                CtraceApi::TraceFile("CcmdFile::execOpenProcess() フィルタースクリプト実行に失敗(そのまま継続)");
            }
        }
        CdocCore* reuse = m_host.GetReusableDocument(direction);
        if (!reuse) {
            const int32_t maxWindows = settings.GetFileSetting().MultiBootMax;
            if (maxWindows >= 0 && m_host.GetChildFrameCount(direction) >= maxWindows) {
                msg.Display(0x201u, 42003);
                trace(__LINE__);
                CtraceApi::TraceFile("CcmdFile::execOpenProcess() 新規ウィンドウは制限数に達しているため何もせずに終了");
                result = 0;
                break;
            }
        }
        if (!inputScript.empty() && !typeName.empty()) {
            // The script opens the document itself; when it fails, no other window is taken for it.
            const CtoolScriptData request = scriptRequest(inputScript, reuse ? "Opened" : "New", typeName, {}, {path, callerPath});
            if (!m_host.RunScript(direction, request)) {
                result = 0;
                break;
            }
            doc = m_host.GetActiveDocument();
        } else if (reuse) {
            if (reuse->OpenDocument(path))
                doc = reuse;
        } else {
            doc = m_host.OpenNewDocument(direction, path);
        }
        if (!doc) {
            result = 0;
            break;
        }
        // The window is named after the file the user chose, never after a work file; its path is
        // the pair-document name, so that saving cannot overwrite the original. A file read as it
        // stands (no conversion, re-encoding or filter made a work file of it) names the window
        // itself: a Word, XML or Shift-JIS page shows its own name.
        doc->SetDocTitle(callerPath, false, true);
        if (path == callerPath && preFilter.empty())
            doc->SetWindowTitle(fs::path(callerPath).filename().string());
        // A page is written back in the encoding it was read in unless the user picks another.
        if (type == kHtml || type == kSgml) {
            int32_t read = codePage;
            if (read == 0) {
                std::error_code ec;
                const fs::path sample = CdataFileEncoding::MakeShiftJisWorkFile(env, callerPath, read, false);
                if (!sample.empty()) fs::remove(sample, ec);
            }
            // Plain ASCII says nothing of the encoding the translation needs.
            if (read > 0 && read != 20127 && !CdataMLang::GetCharsetName(read).empty())
                doc->m_strCharset = CdataMLang::GetCharsetName(read);
        }
    } while (false);
    if (result == 0)
        msg.Display(0x102u, kOpenFailed);
    settings.SetCurrentFileType(0);
    deleteAll(m_workFiles);
    return result;
}

int CcmdFile::execOpenProcess(int direction, int32_t type, std::string path, const std::string& preFilter,
                              const std::string& runner, const std::string& insertScript, int32_t codePage)
{
    int result = 1;
    CdataAppParam& settings = m_host.GetSettings();
    CmsgApi& msg = CmsgApi::Shared();
    const std::string typeName = GetFileTypeName(type);
    const std::string callerPath = path;
    CdataNotifexMessages messages;
    DdataFileEnv env = MakeFileEnv(settings, &messages);
    bool encodingFailed = false;
    if (typeName != "tmx") {
        const std::string work = makeWorkFile(path);
        const int32_t r = CdataFileEncoding::ConvertFileEncoding(env, path, work, codePage, true);
        if (r < 0) {
            msg.Display(0x202u, env.lastError);
            encodingFailed = true;
            result = 0;
        } else if (r == CdataFileEncoding::kConverted) {
            path = work;
        }
    }
    if (!encodingFailed && !preFilter.empty()) {
        const std::string work = makeWorkFile(path);
        const CtoolScriptData request = scriptRequest(runner, {}, {}, {}, {preFilter, path, work});
        if (m_host.RunScript(direction, request))
            path = work;
        else {
            trace(__LINE__);
            CtraceApi::TraceFile("CcmdFile::execOpenProcess() フィルタースクリプト実行に失敗(そのまま継続)");
        }
    }
    if (insertScript.empty()) {
        CdocCore* doc = m_host.GetActiveDocument();
        settings.SetCurrentFileType(type);
        result = doc && doc->InsertDocument(path) ? 1 : 0;
    } else {
        const CtoolScriptData request = scriptRequest(insertScript, "Insert", typeName, {}, {path, callerPath});
        if (!m_host.RunScript(direction, request) || encodingFailed)
            result = 0;
    }
    if (result == 0 && !encodingFailed)
        msg.Display(0x102u, kOpenFailed);
    settings.SetCurrentFileType(0);
    deleteAll(m_workFiles);
    return result;
}

void CcmdFile::writeHtmlView(DdataFileEnv& env, const std::string& pairFile, const std::string& title,
                             const std::string& htmlView, int32_t codePage)
{
    const int32_t pageCodePage = codePage == 0 ? 932 : codePage;
    const int r = CfilePairHtml::ExportPairHtml(title, pairFile, htmlView, CdataMLang::GetCharsetName(pageCodePage));
    if (r != CfilePairHtml::kOk) {
        trace(__LINE__);
        CtraceApi::TraceFile("ExportPairHtml(%s) %d\n", htmlView, r);
        return;
    }
    if (pageCodePage == 932)
        return;
    // The page was written in Shift-JIS like the pair text; out of it into the output's code page.
    const std::string temp = CdocReplaceFile::MakeTempBeside(htmlView);
    const int32_t converted = temp.empty() ? CdataFileEncoding::kFailed
                                           : CdataFileEncoding::ConvertFileEncoding(env, htmlView, temp, pageCodePage, false);
    if (converted > 0 || converted == CdataFileEncoding::kReplaced) {
        if (!CdocReplaceFile::Replace(temp, htmlView)) {
            trace(__LINE__);
            CtraceApi::TraceFile("テンプファイルの削除／リネームエラー(%d)%s\n", errno, temp);
        }
    } else if (!temp.empty()) {
        std::remove(temp.c_str());
    }
}

int CcmdFile::execSaveProcess(int direction, const std::string& target, const std::string& postFilter,
                              const std::string& runner, const std::string& outputScript,
                              const std::string& saveTypeName, int32_t codePage, const std::string& title,
                              const std::string& htmlView)
{
    int result = 1;
    CdataAppParam& settings = m_host.GetSettings();
    CmsgApi& msg = CmsgApi::Shared();
    const int32_t saveType = settings.GetCurrentFileType();
    CdocCore* doc = m_host.GetActiveDocument();
    std::string current = target;
    std::string failedFile = target;
    const bool reencode = saveType != kPairDoc && saveType != kTmx && saveType != kXml && !IsOOXMLFileType(saveType) &&
                          codePage != 0 &&
                          codePage != 932 && codePage != 20127;
    CdataNotifexMessages messages;
    DdataFileEnv env = MakeFileEnv(settings, &messages);
    if (!postFilter.empty() || reencode)
        current = makeWorkFile(target);
    if (!doc) {
        result = 0;
    } else if (!outputScript.empty()) {
        const CtoolScriptData request = scriptRequest(outputScript, "Opened", {}, saveTypeName, {current});
        if (!m_host.RunScript(direction, request)) {
            trace(__LINE__);
            CtraceApi::TraceFile("CcmdFile::execSaveProcess() スクリプト実行の失敗(%s)", outputScript);
            result = 0;
        }
        settings.SetCurrentFileType(kPairDoc);
    } else {
        doc->m_strCharset = CdataMLang::GetCharsetName(codePage == 0 ? 932 : codePage);
        // The process tells the user how the save ended, once, below; the writer keeps quiet.
        const CdataSaveNotice::Withhold oneNotice;
        if (!doc->SaveDocument(current)) {
            result = 0;
        } else if (saveType == kPairDoc) {
            doc->SetDocTitle(current, false, true);
        } else {
            // An export is not a save of the pair document.
            if (doc->GetEdit())
                doc->GetEdit()->SetModified(true);
            settings.SetCurrentFileType(kPairDoc);
        }
    }
    if (result == 1 && !postFilter.empty()) {
        const CtoolScriptData request = scriptRequest(runner, {}, {}, saveTypeName, {postFilter, current, target});
        if (!m_host.RunScript(direction, request)) {
            trace(__LINE__);
            CtraceApi::TraceFile("CcmdFile::execSaveProcess() フィルター実行の失敗(%s)", runner);
            // The unfiltered output stays where it was written, and the user is told where.
            failedFile = current;
            m_workFiles.erase(std::find(m_workFiles.begin(), m_workFiles.end(), current));
            result = 0;
        }
        current = target;
    }
    // After a failed save too: the page shows what the pair text holds.
    if (!title.empty() && !htmlView.empty() && strcasecmp(saveTypeName.c_str(), "out") == 0) {
        if (codePage == 20127)
            codePage = 932;
        writeHtmlView(env, current, title, htmlView, codePage);
    }
    if (result == 1 && postFilter.empty() && reencode) {
        // Out of Shift-JIS into a file beside the target, which then takes the target's place.
        const std::string temp = CdocReplaceFile::MakeTempBeside(target);
        const int32_t r = temp.empty() ? CdataFileEncoding::kFailed
                                       : CdataFileEncoding::ConvertFileEncoding(env, current, temp, codePage, false);
        if (r == CdataFileEncoding::kReplaced)
            msg.Display(0x201u, env.lastError);
        bool placed = false;
        // A page declares its encoding: a byte-order mark before its doctype is a stray character
        // to many readers.
        if ((r == CdataFileEncoding::kConverted || r == CdataFileEncoding::kReplaced) && saveType == kHtml &&
            codePage == 65001)
            dropByteOrderMark(temp);
        if (r == CdataFileEncoding::kConverted || r == CdataFileEncoding::kReplaced)
            placed = CdocReplaceFile::Replace(temp, target);
        else if (r == CdataFileEncoding::kNothingToConvert) {
            std::error_code ec;
            placed = fs::copy_file(current, temp, fs::copy_options::overwrite_existing, ec) &&
                     CdocReplaceFile::Replace(temp, target);
        }
        if (!placed) {
            if (!temp.empty())
                std::remove(temp.c_str());
            trace(__LINE__);
            CtraceApi::TraceFile("テンプファイルの削除／リネームエラー(%d)%s\n", errno, temp);
            result = 0;
        }
        current = target;
    }
    if (result == 0) {
        if (saveType == kXml)
            msg.Display(0x2202u, "XMLファイルの保存に失敗しました。(%s)", failedFile);
        else
            msg.Display(0x2202u, 40230, failedFile);
    } else {
        const int id = saveType == kPairDoc ? 40012
                       : saveType == kHtml ? 41203
                       : saveType == kTmx  ? 42105
                       : (saveType >= kXml && saveType <= kXlsx) ? 40014
                                                                : 40009;
        msg.Display(0x100u, id);
    }
    deleteAll(m_workFiles);
    return result;
}
