/*
 * Runs the tool methods that a script calls by name. GetInterface publishes the signatures, and
 * Invoke picks the method, unpacks the arguments and wraps the plain result as an AutoValue. The
 * string members carry state from one call to the next: the file dialog and the file check fill
 * the kind and character set that a script then reads as properties, and trmGetErrMsg reads back
 * m_strErrMsg. Later calls overwrite that text, so a script has to fetch it before its next
 * conversion, encoding or Sed call.
 */
#include "CtaMiroTool.h"

#include "CtaMiroAppDoc.h"
#include "ItaMiroAutoHost.h"
#include "codepage/CodePage.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileEncoding.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataInputFile.h"
#include "modules/data/CdataMLang.h"
#include "modules/data/CdataNotifexMessages.h"
#include "modules/data/CdataWorkFile.h"
#include "modules/data/DdataFileEnv.h"
#include "modules/dataxml/CdataXMLFileServices.h"
#include "rulebox/PatManager.h"
#include "script/pluvo.h"

#include <strings.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;
using automation::AutoInterface;
using automation::AutoResult;
using automation::AutoType;
using automation::AutoValue;

namespace {

// Case is ignored because FileDialog stores "ej" and "je" while CheckFile stores "EJ" and "JE". An
// empty or other kind gives -1, no direction.
int directionOf(const std::string& kind)
{
    if (strcasecmp(kind.c_str(), "ej") == 0)
        return 0;
    if (strcasecmp(kind.c_str(), "je") == 0)
        return 1;
    return -1;
}

// The engine's texts are Shift-JIS; the bus carries UTF-8.
std::string fromShiftJis(const std::string& text)
{
    // A failed conversion gives an empty string, so partly converted text never reaches the
    // script.
    std::string out;
    return codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, text, out) ? out : std::string();
}

}  // namespace

const AutoInterface& CtaMiroTool::GetInterface() const
{
    using T = AutoType;
    // Built once, on the first call, so the returned reference stays valid. The first flag of a
    // row marks a property and the last one a property that can be set: trpKind and trpCharSet,
    // the two that PutProperty stores. Invoke reads arguments by position, so a changed parameter
    // list needs the same change there.
    static const AutoInterface itf{
        kInterface,
        {{"trmOpenFileDialog", false, T::Text, {T::Text, T::Text, T::Text}, false},
         {"trmSaveFileDialog", false, T::Text, {T::Text, T::Text, T::Text}, false},
         {"trmPreProcess", false, T::Int16, {T::Text, T::Text}, false},
         {"trmPostProcess", false, T::Int16, {T::Text, T::Text}, false},
         {"trmConvertDocument", false, T::Int16, {T::Text, T::Text}, false},
         {"trmSed", false, T::Int16, {T::Text, T::Text, T::Text}, false},
         {"trmGetTempName", false, T::Text, {T::Text}, false},
         {"trmDeleteFile", false, T::Int16, {T::Text}, false},
         {"trmCreateDirectory", false, T::Int16, {T::Text}, false},
         {"trmGetErrMsg", false, T::Text, {}, false},
         {"trmRenameFile", false, T::Int16, {T::Text, T::Text}, false},
         {"trmEncodeDocument", false, T::Int16, {T::Text, T::Text, T::Text, T::Int16}, false},
         {"trmCheckFile", false, T::Int16, {T::Text}, false},
         {"trpKind", true, T::Text, {}, true},
         {"trpFileType", true, T::Text, {}, false},
         {"trpCharSet", true, T::Text, {}, true},
         {"trmIsAvailableDMCTextFilter", false, T::Int16, {}, false},
         {"trmAutoAlign", false, T::Int16, {T::Text, T::Text}, false}}};
    return itf;
}

AutoResult CtaMiroTool::Invoke(const std::string& m, const std::vector<AutoValue>& args)
{
    // at() throws std::out_of_range when too few arguments arrive, instead of reading past the end
    // of the vector.
    auto text = [&](size_t i) { return args.at(i).text; };
    if (m == "trmOpenFileDialog" || m == "trmSaveFileDialog")
        return AutoValue(FileDialog(m == "trmOpenFileDialog", text(0), text(1), text(2)));
    if (m == "trmPreProcess" || m == "trmPostProcess")
        return AutoValue(PatternProcess(m == "trmPreProcess", text(0), text(1)));
    if (m == "trmConvertDocument")
        return AutoValue(ConvertDocument(text(0), text(1)));
    if (m == "trmSed")
        return AutoValue(Sed(text(0), text(1), text(2)));
    if (m == "trmGetTempName")
        return AutoValue(GetTempName(text(0)));
    if (m == "trmDeleteFile")
        return AutoValue(static_cast<int16_t>(CdataWorkFile::DeleteFileIfExists(text(0)) ? 1 : 0));
    if (m == "trmCreateDirectory") {
        // The error_code overloads turn file system errors into a 0 answer instead of an
        // exception. A path that already exists answers 1. create_directory makes one level only:
        // for "a/b" with "a" missing the answer is 0.
        std::error_code ec;
        if (fs::exists(text(0), ec))
            return AutoValue(int16_t{1});
        return AutoValue(static_cast<int16_t>(fs::create_directory(text(0), ec) ? 1 : 0));
    }
    if (m == "trmGetErrMsg")
        return AutoValue(m_strErrMsg);
    if (m == "trmRenameFile") {
        std::error_code ec;
        // An existing target file is replaced. On POSIX a move to another file system fails and so
        // answers 0.
        fs::rename(text(0), text(1), ec);
        return AutoValue(static_cast<int16_t>(ec ? 0 : 1));
    }
    if (m == "trmEncodeDocument")
        return AutoValue(EncodeDocument(text(0), text(1), text(2), static_cast<int16_t>(args.at(3).number)));
    if (m == "trmCheckFile")
        return AutoValue(CheckFile(text(0)));
    if (m == "trmIsAvailableDMCTextFilter")
        return AutoValue(int16_t{1});
    // trmAutoAlign does no work.
    return AutoValue(int16_t{0});
}

AutoResult CtaMiroTool::GetProperty(const std::string& property)
{
    if (property == "trpKind")
        return AutoValue(m_strKind);
    if (property == "trpFileType")
        return AutoValue(m_strFileType);
    // Any remaining name answers the character set, so a new property in the table needs its own
    // branch above.
    return AutoValue(m_strCharSet);
}

AutoResult CtaMiroTool::PutProperty(const std::string& property, const AutoValue& value)
{
    // The text is stored unchecked; a kind that directionOf does not know acts later as -1.
    if (property == "trpKind")
        m_strKind = value.text;
    else
        m_strCharSet = value.text;
    return {};
}

std::string CtaMiroTool::FileDialog(bool open, const std::string& path, const std::string& title,
                                    const std::string& filter)
{
    // This state is reset before the dialog is shown, so a cancelled dialog leaves no script file,
    // no script document and the default character set. m_strKind changes only after a choice.
    g_nScriptFileState = 0;
    g_pScriptDoc = nullptr;
    m_strCharSet = CdataMLang::GetCharsetName(open ? codepage::kUSASCII : codepage::kShiftJIS);
    const int direction = directionOf(m_strKind);
    CdataAppParam& settings = m_appDoc.GetHost().GetSettings();
    const fs::path p(path);
    const std::string filterText =
        !filter.empty() ? filter
                        : CdataFileType::GetFileDialogFilter(CdataAppParam::GetEditionIndex(), open ? 57601 : 57604,
                                                             open ? -1 : direction, CdataFileType::kNoActiveDocument);
    // Opening and saving have separate keys, so each remembers its own place.
    const std::string key = open ? "FileOpenOnScript" : "FileSaveAsOnScript";
    std::string folder;
    settings.GetDialogString(key, "Dir", folder, settings.GetPath().m_strUserPath);
    // These two go in as starting values and are read back after the dialog, which may have
    // changed them.
    int chosenDirection = direction;
    int32_t codePage = open ? codepage::kUSASCII : codepage::kShiftJIS;
    const std::string result = m_appDoc.GetHost().ScriptFileDialog(
        direction, open, p.filename().string(), p.extension().string(), title, filterText, folder, chosenDirection,
        codePage);
    if (result.empty())
        return result;
    settings.SetDialogString(key, "Dir", result);
    g_nScriptFileState = open ? 1 : 2;
    m_strKind = chosenDirection == 0 ? "ej" : chosenDirection == 1 ? "je" : "";
    m_strCharSet = CdataMLang::GetCharsetName(codePage);
    // Set only when opening: direction 0 with US-ASCII gives 1, while direction 0 with Shift-JIS,
    // or direction 1, gives 0. Saving leaves the earlier value.
    if (open)
        m_appDoc.m_nAsciiText = chosenDirection == 0 && codePage == codepage::kUSASCII ? 1 : 0;
    return result;
}

int16_t CtaMiroTool::PatternProcess(bool pre, const std::string& input, const std::string& output)
{
    // The application object's direction counts, not the tool's trpKind.
    const int direction = m_appDoc.GetKind();
    // The mask keeps the index within 0 and 1: -1 & 1 is 1. For such a direction the folder goes
    // unused, since no pattern manager is made below.
    const std::string folder = m_appDoc.GetHost().GetSettings().GetPath().m_strSystemSubPath[direction & 1];
    std::unique_ptr<Kelmora::PatManager> patterns;
    if (direction == 0)
        patterns = std::make_unique<Kelmora::PatManagerEJ>(folder);
    else if (direction == 1)
        patterns = std::make_unique<Kelmora::PatManagerJE>(folder);
    // The null test comes first because directions other than 0 and 1 have no manager; a failed
    // Init also answers 0.
    if (!patterns || !patterns->Init(""))
        return 0;
    patterns->SetCatalogFile("");
    const bool ok = pre ? patterns->PreProcess(input, output) : patterns->PostProcess(input, output, 84);
    return ok ? 1 : 0;
}

int16_t CtaMiroTool::ConvertDocument(const std::string& input, const std::string& output)
{
    CdataAppParam& settings = m_appDoc.GetHost().GetSettings();
    DdataFileEnv env = MakeFileEnv(settings, nullptr);
    int32_t direction = -1;
    int32_t content = 0;
    const int32_t type = CdataFileType::GetFileType(env, input, direction, content);
    const bool dravon = strcasecmp(settings.GetEditionName().c_str(), "Dravon") == 0;
    // This edition takes PDF files alone; the others take whatever IsConvertFileType accepts. A
    // refused file answers -1 before anything is converted.
    if (dravon ? type != CdataFileType::kPdf : !CdataFileType::IsConvertFileType(type)) {
        m_strErrMsg = "変換対象のファイル種別ではありません";
        return -1;
    }
    CdataXMLFileServices xml(env, [] {});
    CdataInputFile files(env, xml);
    const int32_t result = files.ConvertTextFile(input, output);
    // The conversion reports its error text through env, so env has to live until here. Success
    // clears the text of an earlier failure.
    m_strErrMsg = result != 0 ? env.lastError : std::string();
    return static_cast<int16_t>(result);
}

int16_t CtaMiroTool::Sed(const std::string& script, const std::string& input, const std::string& output)
{
    m_strErrMsg.clear();
    // Empty names would have the engine read the program's standard input or write its output.
    if (script.empty() || input.empty() || output.empty()) {
        m_strErrMsg = "script, input and output files are needed";
        return -1;
    }
    const int status = pluvo(script.c_str(), input.c_str(), output.c_str(), nullptr, nullptr);
    // The message is read after successful runs too; a null one becomes empty text.
    const char* message = pluvoerrmsg();
    m_strErrMsg = message ? fromShiftJis(message) : std::string();
    // Only the low 16 bits reach the script: 65537 arrives as 1, and -1 stays -1.
    return static_cast<int16_t>(status & 0xFFFF);
}

std::string CtaMiroTool::GetTempName(const std::string& folder)
{
    const auto& path = m_appDoc.GetHost().GetSettings().GetPath();
    return CdataWorkFile::MakeWorkFileName(path.m_strWorkPath, {}, "SCR", "", folder).string();
}

int16_t CtaMiroTool::EncodeDocument(const std::string& input, const std::string& output, const std::string& charset,
                                    int16_t fromShiftJis)
{
    m_strErrMsg.clear();
    DdataFileEnv env = MakeFileEnv(m_appDoc.GetHost().GetSettings(), nullptr);
    const int32_t codePage = charset.empty() ? 0 : CdataMLang::GetCodePageOfCharset(charset);
    // The last argument is the script's flag turned round: fromShiftJis 0 passes true, any other
    // value false. Inside this method the parameter hides the helper function of the same name.
    const int32_t result = CdataFileEncoding::ConvertFileEncoding(env, input, output, codePage, fromShiftJis == 0);
    // Only negative results count as failures; a positive one goes back to the script with an
    // empty error text.
    if (result < 0)
        m_strErrMsg = env.lastError;
    return static_cast<int16_t>(result);
}

int16_t CtaMiroTool::CheckFile(const std::string& path)
{
    ItaMiroAutoHost& host = m_appDoc.GetHost();
    DdataFileEnv env = MakeFileEnv(host.GetSettings(), nullptr);
    int32_t direction = -1;
    int32_t content = 0;
    int32_t type = CdataFileType::GetFileType(env, path, direction, content);
    if (type == CdataFileType::kUnknown) {
        m_strErrMsg = kUnknownTypeText;
        return -1;
    }
    // The content found inside the file wins over its outer type: type 3 with content 7 is read as
    // 7, while content 0 leaves 3.
    if (content != 0 && content != type)
        type = content;
    CdataXMLFileServices xml(env, [] {});
    CdataInputFile files(env, xml);
    int32_t codePage = 0;
    int32_t japanese = -1;
    if (!files.ConvertInputFile(path, type, codePage, japanese)) {
        m_strErrMsg = env.lastError;
        return -1;
    }
    // A direction reported by GetFileType is kept. Otherwise the converted text decides, 1 for
    // Japanese and 0 for not, and if that is still -1 the active child window's direction is used.
    if (direction < 0)
        direction = japanese == 1 ? 1 : japanese == 0 ? 0 : host.GetActiveChildDirection();
    // The three properties are written only here, after every check has passed, so a failed check
    // leaves the earlier values in place.
    m_strKind = direction == 0 ? "EJ" : direction == 1 ? "JE" : "";
    m_strFileType = CdataFileType::GetFileTypeName(type);
    m_strCharSet = CdataMLang::GetCharsetName(codePage);
    return 0;
}
