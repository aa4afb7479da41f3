#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

struct DdataFileEnv;

// File types 1 to 19 (0 unknown, 20 "all files" from a filter), save kinds 1 to 11, the extensions of
// pair documents and exported files, the file-dialog filters and the classification of a path by its
// extension and, for text, by its content. Directions: 0 EJ, 1 JE, -1 unknown or both. Edition index:
// 0 Vo, 1 Ruk, 2 Tesk, 3 Dravon, 4 Mirel. Texts are UTF-8. Thread safety: the functions without an
// environment keep no state; those with one change only it (and GetFileType a TypeScope of its thread).
namespace CdataFileType {

enum : int32_t {
    kUnknown = 0, kPairText = 1, kText = 2, kHtml = 3, kOriginalText = 4, kTranslationText = 5, kPairDoc = 6,
    kPairDocTesk = 7, kSgml = 8, kPairDocRuk = 9, kWord97 = 10, kPdf = 11, kRtf = 12, kCsv = 13, kWork = 14,
    kTmx = 15, kXml = 16, kDocx = 17, kPptx = 18, kXlsx = 19, kAllFiles = 20,
};

enum : int32_t { kCmdInsertFile = 36000, kCmdFileTranslation = 36139, kCmdWebFile = 36203, kCmdOpen = 57601,
                 kCmdSaveAs = 57604 };

// The original-format codes of a pair document that widen the save-as filter.
enum : int32_t { kFormatWord = 0x0500, kFormatPowerPoint = 0x0600, kFormatExcel = 0x0700, kFormatXml = 0x0800 };
// No pair edit control is active.
constexpr int32_t kNoActiveDocument = -1;

// The type that the extension alone gives (0 when no test matches), and the direction of a pair document.
int32_t GetFileTypeOfExtension(const std::filesystem::path& path, int32_t* direction = nullptr);
// The file type of a path; text files are looked at (through a Shift-JIS sample) for their kind, and a
// file with an unknown extension is sniffed: its answer is both the result and the content kind.
int32_t GetFileType(DdataFileEnv& env, const std::filesystem::path& path, int32_t& direction, int32_t& contentKind);
// GetFileType; the current file type becomes the content kind for text, else the type.
int32_t SetCurrentFileType(DdataFileEnv& env, const std::filesystem::path& path);

// Opening one file asks for its type more than once (the open command's checks, the window's title),
// and each ask reads the file. While a scope lives, GetFileType on its thread remembers its answers,
// and an ask for the same path under equal settings (the environment's folders and edition) answers
// the same without reading the file again, unless the file's size or modification time changed.
class TypeScope {
public:
    TypeScope();
    ~TypeScope();
    TypeScope(const TypeScope&) = delete;
    TypeScope& operator=(const TypeScope&) = delete;

private:
    friend int32_t GetFileType(DdataFileEnv&, const std::filesystem::path&, int32_t&, int32_t&);
    struct Dseen {
        std::filesystem::path path;
        std::filesystem::path workFolder, moduleFolder, commonFolder, conversionLibrary;
        int32_t editionIndex;
        std::string editionName;
        uintmax_t size;
        timespec written;
        int32_t type, direction, contentKind;
    };
    TypeScope* m_pOuter;
    std::vector<Dseen> m_seen;
};
// Sets the current file type of a save kind 1 to 11 (0 for others) and answers its short name.
std::string SetSaveFileTypeByFilterIndex(DdataFileEnv& env, int32_t saveKind);
std::string GetFileTypeName(int32_t type);

bool IsImportFileType(int32_t type);
bool IsTextImportFileType(int32_t type);
bool IsConvertFileType(int32_t type);
bool IsXMLFileType(int32_t type);
bool IsOOXMLFileType(int32_t type);
bool IsOpenableFileType(bool dravon, int32_t sourceFlag, int32_t type);
bool IsHtmlViewFile(const std::filesystem::path& path);
// TRUE when the edition name is "Dravon" in any case.
bool IsDravonEdition(const std::string& editionName);

std::string GetDocFileExt(int32_t editionIndex, int32_t direction);
std::string GetUserDicExt(int32_t direction);
std::string GetSaveKindExt(int32_t editionIndex, int32_t direction, int32_t saveKind, bool suffix);
std::string GetSaveFileExt(int32_t editionIndex, int32_t direction, int32_t type, bool suffix);
// The path's folder and file name with the suffix's name part and extension part appended / replaced.
std::filesystem::path ReplaceFileExt(const std::filesystem::path& path, const std::string& suffix);
std::filesystem::path MakeSaveFileName(int32_t editionIndex, int32_t direction, int32_t saveKind,
                                       const std::filesystem::path& path);
std::filesystem::path MakeDocFileName(int32_t editionIndex, int32_t direction, const std::filesystem::path& path);
// The name with every "_ej", then "_je", "_e" and "_j" removed, wherever they occur.
std::string RemoveDirectionSuffix(std::string fileName);

// The filter text of a command ("" for others); activeFormat is the active pair document's
// original-format code, or kNoActiveDocument.
std::string GetFileDialogFilter(int32_t editionIndex, int32_t commandId, int32_t direction, int32_t activeFormat);
std::string GetOpenFileFilter(int32_t direction, int32_t editionIndex);
std::string GetSaveAsFileFilter(int32_t direction, int32_t editionIndex, int32_t activeFormat);
// The file type of a chosen filter name (its text up to the first "("), or 0.
int32_t GetFileTypeOfFilter(int32_t commandId, const std::string& filterName, int32_t activeFormat);

// The kind to open a file as, asking or telling the user where the content and the way of opening differ.
int32_t AskPairFileKind(DdataFileEnv& env, int32_t openMode, const std::string& fileName, int32_t contentKind);
// 1 when a group's first line starts with "--/" in the first 50 lines, else SniffCsvKind; 2 when unreadable.
int32_t SniffTextFileKind(const std::filesystem::path& path);
// 13 when the first records (at most 50 reads) are all pairs of two or more fields, else 2.
int32_t SniffCsvKind(const std::filesystem::path& path);
// 0 for binary or unreadable data, else the text kind of its Shift-JIS sample.
int32_t SniffUnknownFile(DdataFileEnv& env, const std::filesystem::path& path);

}  // namespace CdataFileType
