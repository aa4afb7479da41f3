/*
 * Keeps the state and decisions of the file dialogs apart from their widgets. Construction
 * restores the folder and filter last used by the command, and Init fills the lists whose
 * selections the later steps read. OnSelectionChanged examines a highlighted file and adapts
 * direction, encoding and enabled controls to it. OnFileNameOK settles the accepted name, turns
 * list positions into files, scripts and ids, and stores the choices through Chosen for the next
 * dialog. The settings sections, named per command, carry those choices from one dialog to the
 * next.
 */
#include "modules/file/CfileCustomDlgModel.h"

#include "modules/defword/CdefwordExtractor.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataMLang.h"
#include "modules/data/DdataFileEnv.h"
#include "modules/wordcount/CfileCustomOpenWordCountModel.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>
#include <system_error>

namespace fs = std::filesystem;
using namespace CdataFileType;

namespace {

// A negative edition index is looked up as edition 0.
int edition() { return std::max(0, CdataAppParam::GetEditionIndex()); }

std::string toolkitWildcard(std::string filter)
{
    // Closing bars are cut: "Text|*.txt||" becomes "Text|*.txt".
    while (!filter.empty() && filter.back() == '|')
        filter.pop_back();
    return filter;
}

// The names of a "name|pattern|name|pattern" text.
std::vector<std::string> filterNames(const std::string& wildcard)
{
    std::vector<std::string> names;
    size_t start = 0;
    // Even fields are names and odd ones patterns, so "A|*.a|B|*.b" gives A and B. Empty fields
    // add no name, and an empty text gives an empty list.
    for (int field = 0; start <= wildcard.size(); ++field) {
        const size_t bar = wildcard.find('|', start);
        const size_t end = bar == std::string::npos ? wildcard.size() : bar;
        if (field % 2 == 0 && end > start)
            names.push_back(wildcard.substr(start, end - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return names;
}

}  // namespace

// The section is the key under which the dialog's choices are stored, so changing one loses what
// users had stored. An unlisted id gets an empty section and title.
CfileCustomDlgModel::Dcommand CfileCustomDlgModel::CommandOf(int commandId)
{
    switch (commandId) {
    case 36000: return {"FileOpenIns", "カーソル位置に挿入"};
    case 36098: return {"UnknownList", "未知語リスト出力"};
    case 57601: return {"FileOpen", "開く"};
    case 57604: return {"FileSaveAs", "名前を付けて保存"};
    default: return {};
    }
}

CfileCustomDlgModel::CfileCustomDlgModel(CdataAppParam& settings, int commandId, int filterIndex)
    : m_settings(settings), m_nCommand(commandId), m_nFilterIndex(filterIndex)
{
    const Dcommand command = CommandOf(commandId);
    m_strSection = command.section;
    m_strTitle = command.title;
    // An index of 0 or below leaves the filter to the stored one. The fallback is 1 because filter
    // positions count from 1.
    if (m_nFilterIndex <= 0)
        m_settings.GetDialogInt(m_strSection, "Idx", m_nFilterIndex, 1);
    m_settings.GetDialogString(m_strSection, "Dir", m_strInitialFolder, m_settings.GetPath().m_strUserPath);
}

void CfileCustomDlgModel::Chosen(const std::string& path, int filterIndex)
{
    // An empty path leaves the remembered folder and filter as they were.
    if (path.empty())
        return;
    m_nFilterIndex = filterIndex;
    // The folder is stored without the file name: "/a/b.txt" stores "/a".
    m_settings.SetDialogString(m_strSection, "Dir", fs::path(path).parent_path().string());
    m_settings.SetDialogInt(m_strSection, "Idx", filterIndex);
}

CfileCustomOpenModel::CfileCustomOpenModel(CdataAppParam& settings, int commandId, int direction,
                                           const std::string& fileName, int filterIndex, int encodingIndex,
                                           bool withFilters, int32_t activeFormat)
    : CfileCustomDlgModel(settings, commandId, filterIndex), m_nDirection(direction), m_nInitialDirection(direction),
      m_nEncoding(encodingIndex), m_bWithFilters(withFilters), m_scriptManager(settings), m_strFileName(fileName),
      m_nActiveFormat(activeFormat)
{
    const auto& path = m_settings.GetPath();
    // Any other direction would index outside the two sub folders. The filter folder is then not
    // set here, and fillFilters lists no files for an empty one. The sub path must end with a
    // separator, as the folder name is appended directly.
    const bool known = direction == 0 || direction == 1;
    if (known && IsSave())
        m_strFilterFolder = path.m_strUserSubPath[direction] + "postfilter/";
    else if (known)
        m_strFilterFolder = path.m_strUserSubPath[direction] + "prefilter/";
    // The open command lists both directions: a file of either may be chosen whatever the window.
    m_strWildcard = toolkitWildcard(
        GetFileDialogFilter(edition(), commandId, IsOpen() ? -1 : direction, activeFormat));
    // Taken from the same text the dialog shows, so that FilterType can map the dialog's filter
    // index to a name.
    m_filterNames = filterNames(m_strWildcard);
    CtraceApi::TraceFile("CfileCustomOpenDlg::CfileCustomOpenDlg() m_ofn.nFilterIndex=%d,m_ofn.lpstrFile=%s\n",
                         m_nFilterIndex, fileName);
}

int32_t CfileCustomOpenModel::FilterType(int filterIndex) const
{
    // Positions count from 1: index 1 reads the first name, while 0 or an index past the last name
    // is unknown.
    if (filterIndex < 1 || filterIndex > static_cast<int>(m_filterNames.size()))
        return kUnknown;
    return GetFileTypeOfFilter(m_nCommand, m_filterNames[static_cast<size_t>(filterIndex - 1)], m_nActiveFormat);
}

// For opening, "report.txt" gives "report". For saving, the direction suffix is also removed and
// the extension of the filter's type and the current direction is added.
std::string CfileCustomOpenModel::FileNameFor(int filterIndex) const
{
    std::string name = fs::path(m_strFileName).stem().string();
    if (!IsSave())
        return name;
    return RemoveDirectionSuffix(name) + GetSaveFileExt(edition(), m_nDirection, FilterType(filterIndex), true);
}

// A value of 0 or more in m_nCanExtract fixes the answer; a negative one asks the disk again at
// each call.
bool CfileCustomOpenModel::canExtract() const
{
    return m_nCanExtract >= 0 ? m_nCanExtract != 0 : CdefwordExtractor::CanExtract(m_settings);
}

void CfileCustomOpenModel::Init()
{
    if (m_bWithFilters) {
        // The local name hides the edition() helper inside this block.
        const std::string& edition = m_settings.GetEditionName();
        // This only sets the fallback: with no stored script position these two editions start at
        // entry 1, others at the "not applied" entry 0.
        const bool scriptFirst = strcasecmp(edition.c_str(), "Tesk") == 0 || strcasecmp(edition.c_str(), "Mirel") == 0;
        m_settings.GetDialogInt(m_strSection, "FIdx", m_nFilterSel, 0);
        m_settings.GetDialogInt(m_strSection, "SIdx", m_nScriptSel, scriptFirst ? 1 : 0);
        m_nFilterSel = std::max(m_nFilterSel, 0);
        m_nScriptSel = std::max(m_nScriptSel, 0);
    }
    m_nTagFilterSel = 0;

    m_encodings = {};
    // The list follows the code page index, so a selection can be passed straight to
    // GetCodePageAt.
    for (int i = 0; i < kEncodingCount; ++i)
        m_encodings.items.push_back(CdataMLang::GetCodePageDisplayName(CdataMLang::GetCodePageAt(i)));
    // Opening may leave the encoding to detection: no entry is selected then.
    if (m_nEncoding >= 0)
        m_encodings.Select(m_nEncoding);
    else
        m_encodings.selection = -1;
    // The baseline against which OnFileNameOK recognises an encoding the user picked.
    m_nExaminedEncoding = m_encodings.selection;

    fillFilters();
    m_scripts = {{kNotApplied}, 0};
    // Scripts of the other kind are left out, so positions in this list differ from those in the
    // script manager. If loading fails, just the "not applied" entry remains.
    const int kind = IsSave() ? CtoolScriptData::kOutput : CtoolScriptData::kInput;
    if (m_bWithFilters && m_scriptManager.LoadScriptList())
        for (const auto& script : m_scriptManager.GetScripts())
            if (script.m_nType == kind)
                m_scripts.items.push_back(script.m_strName);
    m_scripts.Select(m_nScriptSel);

    // Invalid filters are skipped, so a position here is no index into m_tagFilters; OnFileNameOK
    // searches by name instead.
    m_tagFilterChoice = {{kNotApplied}, 0};
    if (IsOpen())
        for (const auto& filter : m_tagFilters)
            if (filter.valid)
                m_tagFilterChoice.items.push_back(filter.name);

    m_bDefwordShown = IsOpen() && canExtract();
    m_bDefwordChecked = m_bDefwordShown && m_settings.GetFileSetting().ExtractDefword != 0;
    if (IsSave()) {
        int outApp = 0;
        m_settings.GetDialogInt(m_strSection, "OutApp", outApp, 0);
        m_bOutAppChecked = outApp != 0;
    }
}

void CfileCustomOpenModel::fillFilters()
{
    m_filters = {{kNotApplied}, 0};
    if (m_bWithFilters && !m_strFilterFolder.empty()) {
        std::vector<std::string> names;
        // With the error code a missing folder ends the loop at once instead of throwing, leaving
        // the "not applied" entry alone.
        std::error_code ec;
        for (fs::directory_iterator it(m_strFilterFolder, ec), end; !ec && it != end; it.increment(ec)) {
            // A separate code, so that an entry whose type cannot be read is skipped without
            // ending the whole listing.
            std::error_code typeError;
            if (it->is_regular_file(typeError))
                names.push_back(it->path().filename().string());
        }
        // The folder's own order is not one a person can follow.
        std::sort(names.begin(), names.end());
        m_filters.items.insert(m_filters.items.end(), names.begin(), names.end());
    }
    m_filters.Select(m_nFilterSel);
}

// Derives the controls from the type alone and changes no state. Save callers pass the filter's
// type, open callers the result of ControlType.
CfileCustomOpenModel::Denabled CfileCustomOpenModel::EnabledFor(int32_t fileType) const
{
    Denabled on;
    on.encoding = fileType != kUnknown && IsTextImportFileType(fileType);
    on.filters = m_bWithFilters && IsOpenableFileType(IsDravonEdition(m_settings.GetEditionName()), IsSave() ? 0 : 1,
                                                      fileType);
    on.tagFilter = IsOpen() && IsXMLFileType(fileType);
    on.defword = IsOpen() && fileType != kUnknown && canExtract() && IsImportFileType(fileType);
    on.outApp = IsSave() && fileType != kPairDoc;
    return on;
}

// When opening through the first filter or the all-files filter, the filter says nothing about the
// file, so the file's own type decides. Any other filter, and saving, uses the filter's type.
int32_t CfileCustomOpenModel::ControlType(int filterIndex, int32_t selectedType) const
{
    const int32_t filterType = FilterType(filterIndex);
    if (!IsSave() && (filterIndex == 1 || filterType == kAllFiles))
        return selectedType;
    return filterType;
}

void CfileCustomOpenModel::OnDirection(int direction)
{
    if (direction != 0 && direction != 1)
        return;
    m_nDirection = direction;
    // OnSelectionChanged also comes through here but clears the flag afterwards, so it stays set
    // just for a direction picked since the last examination.
    m_bDirectionPicked = true;
    m_strFilterFolder = m_settings.GetPath().m_strUserSubPath[direction] + "prefilter/";
    fillFilters();
}

CfileCustomOpenModel::Denabled CfileCustomOpenModel::OnSelectionChanged(DdataFileEnv& env, CdataXMLServices* xml,
                                                                        const std::string& path, int filterIndex)
{
    // When saving, the chosen filter decides the type; the file's content is not examined.
    if (IsSave()) {
        Denabled on = EnabledFor(FilterType(filterIndex));
        return on;
    }
    const auto guess = CfileCustomOpenWordCountModel::Examine(env, xml, path);
    m_nFileType = guess.fileType;
    // Without a usable guess the direction and encoding shown stay as they are.
    if (guess.changed) {
        if (IsOpen())
            OnDirection(guess.position);
        const bool examined = IsTextImportFileType(guess.fileType) || IsOOXMLFileType(guess.fileType);
        if (examined)
            m_encodings.Select(guess.encodingIndex);
    }
    // These three record what was examined and reset the marks of user picks. They must follow the
    // changes above, which would otherwise look like picks.
    m_strExamined = path;
    m_bDirectionPicked = false;
    m_nExaminedEncoding = m_encodings.selection;
    return EnabledFor(ControlType(filterIndex, guess.fileType));
}

void CfileCustomOpenModel::takeFilterAndScript(const char* runner)
{
    // Entry 0 is "not applied" and gives an empty file name.
    m_strFilterFile = m_filters.selection > 0 ? m_strFilterFolder + m_filters.Selected() : std::string();
    m_nFilterSel = std::max(m_filters.selection, 0);
    const CtoolScriptData* runnerScript = m_scriptManager.FindScript(0, runner);
    m_strFilterScript = runnerScript ? runnerScript->m_strPath : std::string();
    // Looked up by the shown name, since the list holds one kind of script. An unknown name gives
    // an empty path, as does a runner that is not found.
    const CtoolScriptData* user = m_scripts.selection > 0 ? m_scriptManager.FindScript(0, m_scripts.Selected()) : nullptr;
    m_strUserScript = user ? user->m_strPath : std::string();
    m_nScriptSel = std::max(m_scripts.selection, 0);
}

// Answers 0 while no encoding is chosen. Both members are settled near the end of OnFileNameOK, so
// the result for a file is valid after that.
int32_t CfileCustomOpenModel::GetCodePage() const
{
    return m_bEncodingChosen ? CdataMLang::GetCodePageAt(m_nEncoding) : 0;
}

// May extend path when saving. A false answer comes before Chosen and the stored filter and script
// positions, so a declined insertion does not replace the remembered ones.
bool CfileCustomOpenModel::OnFileNameOK(DdataFileEnv& env, std::string& path, int filterIndex)
{
    m_nFilterIndex = filterIndex;
    int32_t detectedDirection = -1, contentKind = 0;
    if (IsSave()) {
        fs::path name(path);
        // The extension is appended to the name as it stands. A name such as "a.b" already counts
        // as having one and stays unchanged.
        if (!name.has_extension())
            name += GetSaveFileExt(edition(), m_nDirection, FilterType(filterIndex), false);
        path = name.string();
        m_nFileType = GetFileType(env, path, detectedDirection, contentKind);
        if (m_bWithFilters && EnabledFor(FilterType(filterIndex)).filters)
            takeFilterAndScript(kPostRunner);
        // Opening afterwards needs both the tick and a type that allows it, while the tick itself
        // is stored even when the type does not.
        m_bOpenAfterSave = m_bOutAppChecked && EnabledFor(FilterType(filterIndex)).outApp;
        m_settings.SetDialogInt(m_strSection, "OutApp", m_bOutAppChecked ? 1 : 0);
    } else {
        // A name typed or pasted into the chooser was never a selection, and the toolkit selects a
        // first file by itself: the direction and encoding shown may be another file's. After such
        // a selection the file that opens is examined as a selection would be; a direction or an
        // encoding the user picked since stays, and without any selection the given ones stand.
        std::error_code ec;
        if (IsOpen() && !m_strExamined.empty() && path != m_strExamined && !m_bDirectionPicked &&
            fs::is_regular_file(path, ec)) {
            // Read before the call below, which selects the new file's encoding and moves the
            // baseline; compared afterwards, a user's pick would go unnoticed.
            const int shown = m_encodings.selection;
            const bool encodingPicked = shown != m_nExaminedEncoding;
            OnSelectionChanged(env, nullptr, path, filterIndex);
            if (encodingPicked)
                m_encodings.selection = shown;
        }
        // The toolkit may not report every selection: the file's type is looked at again here.
        m_nFileType = GetFileType(env, path, detectedDirection, contentKind);
        const Denabled on = EnabledFor(ControlType(filterIndex, m_nFileType));
        if (m_bWithFilters && on.filters)
            takeFilterAndScript(kPreRunner);
        if (IsOpen()) {
            // -1 means no tag filter. Of valid filters with the same name the first one wins.
            m_nTagFilterId = -1;
            if (on.tagFilter && m_tagFilterChoice.selection > 0) {
                const std::string name = m_tagFilterChoice.Selected();
                for (const auto& filter : m_tagFilters)
                    if (filter.valid && filter.name == name) {
                        m_nTagFilterId = filter.id;
                        break;
                    }
            }
            m_nTagFilterSel = std::max(m_tagFilterChoice.selection, 0);
            if (canExtract()) {
                // Extraction also needs a suitable file type, but the tick is stored regardless,
                // so one unsuitable file does not switch the option off for later ones.
                m_bExtractDefWords = m_bDefwordChecked && on.defword;
                m_settings.GetFileSetting().ExtractDefword = m_bDefwordChecked ? 1 : 0;
            } else {
                // Without the extraction the stored tick is cleared too, so Init shows the box
                // unticked once it becomes available.
                m_bExtractDefWords = false;
                m_settings.GetFileSetting().ExtractDefword = 0;
            }
        }
        if (IsInsert() && (m_nInitialDirection == 0 || m_nInitialDirection == 1)) {
            // A text's direction is told by its content, another file's by its name.
            const auto guess = CfileCustomOpenWordCountModel::Examine(env, nullptr, path);
            // With window direction 0, a file of direction 1 raises the question, while an
            // undetermined -1 does not. Any answer but yes refuses the file.
            const int fileDirection = guess.changed ? guess.position : detectedDirection;
            if ((fileDirection == 0 || fileDirection == 1) && fileDirection != m_nInitialDirection &&
                CmsgApi::Shared().Display(0x401u, kInsertQuestion, path) != CmsgResult::kYes)
                return false;
        }
    }
    // Must come before the GetCodePage call below, which reads both members. The index turns -1
    // into 0, so the flag alone tells "none selected" from the first entry.
    m_bEncodingChosen = m_encodings.selection >= 0;
    m_nEncoding = std::max(m_encodings.selection, 0);
    // False just for direction 0 with code page 20127. With no encoding chosen the code page is 0,
    // so the text is converted.
    m_bConvertText = !(m_nDirection == 0 && GetCodePage() == 20127);
    if (m_bWithFilters) {
        m_settings.SetDialogInt(m_strSection, "FIdx", m_nFilterSel);
        m_settings.SetDialogInt(m_strSection, "SIdx", m_nScriptSel);
    }
    Chosen(path, filterIndex);
    return true;
}

// Asks when the final path differs from the typed one and exists: "a" completed to an existing
// "a.txt" asks, "a.txt" typed in full does not. A failed existence check counts as absent.
bool CfileCustomOpenModel::MayOverwrite(const std::string& typed, const std::string& path)
{
    std::error_code ec;
    if (path == typed || !fs::exists(path, ec))
        return true;
    return CmsgApi::Shared().Display(0x401u, kOverwriteQuestion, path) == CmsgResult::kYes;
}

// An existing file gives its folder, "/a/b.txt" giving "/a". Folders, empty texts and paths that
// do not exist come back unchanged.
std::string CfileSelectedFolder(const std::string& chosen)
{
    std::error_code ec;
    if (chosen.empty() || !fs::is_regular_file(chosen, ec))
        return chosen;
    return fs::path(chosen).parent_path().string();
}

namespace CfileOpenTypeModel {

// Shows the file name without its folder, in brackets after the fixed title.
std::string Title(const std::string& path)
{
    return std::string(kTitle) + "(" + fs::path(path).filename().string() + ")";
}

bool OnOK(int direction)
{
    // Any value but 0 or 1 means no direction was picked; the user is told and the answer is
    // false.
    if (direction == 0 || direction == 1)
        return true;
    CmsgApi::Shared().Display(0x201u, kNoChoice);
    return false;
}

}  // namespace CfileOpenTypeModel
