/*
 * Turns an Office package into Shift-JIS copies of its text parts and back again. GetOOXMLDocument
 * unzips into a new folder, lists the parts by probing fixed paths, and runs each through
 * re-encoding and tag preparation. SetOOXMLDocument reverses this for the translated files, copies
 * them over the unpacked parts and zips the folder. The two halves are tied together by the list
 * entries, whose kind and number tell which part a translated file replaces. The unpacked folder,
 * the part list and the code page from the first call must therefore be kept for the second.
 */
#include "modules/data/CdataOOXMLPackage.h"

#include "modules/data/CdataFileEncoding.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataMLang.h"
#include "modules/data/CdataWorkFile.h"
#include "modules/data/CdataXMLServices.h"
#include "modules/data/DdataFileEnv.h"
#include "modules/settings/CzipArchive.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace CdataOOXMLPackage {
namespace {

constexpr int32_t kNotAZipArchive = 114;

// The values index kPaths, form the ranges in MarkerOf and are written into the list entries as
// text. A new kind needs a row in the table, a wider bound in PartPathFormat and a place in a
// MarkerOf range.
enum Kind : int32_t {
    kCore = 0, kDocument = 1, kHeader = 2, kFooter = 3, kFootnotes = 4, kEndnotes = 5, kWordComments = 6,
    kSlide = 7, kNotes = 8, kSlideComments = 9, kSharedStrings = 10, kSheetComments = 11, kDrawing = 12,
};

// The path of each part kind below the package folder; "%d" is the part's number.
const char* PartPathFormat(int32_t kind)
{
    static constexpr const char* kPaths[] = {
        "docProps/core.xml",    "word/document.xml",  "word/header%d.xml",      "word/footer%d.xml",
        "word/footnotes.xml",   "word/endnotes.xml",  "word/comments.xml",      "ppt/slides/slide%d.xml",
        "ppt/notesSlides/notesSlide%d.xml", "ppt/comments/comment%d.xml", "xl/sharedStrings.xml",
        "xl/comments%d.xml",    "xl/drawings/drawing%d.xml",
    };
    return kind >= 0 && kind <= 12 ? kPaths[kind] : nullptr;
}

// The slashes on both sides make the marker match a whole folder name, not a part of a longer one.
const char* MarkerOf(int32_t kind)
{
    if (kind == kCore)
        return "/docProps/";
    if (kind >= kDocument && kind <= kWordComments)
        return "/word/";
    if (kind >= kSlide && kind <= kSlideComments)
        return "/ppt/";
    if (kind >= kSharedStrings && kind <= kDrawing)
        return "/xl/";
    return nullptr;
}

// The kind must be 0 to 12, since PartPathFormat answers null for others. Kind 2 with number 2
// gives "word/header2.xml"; a path without "%d" ignores the number, which is why such parts are
// listed with 0.
fs::path PartPath(const fs::path& folder, int32_t kind, int32_t number)
{
    char relative[128];
    std::snprintf(relative, sizeof relative, PartPathFormat(kind), static_cast<int>(number));
    return folder / relative;
}

std::string Entry(const fs::path& path, int32_t kind, int32_t number)
{
    return path.string() + "*" + std::to_string(kind) + "*" + std::to_string(number);
}

bool Exists(const fs::path& path)
{
    // With the error code overload a path that cannot be examined counts as missing instead of
    // throwing.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Appends the part when its file exists.
bool AddIfExists(const fs::path& folder, int32_t kind, int32_t number, std::vector<std::string>& parts)
{
    const fs::path path = PartPath(folder, kind, number);
    if (!Exists(path))
        return false;
    parts.push_back(Entry(path, kind, number));
    return true;
}

// Appends the numbered parts from 1 up to the first missing number.
void AddSeries(const fs::path& folder, int32_t kind, std::vector<std::string>& parts)
{
    for (int32_t n = 1; AddIfExists(folder, kind, n, parts); ++n) {
    }
}

// Only the first "%s" is replaced and the result is not scanned again, so percent signs in a file
// name come through unchanged.
std::string Formatted(const char* format, const std::string& argument)
{
    std::string text(format);
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, argument);
    return text;
}

std::string FormattedNumber(const char* format, int number)
{
    std::string text(format);
    const size_t at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(number));
    return text;
}

std::string LoadMessage(const DdataFileEnv& env, int32_t id)
{
    return env.messages ? env.messages->LoadString(id) : std::string();
}

// Drops the unpacked folder after a failure, so that nothing of a broken package stays.
bool FailUnpacked(DdataFileEnv& env, fs::path& folder, const std::string& errorText)
{
    // The folder is deleted before its name is cleared, because folder refers to the caller's
    // variable and is the only record of the path here.
    CdataWorkFile::DeleteFolder(folder);
    folder.clear();
    env.lastError = errorText;
    return false;
}

bool CanOpenForReading(DdataFileEnv& env, const fs::path& package)
{
    std::FILE* file = std::fopen(package.c_str(), "rb");
    if (file) {
        std::fclose(file);
        return true;
    }
    // errno is saved at once, before another library call can change it.
    const int cause = errno;
    if (cause == EBUSY || cause == ETXTBSY)
        env.lastError = "他のアプリケーションでファイルが開かれているか、ファイルが壊れているため開けません。";
    else
        env.lastError = std::string(std::strerror(cause)).substr(0, 255);
    return false;
}

// An unknown file type adds nothing to the list and is not an error here.
size_t ListPartsOf(int32_t fileType, const fs::path& folder, bool mainPartOnly, std::vector<std::string>& parts)
{
    switch (fileType) {
    case CdataFileType::kDocx: return ListWordParts(folder, mainPartOnly, parts);
    case CdataFileType::kPptx: return ListPresentationParts(folder, mainPartOnly, parts);
    case CdataFileType::kXlsx: return ListWorkbookParts(folder, mainPartOnly, parts);
    default: return parts.size();
    }
}

// Re-encodes one part into Shift-JIS and prepares its tags into copy. On a failed re-encoding
// errorFile names the tool's output.
bool ConvertPart(DdataFileEnv& env, CdataXMLServices& xml, const fs::path& part, fs::path& copy,
                 fs::path& errorFile)
{
    // Two steps with a file between them: ConvertFormat writes the Shift-JIS intermediate, and
    // ReplacePreTag makes the importer's copy from it. The intermediate is deleted on every way
    // out.
    const fs::path intermediate = CdataWorkFile::MakeUniqueFileName(env.workFolder, "midf", ".xml");
    errorFile = CdataWorkFile::MakeUniqueFileName(env.workFolder, "xmllinterr", ".txt");
    if (!xml.ConvertFormat(part, intermediate, "Shift_JIS", errorFile)) {
        CdataWorkFile::DeleteFileIfExists(intermediate);
        return false;
    }
    CdataWorkFile::DeleteFileIfExists(errorFile);
    // An empty errorFile tells the caller that the re-encoding worked, so a later failure comes
    // from the tag step and has no tool output to name.
    errorFile.clear();
    copy = CdataWorkFile::MakeUniqueFileName(env.workFolder, "ooxf", ".xml");
    const bool prepared = xml.ReplacePreTag(intermediate, copy);
    CdataWorkFile::DeleteFileIfExists(intermediate);
    if (!prepared)
        CdataWorkFile::DeleteFileIfExists(copy);
    return prepared;
}

// Turns one translated part back into the package's form; puts it in place of its part.
bool RestorePart(DdataFileEnv& env, CdataXMLServices& xml, const std::string& entry,
                 const std::vector<std::string>& parts, const std::string& charset, const fs::path& folder)
{
    // Runs the steps of ConvertPart backwards: the tags are turned back first, while the text is
    // still as the importer left it, and then the file is encoded in the package's charset.
    fs::path file;
    int32_t kind = 0, number = 0;
    if (!SplitPartEntry(entry, file, kind, number) || !Exists(file)) {
        env.Trace(Formatted("CdataAppParam::SetOOXMLDocument() %s が見つからない", file.string()));
        return false;
    }
    const fs::path intermediate = CdataWorkFile::MakeUniqueFileName(env.workFolder, "midf", ".xml");
    if (!xml.ReplacePostTag(file, intermediate)) {
        CdataWorkFile::DeleteFileIfExists(intermediate);
        return false;
    }
    const fs::path copy = CdataWorkFile::MakeUniqueFileName(env.workFolder, "ooxf", ".xml");
    const fs::path errorFile = CdataWorkFile::MakeUniqueFileName(env.workFolder, "xmllinterr", ".txt");
    const bool encoded = xml.ConvertFormat(intermediate, copy, charset, errorFile);
    CdataWorkFile::DeleteFileIfExists(intermediate);
    // The error file is left on disk in this case, because the trace line names it.
    if (!encoded) {
        CdataWorkFile::DeleteFileIfExists(copy);
        env.Trace(Formatted("CdataAppParam::SetOOXMLDocument() xmllintコマンドエラー (%s)", errorFile.string()));
        return false;
    }
    CdataWorkFile::DeleteFileIfExists(errorFile);
    fs::path target;
    // The translated file has a path of its own, so its part is found by kind and number, and the
    // target is built from that part's path.
    for (const std::string& part : parts) {
        fs::path partPath;
        int32_t partKind = 0, partNumber = 0;
        if (SplitPartEntry(part, partPath, partKind, partNumber) && partKind == kind && partNumber == number) {
            target = GetPackagePartPath(folder, part);
            break;
        }
    }
    std::error_code ec;
    // The unpacked original is still at the target, so the copy would fail without
    // overwrite_existing.
    if (!target.empty())
        fs::copy_file(copy, target, fs::copy_options::overwrite_existing, ec);
    CdataWorkFile::DeleteFileIfExists(copy);
    return !ec;
}

}  // namespace

bool SplitPartEntry(const std::string& entry, fs::path& path, int32_t& kind, int32_t& number)
{
    // From the right: a path may hold a "*" of its own.
    const size_t second = entry.rfind('*');
    // "/w/a*b/word/header2.xml*2*2" splits at the last two stars into the path
    // "/w/a*b/word/header2.xml", kind 2 and number 2. A star at position 0 is ruled out first,
    // since second - 1 would wrap round to npos and search the whole text.
    const size_t first = second == std::string::npos || second == 0 ? std::string::npos : entry.rfind('*', second - 1);
    if (first == std::string::npos)
        return false;
    // stoi throws on text that is no number or is out of range; both cases become false. The kind
    // may already be set when the number fails, so the outputs count only after true.
    try {
        kind = std::stoi(entry.substr(first + 1, second - first - 1));
        number = std::stoi(entry.substr(second + 1));
    } catch (const std::exception&) {
        return false;
    }
    path = entry.substr(0, first);
    return true;
}

size_t ListWordParts(const fs::path& folder, bool mainPartOnly, std::vector<std::string>& parts)
{
    if (mainPartOnly) {
        AddIfExists(folder, kDocument, 0, parts);
        return parts.size();
    }
    // The core properties go first and the main part second; GetOOXMLDocument relies on this order
    // when it picks the part for the code page.
    AddIfExists(folder, kCore, 0, parts);
    AddIfExists(folder, kDocument, 0, parts);
    AddSeries(folder, kHeader, parts);
    AddSeries(folder, kFooter, parts);
    for (int32_t kind : {kFootnotes, kEndnotes, kWordComments})
        AddIfExists(folder, kind, 0, parts);
    return parts.size();
}

size_t ListPresentationParts(const fs::path& folder, bool mainPartOnly, std::vector<std::string>& parts)
{
    if (mainPartOnly) {
        AddIfExists(folder, kSlide, 1, parts);
        return parts.size();
    }
    AddIfExists(folder, kCore, 0, parts);
    for (int32_t n = 1; AddIfExists(folder, kSlide, n, parts); ++n) {
        // Notes and comments follow their slide, which keeps the text of one slide together. Their
        // absence is ignored; only a missing slide ends the loop.
        AddIfExists(folder, kNotes, n, parts);
        AddIfExists(folder, kSlideComments, n, parts);
    }
    return parts.size();
}

size_t ListWorkbookParts(const fs::path& folder, bool mainPartOnly, std::vector<std::string>& parts)
{
    if (mainPartOnly) {
        AddIfExists(folder, kSharedStrings, 0, parts);
        return parts.size();
    }
    AddIfExists(folder, kCore, 0, parts);
    AddIfExists(folder, kSharedStrings, 0, parts);
    AddSeries(folder, kSheetComments, parts);
    AddSeries(folder, kDrawing, parts);
    return parts.size();
}

fs::path GetPackagePartPath(const fs::path& folder, const std::string& entry)
{
    fs::path path;
    int32_t kind = 0, number = 0;
    if (!SplitPartEntry(entry, path, kind, number))
        return {};
    const char* marker = MarkerOf(kind);
    const std::string text = path.string();
    // The search runs from the right, so a "/word/" higher up in the path, such as a user's folder
    // of that name, is not taken for the package's own.
    const size_t at = marker ? text.rfind(marker) : std::string::npos;
    if (at == std::string::npos)
        return {};
    // The strings are joined directly because the tail starts with a slash: the path operator
    // would take it as absolute and drop the folder. With the folder "/t/b", the entry
    // "/t/a/word/header2.xml*2*2" gives "/t/b/word/header2.xml".
    return fs::path(folder.string() + text.substr(at));
}

bool GetOOXMLDocument(DdataFileEnv& env, CdataXMLServices& xml, int32_t fileType, const fs::path& package,
                      bool mainPartOnly, std::vector<fs::path>& converted, std::vector<std::string>& parts,
                      int32_t& codePage, fs::path& folder)
{
    if (env.messages)
        env.messages->DisplayText(kMsgStatus, "ファイルをチェックしています。");
    // Checked before anything is unpacked, so a locked or unreadable package gets its own message
    // and no folder is made.
    if (!CanOpenForReading(env, package))
        return false;
    codePage = 0;
    converted.clear();
    folder = CdataWorkFile::MakeUniqueFolderName(env.workFolder, "ooxd");
    CzipArchive unzip(CzipArchive::kUnzip, package, folder);
    if (!unzip.Execute()) {
        const int32_t error = unzip.GetErrorNumber();
        env.Trace(FormattedNumber("CdataAppParam::GetOOXMLDocument() エラー %d", error));
        // A partial extraction leaves nothing behind; the folder argument keeps its name.
        CdataWorkFile::DeleteFolder(folder);
        // Error 114 gets the message about a password: an Office document encrypted with one is no
        // longer a plain zip. Other errors get the general text.
        env.lastError = error == kNotAZipArchive
                            ? "パスワードが設定されたドキュメントです。\r\n該当ファイルの対応アプリケーションで、パスワードの解除が必要です。"
                            : LoadMessage(env, kPartMissingMessage);
        return false;
    }
    // The list functions append and the loop below handles every entry, so parts should come in
    // empty; otherwise converted and the new entries do not line up.
    ListPartsOf(fileType, folder, mainPartOnly, parts);
    for (size_t i = 0; i < parts.size(); ++i) {
        fs::path part;
        int32_t kind = 0, number = 0;
        SplitPartEntry(parts[i], part, kind, number);
        if (!Exists(part)) {
            env.Trace(Formatted("CdataAppParam::GetOOXMLDocument() %s が見つからない", part.string()));
            return FailUnpacked(env, folder, LoadMessage(env, kPartMissingMessage));
        }
        // The code page is read from one part only. A list that begins with the core properties
        // has the main part at index 1; a list of one entry has it at index 0.
        if (i == (parts.size() > 1 ? 1u : 0u))
            CdataFileEncoding::GetXMLFileCodePage(env, part, codePage);
        fs::path copy, errorFile;
        if (!ConvertPart(env, xml, part, copy, errorFile)) {
            if (!errorFile.empty())
                env.Trace(Formatted("CdataAppParam::GetOOXMLDocument() xmllintコマンドエラー (%s)", errorFile.string()));
            // Copies of earlier parts stay listed in converted, where the caller finds them for
            // deletion.
            return FailUnpacked(env, folder, LoadMessage(env, kPartMissingMessage));
        }
        converted.push_back(copy);
    }
    return true;
}

bool SetOOXMLDocument(DdataFileEnv& env, CdataXMLServices& xml, const fs::path& package,
                      const std::vector<std::string>& translated, const std::vector<std::string>& parts,
                      int32_t codePage, const fs::path& folder)
{
    // One charset serves all translated parts.
    const std::string charset = CdataMLang::GetCharsetName(codePage);
    // All parts are put back before the zip step starts, so a failure here leaves the package file
    // untouched.
    for (const std::string& entry : translated) {
        if (!RestorePart(env, xml, entry, parts, charset, folder))
            return false;
    }
    CzipArchive zip(CzipArchive::kZip, package, folder);
    if (!zip.Execute()) {
        env.Trace(FormattedNumber("CdataAppParam::SetOOXMLDocument() 圧縮エラー %d", zip.GetErrorNumber()));
        return false;
    }
    // The translated files are deleted only after the packing succeeded; after a failure they are
    // still there.
    for (const std::string& entry : translated) {
        fs::path file;
        int32_t kind = 0, number = 0;
        if (SplitPartEntry(entry, file, kind, number))
            CdataWorkFile::DeleteFileIfExists(file);
    }
    return true;
}

}  // namespace CdataOOXMLPackage
