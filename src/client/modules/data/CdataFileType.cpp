/*
 * Works out what kind of file a path names, first from its extension and then, for text and
 * unknown extensions, from its content, and turns kinds into names, extensions and dialog filters.
 * GetFileType is the way in: it asks LookAtFileType, which converts a sample to Shift-JIS where
 * needed and passes it to the sniffers. While a TypeScope lives on the thread, answers for
 * unchanged regular files are kept in it and given again. The filter builders and
 * GetFileTypeOfFilter share the entry constants, because a chosen filter is recognised by its name
 * alone. Results about the current file go into env.currentFileType.
 */
#include "modules/data/CdataFileType.h"

#include "modules/data/CdataCsvRecord.h"
#include "modules/data/CdataFileEncoding.h"
#include "modules/data/CdataFileHead.h"
#include "modules/data/CdataWorkFile.h"
#include "modules/data/DdataFileEnv.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <istream>
#include <strings.h>

namespace fs = std::filesystem;

namespace CdataFileType {
namespace {

// The edition index for which the open and file translation filters leave out the XML, Office and
// RTF entries. Its pair document extensions are those of index 0.
constexpr int32_t kDravon = 3;
constexpr int kSniffLines = 50;
// Counts records, not lines: a quoted field may hold line breaks, so it is a limit apart from
// kSniffLines.
constexpr int kSniffReads = 50;
// Bounds only the binary check of SniffUnknownFile; the text sniffers stop by lines or records
// instead.
constexpr size_t kSniffBytes = 4096;

// Replaces each "%s" of the format with the next argument.
std::string Format(std::string_view format, std::initializer_list<std::string_view> args)
{
    // Inserted text is not scanned again, so a "%s" within a file name stays as it is. A
    // placeholder with no argument left is copied unchanged, and surplus arguments are ignored.
    std::string out;
    auto arg = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && arg != args.end()) {
            out += *arg++;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::string Lower(std::string text)
{
    // The parameter is unsigned char because tolower is undefined for negative values, which the
    // bytes of a Japanese name would be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Filter entries, each "description|patterns|".
constexpr const char* kTextEntry = "テキストファイル (*.txt)|*.txt|";
// GetFileTypeOfFilter tells entries apart by the text before the first "(", so two entries that
// mean different types need different text there, not just different patterns.
constexpr const char* kTranslationTextEntry = "訳文ファイル (*.txt)|*.txt|";
constexpr const char* kOriginalTextEntry = "原文ファイル (*.txt)|*.txt|";
constexpr const char* kHtmlEntry = "HTMLファイル (*.htm *.html)|*.htm;*.html|";
constexpr const char* kHtmlTranslationEntry = "HTMLファイル[訳文] (*.htm *.html)|*.htm;*.html|";
constexpr const char* kPairTextEntry = "対訳ファイル (*.txt *.out)|*.txt;*.out|";
constexpr const char* kCommaPairsEntry = "対訳ファイル[カンマ区切り] (*.csv *.txt)|*.csv;*.txt|";
constexpr const char* kXmlEntry = "XMLファイル (*.xml)|*.xml|";
constexpr const char* kWordEntry = "Wordファイル (*.docx)|*.docx|";
constexpr const char* kPowerPointEntry = "PowerPointファイル (*.pptx)|*.pptx|";
constexpr const char* kExcelEntry = "Excelファイル (*.xlsx)|*.xlsx|";
constexpr const char* kWord97Entry = "Word 97-2003 ファイル (*.doc)|*.doc|";
constexpr const char* kPdfEntry = "PDFファイル (*.pdf)|*.pdf|";
constexpr const char* kRtfEntry = "RTFファイル (*.rtf)|*.rtf|";
constexpr const char* kTmxEntry = "TMXファイル (*.tmx)|*.tmx|";
constexpr const char* kAllFilesEntry = "全てのファイル (*.*)|*.*|";
constexpr const char* kPairDocFormat = "%s翻訳ファイル (%s)|%s|";
// Its name equals that of kPairDocFormat with an empty prefix, so one row in GetFileTypeOfFilter
// recognises both the two-direction entry and the one-direction entry.
constexpr const char* kPairDocsBothFormat = "翻訳ファイル (%s %s)|%s;%s|";
// The input entries below begin with the same name, so the row that GetFileTypeOfFilter builds
// from this one stands for them too.
constexpr const char* kInputPairsEntry = "入力ファイル (*.txt *.out *.csv *.tmx)|*.txt;*.out;*.csv;*.tmx|";
// The first placeholder takes the list with spaces, for display, and the second takes the same
// list with semicolons, as patterns.
constexpr const char* kInputSourcesFormat =
    "入力ファイル (%s *.txt *.html *.docx *.pptx *.xlsx *.doc *.pdf *.rtf)|%s;*.txt;*.htm;*.html;*.docx;*.pptx;*.xlsx;"
    "*.doc;*.pdf;*.rtf|";
constexpr const char* kInputSourcesDravonFormat = "入力ファイル (%s *.txt *.html *.pdf)|%s;*.txt;*.htm;*.html;*.pdf|";
constexpr const char* kInputOneFormat =
    "入力ファイル (%s *.txt *.out *.csv *.html *.xml *.docx *.pptx *.xlsx *.doc *.pdf *.rtf *.tmx)|%s;*.txt;*.out;"
    "*.csv;*.htm;*.html;*.xml;*.docx;*.pptx;*.xlsx;*.doc;*.pdf;*.rtf;*.tmx|";
constexpr const char* kInputOneDravonFormat =
    "入力ファイル (%s *.txt *.out *.csv *.html *.pdf *.tmx)|%s;*.txt;*.out;*.csv;*.htm;*.html;*.pdf;*.tmx|";
constexpr const char* kInputBothFormat =
    "入力ファイル (%s %s *.txt *.out *.csv *.html *.xml *.docx *.pptx *.xlsx *.doc *.pdf *.rtf *.tmx)|%s;%s;*.txt;"
    "*.out;*.csv;*.htm;*.html;*.xml;*.docx;*.pptx;*.xlsx;*.doc;*.pdf;*.rtf;*.tmx|";
constexpr const char* kInputBothDravonFormat =
    "入力ファイル (%s %s *.txt *.out *.csv *.html *.pdf *.tmx)|%s;%s;*.txt;*.out;*.csv;*.htm;*.html;*.pdf;*.tmx|";
constexpr const char* kWebEntries =
    "HTMLファイル |*.htm;*.html|テキストファイル |*.txt|PDFファイル |*.pdf|画像ファイル |*.bmp;*.jpg;*.gif;*.png|";

struct PairDocLists {
    const char* ejList;
    const char* jeList;
};

// The edition's own extension comes first in each list, in step with GetDocFileExt: index 1 starts
// with .emh, index 2 with .eph, and the rest with .edh.
PairDocLists ListsOf(int32_t editionIndex)
{
    switch (editionIndex) {
    case 1: return {"*.emh *.edh *.eph", "*.jmh *.jdh *.jph"};
    case 2: return {"*.eph *.edh *.emh", "*.jph *.jdh *.jmh"};
    default: return {"*.edh *.eph *.emh", "*.jdh *.jph *.jmh"};
    }
}

std::string ListOf(int32_t editionIndex, int32_t direction)
{
    const PairDocLists lists = ListsOf(editionIndex);
    // A direction other than 1, -1 included, gets the EJ list. GetDocFileExt differs: it answers
    // an empty string for -1.
    return direction == 1 ? lists.jeList : lists.ejList;
}

std::string PatternsOf(std::string list)
{
    // "*.edh *.eph *.emh" becomes "*.edh;*.eph;*.emh". This holds only while the lists separate
    // patterns by exactly one space.
    std::replace(list.begin(), list.end(), ' ', ';');
    return list;
}

// Edition 0, direction 1 and prefix "JE " give "JE 翻訳ファイル (*.jdh *.jph *.jmh)|*.jdh;*.jph;*.jmh|".
std::string PairDocEntry(int32_t editionIndex, int32_t direction, std::string_view prefix)
{
    const std::string list = ListOf(editionIndex, direction);
    return Format(kPairDocFormat, {prefix, list, PatternsOf(list)});
}

std::string PairDocsBothEntry(int32_t editionIndex)
{
    const std::string ej = ListOf(editionIndex, 0), je = ListOf(editionIndex, 1);
    // Both display lists come before both pattern lists, because Format fills the placeholders
    // strictly from left to right.
    return Format(kPairDocsBothFormat, {ej, je, PatternsOf(ej), PatternsOf(je)});
}

std::string OneDirectionInput(std::string_view format, int32_t editionIndex, int32_t direction)
{
    const std::string list = ListOf(editionIndex, direction);
    return Format(format, {list, PatternsOf(list)});
}

std::string BothDirectionsInput(std::string_view format, int32_t editionIndex)
{
    const std::string ej = ListOf(editionIndex, 0), je = ListOf(editionIndex, 1);
    return Format(format, {ej, je, PatternsOf(ej), PatternsOf(je)});
}

std::string Join(std::initializer_list<std::string_view> entries)
{
    std::string filter;
    for (std::string_view entry : entries)
        filter += entry;
    // Each entry already ends with its own "|", so this one makes the double bar that closes the
    // filter.
    return filter + "|";
}

// The name of a filter entry: its text up to, not including, its first "(".
std::string NameOf(std::string_view entry)
{
    // The space before the bracket stays in the name, as in "XMLファイル ". Without a bracket find
    // gives npos and the whole text is the name.
    return std::string(entry.substr(0, entry.find('(')));
}

std::string InsertFilter()
{
    return Join({kInputPairsEntry, kPairTextEntry, kCommaPairsEntry, kTranslationTextEntry, kTextEntry, kTmxEntry,
                 kAllFilesEntry});
}

std::string FileTranslationFilter(int32_t editionIndex, int32_t direction)
{
    const std::string pairDoc = PairDocEntry(editionIndex, direction, "");
    if (editionIndex == kDravon)
        return Join({OneDirectionInput(kInputSourcesDravonFormat, editionIndex, direction), kTextEntry, kHtmlEntry,
                     kPdfEntry, pairDoc, kAllFilesEntry});
    return Join({OneDirectionInput(kInputSourcesFormat, editionIndex, direction), kTextEntry, kHtmlEntry, kWordEntry,
                 kPowerPointEntry, kExcelEntry, kWord97Entry, kPdfEntry, kRtfEntry, pairDoc, kAllFilesEntry});
}

// The extensions of the save kinds 2 to 6 and 8 to 11 without suffix, with the EJ suffix and with the JE suffix.
struct SaveKindExt {
    // saveKind is the key for GetSaveKindExt and fileType the key for GetSaveFileExt; both
    // searches take the first row that fits.
    int32_t saveKind;
    int32_t fileType;
    const char* plain;
    const char* ej;
    const char* je;
};

// For single-language output the suffix names the language of the text: with direction 0 a
// translation gets _j and the original text _e. Pair formats hold both languages and get _ej or
// _je.
constexpr SaveKindExt kSaveKindExts[] = {
    {2, kPairText, ".txt", "_ej.txt", "_je.txt"},     {3, kCsv, ".csv", "_ej.csv", "_je.csv"},
    {4, kTranslationText, ".txt", "_j.txt", "_e.txt"}, {5, kOriginalText, ".txt", "_e.txt", "_j.txt"},
    {6, kHtml, ".html", "_j.html", "_e.html"},
    // The original's own format, written back by the file run: the suffix keeps the output from
    // taking the original's name.
    {8, kXml, ".xml", "_j.xml", "_e.xml"},    {9, kDocx, ".docx", "_j.docx", "_e.docx"},
    {10, kPptx, ".pptx", "_j.pptx", "_e.pptx"}, {11, kXlsx, ".xlsx", "_j.xlsx", "_e.xlsx"},
};

std::string ExtOfRow(const SaveKindExt& row, int32_t direction, bool suffix)
{
    if (!suffix)
        return row.plain;
    if (direction == 0)
        return row.ej;
    if (direction == 1)
        return row.je;
    // A suffix cannot be chosen for an unknown direction, so the answer is empty. Without a suffix
    // the direction is not looked at.
    return {};
}

// Reads up to 50 records and accepts the file only if each of them has two fields or more. A
// longer file is judged by those first records.
bool IsPairRecordFile(std::istream& in)
{
    CdataCsvRecord record;
    CdataCsvRecord::Iterator position(in), end;
    int pairs = 0;
    for (int reads = 0; reads < kSniffReads && position != end; ++reads) {
        // One read that is not a pair (a syntax error, one field, only blank lines) decides.
        const bool ok = record.Read(position, end);
        // The next read goes on from where this record ended, and the loop's end test needs the
        // same position.
        position = record.GetPosition();
        if (!ok || record.GetFields().size() < 2)
            return false;
        ++pairs;
    }
    // A file without any record never enters the loop and is therefore not taken for a pair file.
    return pairs > 0;
}

// The innermost scope of this thread. Being thread-local, it needs no lock, but answers are not
// shared between threads.
thread_local TypeScope* t_pTypeScope = nullptr;

}  // namespace

int32_t GetFileTypeOfExtension(const fs::path& path, int32_t* direction)
{
    // Set before the tests so that a caller gets -1 for every extension outside the pair document
    // table, which alone carries a direction.
    if (direction)
        *direction = -1;
    const std::string ext = Lower(path.extension().string());
    struct Exact {
        const char* ext;
        int32_t type;
        int32_t direction;
    };
    static constexpr Exact kPairDocs[] = {{".edh", kPairDoc, 0},    {".eph", kPairDocTesk, 0}, {".emh", kPairDocRuk, 0},
                                          {".jdh", kPairDoc, 1},    {".jph", kPairDocTesk, 1}, {".jmh", kPairDocRuk, 1}};
    for (const Exact& row : kPairDocs) {
        if (ext == row.ext) {
            if (direction)
                *direction = row.direction;
            return row.type;
        }
    }
    // whole asks for equality, otherwise text is only a beginning: ".htm" and ".html" both match
    // ".ht", while ".csvx" does not match ".csv".
    struct Prefix {
        const char* text;
        bool whole;
        int32_t type;
    };
    // The last test that matches wins: "docx" is 17 and not 10, "docm" is 10.
    static constexpr Prefix kPrefixes[] = {
        {".out", true, kPairText}, {".csv", true, kCsv},     {".ht", false, kHtml},   {".xm", false, kXml},
        {".doc", false, kWord97},  {".docx", false, kDocx},  {".pptx", false, kPptx}, {".xlsx", false, kXlsx},
        {".pd", false, kPdf},      {".rt", false, kRtf},     {".tm", false, kTmx},    {".tx", false, kText},
    };
    int32_t type = kUnknown;
    // The loop must run to its end. Leaving at the first match would make ".docx" a kWord97, since
    // it also starts with ".doc".
    for (const Prefix& row : kPrefixes) {
        const bool match = row.whole ? ext == row.text : ext.rfind(row.text, 0) == 0;
        if (match)
            type = row.type;
    }
    return type;
}

namespace {

// Does the real work for GetFileType, without memory. contentKind is filled for pair documents,
// text and unknown extensions; the other types leave it kUnknown, so callers must look at the type
// there.
int32_t LookAtFileType(DdataFileEnv& env, const fs::path& path, int32_t& direction, int32_t& contentKind)
{
    direction = -1;
    contentKind = kUnknown;
    if (path.empty())
        return kUnknown;
    const int32_t type = GetFileTypeOfExtension(path, &direction);
    switch (type) {
    case kPairDoc:
    case kPairDocTesk:
    case kPairDocRuk: contentKind = type; return type;
    case kText: {
        int32_t codePage = 0;
        const fs::path sample = CdataFileEncoding::MakeShiftJisWorkFile(env, path, codePage, false);
        // An empty sample path means that no copy was made and the file itself can be read as it
        // is.
        contentKind = SniffTextFileKind(sample.empty() ? path : sample);
        // The copy belongs to this function once it is made, so it is removed as soon as the kind
        // is known. The test keeps an empty path from reaching the delete.
        if (!sample.empty())
            CdataWorkFile::DeleteFileIfExists(sample);
        return type;
    }
    // Here the content decides the type as well: a plain text file with an unlisted extension is
    // answered as kText in both results.
    case kUnknown: contentKind = SniffUnknownFile(env, path); return contentKind;
    default: return type;
    }
}

}  // namespace

// Scopes nest like a stack and must end in reverse order on the thread that made them, or the
// restored pointer would name a dead scope. GetFileType uses only the innermost one and does not
// search outward.
TypeScope::TypeScope() : m_pOuter(t_pTypeScope)
{
    t_pTypeScope = this;
}

TypeScope::~TypeScope()
{
    t_pTypeScope = m_pOuter;
}

int32_t GetFileType(DdataFileEnv& env, const fs::path& path, int32_t& direction, int32_t& contentKind)
{
    TypeScope* scope = t_pTypeScope;
    // Only a regular file that still is what it was is answered again: one look at the file tells
    // both its size and its time.
    struct stat status {};
    // Without a scope the file is not even asked for its status. The zeroed structure then keeps
    // the size and time below defined, though they go unused.
    const bool remember = scope && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    const auto size = static_cast<uintmax_t>(status.st_size);
    const timespec written = status.st_mtim;
    if (remember) {
        for (const TypeScope::Dseen& seen : scope->m_seen) {
            // The folders, library and edition belong to the key along with path, size and time,
            // so an answer found under other settings is not given again. The time is compared
            // down to nanoseconds to notice quick rewrites of equal length.
            if (seen.path == path && seen.size == size && seen.written.tv_sec == written.tv_sec &&
                seen.written.tv_nsec == written.tv_nsec &&
                seen.workFolder == env.workFolder && seen.moduleFolder == env.moduleFolder &&
                seen.commonFolder == env.commonFolder && seen.conversionLibrary == env.conversionLibrary &&
                seen.editionIndex == env.editionIndex && seen.editionName == env.editionName) {
                direction = seen.direction;
                contentKind = seen.contentKind;
                return seen.type;
            }
        }
    }
    // Size and time were taken before this look. If the file is written meanwhile, the stored
    // values no longer fit it and the next call looks again.
    const int32_t type = LookAtFileType(env, path, direction, contentKind);
    if (remember) {
        // The order of the values must follow the members of Dseen. An answer of kUnknown is
        // remembered like the others.
        scope->m_seen.push_back({path, env.workFolder, env.moduleFolder, env.commonFolder, env.conversionLibrary,
                                 env.editionIndex, env.editionName, size, written, type, direction, contentKind});
    }
    return type;
}

int32_t SetCurrentFileType(DdataFileEnv& env, const fs::path& path)
{
    int32_t direction = -1, contentKind = 0;
    const int32_t type = GetFileType(env, path, direction, contentKind);
    // The environment gets the finer kind while the caller gets the type of the extension: a .txt
    // file holding comma-separated pairs is recorded as kCsv but returned as kText.
    env.currentFileType = type == kText ? contentKind : type;
    return type;
}

std::string SetSaveFileTypeByFilterIndex(DdataFileEnv& env, int32_t saveKind)
{
    // Indexed by saveKind minus 1, so save kind 7 takes element 6, kTmx. The order must stay that
    // of the save kinds, and a new kind needs the upper bound below raised too.
    static constexpr int32_t kTypes[] = {kPairDoc, kPairText, kCsv, kTranslationText, kOriginalText, kHtml,
                                         kTmx,     kXml,      kDocx, kPptx,           kXlsx};
    env.currentFileType = saveKind >= 1 && saveKind <= 11 ? kTypes[saveKind - 1] : kUnknown;
    return GetFileTypeName(env.currentFileType);
}

std::string GetFileTypeName(int32_t type)
{
    // The position is the type number, 17 giving "docx", so names cannot be reordered. Type 8 has
    // an empty name, as do numbers outside 1 to 19.
    static constexpr const char* kNames[] = {"",    "out", "text", "html", "org",  "tra", "trf",
                                             "trp", "",    "trm",  "doc",  "pdf",  "rtf", "csv",
                                             "work", "tmx", "xml", "docx", "pptx", "xlsx"};
    return type >= 1 && type <= 19 ? kNames[type] : "";
}

bool IsImportFileType(int32_t type)
{
    return (type >= 1 && type <= 5) || type == kSgml || (type >= 10 && type <= 15) || (type >= 17 && type <= 19);
}

bool IsTextImportFileType(int32_t type)
{
    // Unlike IsImportFileType, this leaves out 15 and 17 to 19 and names kXml explicitly.
    return (type >= 1 && type <= 5) || type == kSgml || (type >= 10 && type <= 14) || type == kXml;
}

bool IsConvertFileType(int32_t type)
{
    // A range test that relies on the numbering of the types: a type numbered between these two
    // would be accepted as well.
    return type >= kWord97 && type <= kRtf;
}

bool IsXMLFileType(int32_t type)
{
    return type == kXml;
}

bool IsOOXMLFileType(int32_t type)
{
    return type >= kDocx && type <= kXlsx;
}

bool IsOpenableFileType(bool dravon, int32_t sourceFlag, int32_t type)
{
    // With sourceFlag 0 the edition makes no difference; dravon narrows the choice only for the
    // other values.
    if (sourceFlag == 0)
        return type == kPairText || type == kHtml || type == kTranslationText || type == kCsv;
    if (dravon)
        return type == kText || type == kHtml || type == kPdf;
    return type == kText || type == kHtml || (type >= kWord97 && type <= kRtf);
}

bool IsHtmlViewFile(const fs::path& path)
{
    const std::string ext = Lower(path.extension().string());
    // Extensions are compared whole, unlike the prefix tests of GetFileTypeOfExtension: ".htmx" is
    // kHtml there but is refused here.
    for (const char* known : {".htm", ".html", ".txt", ".pdf", ".bmp", ".jpg", ".gif", ".png"}) {
        if (ext == known)
            return true;
    }
    return false;
}

bool IsDravonEdition(const std::string& editionName)
{
    return strcasecmp(editionName.c_str(), "Dravon") == 0;
}

std::string GetDocFileExt(int32_t editionIndex, int32_t direction)
{
    static constexpr std::array<std::array<const char*, 2>, 5> kExts = {
        {{".edh", ".jdh"}, {".emh", ".jmh"}, {".eph", ".jph"}, {".edh", ".jdh"}, {".edh", ".jdh"}}};
    // Checked before the casts, since a negative number would turn into a huge index. A direction
    // of -1, as GetFileType reports for files without one, ends here with an empty string.
    if (editionIndex < 0 || editionIndex > 4 || direction < 0 || direction > 1)
        return {};
    return kExts[static_cast<size_t>(editionIndex)][static_cast<size_t>(direction)];
}

std::string GetUserDicExt(int32_t direction)
{
    return direction == 0 ? ".udc" : direction == 1 ? ".jdc" : "";
}

std::string GetSaveKindExt(int32_t editionIndex, int32_t direction, int32_t saveKind, bool suffix)
{
    // The suffix flag has no effect on pair documents, because their extension already tells the
    // direction.
    if (saveKind == 1)
        return GetDocFileExt(editionIndex, direction);
    for (const SaveKindExt& row : kSaveKindExts) {
        if (row.saveKind == saveKind)
            return ExtOfRow(row, direction, suffix);
    }
    return {};
}

std::string GetSaveFileExt(int32_t editionIndex, int32_t direction, int32_t type, bool suffix)
{
    // These types return before the table is searched, so they never get a direction suffix here.
    // GetSaveKindExt does give one: kind 9 with direction 0 is "_j.docx", while kDocx here is
    // ".docx".
    switch (type) {
    case kPairDoc: return GetDocFileExt(editionIndex, direction);
    case kTmx: return ".tmx";
    case kXml: return ".xml";
    case kDocx: return ".docx";
    case kPptx: return ".pptx";
    case kXlsx: return ".xlsx";
    default: break;
    }
    for (const SaveKindExt& row : kSaveKindExts) {
        if (row.fileType == type)
            return ExtOfRow(row, direction, suffix);
    }
    return {};
}

// Swaps the last extension for a suffix that may also lengthen the name: "dir/a.txt" with
// "_j.html" splits into "_j" and ".html" and gives "dir/a_j.html". A suffix such as ".csv" is all
// stem to the path class, with no extension, and the joined result is still "a.csv".
fs::path ReplaceFileExt(const fs::path& path, const std::string& suffix)
{
    const fs::path tail(suffix);
    return path.parent_path() / (path.stem().string() + tail.stem().string() + tail.extension().string());
}

fs::path MakeSaveFileName(int32_t editionIndex, int32_t direction, int32_t saveKind, const fs::path& path)
{
    // Asks for the suffix, so that "a.txt" saved as kind 3 with direction 0 becomes "a_ej.csv".
    return ReplaceFileExt(path, GetSaveKindExt(editionIndex, direction, saveKind, true));
}

fs::path MakeDocFileName(int32_t editionIndex, int32_t direction, const fs::path& path)
{
    return ReplaceFileExt(path, GetDocFileExt(editionIndex, direction));
}

std::string RemoveDirectionSuffix(std::string fileName)
{
    // The longer suffixes must go first. Removing "_e" before "_ej" would turn "a_ej.txt" into
    // "aj.txt".
    for (const std::string suffix : {"_ej", "_je", "_e", "_j"}) {
        for (size_t at = fileName.find(suffix); at != std::string::npos; at = fileName.find(suffix, at))
            fileName.erase(at, suffix.size());
    }
    return fileName;
}

std::string GetFileDialogFilter(int32_t editionIndex, int32_t commandId, int32_t direction, int32_t activeFormat)
{
    switch (commandId) {
    case kCmdInsertFile: return InsertFilter();
    case kCmdFileTranslation: return FileTranslationFilter(editionIndex, direction);
    case kCmdWebFile: return Join({kWebEntries, kAllFilesEntry});
    // The two functions below take direction before editionIndex, the reverse of this one. Both
    // are int32_t, so the compiler does not notice a swap.
    case kCmdOpen: return GetOpenFileFilter(direction, editionIndex);
    case kCmdSaveAs: return GetSaveAsFileFilter(direction, editionIndex, activeFormat);
    default: return {};
    }
}

std::string GetOpenFileFilter(int32_t direction, int32_t editionIndex)
{
    const bool dravon = editionIndex == kDravon;
    // A negative direction means that it is still open, so the pair documents of both directions
    // are offered, together and apart.
    if (direction < 0) {
        const std::string both = PairDocsBothEntry(editionIndex);
        // The prefixes keep the two names distinct and must match the "EJ " and "JE " rows in
        // GetFileTypeOfFilter.
        const std::string ej = PairDocEntry(editionIndex, 0, "EJ "), je = PairDocEntry(editionIndex, 1, "JE ");
        if (dravon)
            return Join({BothDirectionsInput(kInputBothDravonFormat, editionIndex), kTextEntry, kPairTextEntry,
                         kCommaPairsEntry, kHtmlEntry, kPdfEntry, kTmxEntry, both, ej, je, kAllFilesEntry});
        return Join({BothDirectionsInput(kInputBothFormat, editionIndex), kTextEntry, kPairTextEntry, kCommaPairsEntry,
                     kHtmlEntry, kXmlEntry, kWordEntry, kPowerPointEntry, kExcelEntry, kWord97Entry, kPdfEntry,
                     kRtfEntry, kTmxEntry, both, ej, je, kAllFilesEntry});
    }
    const std::string pairDoc = PairDocEntry(editionIndex, direction, "");
    if (dravon)
        return Join({OneDirectionInput(kInputOneDravonFormat, editionIndex, direction), kTextEntry, kPairTextEntry,
                     kCommaPairsEntry, kHtmlEntry, kPdfEntry, kTmxEntry, pairDoc, kAllFilesEntry});
    return Join({OneDirectionInput(kInputOneFormat, editionIndex, direction), kTextEntry, kPairTextEntry, kCommaPairsEntry,
                 kHtmlEntry, kXmlEntry, kWordEntry, kPowerPointEntry, kExcelEntry, kWord97Entry, kPdfEntry, kRtfEntry,
                 kTmxEntry, pairDoc, kAllFilesEntry});
}

std::string GetSaveAsFileFilter(int32_t direction, int32_t editionIndex, int32_t activeFormat)
{
    if (activeFormat == kNoActiveDocument)
        return {};
    // Saving offers only the edition's own extension, not the three of the open filter: edition 1
    // with direction 0 gives "*.emh".
    const std::string pattern = "*" + GetDocFileExt(editionIndex, direction);
    std::string filter = Format(kPairDocFormat, {"", pattern, pattern});
    for (const char* entry : {kPairTextEntry, kCommaPairsEntry, kTranslationTextEntry, kOriginalTextEntry,
                              kHtmlTranslationEntry, kTmxEntry})
        filter += entry;
    // Only the format of the active document is added to the fixed entries. packageApplies in
    // GetFileTypeOfFilter follows the same rule for saving and has to change with it.
    switch (activeFormat) {
    case kFormatXml: filter += kXmlEntry; break;
    case kFormatWord: filter += kWordEntry; break;
    case kFormatPowerPoint: filter += kPowerPointEntry; break;
    case kFormatExcel: filter += kExcelEntry; break;
    default: break;
    }
    return filter + "|";
}

int32_t GetFileTypeOfFilter(int32_t commandId, const std::string& filterName, int32_t activeFormat)
{
    // The name is cut the same way as in the rows below, so a full entry and its bare name with
    // the trailing space both work.
    const std::string name = NameOf(filterName);
    const bool openOrInsert = commandId == kCmdOpen || commandId == kCmdInsertFile;
    const bool saveAs = commandId == kCmdSaveAs;
    struct Row {
        std::string entryName;
        int32_t type;
        bool applies;
    };
    // Opening and inserting accept these formats whatever document is active; saving accepts one
    // only when the active document has that format.
    auto packageApplies = [&](int32_t format) { return openOrInsert || (saveAs && activeFormat == format); };
    const Row rows[] = {
        {NameOf(kPairTextEntry), kPairText, true},
        {NameOf(kCommaPairsEntry), kCsv, true},
        {NameOf(kHtmlEntry), kHtml, true},
        {NameOf(kXmlEntry), kXml, packageApplies(kFormatXml)},
        {NameOf(kWordEntry), kDocx, packageApplies(kFormatWord)},
        {NameOf(kPowerPointEntry), kPptx, packageApplies(kFormatPowerPoint)},
        {NameOf(kExcelEntry), kXlsx, packageApplies(kFormatExcel)},
        {NameOf(kPairDocsBothFormat), kPairDoc, true},
        {NameOf(kTmxEntry), kTmx, true},
        {NameOf(kInputPairsEntry), kText, openOrInsert},
        {NameOf(kTextEntry), kText, openOrInsert},
        {NameOf(kWord97Entry), kWord97, openOrInsert},
        {NameOf(kPdfEntry), kPdf, openOrInsert},
        {NameOf(kRtfEntry), kRtf, openOrInsert},
        {"EJ " + NameOf(kPairDocsBothFormat), kPairDoc, openOrInsert},
        {"JE " + NameOf(kPairDocsBothFormat), kPairDoc, openOrInsert},
        {NameOf(kAllFilesEntry), kAllFiles, openOrInsert},
        {NameOf(kTranslationTextEntry), kTranslationText, saveAs},
        {NameOf(kOriginalTextEntry), kOriginalText, saveAs},
        {NameOf(kHtmlTranslationEntry), kHtml, saveAs},
    };
    for (const Row& row : rows) {
        // The first fitting row wins. A name that is known but does not apply to the command ends
        // as kUnknown, like a name that is not listed.
        if (row.applies && row.entryName == name)
            return row.type;
    }
    return kUnknown;
}

int32_t AskPairFileKind(DdataFileEnv& env, int32_t openMode, const std::string& fileName, int32_t contentKind)
{
    // Does nothing without a message service, so the notices below are skipped silently while
    // their answers stay the same.
    auto show = [&](uint32_t type, const char* format) {
        if (env.messages)
            env.messages->DisplayText(type, Format(format, {fileName}));
    };
    if ((openMode == 1 || openMode == 2) && contentKind == kCsv) {
        show(kMsgQuestion, "カンマ区切りを含む文が検出されました。対訳ファイルとして開きますか？\r\n%s");
        // Read after the question has been shown, since it is the user's answer to it. Without a
        // message service nobody can agree, and the file opens as text.
        return env.messages && env.messages->GetResultCode() == kAnswerYes ? kCsv : kText;
    }
    if (openMode == 3 && contentKind == kText) {
        show(kMsgNotice, "対訳ファイルではありません。テキストファイルとして開きます。\r\n%s");
        return kText;
    }
    if (openMode == 4 && contentKind == kText) {
        show(kMsgNotice, "カンマ区切りを含む文が検出できませんでした。テキストファイルとして開きます。\r\n%s");
        return kText;
    }
    // The other combinations keep what the sniffers found, for example kPairText in mode 3.
    return contentKind;
}

int32_t SniffTextFileKind(const fs::path& path)
{
    CdataFileHead::Stream in(path);
    if (!in)
        return kText;
    std::string line;
    for (int index = 0; index < kSniffLines && std::getline(in, line); ++index) {
        if (index % 3 == 0 && line.rfind("--/", 0) == 0)
            return kPairText;
    }
    // SniffCsvKind opens the file anew because the lines read here are used up. Within a
    // CdataFileHead scope the second opening takes the beginning from memory.
    return SniffCsvKind(path);
}

// Answers kText also for a file that cannot be opened, so a caller cannot tell that failure from
// plain text.
int32_t SniffCsvKind(const fs::path& path)
{
    CdataFileHead::Stream in(path);
    if (!in)
        return kText;
    return IsPairRecordFile(in) ? kCsv : kText;
}

int32_t SniffUnknownFile(DdataFileEnv& env, const fs::path& path)
{
    std::string head(kSniffBytes, '\0');
    {
        CdataFileHead::Stream in(path);
        if (!in)
            return kUnknown;
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        // A file shorter than the buffer sets failbit along with eofbit, so the stream state is no
        // measure of success. gcount gives the true length, and only badbit counts as a read error
        // below.
        head.resize(static_cast<size_t>(in.gcount()));
        if (in.bad() || head.empty())
            return kUnknown;
    }
    // Tested on the raw bytes before any conversion: one byte counted as binary is enough to stop,
    // and no work file is made for such a file.
    if (CdataWorkFile::GetTextStatistics(head.data(), head.size()).binary > 0)
        return kUnknown;
    int32_t codePage = 0;
    // From here on the file is treated like one with a text extension, including the removal of
    // the copy after sniffing.
    const fs::path sample = CdataFileEncoding::MakeShiftJisWorkFile(env, path, codePage, false);
    const int32_t kind = SniffTextFileKind(sample.empty() ? path : sample);
    if (!sample.empty())
        CdataWorkFile::DeleteFileIfExists(sample);
    return kind;
}

}  // namespace CdataFileType
