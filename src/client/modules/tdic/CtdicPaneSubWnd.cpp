/*
 * Ties the tabs of the two dictionary panes to the engine access of the active document window.
 * Create comes first, as it stores the tab control that redraws the pages; until then calls change
 * the tab models unseen. Data come in through AttachEngine, the look-ups and the Set...List
 * methods, are kept in the tab models, and a refresh then makes the control show them. In the
 * equivalents pane choices go the other way: Notify posts a message, CommandOf turns it into an
 * edit command, and the Get...Choice methods name the row it concerns.
 */
#include "modules/tdic/CtdicPaneSubWnd.h"

#include "codepage/CodePage.h"
#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessDataDict.h"
#include "lumeport/DdataDocParamDictInfo.h"
#include "modules/settings/RegisteredMessages.h"
#include "notifex/CtraceApi.h"

namespace {

// A word that cannot be converted comes back with its bytes unchanged, so the entry keeps its row
// and later rows keep their index.
std::string utf8(const std::string& sjis)
{
    std::string out;
    if (!codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis, out))
        return sjis;
    return out;
}

}  // namespace

// The dictionary pane.

int CtdicPaneSubWnd::Create(void* paneWindow, ItdicTabHost* host)
{
    if (!paneWindow || !host)
        return 0;
    m_pPane = paneWindow;
    m_pHost = host;
    // The order here fixes the index that SelectTab takes, which is not the dialog id. The first
    // refusal ends the chain, and tabs added before it stay.
    if (!host->AddTab(895, "辞書参照") || !host->AddTab(894, "辞書一覧") || !host->AddTab(886, "外部辞書"))
        return 0;
    m_ref.m_pPane = this;
    // Without the library the tab keeps its placeholder for good.
    if (!m_kivo.IsLoaded())
        m_kivo.LoadEpwing(CkivoTab::LibraryPath(m_strProgramFolder));
    return 1;
}

// The pointer is untyped, so the caller must cast by id: 895 to CtdicRefTab, 894 to CtdicListTab,
// 886 to CkivoTab. It points at a member and lives no longer than this object.
void* CtdicPaneSubWnd::GetTabDlg(int id)
{
    switch (id) {
    case 895: return &m_ref;
    case 894: return &m_list;
    case 886: return &m_kivo;
    default: return nullptr;
    }
}

int CtdicPaneSubWnd::AttachEngine(const void* view, CengineAccessBase* engine, DdataAppParamPath* path,
                                  DdataDocParamDictInfo* info)
{
    if (!engine)
        return -1;
    const int answer = m_ref.AttachEngine(engine);
    m_list.Attach(view, engine, path, info);
    m_kivo.m_pView = view;
    const int type = engine->GetEngineType();
    // Any other type leaves the earlier direction in force, which is -1 until an engine of type 0
    // or 1 was attached.
    if (type == 0 || type == 1)
        m_nEngineType = type;
    refresh();
    return answer;
}

// The engine type is kept, so RunLookup still hands words to the external window under the last
// direction.
void CtdicPaneSubWnd::DetachEngine(bool clear)
{
    m_ref.DetachEngine(clear);
    m_list.Detach();
    refresh();
}

int CtdicPaneSubWnd::LookUp(const std::string& word)
{
    const int answer = m_ref.LookupWord(word);
    refresh();
    return answer;
}

bool CtdicPaneSubWnd::LookUpExternal(int kind, const std::string& word)
{
    return m_kivo.IsLoaded() && m_kivo.PassKeyword(kind, word);
}

int CtdicPaneSubWnd::RunLookup(const std::string& word)
{
    const int answer = LookUp(word);
    // The external window gets the word as an extra; whether it took it does not change the
    // answer.
    if (m_kivo.IsLoaded() && m_kivo.HasWindow())
        m_kivo.PassKeyword(m_nEngineType, word);
    return answer;
}

bool CtdicPaneSubWnd::TakeOverExternalKeyword()
{
    if (!m_kivo.IsLoaded() || !m_kivo.HasWindow())
        return false;
    std::string keyword;
    m_kivo.GetKeyword(keyword);
    CtraceApi::TraceInfo("CtdicPaneSubWnd.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtdicRefTabDlg::OnSetFocus() Kivo=%s Ref=%s\n", keyword, m_ref.m_strWord);
    // Nothing is taken over when the keyword belongs to the other direction, is empty, or is the
    // word the look-up tab already holds; the last case keeps repeated focus changes from
    // searching again.
    if (m_nEngineType != m_kivo.m_nKeywordType || keyword.empty() || keyword == m_ref.m_strWord)
        return false;
    // LookUp and not RunLookup: the keyword came from the external window and must not be passed
    // back to it.
    LookUp(keyword);
    return true;
}

void CtdicPaneSubWnd::SelectTab(int index)
{
    if (m_pHost)
        m_pHost->SelectTab(index);
}

void CtdicPaneSubWnd::CloseExternalTab()
{
    // The page goes before the library behind it is unloaded.
    if (m_pHost && m_kivo.IsLoaded())
        m_pHost->RemoveTab(886);
    m_kivo.UnloadEpwing();
}

void CtdicPaneSubWnd::Resize(int x, int y, int width, int height)
{
    if (m_pHost)
        m_pHost->Place(x, y, width, height);
}

void CtdicPaneSubWnd::refresh()
{
    if (!m_pHost)
        return;
    m_pHost->RefreshTab(895);
    m_pHost->RefreshTab(894);
}

// The equivalents pane.

int CequivPaneSubWnd::Create(void* paneWindow, ItdicTabHost* host)
{
    if (!paneWindow || !host)
        return 0;
    m_pPane = paneWindow;
    m_pHost = host;
    if (!host->AddTab(kEquivTab, "訳語") || !host->AddTab(kPartsTab, "品詞") || !host->AddTab(kYougoTab, "用語"))
        return 0;
    host->SelectTab(0);
    return 1;
}

void CequivPaneSubWnd::AttachEngine(const void* view, CengineAccessBase* engine, DdataDocParamDictInfo* info)
{
    // An incomplete call changes nothing: an earlier attachment and its lists stay.
    if (!engine || !info)
        return;
    m_pView = view;
    m_pEngine = engine;
    m_pInfo = info;
    const int type = engine->GetEngineType();
    m_equiv.m_pView = view;
    m_equiv.m_bAllListEnabled = type == 0;
    m_hinshi.m_pView = view;
    m_hinshi.m_nEngineType = type;
    m_yougo.m_pView = view;
    m_yougo.m_nEngineType = type;
    // Parts of speech are chosen only for English originals.
    m_hinshi.m_bLearnEnabled = type == 0;
    m_hinshi.m_bListEnabled = type == 0;
    // Other originals have no choice of parts of speech, so the pane goes back to the first tab,
    // the equivalents.
    if (type != 0) {
        m_hinshi.m_bUnlearnEnabled = false;
        if (m_pHost)
            m_pHost->SelectTab(0);
    }
    ClearLists();
    RefreshYougoList();
}

// The lists are emptied while m_pInfo is still set: RefreshYougoList returns at once without it,
// and the old window's terms would stay on show.
void CequivPaneSubWnd::DetachEngine()
{
    ClearLists();
    RefreshYougoList();
    m_pView = nullptr;
    m_pEngine = nullptr;
    m_pInfo = nullptr;
}

std::string CequivPaneSubWnd::dictName(int id) const
{
    if (!m_pInfo)
        return {};
    const CengineAccessDataDict* dict = m_pInfo->m_dictList.GetAtByID(id);
    return dict ? dict->GetDictName() : std::string();
}

// An empty list leaves the previous one standing; ClearLists is the way to empty the tab. Names
// and words are filled in step, so one row index serves both.
void CequivPaneSubWnd::SetEquivList(const std::vector<DengineWordEntry>& list, int canLearn, int allList,
                                    int allListSwitch, int learned)
{
    if (list.empty())
        return;
    m_equiv.Clear();
    for (const DengineWordEntry& e : list) {
        m_equiv.m_names.push_back(dictName(e.dictId));
        m_equiv.m_words.push_back(utf8(e.word));
    }
    m_equiv.m_nAllListSwitch = allListSwitch;
    m_equiv.m_nAllListAnswer = allList;
    m_equiv.m_nCanLearn = canLearn;
    // Learning can be cancelled only when the word was learned and the engine lets it be learned:
    // learned 1 with canLearn 0 gives false.
    m_equiv.m_bUnlearnEnabled = learned && canLearn;
    refresh(kEquivTab);
}

void CequivPaneSubWnd::SetPartsList(const std::vector<DengineWordEntry>& list, int canLearn, int learned)
{
    if (list.empty())
        return;
    m_hinshi.Clear();
    for (const DengineWordEntry& e : list) {
        std::string text = utf8(e.word);
        // The id alone is not enough: the dictionary with id 2 must also bear the name "学習". The
        // mark becomes part of the row's text, so identify a choice by its index and not by this
        // text.
        if (e.dictId == 2 && dictName(2) == "学習")
            text += "　　←学習";
        m_hinshi.m_words.push_back(std::move(text));
    }
    m_hinshi.m_nCanLearn = canLearn;
    m_hinshi.m_bUnlearnEnabled = learned && canLearn;
    refresh(kPartsTab);
}

void CequivPaneSubWnd::SetYougoList(const CengineAccessParam& result, const CengineAccessParam& search, bool show)
{
    if (!m_pInfo)
        return;
    m_yougo.Fill(result, search, m_pInfo->m_dictList);
    refresh(kYougoTab);
    if (show && m_pHost)
        m_pHost->SelectTab(2);
}

void CequivPaneSubWnd::ClearLists()
{
    m_equiv.Clear();
    m_hinshi.Clear();
    refresh(kEquivTab);
    refresh(kPartsTab);
}

// Empties the terminology tab rather than filling it again; new rows come through SetYougoList.
// With no rows there is nothing to redraw.
void CequivPaneSubWnd::RefreshYougoList()
{
    if (m_yougo.m_rows.empty() || !m_pInfo)
        return;
    m_yougo.Clear();
    refresh(kYougoTab);
}

// The selected row may be unset or lie beyond the present rows, so it is checked against them; on
// false the entry is left as it was.
bool CequivPaneSubWnd::GetYougoSelection(DengineYougoEntry& entry) const
{
    const int i = m_yougo.m_nSelected;
    if (i < 0 || i >= static_cast<int>(m_yougo.m_rows.size()))
        return false;
    entry = m_yougo.m_rows[static_cast<size_t>(i)].entry;
    return true;
}

// The pane is shown before its tab is chosen. Without an isVisible callback it counts as hidden,
// and showPane is called each time.
void CequivPaneSubWnd::ShowYougoTab()
{
    if (!IsPaneVisible() && showPane)
        showPane();
    if (m_pHost)
        m_pHost->SelectTab(2);
}

void CequivPaneSubWnd::SetYougoLiveUpdate(bool on)
{
    m_yougo.m_bLiveUpdate = on;
    refresh(kYougoTab);
}

// A value has meaning only together with its message: 5 gives 37100 for the parts message but 0
// for the equivalents one. The highlight and replace messages ignore the value.
int CequivPaneSubWnd::CommandOf(const std::string& message, int value)
{
    if (message == RegisteredMessage::kEditChangeEquiv) {
        switch (value) {
        case 1: return 37000;
        case 2: return 36125;
        case 3: return 36002;
        case 4: return 36035;
        default: return 0;
        }
    }
    if (message == RegisteredMessage::kEditChangeParts) {
        switch (value) {
        case 5: return 37100;
        case 6: return 36116;
        default: return 0;
        }
    }
    if (message == RegisteredMessage::kYougoHighlight)
        return 36228;
    if (message == RegisteredMessage::kYougoReplace)
        return 36226;
    return 0;
}

// With row 3 selected and two words in the list the answer is false, and index and learn keep the
// caller's values.
bool CequivPaneSubWnd::GetEquivChoice(int& index, int& learn) const
{
    const int row = m_equiv.m_nSelected;
    if (row < 0 || static_cast<size_t>(row) >= m_equiv.m_words.size())
        return false;
    index = row;
    learn = m_equiv.m_nLearn;
    return true;
}

bool CequivPaneSubWnd::GetPartsChoice(int& index, int& learn) const
{
    const int row = m_hinshi.m_nSelected;
    if (row < 0 || static_cast<size_t>(row) >= m_hinshi.m_words.size())
        return false;
    index = row;
    learn = m_hinshi.m_nLearn;
    return true;
}

// The three terminology messages go to the main frame even when no view is attached; the others
// are dropped without one. A callback that is not set drops its message silently.
void CequivPaneSubWnd::Notify(const char* message, int value)
{
    const std::string name = message ? message : "";
    const bool toMain = name == RegisteredMessage::kYougoHighlight || name == RegisteredMessage::kYougoReplace ||
                        name == RegisteredMessage::kYougoChangeLiveUpdateMode;
    if (toMain) {
        if (postMain)
            postMain(message, value);
        return;
    }
    if (post && m_pView)
        post(message, value);
}

void CequivPaneSubWnd::refresh(int id)
{
    if (m_pHost)
        m_pHost->RefreshTab(id);
}
