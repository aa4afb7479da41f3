/*
 * Creates a document's parameters, collects the user dictionaries shared by documents, and settles
 * what happens when a document names a style or dictionaries that are unavailable. The user
 * interface and the dictionary store are reached through optional hooks, so each hook is tested
 * before use and a missing one counts as no action or a cancelled dialog. Direction 0 stands for
 * English to Japanese; creation treats any other value as Japanese to English, while the
 * dictionary scan accepts only 0 and 1.
 */
#include <filesystem>
#include <system_error>

#include "glossaide/EGDicHelper.h"
#include "modules/data/CdataAppParam.h"
#include "modules/docparam/CdataDocParamEJ.h"
#include "modules/docparam/CdataDocParamJE.h"
#include "notifex/CmsgApi.h"
#include "notifex/CmsgFormat.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAnswerYes = 6;
constexpr int kSheetOK = 1;

// Expects a path without the dictionary extension. Nothing is registered unless the sharedHasIni
// hook exists and accepts the path, and a path that the download hook claims is skipped.
void registerOne(int direction, const std::string& path, const EGDicHelper& helper)
{
    CdataDocParamHooks& hooks = CdataDocParamHooks::Get();
    if (!hooks.sharedHasIni || !hooks.sharedHasIni(path))
        return;
    if (hooks.sharedFromDownload && hooks.sharedFromDownload(path))
        return;
    const std::string name = helper.GetDesc(direction, path, fs::path(path).filename().string());
    if (hooks.sharedAddInfo)
        hooks.sharedAddInfo(direction, path, name);
}

std::string joinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line;
    return text;
}

}  // namespace

CdataDocParam* CdataDocParam::CreateForFrame(CdataAppParam& app, CdataFrameWindow* frame, int direction,
                                             intptr_t ownerHandle)
{
    // Holds the object while the loads run, so it is freed if one of them throws.
    std::unique_ptr<CdataDocParam> param;
    if (direction == 0)
        param = std::make_unique<CdataDocParamEJ>(&app, frame);
    else
        param = std::make_unique<CdataDocParamJE>(&app, frame);
    param->SetOwnerWindow(ownerHandle);
    // The general settings go first and the style file second: keys the style lacks keep the
    // general values, and those it has win.
    param->LoadAll(nullptr);
    const std::string style = app.GetStyleList().GetStylePath(param->GetStyleName(), direction, 0);
    param->LoadAll(style.c_str());
    // From here the application holds the object under its frame; the caller gets the same
    // pointer, not a second object.
    CdataDocParam* made = param.release();
    app.SetDocParam(frame, made);
    return made;
}

// Looks in two places: the user's folder for this direction, then the registry list, which can
// name dictionaries stored elsewhere. Without an application object, or with another direction, it
// does nothing.
void RegisterSharedDicts(int direction)
{
    CdataAppParam* app = CdataDocParam::GetAppParam();
    if (!app || (direction != 0 && direction != 1))
        return;
    const DdataAppParamPath& paths = app->GetPath();
    const EGDicHelper helper(paths.m_strSystemPath + (direction == 0 ? "ej" : "je"), paths.m_strWorkPath);
    const std::string ext = CdataDocParam::GetUserDicExt(direction);
    std::error_code ec;
    // A folder that cannot be opened ends the loop at once through ec, and the registry part still
    // runs.
    for (fs::directory_iterator it(paths.m_strUserSubPath[direction], ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().string();
        // The length test comes first because the subtraction after it would wrap round for a path
        // shorter than the extension.
        if (it->is_regular_file(ec) && file.size() > ext.size()
            && EqualPathNoCase(file.substr(file.size() - ext.size()), ext))
            registerOne(direction, file.substr(0, file.size() - ext.size()), helper);
    }
    // The registry's shared list, read without the document-list keys.
    kelmora::RegistryAccessor& store = CdataAppParam::GetDictAccessor();
    const std::string section = std::string("DICT\\") + (direction == 0 ? "EJ" : "JE") + "\\P";
    const int count = store.GetInt(section, "_Count", 0);
    for (int i = 0; i < count; ++i) {
        const int kind = store.GetInt(section, CmsgFormatWith("KIND%02d", i), 0);
        // Only the two user dictionary kinds are shared; entries of other kinds are passed over.
        if (kind != EdictKind::kUserWrite && kind != EdictKind::kUserRead)
            continue;
        std::string path = store.GetString(section, CmsgFormatWith("PATH%02d", i), "");
        if (path.empty())
            continue;
        path = app->ExpandPathMacro(path);
        // The registry holds the path without its extension, which is added only for this test. An
        // entry whose file has gone is skipped.
        if (fs::is_regular_file(path + ext, ec))
            registerOne(direction, path, helper);
    }
}

// Three cases: no style named, a style that exists, and a style unknown here. The second returns
// at once, leaving everything as it is; the other two end by telling the updateStyle hook which
// style is examined.
void CdataDocParam::CheckDocSettings()
{
    CdataAppParam* app = GetAppParam();
    if (!app)
        return;
    CdataDocParamHooks& hooks = CdataDocParamHooks::Get();
    CmsgApi& messages = CmsgApi::Shared();
    CdataStyleInfoList& styles = app->GetStyleList();
    const std::string noStyle = CdataAppParam::kNoStyleName;
    const std::string missing = joinLines(m_missingDicts);
    std::string examined = app->GetStyleName(m_nKind);
    // With no hook the result is 0, which differs from kSheetOK, so the caller proceeds as if the
    // dialog had been cancelled.
    auto openOptions = [&](std::string& style, bool dictPage, bool fixed) {
        return hooks.openOptions ? hooks.openOptions(*this, style, dictPage, fixed) : 0;
    };
    // The name is changed in the document and in the application together, then the current
    // settings are saved under the no-style path so that the stored copy agrees with them.
    auto fallBackToNoStyle = [&] {
        m_strStyleName = noStyle;
        app->SetStyleName(m_nKind, noStyle);
        const std::string path = styles.GetStylePath(noStyle, m_nKind, 0);
        SaveAll(path.c_str(), nullptr);
    };

    if (examined.empty()) {
        examined = noStyle;
        if (!m_missingDicts.empty()) {
            const int answer = messages.Display(0x401, "次の辞書が利用可能ではありません。追加設定を行いますか？\n\n" + missing);
            if (answer == kAnswerYes) {
                std::string style = examined;
                openOptions(style, true, true);
            } else {
                // Declining drops the document's dictionary list and rebuilds it, defaults first
                // and stored settings over them.
                m_dictInfo.m_dictList.Clear();
                LoadDictDefault(nullptr, nullptr);
                LoadDictSettings(nullptr, nullptr);
            }
        }
        // Runs for either answer, and also when no dictionary was missing, so the no-style file
        // takes on the document's current settings.
        const std::string path = styles.GetStylePath(noStyle, m_nKind, 0);
        SaveAll(path.c_str(), nullptr);
    } else if (styles.FindStyle(examined, m_nKind, kStyleKindNoStyle | kStyleKindSystem | kStyleKindUser)) {
        return;
    } else {
        const int answer = messages.Display(
            0x401, "指定されたファイルに含むスタイル(%s)が現在利用可能ではありません。\r\n新規スタイルとして登録しますか？\r\n",
            examined);
        bool added = false;
        if (answer == kAnswerYes) {
            if (!m_missingDicts.empty())
                messages.Display(0x201, "また次の辞書についても利用可能ではありません。必要であれば追加して下さい。\n\n" + missing);
            std::string style = examined;
            if (openOptions(style, !m_missingDicts.empty(), false) == kSheetOK) {
                styles.AddStyle(style, m_nKind, kStyleKindUser);
                added = true;
            }
        }
        // Covers a declined question as well as a cancelled dialog.
        if (!added) {
            messages.Display(0x201, "%s に設定されました。", noStyle);
            examined = noStyle;
            fallBackToNoStyle();
        }
    }
    if (hooks.updateStyle)
        hooks.updateStyle(examined, m_nKind);
}
