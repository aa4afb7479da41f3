/*
 * Answers the dialog's questions without keeping any state: a table maps filters to types, and
 * Examine guesses the encoding and the side of the English. Examine first gets the type from
 * GetFileType, which also yields a direction. Text and office types then go through a conversion
 * that reports code page and language; other types settle for the direction. A guess with changed
 * false can still carry a file type.
 */
#include "modules/wordcount/CfileCustomOpenWordCountModel.h"

#include "modules/data/CdataFileType.h"
#include "modules/data/CdataInputFile.h"
#include "modules/data/CdataMLang.h"
#include "modules/data/CdataXMLServices.h"
#include "modules/data/DdataFileEnv.h"

#include <array>

namespace fs = std::filesystem;

namespace {

using namespace CdataFileType;

// Filter indexes 1 to 13 of the open command's list: without the conversion library, with it in
// another edition than Dravon, with it in Dravon.
constexpr std::array<std::array<int32_t, 3>, 13> kFilterTypes{{
    {kText, kText, kText},
    {kText, kText, kText},
    {kPairText, kPairText, kPairText},
    {kCsv, kCsv, kCsv},
    {kHtml, kHtml, kHtml},
    {kTmx, 0, kPdf},
    {0, kDocx, kTmx},
    {0, kPptx, 0},
    {0, kXlsx, 0},
    {0, kWord97, 0},
    {0, kPdf, 0},
    {0, kRtf, 0},
    {0, kTmx, 0},
}};

// Without an XML layer nothing XML can be examined.
class CnoXmlServices : public CdataXMLServices {
public:
    bool ConvertFormat(const fs::path&, const fs::path&, const std::string&, const fs::path&) override { return false; }
    bool ReplacePreTag(const fs::path&, const fs::path&) override { return false; }
    bool ReplacePostTag(const fs::path&, const fs::path&) override { return false; }
    bool ExtractText(const fs::path&, const fs::path&, const fs::path&) override { return false; }
    bool LoadXMLText(const fs::path&, int32_t&, int32_t&, std::string& errorText) override
    {
        errorText = "XML";
        return false;
    }
    bool LoadUserTagTable(const fs::path&, std::string&) override { return true; }
};

}  // namespace

int32_t CfileCustomOpenWordCountModel::FilterFileType(int filterIndex, bool conversionLibrary, bool dravon)
{
    // Checked before the cast below, which would turn a negative index into a huge one.
    if (filterIndex < 1 || filterIndex > static_cast<int>(kFilterTypes.size()))
        return 0;
    // Without the library the edition does not matter. Filter 6, row 5 of the table, is kTmx
    // without the library, 0 with it, and kPdf with it in Dravon.
    const size_t column = !conversionLibrary ? 0 : (dravon ? 2 : 1);
    return kFilterTypes[static_cast<size_t>(filterIndex - 1)][column];
}

int CfileCustomOpenWordCountModel::AllFilesFilterIndex(bool conversionLibrary, bool dravon)
{
    if (dravon)
        return 11;
    return conversionLibrary ? 13 : 10;
}

bool CfileCustomOpenWordCountModel::IsEncodingEnabled(int32_t fileType)
{
    return fileType != 0 && IsTextImportFileType(fileType);
}

CfileCustomOpenWordCountModel::Dguess CfileCustomOpenWordCountModel::Examine(DdataFileEnv& env, CdataXMLServices* xml,
                                                                           const fs::path& path)
{
    Dguess guess;
    if (path.empty())
        return guess;
    int32_t direction = -1;
    int32_t contentKind = 0;
    // The type is fetched before the existence check, so a missing path or a folder still returns
    // with it.
    guess.fileType = GetFileType(env, path, direction, contentKind);
    std::error_code ec;
    // The error_code overloads do not throw; a path whose existence cannot be queried counts as
    // missing.
    if (!fs::exists(path, ec) || fs::is_directory(path, ec))
        return guess;
    if (IsTextImportFileType(guess.fileType) || IsOOXMLFileType(guess.fileType)) {
        // Declared before input, so that it outlives the object that is given a reference to it.
        CnoXmlServices noXml;
        CdataInputFile input(env, xml ? *xml : noXml);
        int32_t codePage = 0;
        int32_t japanese = -1;
        if (!input.ConvertInputFile(path, guess.fileType, codePage, japanese))
            return guess;
        guess.changed = true;
        // Japanese text puts the English on the translation side: 1 gives position 1, while 0 or
        // an untouched -1 gives 0.
        guess.position = japanese == 1 ? 1 : 0;
        guess.encodingIndex = CdataMLang::GetCodePageIndex(codePage);
        return guess;
    }
    // encodingIndex stays -1 here, so the dialog keeps its current encoding.
    guess.changed = true;
    guess.position = direction == 1 ? 1 : 0;
    return guess;
}
