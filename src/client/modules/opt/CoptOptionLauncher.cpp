/*
 * Opens the option sheet over a freshly loaded model and decides what is written afterwards. The
 * steps keep one order: load the model, make the sheet, set its fields, attach the model, add the
 * pages, run it, then save. Environment options are saved without a path, translation options into
 * the file of a style. Window services are reached through CoptLaunchHooks, each tested before its
 * call, so the sequence also runs without them.
 */
#include "modules/opt/CoptOptionLauncher.h"

#include <filesystem>

#include "modules/data/CdataAppParam.h"
#include "modules/docparam/CdataDocParam.h"
#include "modules/opt/CoptDataMgr.h"
#include "modules/opt/CoptOptionSheet.h"

namespace {

constexpr const char* kTranslationCaption = "翻訳設定";
constexpr const char* kEnvironmentCaption = "環境設定";

// A plain sheet is made both when the hook is empty and when it returns null, so callers can use
// the result unchecked.
std::unique_ptr<CoptOptionSheet> makeSheet(CdataAppParam* app, const std::string& caption, int direction)
{
    auto& create = CoptLaunchHooks::Get().createSheet;
    std::unique_ptr<CoptOptionSheet> sheet = create ? create(app, caption, direction) : nullptr;
    return sheet ? std::move(sheet) : std::make_unique<CoptOptionSheet>(caption, direction, app);
}

// Attaches the model, adds the pages and runs the sheet: its result, Cancel when it has no pages.
int run(CoptOptionSheet& sheet, CoptDataMgr& model)
{
    sheet.SetOptDataMgr(&model);
    return sheet.AddPages() ? sheet.DoModal() : CoptOptionSheet::IDCANCEL;
}

void updateStyle(const std::string& style, int direction)
{
    if (auto& update = CoptLaunchHooks::Get().updateStyle)
        update(style, direction);
}

int openEnvironment(CdataAppParam& app, int dictSelect, bool openDictPage)
{
    CoptLaunchHooks& hooks = CoptLaunchHooks::Get();
    if (hooks.beforeEnvironment)
        hooks.beforeEnvironment();
    // Loaded after the hook above, which may still change the settings. The model is declared
    // before the sheet, so the sheet, which holds a pointer to it, is destroyed first.
    CoptDataMgr model(&app);
    model.LoadOptData(0);
    std::unique_ptr<CoptOptionSheet> sheet = makeSheet(&app, kEnvironmentCaption, 2);
    sheet->m_nDictSelect = dictSelect;
    sheet->m_bOpenDictPage = openDictPage;
    const int result = run(*sheet, model);
    if (result == CoptOptionSheet::IDOK) {
        model.SaveOptData(nullptr);
        if (hooks.afterEnvironmentSaved)
            hooks.afterEnvironmentSaved();
    }
    return result;
}

int openTranslation(CdataAppParam& app, int dictSelect, bool openDictPage, bool saveOnCancel)
{
    CdataDocParam* param = app.GetDocParam();
    if (!param)
        return CoptOptionSheet::IDCANCEL;
    const int direction = param->GetKind();
    CdataStyleInfoList& styles = app.GetStyleList();
    std::string style = app.GetStyleName(direction);
    CoptDataMgr model(&app);
    model.LoadOptData(1);
    std::unique_ptr<CoptOptionSheet> sheet = makeSheet(&app, kTranslationCaption, direction);
    sheet->m_nDictSelect = dictSelect;
    sheet->m_bOpenDictPage = openDictPage;
    sheet->m_strStyleName = style;
    // Fixed unless the list knows the name as a user style for this direction.
    sheet->m_bStyleFixed = !styles.FindStyle(style, direction, kStyleKindUser);
    const int result = run(*sheet, model);
    if (result == CoptOptionSheet::IDOK) {
        const std::string renamed = sheet->m_strStyleName;
        if (renamed != style) {
            try {
                // If the list refuses the new name, style keeps the old one, and the options go
                // into the old style's file.
                if (styles.RenameStyle(style, renamed, direction))
                    style = renamed;
            } catch (const std::filesystem::filesystem_error&) {
                // The list names the new style already; only the old file stayed behind.
                style = renamed;
            }
            app.SetStyleName(direction, style);
        }
    } else if (!saveOnCancel) {
        return result;
    }
    const std::string path = styles.GetStylePath(style, direction, 0);
    if (!path.empty())
        model.SaveOptData(path.c_str());
    // Only OK applies the style to the document; after a Cancel that got this far, just the file
    // and the style combo box are renewed.
    if (result == CoptOptionSheet::IDOK)
        param->SelectStyle(style, true);
    updateStyle(style, direction);
    return result;
}

}  // namespace

// One shared instance, built on first use; hooks set through it are seen by every later call.
CoptLaunchHooks& CoptLaunchHooks::Get()
{
    static CoptLaunchHooks hooks;
    return hooks;
}

int CoptOptionLauncher::OpenOptionSheet(CdataAppParam* app, int scope, int dictSelect, bool openDictPage,
                                        bool saveOnCancel)
{
    if (!app)
        return CoptOptionSheet::IDCANCEL;
    if (scope == 0)
        return openEnvironment(*app, dictSelect, openDictPage);
    if (scope == 1)
        return openTranslation(*app, dictSelect, openDictPage, saveOnCancel);
    // Any other scope opens nothing and answers Cancel.
    return CoptOptionSheet::IDCANCEL;
}

// Returns 0 without an app or pages, where OpenOptionSheet answers Cancel. The new name goes back
// through styleName; renaming and selecting the style are not done here.
int CoptOptionLauncher::OpenForDocument(CdataAppParam* app, CdataDocParam& param, std::string& styleName,
                                        bool openDictPage, bool styleFixed)
{
    if (!app)
        return 0;
    const int direction = param.GetKind();
    CoptDataMgr model(app);
    model.LoadOptData(1);
    std::unique_ptr<CoptOptionSheet> sheet = makeSheet(app, kTranslationCaption, direction);
    sheet->m_pDocParam = &param;
    sheet->m_nDictSelect = 0;
    sheet->m_bOpenDictPage = openDictPage;
    sheet->m_strStyleName = styleName;
    sheet->m_bStyleFixed = styleFixed;
    sheet->SetOptDataMgr(&model);
    if (!sheet->AddPages())
        return 0;
    const int result = sheet->DoModal();
    if (result == CoptOptionSheet::IDOK)
        styleName = sheet->m_strStyleName;
    // After Cancel styleName is still the caller's, so a fixed style is written under its own name
    // and a new one not at all.
    if (styleFixed || result == CoptOptionSheet::IDOK) {
        const std::string path = app->GetStyleList().GetStylePath(styleName, direction, 0);
        if (!path.empty())
            model.SaveOptData(path.c_str());
    }
    return result;
}

void CoptOptionLauncher::InstallDocumentHooks()
{
    CdataDocParamHooks& hooks = CdataDocParamHooks::Get();
    // The app is looked up at each call, not when the hook is installed; a null one makes
    // OpenForDocument return 0.
    hooks.openOptions = [](CdataDocParam& param, std::string& styleName, bool openDictPage, bool styleFixed) {
        return OpenForDocument(CdataDocParam::GetAppParam(), param, styleName, openDictPage, styleFixed);
    };
    hooks.updateStyle = [](const std::string& styleName, int direction) { updateStyle(styleName, direction); };
}
