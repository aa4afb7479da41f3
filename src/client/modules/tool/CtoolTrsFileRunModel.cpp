/*
 * Keeps the choices of the file translation dialog between the profile, the dialog's controls and
 * the run. Load must come first: it fills the public fields from the profile and builds the filter
 * and script lists that the stored indexes point into. The dialog then edits those fields and the
 * file list, and Ok writes the settings back and turns the combo positions into paths, a code page
 * and an output type index. Position 0 of a filter, script or encoding list means no choice, so
 * real entries start at 1.
 */
#include "modules/tool/CtoolTrsFileRunModel.h"

#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataMLang.h"
#include "registry/Registry.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Bounds both the encoding list and the check in Ok, so table positions 0 to 6 are asked for. The
// two uses must stay in step, or a listed entry would give no code page.
constexpr int kCodePages = 7;
const char* const kNotApplied = "適用しない";

// The result ends in a slash, so callers can append a name directly: a HOME of "/home/u" gives
// "/home/u/", and an unset or empty one gives "/".
std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    std::string folder = home && *home ? home : "/";
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

}  // namespace

const std::vector<std::string>& CtoolTrsFileRunModel::OutputTypeNames()
{
    static const std::vector<std::string> names = {"翻訳ファイル", "対訳ファイル", "対訳(カンマ区切り)ファイル", "訳文ファイル"};
    return names;
}

// Takes the 1-based output type index, not the combo position. Index 7 has no case of its own and
// falls to 6 like other unknown values.
int CtoolTrsFileRunModel::FileTypeOfOutputIndex(int index)
{
    switch (index) {
    case 2: return 1;
    case 3: return 13;
    case 4: return 5;
    case 5: return 4;
    case 6: return 3;
    case 8: return 16;
    case 9: return 17;
    case 10: return 18;
    case 11: return 19;
    default: return 6;
    }
}

// The result is again an output type index, to be passed through FileTypeOfOutputIndex. An input
// of type 17 with index 4 gives 9, and 9 maps back to type 17, so input and output formats agree.
// Other output choices pass through whatever the input is.
int CtoolTrsFileRunModel::EffectiveOutputIndex(int inputType, int outputIndex)
{
    if (outputIndex != 4)
        return outputIndex;
    // The translation of a tagged or Office original is that original in the target language.
    switch (inputType) {
    case 3: return 6;
    case 16: return 8;
    case 17: return 9;
    case 18: return 10;
    case 19: return 11;
    default: return outputIndex;
    }
}

CtoolTrsFileRunModel::CtoolTrsFileRunModel(CdataAppParam& settings, int direction)
    : m_settings(settings), m_nDirection(direction),
      m_strKey("Software\\" + settings.GetCompanyName() + "\\" + settings.GetProductName() + "\\ToolTrsFile"),
      m_scripts(settings)
{
}

// A missing value, another registry type or a size other than four bytes gives the default, so a
// damaged entry cannot stop the dialog.
int CtoolTrsFileRunModel::readInt(const char* key, int defaultValue) const
{
    const auto value = registry::QueryValue(registry::HKEY_CURRENT_USER, m_strKey, key);
    if (!value || value->type != registry::REG_DWORD || value->data.size() != 4)
        return defaultValue;
    uint32_t word = 0;
    // The bytes are stored lowest first, so the loop starts at the last one: 01 02 00 00 becomes
    // 0x0201, which is 513. The cast to unsigned char keeps a byte of 0x80 or more from being
    // sign-extended over the higher bits.
    for (int i = 3; i >= 0; --i)
        word = (word << 8) | static_cast<unsigned char>(value->data[static_cast<size_t>(i)]);
    return static_cast<int>(word);
}

std::string CtoolTrsFileRunModel::readString(const char* key, const std::string& defaultValue) const
{
    const auto value = registry::QueryValue(registry::HKEY_CURRENT_USER, m_strKey, key);
    if (!value || value->type != registry::REG_SZ)
        return defaultValue;
    // Stored strings may carry their terminator in the data. Trailing NULs are cut, since they
    // would otherwise become part of a path built from the text.
    std::string text = value->data;
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

void CtoolTrsFileRunModel::writeInt(const char* key, int value) const
{
    registry::SetValue(registry::HKEY_CURRENT_USER, m_strKey, key, registry::MakeDword(static_cast<uint32_t>(value)));
}

void CtoolTrsFileRunModel::writeString(const char* key, const std::string& value) const
{
    registry::SetValue(registry::HKEY_CURRENT_USER, m_strKey, key, registry::MakeString(value));
}

// Direction 1 takes the second user folder and any other direction the first. File names are
// appended straight to the result, so it must keep its closing slash.
std::string CtoolTrsFileRunModel::filterFolder(int side) const
{
    return m_settings.GetPath().m_strUserSubPath[m_nDirection == 1 ? 1 : 0] + (side == 0 ? "prefilter/" : "postfilter/");
}

void CtoolTrsFileRunModel::Load()
{
    m_nOutDirType = readInt("OutDirType", 1);
    m_strOutDir = readString("OutDir", homeFolder() + "OUT");
    // A stored position outside the combo moves to the nearest end: with four names, 7 becomes 3
    // and -2 becomes 0.
    m_nOutFileType = std::clamp(readInt("OutFileType", 1), 0, static_cast<int>(OutputTypeNames().size()) - 1);
    m_bStopConf = readInt("StopConf", 0);
    const int edition = CdataAppParam::GetEditionIndex();
    // Editions 2 and 4 start with the first script of a side chosen, the others with none. This
    // counts only while the profile holds no index, and the range check below drops it when the
    // side has no script.
    const int scriptDefault = edition == 2 || edition == 4 ? 1 : 0;
    for (int side = 0; side < 2; ++side) {
        const std::string n = std::to_string(side + 1);
        m_nFilterIndex[side] = readInt(("FIdx" + n).c_str(), 0);
        m_nScriptIndex[side] = readInt(("SIdx" + n).c_str(), scriptDefault);
        m_filterFiles[side].clear();
        std::error_code ec;
        // A missing or unreadable folder sets the error code and leaves the list empty or cut
        // short instead of throwing.
        for (fs::directory_iterator it(filterFolder(side), ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec))
                m_filterFiles[side].push_back(it->path().filename().string());
        // Directory order is unspecified, while the profile stores a filter by its position.
        // Sorting keeps that position on the same file as long as the folder's content stays the
        // same.
        std::sort(m_filterFiles[side].begin(), m_filterFiles[side].end());
    }
    // Has to precede the range check, because ScriptNames builds its list from these entries. With
    // an empty list every stored script index would be reset to 0.
    m_scripts.LoadScriptList();
    // An index the lists no longer reach chooses nothing.
    for (int side = 0; side < 2; ++side) {
        if (m_nFilterIndex[side] < 0 || m_nFilterIndex[side] >= static_cast<int>(FilterNames(side).size()))
            m_nFilterIndex[side] = 0;
        if (m_nScriptIndex[side] < 0 || m_nScriptIndex[side] >= static_cast<int>(ScriptNames(side).size()))
            m_nScriptIndex[side] = 0;
    }
}

// The fallback is only returned: m_strOutDir keeps the folder the user entered, and Ok passes that
// one on.
std::string CtoolTrsFileRunModel::PrepareOutputFolder() const
{
    std::error_code ec;
    fs::create_directories(m_strOutDir, ec);
    // The folder is tested itself because create_directories also answers false when it already
    // exists.
    return fs::is_directory(m_strOutDir, ec) ? m_strOutDir : homeFolder();
}

// Paths are compared as plain text, so two spellings of one file count as two entries. A path
// given twice in one call is added once, since the search covers entries just appended.
std::vector<int> CtoolTrsFileRunModel::AddFiles(const std::vector<std::string>& paths)
{
    std::vector<int> added;
    for (const auto& path : paths) {
        if (std::find(m_files.begin(), m_files.end(), path) != m_files.end())
            continue;
        m_files.push_back(path);
        added.push_back(static_cast<int>(m_files.size()) - 1);
    }
    return added;
}

void CtoolTrsFileRunModel::RemoveFiles(std::vector<int> indexes)
{
    // Sorting through reverse iterators puts the highest index first, so an erase does not shift
    // the entries still to be removed: for 1 and 3, entry 3 goes before entry 1. Each index must
    // be given once, as a repeated one would hit the entry that moved into its place.
    std::sort(indexes.rbegin(), indexes.rend());
    for (int index : indexes)
        if (index >= 0 && index < static_cast<int>(m_files.size()))
            m_files.erase(m_files.begin() + index);
}

bool CtoolTrsFileRunModel::MoveFile(int index, int by)
{
    // Both ends are checked before the swap, so the first entry moved up (0 - 1 = -1) stays put.
    const int to = index + by;
    if (index < 0 || to < 0 || index >= static_cast<int>(m_files.size()) || to >= static_cast<int>(m_files.size()))
        return false;
    std::swap(m_files[static_cast<size_t>(index)], m_files[static_cast<size_t>(to)]);
    return true;
}

std::string CtoolTrsFileRunModel::CountText() const
{
    return "追加されたファイル数 = " + std::to_string(m_files.size());
}

bool CtoolTrsFileRunModel::IsOutputSideEnabled() const
{
    // The field is the combo position, hence the + 1: position 1 is index 2, which is file type 1.
    return CdataFileType::IsTextImportFileType(FileTypeOfOutputIndex(m_nOutFileType + 1));
}

std::vector<std::string> CtoolTrsFileRunModel::EncodingNames()
{
    // The automatic entry shifts the table by one, so combo position 3 is code page 2 of the
    // table. Ok reverses this with its - 1.
    std::vector<std::string> names{"自動判定"};
    for (int i = 0; i < kCodePages; ++i)
        names.push_back(CdataMLang::GetCodePageDisplayName(CdataMLang::GetCodePageAt(i)));
    return names;
}

std::vector<std::string> CtoolTrsFileRunModel::FilterNames(int side) const
{
    std::vector<std::string> names{kNotApplied};
    names.insert(names.end(), m_filterFiles[side].begin(), m_filterFiles[side].end());
    return names;
}

std::vector<std::string> CtoolTrsFileRunModel::ScriptNames(int side) const
{
    std::vector<std::string> names{kNotApplied};
    // Filtering by kind means a position here is not a position in the manager's list. scriptEntry
    // therefore goes from position to name and finds the script by that name.
    for (const CtoolScriptData& entry : m_scripts.GetScripts())
        if (entry.m_nType == (side == 0 ? CtoolScriptData::kInput : CtoolScriptData::kOutput))
            names.push_back(entry.m_strName);
    return names;
}

const CtoolScriptData* CtoolTrsFileRunModel::scriptEntry(int side, int index) const
{
    const auto names = ScriptNames(side);
    return index > 0 && index < static_cast<int>(names.size()) ? m_scripts.FindScript(0, names[static_cast<size_t>(index)])
                                                                : nullptr;
}

// Saves the settings and builds the choice in one pass. The encoding goes into the choice but not
// into the profile, so it does not carry over to a later dialog.
DtoolTrsFileRunChoice CtoolTrsFileRunModel::Ok()
{
    DtoolTrsFileRunChoice choice;
    choice.files = m_files;
    writeInt("OutDirType", m_nOutDirType);
    writeString("OutDir", m_strOutDir);
    writeInt("OutFileType", m_nOutFileType);
    writeInt("StopConf", m_bStopConf);
    // Any other folder type leaves the folder empty, which makes the run write beside each input.
    choice.outputFolder = m_nOutDirType == 1 ? m_strOutDir : std::string();
    choice.outputIndex = m_nOutFileType + 1;
    choice.showConfirmations = m_bStopConf != 0;
    choice.encoding = m_nEncodingIndex > 0 && m_nEncodingIndex <= kCodePages ? CdataMLang::GetCodePageAt(m_nEncodingIndex - 1) : 0;
    for (int side = 0; side < 2; ++side) {
        // When the output type takes no output filter, slots 3 to 5 stay empty. The side's profile
        // values are not rewritten either, so the earlier selection is kept for another output
        // type.
        if (side == 1 && !IsOutputSideEnabled())
            continue;
        const auto filters = FilterNames(side);
        const int filter = m_nFilterIndex[side];
        if (filter > 0 && filter < static_cast<int>(filters.size())) {
            // Each side owns three slots: 0 to 2 for input, 3 to 5 for output, in the order filter
            // file, filter script, script. The filter script is looked up by a fixed name and its
            // slot stays empty when the list lacks it.
            choice.filters[side * 3] = filterFolder(side) + filters[static_cast<size_t>(filter)];
            if (const CtoolScriptData* runner = m_scripts.FindScript(0, side == 0 ? "前処理フィルタ" : "後処理フィルタ"))
                choice.filters[side * 3 + 1] = runner->m_strPath;
        }
        if (const CtoolScriptData* script = scriptEntry(side, m_nScriptIndex[side]))
            choice.filters[side * 3 + 2] = script->m_strPath;
        const std::string n = std::to_string(side + 1);
        writeInt(("FIdx" + n).c_str(), m_nFilterIndex[side]);
        writeInt(("SIdx" + n).c_str(), m_nScriptIndex[side]);
    }
    return choice;
}
