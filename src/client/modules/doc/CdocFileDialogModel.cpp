/*
 * Translates between the raw indexes of the file dialogs and the values the program works with, in
 * both directions. Filter texts and extensions come from CdataFileType for the current edition,
 * while the encoding list is built here. SaveChoice and OpenChoice read their index against the
 * same Encodings list the dialog was filled from, so the forSave argument must match on both
 * sides.
 */
#include "modules/doc/CdocFileDialogModel.h"

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/DdataFileEnv.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace CdocFileDialogModel {

namespace {

// A negative edition index counts as edition 0.
int edition() { return std::max(0, CdataAppParam::GetEditionIndex()); }

}  // namespace

std::vector<Dencoding> Encodings(bool forSave)
{
    std::vector<Dencoding> list = {{"日本語 (シフト JIS)", 932}, {"Unicode (UTF-8)", 65001},
                                   {"Unicode (UTF-16 LE)", 1200}, {"Unicode (UTF-16 BE)", 1201},
                                   {"日本語 (EUC)", 51932},      {"日本語 (JIS)", 50220}};
    if (!forSave)
        list.insert(list.begin(), {"自動判別", 0});
    return list;
}

std::string ToolkitWildcard(const std::string& filter)
{
    std::string out = filter;
    while (!out.empty() && out.back() == '|')
        out.pop_back();
    return out;
}

std::string OpenWildcard(int direction)
{
    return ToolkitWildcard(CdataFileType::GetOpenFileFilter(direction, edition()));
}

std::string SaveAsWildcard(int direction)
{
    return ToolkitWildcard(CdataFileType::GetSaveAsFileFilter(direction, edition(), 0));
}

std::string DefaultSaveName(const std::string& title, const std::string& path, int direction)
{
    if (!path.empty())
        return fs::path(path).filename().string();
    // A dot anywhere in the title counts as an extension.
    if (title.find('.') != std::string::npos)
        return title;
    return title + CdataFileType::GetDocFileExt(edition(), direction);
}

DsaveChoice SaveChoice(int direction, const std::string& path, int filterIndex, int encodingIndex)
{
    DsaveChoice choice;
    DdataFileEnv env;
    // The dialog counts filters from 0 and CdataFileType from 1, so the first filter is passed as
    // 1. The type number comes back through env.
    choice.typeName = CdataFileType::SetSaveFileTypeByFilterIndex(env, filterIndex + 1);
    choice.type = env.currentFileType;
    const auto encodings = Encodings(true);
    // An index outside the list, such as -1 for no selection, falls back to Shift-JIS.
    choice.codePage = encodingIndex >= 0 && encodingIndex < static_cast<int>(encodings.size())
                          ? encodings[static_cast<size_t>(encodingIndex)].codePage
                          : 932;
    fs::path p(path);
    // "report" gets the extension of the chosen type, "report.v2" stays as typed because ".v2" is
    // already one, and type 0 adds nothing.
    if (!p.has_extension() && choice.type != 0)
        p += CdataFileType::GetSaveFileExt(edition(), direction, choice.type, false);
    choice.path = p.string();
    return choice;
}

DopenChoice OpenChoice(int directionIndex, int encodingIndex)
{
    DopenChoice choice;
    choice.direction = directionIndex == 1 ? 0 : directionIndex == 2 ? 1 : -1;
    const auto encodings = Encodings(false);
    if (encodingIndex >= 0 && encodingIndex < static_cast<int>(encodings.size()))
        choice.codePage = encodings[static_cast<size_t>(encodingIndex)].codePage;
    return choice;
}

}  // namespace CdocFileDialogModel
