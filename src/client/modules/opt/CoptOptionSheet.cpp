/*
 * Chooses the pages for the model's direction and scope, carries out the steps around the modal
 * loop and answers the requests the pages send back. The expected order is SetOptDataMgr,
 * AddPages, DoModal; without a model the first two steps leave nothing to show. Pages edit working
 * copies, which reach the model on OK, or earlier when settings are exported. m_pages owns the
 * pages by kind, while m_added holds plain pointers to the ones shown, in tab order. The last page
 * of each direction is kept in file-level variables and so outlives the sheet.
 */
#include "modules/opt/CoptOptionSheet.h"

#include <algorithm>
#include <filesystem>

#include "codepage/CodePage.h"
#include "commonvault/CsharedFileMgr.h"
#include "modules/data/CdataAppParam.h"
#include "modules/docparam/CdataDocParam.h"
#include "modules/opt/CoptDataMgr.h"
#include "modules/opt/CoptPages.h"
#include "modules/opt/CoptStandInPage.h"
#include "modules/opt/CoptUtil.h"
#include "notifex/CmsgApi.h"
#include "notifex/CmsgFormat.h"

namespace {

// The page remembered for each direction when a sheet last closed.
int g_nLastPageEJ = 0;
int g_nLastPageJE = 0;

// This is both the tab order of the environment sheet and the set of pages that reset-all, import
// and export go through.
constexpr EoptPage kEnvironmentPages[] = {EoptPage::FontEx, EoptPage::Color, EoptPage::Editor, EoptPage::Bookmark,
                                          EoptPage::Web, EoptPage::System, EoptPage::Other};

size_t shiftJisLength(const std::string& text)
{
    std::string sjis;
    // The limit on style names counts Shift_JIS bytes: "翻訳" is 6 bytes in UTF-8 but counts as 4.
    // If the conversion fails, the UTF-8 length is used instead.
    return codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, text, sjis) ? sjis.size() : text.size();
}

// Style names become file names in the style folder: a separator, a leading dot (and with it
// "..") or a control byte would name a file elsewhere or no file at all.
bool isUsableStyleName(const std::string& name)
{
    if (name.empty() || name[0] == '.')
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Without the cast, the UTF-8 bytes of Japanese names would be negative where char is
        // signed, and would be refused as control bytes.
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 32 || byte == 127;
    });
}

bool sharedFilesActive()
{
    // A hook that is set decides alone; the file manager's existence counts only without one.
    auto& active = CdataDocParamHooks::Get().sharedActive;
    return active ? active() : CsharedFileMgr::GetInstance() != nullptr;
}

}  // namespace

CoptOptionSheet::CoptOptionSheet(const std::string& caption, int direction, CdataAppParam* app)
    : m_pAppParam(app), m_pDocParam(app ? app->GetDocParam() : nullptr),
      m_strCaption(caption + (direction == 0 ? "(EJ)" : direction == 1 ? "(JE)" : "")), m_nDirection(direction)
{
}

CoptOptionSheet::~CoptOptionSheet()
{
    // The pages go in the reverse order of their construction.
    for (auto it = m_pages.rbegin(); it != m_pages.rend(); ++it)
        it->reset();
}

void CoptOptionSheet::ForgetPages()
{
    g_nLastPageEJ = 0;
    g_nLastPageJE = 0;
}

std::unique_ptr<IoptPage> CoptOptionSheet::CreatePage(EoptPage kind)
{
    return CoptPages::Create(kind);
}

int CoptOptionSheet::RunModal(int)
{
    return IDCANCEL;
}

void CoptOptionSheet::createPages()
{
    // The pages are built once, and from AddPages and not the constructor, where a derived class's
    // CreatePage would not yet be called.
    if (m_pages[0])
        return;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        // The array index is the kind's numeric value, which GetPage relies on. CreatePage may
        // return null, and users of a slot check for that.
        m_pages[i] = CreatePage(static_cast<EoptPage>(i));
        if (m_pages[i])
            m_pages[i]->SetSheet(this);
    }
}

IoptPage* CoptOptionSheet::GetPage(EoptPage kind) const
{
    return m_pages[static_cast<size_t>(kind)].get();
}

bool CoptOptionSheet::IsTranslationScope() const
{
    return m_pOptDataMgr && m_pOptDataMgr->m_info.m_nScope == 1;
}

int CoptOptionSheet::AddPages()
{
    if (!m_pOptDataMgr)
        return 0;
    createPages();
    const int direction = m_pOptDataMgr->m_info.m_nDirection;
    const int scope = m_pOptDataMgr->m_info.m_nScope;
    std::vector<EoptPage> kinds;
    // Direction 2 is tested first and gets its three pages whatever the scope. Otherwise scope 1
    // with direction 0 gives Mode, YakuMode, Dict and Spell, and any other direction swaps Mode
    // for ModeJE. A scope that is neither 0 nor 1 adds no page, yet the method still answers 1.
    if (direction == 2)
        kinds = {EoptPage::Web, EoptPage::System, EoptPage::Other};
    else if (scope == 1)
        kinds = {direction == 0 ? EoptPage::Mode : EoptPage::ModeJE, EoptPage::YakuMode, EoptPage::Dict,
                 EoptPage::Spell};
    else if (scope == 0)
        kinds.assign(std::begin(kEnvironmentPages), std::end(kEnvironmentPages));
    // Emptied first, so that a repeated call rebuilds the list and does not append to it.
    m_added.clear();
    for (EoptPage kind : kinds) {
        IoptPage* page = GetPage(kind);
        if (!page)
            continue;
        // Wire must come before LoadPageData: a CoptPageBase page has no model pointers until then
        // and would load nothing.
        page->Wire(*m_pOptDataMgr);
        page->LoadPageData();
        m_added.push_back(page);
    }
    return 1;
}

int CoptOptionSheet::GetFirstPage() const
{
    if (!m_pOptDataMgr)
        return 0;
    const int direction = m_pOptDataMgr->m_info.m_nDirection;
    if (direction != 0 && direction != 1)
        return 0;
    int index = direction == 0 ? g_nLastPageEJ : g_nLastPageJE;
    // A request for the dictionary page wins over the remembered one, provided that page was
    // added. In a translation sheet with all four pages its index is 2.
    if (m_bOpenDictPage) {
        auto dict = std::find(m_added.begin(), m_added.end(), GetPage(EoptPage::Dict));
        if (dict != m_added.end())
            index = static_cast<int>(dict - m_added.begin());
    }
    // Environment and translation sheets of one direction share the remembered index, so it may
    // not fit: 6 from a sheet of seven pages becomes 0 on a sheet of four. A stored -1 also
    // becomes 0.
    return index >= 0 && static_cast<size_t>(index) < m_added.size() ? index : 0;
}

int CoptOptionSheet::DoModal()
{
    if (!m_pOptDataMgr)
        return RunModal(0);
    const int first = GetFirstPage();
    // The cast gives null both for a missing page and for one that is not an IoptDictPage; either
    // is passed over.
    if (auto* dict = dynamic_cast<IoptDictPage*>(GetPage(EoptPage::Dict)))
        dict->SetDictSelect(m_nDictSelect);
    // Taken once before the loop, so that the closing and the re-sending of the dictionaries
    // depend on the same answer.
    const bool translation = IsTranslationScope();
    if (translation && m_pAppParam) {
        m_pAppParam->CloseUserDicts(m_nDirection);
        // The program's other instances close theirs too, so that the dictionaries can be changed.
        if (CsharedFileMgr* shared = CsharedFileMgr::GetInstance())
            shared->BroadcastCloseAllUserDict();
    }
    const int result = RunModal(first);
    // Pages that were shown have already stored their data in OnOK. For a CoptPageBase page this
    // call matters when it was never opened but was changed by a reset or an import.
    if (result == IDOK) {
        for (IoptPage* page : m_added)
            page->CommitPageData();
    } else if (translation) {
        // On Cancel the dictionary page alone gets a step of its own; the other pages' working
        // copies are not committed here.
        if (auto* dict = dynamic_cast<IoptDictPage*>(GetPage(EoptPage::Dict)))
            dict->MergePageData();
    }
    // Runs after OK and Cancel alike, because the dictionaries were closed before the loop in both
    // cases.
    if (translation && m_pAppParam)
        m_pAppParam->SetDictToAllEngines(m_nDirection, sharedFilesActive() ? -97 : -1);
    return result;
}

void CoptOptionSheet::OnDestroy(int activePage, int result)
{
    if (!m_pOptDataMgr)
        return;
    // The page is remembered on Cancel too; only the style name below depends on OK.
    if (m_pOptDataMgr->IsEJ())
        g_nLastPageEJ = activePage;
    else if (m_pOptDataMgr->IsJE())
        g_nLastPageJE = activePage;
    // Only a name that passed the check on OK becomes the sheet's; Cancel keeps the old one.
    if (IsTranslationScope() && result == IDOK && checkStyle() == 0)
        m_strStyleName = GetStyleText();
}

std::string CoptOptionSheet::resetStyleFile() const
{
    // An empty result means that the current style is not a system style or that there are no
    // application settings; OnResetPage then passes a null file to the model.
    if (!m_pAppParam || !m_pAppParam->GetStyleList().FindStyle(m_strStyleName, m_nDirection, kStyleKindSystem))
        return {};
    return m_pAppParam->GetStyleList().GetStylePath(m_strStyleName, m_nDirection, kStyleKindSystem);
}

void CoptOptionSheet::OnResetPage(int activePage)
{
    if (!m_pOptDataMgr || activePage < 0 || static_cast<size_t>(activePage) >= m_added.size())
        return;
    IoptPage* page = m_added[static_cast<size_t>(activePage)];
    CoptDataMgr& model = *m_pOptDataMgr;
    const std::string style = resetStyleFile();
    // The pointer refers into the string above, which must therefore live until the switch is
    // done.
    const char* file = style.empty() ? nullptr : style.c_str();
    switch (page->GetPageKind()) {
    case EoptPage::Mode: model.ResetMode(file); break;
    case EoptPage::YakuMode: model.ResetPartEJ(file); break;
    // This page stands for two parts of the model, so both are reset.
    case EoptPage::ModeJE:
        model.ResetModeJE(file);
        model.ResetPartJE(file);
        break;
    case EoptPage::Dict: model.ResetDict(file); break;
    case EoptPage::Spell: model.ResetSpell(file); break;
    case EoptPage::FontEx: model.ResetFontEx(); break;
    case EoptPage::Color: model.ResetColor(); break;
    case EoptPage::Editor: model.ResetEditor(); break;
    case EoptPage::Other: model.ResetOther(); break;
    case EoptPage::Web: model.ResetWeb(); break;
    case EoptPage::System: model.ResetSystem(); break;
    case EoptPage::Bookmark: model.ResetBookmark(); break;
    }
    // Comes after the model call because ResetPageData copies the part's defaults into the working
    // copy; the other way round the page would show the old ones.
    page->ResetPageData();
}

void CoptOptionSheet::forEnvironmentPages(void (IoptPage::*operation)())
{
    // Kinds that were not added exist but are not wired. In CoptPageBase the data operations do
    // nothing on such a page, so a sheet of direction 2 is handled correctly with only three wired
    // pages.
    for (EoptPage kind : kEnvironmentPages)
        if (IoptPage* page = GetPage(kind))
            (page->*operation)();
}

// The meaning of the argument depends on the code: a flag for enable-reset, a string pointer for
// import and export, a Request pointer for the dictionary codes. A negative answer means refused
// or failed. Enabling Reset and checking the style name work without a model.
int CoptOptionSheet::OnOptRequest(int code, intptr_t argument)
{
    using namespace EoptRequest;
    if (code == OPTREQ_ENABLE_RESET) {
        // The state is kept as well as forwarded, since the window may not have its button yet.
        m_bResetEnabled = argument != 0;
        EnableResetButton(m_bResetEnabled);
        return 0;
    }
    if (code == OPTREQ_CHECK_STYLE)
        return checkStyle();
    const bool known = code == OPTREQ_RESET_ENV || code == OPTREQ_IMPORT || code == OPTREQ_EXPORT
        || code == OPTREQ_RENAME_DICT || code == OPTREQ_ADD_DICT || code == OPTREQ_ADD_SHARED_DICT
        || code == OPTREQ_GET_DICT_PROPERTY;
    // Unknown codes answer 0 even without a model; only the known ones below need it and give -1.
    if (!known)
        return 0;
    if (!m_pOptDataMgr)
        return -1;
    CoptDataMgr& model = *m_pOptDataMgr;
    // Valid only for the dictionary codes. Import and export pass a string, so their cases must
    // not look through this pointer.
    auto* request = reinterpret_cast<CoptDataMgr::Request*>(argument);
    switch (code) {
    case OPTREQ_RESET_ENV:
        if (model.m_info.m_nScope != 0)
            return -1;
        model.ResetFont();
        model.ResetFontEx();
        model.ResetColor();
        model.ResetEditor();
        model.ResetBookmark();
        model.ResetWorkAssist();
        model.ResetWeb();
        model.ResetSystem();
        model.ResetOther();
        // The pages follow after all model resets, so that each copies defaults that are already
        // renewed.
        forEnvironmentPages(&IoptPage::ResetPageData);
        return 0;
    case OPTREQ_IMPORT: return importSettings(reinterpret_cast<const std::string*>(argument));
    case OPTREQ_EXPORT: return exportSettings(reinterpret_cast<const std::string*>(argument));
    case OPTREQ_RENAME_DICT: return request ? model.RenameDict(request) : -1;
    case OPTREQ_ADD_DICT: return request ? model.AddDict(request, false) : -1;
    case OPTREQ_ADD_SHARED_DICT: return request ? model.AddDict(request, true) : -1;
    case OPTREQ_GET_DICT_PROPERTY: return request ? model.GetDictProperty(request) : -1;
    default: return 0;
    }
}

// Answers -1 without a message when the sheet cannot import, -2 with a message when the file
// belongs to another product or scope, and 0 when the settings were taken over.
int CoptOptionSheet::importSettings(const std::string* path)
{
    CoptDataMgr& model = *m_pOptDataMgr;
    // The scope first: nothing is read or raised for a sheet that cannot import.
    if (model.m_info.m_nScope != 0 || !path || path->empty() || !m_pAppParam)
        return -1;
    std::string version;
    // Starts at a value that cannot equal the required scope 0, so a mode that is not filled in is
    // refused.
    int mode = -1;
    model.CheckExportFile(*path, version, mode);
    const std::string& product = m_pAppParam->GetProductName();
    if (version != product || mode != model.m_info.m_nScope) {
        CoptUtil::ShowMessage(kImportCaption,
                              CmsgFormatWith("%s の環境設定ファイルではありません。\n読み込みを中止します。", product),
                              CmsgType::kBox | CmsgType::kError);
        return -2;
    }
    // The destructor clears the importing flag on every way out, exceptions included. It lives to
    // the end of the function, so the flag is still set during the closing message.
    struct ImportFlag {
        CdataAppParam& app;
        explicit ImportFlag(CdataAppParam& a) : app(a) { app.SetImporting(true); }
        ~ImportFlag() { app.SetImporting(false); }
    } flag(*m_pAppParam);
    model.LoadFromStore(*path);
    model.ReloadOptData();
    model.SaveOptData(nullptr);
    // The pages are refreshed last, because SetPageData copies from the model what the import has
    // just put there. It also marks them modified.
    forEnvironmentPages(&IoptPage::SetPageData);
    CoptUtil::ShowMessage(kImportCaption, "正常に読み込みました。", CmsgType::kBox);
    return 0;
}

int CoptOptionSheet::exportSettings(const std::string* path)
{
    CoptDataMgr& model = *m_pOptDataMgr;
    if (model.m_info.m_nScope != 0 || !path || path->empty() || !m_pAppParam)
        return -1;
    // Edits still in the pages go into the model first, so the exported file holds what the user
    // sees and not the state before the sheet was opened.
    forEnvironmentPages(&IoptPage::SavePageData);
    model.SaveOptData(nullptr);
    // The file is written beside the target and renamed over it, so a failed export leaves the
    // old file whole.
    const std::string temporary = *path + ".export~";
    std::error_code ec;
    bool written = model.ExportSettings(temporary);
    if (written) {
        model.SaveToStore(temporary.c_str());
        std::string version;
        int mode = -1;
        // The finished file is read back and must name this product and scope before it may
        // replace the target.
        model.CheckExportFile(temporary, version, mode);
        written = version == m_pAppParam->GetProductName() && mode == model.m_info.m_nScope;
    }
    if (written)
        std::filesystem::rename(temporary, *path, ec);
    if (!written || ec) {
        // The condition has already been decided, so reusing ec here just discards a failure to
        // remove the temporary file.
        std::filesystem::remove(temporary, ec);
        CoptUtil::ShowMessage(kExportCaption, CmsgFormatWith("次のファイルに書き込めませんでした。\n\n%s", *path),
                              CmsgType::kBox | CmsgType::kError);
        return -1;
    }
    CoptUtil::ShowMessage(kExportCaption, "正常に書き込みました。", CmsgType::kBox);
    return 0;
}

// Answers 0 for a usable name and -1 for a refused one, which keeps the user on the page or the
// dialog open. The checks run from length through characters to existing files, so the style list
// is asked only about well-formed names.
int CoptOptionSheet::checkStyle()
{
    if (m_bStyleFixed)
        return 0;
    const std::string name = GetStyleText();
    if (name.empty()) {
        // An emptied edit gets the previous name back, without a message.
        SetStyleText(m_strStyleName);
        SelectStyleText();
        return -1;
    }
    if (name == m_strStyleName)
        return 0;
    std::string text;
    // The limit itself is allowed: 64 full-width characters make 128 bytes and pass, 65 make 130
    // and are refused.
    if (shiftJisLength(name) > kMaxStyleNameBytes) {
        text = CmsgFormatWith(
            "次のスタイル名は長すぎます。(%d バイトまで)\r\n別の名前を入力してください。\r\n\r\n%s",
            static_cast<int>(kMaxStyleNameBytes), name);
    } else if (!isUsableStyleName(name)) {
        text = CmsgFormatWith(
            "次のスタイル名には使用できない文字が含まれています。\r\n別の名前を入力してください。\r\n\r\n%s", name);
    } else if (m_pAppParam && m_pAppParam->GetStyleList().ExistStyleFile(name, m_nDirection)) {
        const bool reserved = m_pAppParam->GetStyleList().FindStyle(name, m_nDirection, kStyleKindSystem);
        text = CmsgFormatWith(reserved ? "次のスタイル名はシステムで予約されているため使用できません。\r\n"
                                         "別の名前を入力してください。\r\n\r\n%s"
                                       : "次のスタイル名は既に存在しているため使用できません。\r\n"
                                         "別の名前を入力してください。\r\n\r\n%s",
                              name);
    } else {
        // The accepted name is stored at once, so a repeated check of the same text ends at the
        // comparison above. Otherwise a style file created under that name in the meantime would
        // make it count as taken.
        m_strStyleName = name;
        return 0;
    }
    CoptUtil::ShowMessage(kStyleCaption, text, CmsgType::kBox | CmsgType::kError);
    SelectStyleText();
    return -1;
}
