/*
 * Moves the environment options between the settings object and the model's two copies of each
 * part. Load methods copy settings into the CURRENT part, Store methods copy CURRENT back, and
 * Reset methods fill DEFAULTS without changing the live settings. Stores change only memory;
 * SaveToStore then writes the settings object, or the active parameters in translation scope, so
 * the Stores have to run before it. LoadFromStore reads a file into the settings object, and the
 * Load methods must run afterwards for the parts to see it. The font, colour and work assist parts
 * overlap on some settings, so among their Stores the last to run wins.
 */
#include <filesystem>

#include "modules/data/CdataAppParam.h"
#include "modules/docparam/CdataDocParam.h"
#include "modules/opt/CoptDataMgr.h"
#include "modules/opt/CoptUtil.h"
#include "notifex/CmsgApi.h"
#include "notifex/CmsgFormat.h"
#include "modules/settings/IniFileAccessor.h"

namespace {

// Shared by ExportSettings and CheckExportFile, so the header is looked up in the same section it
// was written to.
constexpr const char* kEnvSection = "APPENV";

// The settings' colour index of each colour of the font part, in the part's order (the colour
// without a key of its own is the search-character colour).
constexpr EfontColor kPartColors[eColorCount] = {
    eColorF1, eColorF2, eColorF3, eColorF4, eColorMTCH, eColorPTRN, eColorAUTOPATTERN, eColorPARTIALPERFECT,
    eColorPARTIALPATTERN, eColorFUZY, eColorMTRN, eColorNTRN, eColorSTAY, eColorLARN, eColorAUTO, eColorHTML,
    eColorEDBK1, eColorEDBK2, eColorSCHR, eColorDFWD};

// Gathers one part from three settings records. LoadFontEx passes the live records and ResetFontEx
// the default ones, so both copies are filled field for field alike.
void fontExFrom(CoptFontDataEx& part, const DfontSetting& font, const DtransRubiSetting& rubi,
                const DverifyTranSetting& verify)
{
    part.m_lfJapanese = font.lfJapanese;
    part.m_lfEuropean = font.lfEuropean;
    part.m_nPointSizeEditor = font.nPointSizeEditor;
    part.m_bCondenseLines = font.bCondenseLines;
    part.m_lfTMList = font.lfTMList;
    part.m_nPointSizeTMList = font.nPointSizeTMList;
    part.m_lfOrgFont = rubi.lfOrgFont;
    part.m_lfRubiFont = rubi.lfRubiFont;
    part.m_nOrgFontSize = rubi.OrgFontSize;
    part.m_nRubiFontSize = rubi.RubiFontSize;
    part.m_nRubiPos = rubi.RubiPos;
    part.m_lfVerifyFont = verify.FontName;
    part.m_nVerifyFontSize = verify.FontSize;
}

void colorFrom(CoptColorData& part, const DfontSetting& font, const DtransRubiSetting& rubi)
{
    // i is the part's own position and kPartColors[i] the settings' index. StoreFont and
    // StoreColor use the same table the other way round, so a change to its order affects loading
    // and storing together.
    for (int i = 0; i < eColorCount; ++i)
        part.m_colors[static_cast<size_t>(i)] = font.colors[kPartColors[i]];
    // The ruby record's two colours sit just past the font colours, so m_colors needs at least
    // eColorCount + 2 entries. StoreColor reads the same two slots back.
    part.m_colors[eColorCount] = rubi.OrgFontColor;
    part.m_colors[eColorCount + 1] = rubi.RubiFontColor;
}

// Mouse-over comes in as a separate argument because the settings object keeps it outside the
// editor record.
void editorFrom(CoptEditorData& part, int mouseOver, const DeditorSetting& editor)
{
    part.m_bMouseOver = mouseOver;
    part.m_bDispAttr = editor.DispAttr;
    part.m_bDispNum = editor.DispNum;
    part.m_bZeroFormat = editor.ZeroFormat;
    part.m_bRuledLine = editor.RuledLine;
    part.m_bDispBookmark = editor.DispBookmark;
}

void webFrom(CoptWebData& part, const DwebSearchSetting& web)
{
    part.m_nEngineIndex = web.EngineIndex;
    // A fixed limit from the part's class, not a setting, which is why StoreWeb does not write it
    // back.
    part.m_nMaxEngine = CoptWebData::kMaxEngines;
    part.m_engineNames = web.engineNames;
    part.m_engineURL1 = web.engineSiteUrls;
    part.m_engineURL2 = web.engineKeywordUrls;
    part.m_engineEncode = web.engineEncodes;
    part.m_bHistoryWebPage = web.HistoryWebPage;
    part.m_bHistoryKeyword = web.HistoryKeyword;
    part.m_nCharSize = web.CharSize;
    part.m_strStyleEJ = web.StyleEJ;
    part.m_strStyleJE = web.StyleJE;
    part.m_bFixedWindow = web.FixedWindow;
}

// These are the ruby record's fonts, sizes and position, which fontExFrom also reads, and its two
// colours, which colorFrom also reads.
void assistFrom(CoptAssignTranSetupData& part, const DtransRubiSetting& rubi)
{
    part.m_lfOrgFont = rubi.lfOrgFont;
    part.m_nOrgFontSize = rubi.OrgFontSize;
    part.m_crOrgFontColor = rubi.OrgFontColor;
    part.m_lfRubiFont = rubi.lfRubiFont;
    part.m_nRubiFontSize = rubi.RubiFontSize;
    part.m_crRubiFontColor = rubi.RubiFontColor;
    part.m_nRubiPos = rubi.RubiPos;
}

}  // namespace

void CoptDataMgr::LoadSystem()
{
    if (!m_pAppParam)
        return;
    const DfileSetting& file = m_pAppParam->GetFileSetting();
    CoptSystemData& part = m_system.current;
    part.m_nBackupInterval = file.BackupInterval;
    // The setting counts from 1 and the part from 0: a stored 3 becomes 2 here, and StoreSystem
    // adds the 1 back.
    part.m_nNewType = m_pAppParam->GetFrameSetting().NewType - 1;
    part.m_bDownloadOnBoot = file.DownloadOnBoot;
    part.m_bDLOnBootShowMsg = file.DLOnBootShowMsg;
    part.m_strXMLTagFilterTable = file.XMLTagFilterTable;
}

void CoptDataMgr::StoreSystem()
{
    if (!m_pAppParam)
        return;
    DfileSetting& file = m_pAppParam->GetFileSetting();
    const CoptSystemData& part = m_system.current;
    // A copy, not a reference: file.XMLTagFilterTable is overwritten below, and the old path is
    // needed if the reload fails.
    const std::string previousTable = file.XMLTagFilterTable;
    file.BackupInterval = part.m_nBackupInterval;
    m_pAppParam->GetFrameSetting().NewType = part.m_nNewType + 1;
    file.DownloadOnBoot = part.m_bDownloadOnBoot;
    file.DLOnBootShowMsg = part.m_bDLOnBootShowMsg;
    file.XMLTagFilterTable = part.m_strXMLTagFilterTable;
    auto& reload = CoptDataMgrHooks::Get().reloadTagFilter;
    std::string message;
    // The setting already holds the new path when the hook runs. Without a hook the new path is
    // kept unchecked. On failure only the path goes back to its old value; the other settings
    // stored above stay changed, and the hook's message goes into the text shown.
    if (reload && !reload(file.XMLTagFilterTable, message)) {
        file.XMLTagFilterTable = previousTable;
        CoptUtil::ShowMessage({}, CmsgFormatWith(kTagFilterFailedText, message), CmsgType::kBox, kTagFilterFailedId);
    }
}

void CoptDataMgr::ResetSystem()
{
    if (!m_pAppParam)
        return;
    kelmora::MyDefaultSettings& defaults = m_pAppParam->GetDefaultSettings();
    CoptSystemData& part = m_system.defaults;
    part.m_nBackupInterval = defaults.GetInt("FILE", "BackupInterval", 10);
    part.m_nRunFlag = 0;
    // The fallback 3 is in the setting's 1-based form, so the part gets 2, matching LoadSystem.
    part.m_nNewType = defaults.GetInt("FRAME", "NewType", 3) - 1;
    part.m_bDownloadOnBoot = 1;
    // The fallback path is joined without adding a separator after the user path, so m_strUserPath
    // has to end with one.
    part.m_strXMLTagFilterTable = defaults.GetString(
        "FILE", "XMLTagFilterTable",
        CmsgFormatWith("%s%s%s%s", m_pAppParam->GetPath().m_strUserPath, "learn/", "xml/", "XMLTagFilterTable.xml"));
}

void CoptDataMgr::LoadWeb()
{
    if (!m_pAppParam)
        return;
    webFrom(m_web.current, m_pAppParam->GetWebSearchSetting());
    // Direction 0 is EJ and 1 is JE, as in IsEJ and IsJE. Each list is cleared first so that a
    // second load does not duplicate names, and null style entries are skipped.
    for (int direction : {0, 1}) {
        auto& names = direction == 0 ? m_web.current.m_styleNamesEJ : m_web.current.m_styleNamesJE;
        names.clear();
        for (const auto& style : m_pAppParam->GetStyleList().GetStyles())
            if (style && style->m_nDirection == direction)
                names.push_back(style->m_strName);
    }
}

// The style name lists are not written back: they only offer choices taken from the style list.
// The chosen styles are stored, as StyleEJ and StyleJE.
void CoptDataMgr::StoreWeb()
{
    if (!m_pAppParam)
        return;
    DwebSearchSetting& web = m_pAppParam->GetWebSearchSetting();
    const CoptWebData& part = m_web.current;
    web.EngineIndex = part.m_nEngineIndex;
    web.engineNames = part.m_engineNames;
    web.engineSiteUrls = part.m_engineURL1;
    web.engineKeywordUrls = part.m_engineURL2;
    web.engineEncodes = part.m_engineEncode;
    web.HistoryWebPage = part.m_bHistoryWebPage;
    web.HistoryKeyword = part.m_bHistoryKeyword;
    web.CharSize = part.m_nCharSize;
    web.StyleEJ = part.m_strStyleEJ;
    web.StyleJE = part.m_strStyleJE;
    web.FixedWindow = part.m_bFixedWindow;
}

void CoptDataMgr::ResetWeb()
{
    if (!m_pAppParam)
        return;
    DwebSearchSetting record;
    m_pAppParam->LoadWebSearchDefault(&record);
    webFrom(m_web.defaults, record);
    // The available styles have no defaults of their own, so the lists come from CURRENT. LoadWeb
    // must have run before, or they stay empty.
    m_web.defaults.m_styleNamesEJ = m_web.current.m_styleNamesEJ;
    m_web.defaults.m_styleNamesJE = m_web.current.m_styleNamesJE;
}

// Needs m_info filled first, for both the scope and the user folder. In translation scope the path
// is left as it was.
void CoptDataMgr::LoadOther()
{
    if (environmentScope())
        m_other.current.m_strOptionFile = m_info.m_strUserFolder + "option.ini";
}

void CoptDataMgr::ResetOther()
{
    if (environmentScope())
        m_other.defaults.m_strOptionFile = m_info.m_strUserFolder + "option.ini";
}

// Without an open translation frame CURRENT keeps what it had. StoreEditor has the same condition,
// so a part that was never loaded is not written over the settings.
void CoptDataMgr::LoadEditor()
{
    if (m_pAppParam && hasFrame())
        editorFrom(m_editor.current, m_pAppParam->GetMouseOver(), m_pAppParam->GetEditorSetting());
}

void CoptDataMgr::StoreEditor()
{
    if (!m_pAppParam || !hasFrame())
        return;
    const CoptEditorData& part = m_editor.current;
    m_pAppParam->SetMouseOver(part.m_bMouseOver);
    DeditorSetting& editor = m_pAppParam->GetEditorSetting();
    editor.DispAttr = part.m_bDispAttr;
    editor.DispNum = part.m_bDispNum;
    editor.ZeroFormat = part.m_bZeroFormat;
    editor.RuledLine = part.m_bRuledLine;
    editor.DispBookmark = part.m_bDispBookmark;
}

// Unlike LoadEditor this needs no frame, because the defaults do not depend on an open document.
void CoptDataMgr::ResetEditor()
{
    if (!m_pAppParam)
        return;
    DeditorSetting record;
    m_pAppParam->LoadEditorDefault(&record);
    editorFrom(m_editor.defaults, m_pAppParam->GetDefaultSettings().GetInt("OPTION", "MouseOver", 1), record);
}

void CoptDataMgr::LoadWorkAssist()
{
    if (m_pAppParam)
        assistFrom(m_workAssist.current, m_pAppParam->GetTransRubiSetting());
}

void CoptDataMgr::StoreWorkAssist()
{
    if (!m_pAppParam)
        return;
    DtransRubiSetting& rubi = m_pAppParam->GetTransRubiSetting();
    const CoptAssignTranSetupData& part = m_workAssist.current;
    rubi.lfOrgFont = part.m_lfOrgFont;
    rubi.OrgFontSize = part.m_nOrgFontSize;
    rubi.OrgFontColor = part.m_crOrgFontColor;
    rubi.lfRubiFont = part.m_lfRubiFont;
    rubi.RubiFontSize = part.m_nRubiFontSize;
    rubi.RubiFontColor = part.m_crRubiFontColor;
    rubi.RubiPos = part.m_nRubiPos;
}

// Needs no check of the settings object, since GetTransRubiDefault is a static function.
void CoptDataMgr::ResetWorkAssist()
{
    assistFrom(m_workAssist.defaults, CdataAppParam::GetTransRubiDefault());
}

// Covers the editor fonts and the font colours and works without a frame, whereas LoadFontEx and
// LoadColor need one.
void CoptDataMgr::LoadFont()
{
    if (!m_pAppParam)
        return;
    const DfontSetting& font = m_pAppParam->GetFontSetting();
    CoptFontData& part = m_font.current;
    part.m_lfJapanese = font.lfJapanese;
    part.m_lfEuropean = font.lfEuropean;
    part.m_nPointSizeEditor = font.nPointSizeEditor;
    part.m_bCondenseLines = font.bCondenseLines;
    for (int i = 0; i < eColorCount; ++i)
        part.m_colors[static_cast<size_t>(i)] = font.colors[kPartColors[i]];
}

// Writes the same editor font fields as StoreFontEx and the same font colours as StoreColor. A
// caller that runs several of them ends up with the values of the last one.
void CoptDataMgr::StoreFont()
{
    if (!m_pAppParam)
        return;
    DfontSetting& font = m_pAppParam->GetFontSetting();
    const CoptFontData& part = m_font.current;
    font.lfJapanese = part.m_lfJapanese;
    font.lfEuropean = part.m_lfEuropean;
    font.nPointSizeEditor = part.m_nPointSizeEditor;
    font.bCondenseLines = part.m_bCondenseLines;
    for (int i = 0; i < eColorCount; ++i)
        font.colors[kPartColors[i]] = part.m_colors[static_cast<size_t>(i)];
}

void CoptDataMgr::ResetFont()
{
    if (!m_pAppParam)
        return;
    // Starts from a copy of the live settings, so a field that LoadFontDefault leaves alone keeps
    // its present value. The defaults go into the copy and the live settings stay untouched.
    DfontSetting record = m_pAppParam->GetFontSetting();
    m_pAppParam->LoadFontDefault(&record);
    CoptFontData& part = m_font.defaults;
    part.m_lfJapanese = record.lfJapanese;
    part.m_lfEuropean = record.lfEuropean;
    part.m_nPointSizeEditor = record.nPointSizeEditor;
    part.m_bCondenseLines = record.bCondenseLines;
    for (int i = 0; i < eColorCount; ++i)
        part.m_colors[static_cast<size_t>(i)] = record.colors[kPartColors[i]];
}

void CoptDataMgr::LoadFontEx()
{
    if (m_pAppParam && hasFrame())
        fontExFrom(m_fontEx.current, m_pAppParam->GetFontSetting(), m_pAppParam->GetTransRubiSetting(),
                   m_pAppParam->GetVerifyTranSetting());
}

// Writes into three settings records. The ruby colours are left alone here; StoreColor and
// StoreWorkAssist handle those.
void CoptDataMgr::StoreFontEx()
{
    if (!m_pAppParam || !hasFrame())
        return;
    const CoptFontDataEx& part = m_fontEx.current;
    DfontSetting& font = m_pAppParam->GetFontSetting();
    font.lfJapanese = part.m_lfJapanese;
    font.lfEuropean = part.m_lfEuropean;
    font.nPointSizeEditor = part.m_nPointSizeEditor;
    font.bCondenseLines = part.m_bCondenseLines;
    font.lfTMList = part.m_lfTMList;
    font.nPointSizeTMList = part.m_nPointSizeTMList;
    DtransRubiSetting& rubi = m_pAppParam->GetTransRubiSetting();
    rubi.lfOrgFont = part.m_lfOrgFont;
    rubi.lfRubiFont = part.m_lfRubiFont;
    rubi.OrgFontSize = part.m_nOrgFontSize;
    rubi.RubiFontSize = part.m_nRubiFontSize;
    rubi.RubiPos = part.m_nRubiPos;
    DverifyTranSetting& verify = m_pAppParam->GetVerifyTranSetting();
    verify.FontName = part.m_lfVerifyFont;
    verify.FontSize = part.m_nVerifyFontSize;
}

void CoptDataMgr::ResetFontEx()
{
    if (!m_pAppParam)
        return;
    // Works on a copy, as in ResetFont; the ruby and verify defaults come from their own sources.
    DfontSetting record = m_pAppParam->GetFontSetting();
    m_pAppParam->LoadFontDefault(&record);
    fontExFrom(m_fontEx.defaults, record, CdataAppParam::GetTransRubiDefault(), m_pAppParam->GetVerifyTranDefault());
}

void CoptDataMgr::LoadColor()
{
    if (m_pAppParam && hasFrame())
        colorFrom(m_color.current, m_pAppParam->GetFontSetting(), m_pAppParam->GetTransRubiSetting());
}

void CoptDataMgr::StoreColor()
{
    if (!m_pAppParam || !hasFrame())
        return;
    DfontSetting& font = m_pAppParam->GetFontSetting();
    // Inverse of colorFrom: part position i goes to settings index kPartColors[i], and the two
    // slots after the font colours go to the ruby record.
    for (int i = 0; i < eColorCount; ++i)
        font.colors[kPartColors[i]] = m_color.current.m_colors[static_cast<size_t>(i)];
    m_pAppParam->GetTransRubiSetting().OrgFontColor = m_color.current.m_colors[eColorCount];
    m_pAppParam->GetTransRubiSetting().RubiFontColor = m_color.current.m_colors[eColorCount + 1];
}

void CoptDataMgr::ResetColor()
{
    if (!m_pAppParam)
        return;
    DfontSetting record = m_pAppParam->GetFontSetting();
    m_pAppParam->LoadFontDefault(&record);
    colorFrom(m_color.defaults, record, CdataAppParam::GetTransRubiDefault());
}

void CoptDataMgr::LoadBookmark()
{
    if (m_pAppParam)
        m_bookmark.current.m_categories = m_pAppParam->GetBookmarkCategories();
}

void CoptDataMgr::StoreBookmark()
{
    if (!m_pAppParam)
        return;
    // While an import is running the copy goes the other way: the settings' categories replace
    // CURRENT, so the older list held by the model does not overwrite them.
    if (m_pAppParam->IsImporting())
        m_bookmark.current.m_categories = m_pAppParam->GetBookmarkCategories();
    else
        m_pAppParam->SetBookmarkCategories(m_bookmark.current.m_categories);
}

void CoptDataMgr::ResetBookmark()
{
    if (m_pAppParam)
        m_pAppParam->loadBookmarkDefault(m_bookmark.defaults.m_categories);
}

void CoptDataMgr::SaveToStore(const char* file)
{
    if (!m_pAppParam)
        return;
    // Null and an empty string are folded into one null target, which stands for the registry in
    // the calls below.
    const char* target = file && *file ? file : nullptr;
    if (translationScope()) {
        if (!hasFrame())
            return;
        // Only the mode, dictionary and spell settings belong to this scope. m_pActiveParam is
        // used without a check of its own, so it must be set whenever hasFrame() is true.
        m_pActiveParam->SaveMode(target);
        m_pActiveParam->SaveDictSettings(target);
        m_pActiveParam->SaveSpell(target);
        return;
    }
    if (!environmentScope())
        return;
    CdataAppParam& app = *m_pAppParam;
    // Writes the settings object, not the option parts, so edits reach the target only after the
    // Store methods have run. LoadFromStore reads the same sections in the same order; a section
    // added to one needs its counterpart in the other to survive an export and import.
    app.SaveFontSetting(target);
    app.SaveEditorSetting(target);
    app.SaveOptionSetting(target);
    app.SaveTransRubiSetting(target);
    app.SaveWebSearchSetting(target);
    app.SaveSystemSetting(target);
    app.SaveFrameSetting(nullptr, target);
    app.SaveSharedFilesEnvSetting(target);
    app.SaveFileSetting(target);
    app.SaveBookmarkEnvSetting(target);
    app.SaveVerifyTranSetting(target);
}

// An empty name is refused here, while SaveToStore takes it to mean the registry. The option parts
// are not refreshed by this call.
void CoptDataMgr::LoadFromStore(const std::string& file)
{
    if (!m_pAppParam || !environmentScope() || file.empty())
        return;
    CdataAppParam& app = *m_pAppParam;
    const char* source = file.c_str();
    app.LoadFontSetting(source);
    app.LoadEditorSetting(source);
    app.LoadOptionSetting(source);
    app.LoadTransRubiSetting(source);
    app.LoadWebSearchSetting(source);
    app.LoadSystemSetting(source);
    app.LoadFrameSetting(nullptr, source);
    app.LoadSharedFilesEnvSetting(source);
    app.LoadFileSetting(source);
    app.LoadBookmarkEnvSetting(source);
    app.LoadVerifyTranSetting(source);
}

bool CoptDataMgr::ExportSettings(const std::string& file)
{
    if (!m_pAppParam || file.empty())
        return false;
    std::error_code ec;
    // Write permission is added first because a read-only file cannot be deleted on Windows.
    // Errors from both calls are ignored, as the file is normally missing on a first export.
    std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, ec);
    std::filesystem::remove(file, ec);
    kelmora::IniFileAccessor ini(file, kEnvSection);
    // Writes only the header, and the mode only if the version was written. The options come from
    // SaveToStore, which must run afterwards because the deletion above would discard them.
    return ini.SetString("VERSION", m_pAppParam->GetProductName()) && ini.SetInt("SETUPMODE", m_info.m_nScope);
}

void CoptDataMgr::CheckExportFile(const std::string& file, std::string& version, int& mode)
{
    version.clear();
    // Both outputs are set before the name is checked, so an empty name gives the same answer as a
    // file without the header. A mode of -1 matches neither scope, 0 nor 1.
    mode = -1;
    if (file.empty())
        return;
    kelmora::IniFileAccessor ini(file, kEnvSection);
    // Despite its key this holds the product name that ExportSettings wrote.
    version = ini.GetString("VERSION", "");
    mode = ini.GetInt("SETUPMODE", -1);
}
