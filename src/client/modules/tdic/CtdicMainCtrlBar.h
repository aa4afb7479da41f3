#pragma once

#include <wx/panel.h>
#include <wx/timer.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "modules/tdic/CtdicPaneSubWnd.h"

class wxNotebook;
class wxListBox;
class wxListCtrl;
class wxCheckBox;
class wxButton;
class wxComboBox;
class wxStaticText;
class wxTextCtrl;

// The tab control of a pane window: a notebook whose pages show their models as a list with the
// page's buttons. rowsOf gives a page's rows; the page's controls are made by the pane.
class CtdicNotebookHost : public ItdicTabHost {
public:
    struct Dpage {
        wxPanel* panel = nullptr;
        // Null on a page with controls of its own (then refresh shows its model).
        wxListBox* list = nullptr;
        std::string label;
        std::function<void()> refresh;
    };
    explicit CtdicNotebookHost(wxWindow* parent);
    bool AddTab(int id, const std::string& label) override;
    void RemoveTab(int id) override;
    void SelectTab(int index) override;
    int GetSelectedTab() const override;
    int GetTabCount() const override;
    void RefreshTab(int id) override;
    void Place(int x, int y, int width, int height) override;

    wxNotebook* GetNotebook() const { return m_pBook; }
    Dpage* Page(int id);
    // The page's list goes: the caller gives it controls of its own and their refresh.
    wxPanel* OwnPage(int id, std::function<void()> refresh);
    std::function<std::vector<std::string>(int id)> rowsOf;
    // After a page showed its rows again: the pane sets its buttons.
    std::function<void(int id)> afterRefresh;

private:
    wxNotebook* m_pBook;
    std::map<int, Dpage> m_pages;
};

// The common window of the program's docking panes of the dictionary module: button-face
// background, a client window of at least 200 x 80 pixels, laid out again after docking.
class CtdicPaneWindow : public wxPanel {
public:
    CtdicPaneWindow(wxWindow* parent, wxWindowID id);
    // The pane was docked: lay the client out again.
    void OnAfterDock();
    CtdicNotebookHost& Host() { return m_host; }

protected:
    void layoutClient();

    CtdicNotebookHost m_host;
};

// The dictionary pane "辞書ペイン".
class CtdicMainCtrlBar : public CtdicPaneWindow {
public:
    CtdicMainCtrlBar(wxWindow* parent, wxWindowID id);
    bool IsCreated() const { return m_bCreated; }
    CtdicPaneSubWnd& GetSubWnd() { return m_sub; }

    // The look-up tab's controls: word box, "参照", text, direction label.
    wxComboBox* GetWordBox() const { return m_pWord; }
    wxTextCtrl* GetRefText() const { return m_pRefText; }
    wxListCtrl* GetDictList() const { return m_pDicts; }
    wxStaticText* GetPlaceholder() const { return m_pPlaceholder; }
    // "参照", Enter or a word of the history.
    void Refer(const std::string& word);
    // The external window is made a second after its tab first shows.
    void ShowExternal();

private:
    void buildRefPage();
    void buildListPage();
    void buildExternalPage();
    void showRef();
    void showList();

    CtdicPaneSubWnd m_sub;
    bool m_bCreated = false;
    wxComboBox* m_pWord = nullptr;
    wxTextCtrl* m_pRefText = nullptr;
    wxStaticText* m_pRefLabel = nullptr;
    wxListCtrl* m_pDicts = nullptr;
    wxStaticText* m_pListLabel = nullptr;
    wxPanel* m_pExternalPage = nullptr;
    wxStaticText* m_pPlaceholder = nullptr;
    wxTimer m_externalTimer;
};

// The equivalents pane "訳語ペイン".
class CeqivMainCtrlBar : public CtdicPaneWindow {
public:
    CeqivMainCtrlBar(wxWindow* parent, wxWindowID id);
    bool IsCreated() const { return m_bCreated; }
    CequivPaneSubWnd& GetSubWnd() { return m_sub; }

    wxListCtrl* GetYougoList() const { return m_pYougo; }
    wxListCtrl* GetEquivList() const { return m_equivPage.list; }
    wxListCtrl* GetPartsList() const { return m_partsPage.list; }
    wxCheckBox* GetEquivLearnBox() const { return m_equivPage.learn; }
    // The first column's texts of a tab's list.
    std::vector<std::string> ListRows(int tab) const;
    // "置換" or a double-click: the chosen entry replaces, then its places show.
    void ReplaceYougo();

private:
    // The equivalents or part-of-speech page: its list, "学習", "全リスト" (equivalents only) and
    // "学習解除".
    struct WordPage {
        wxListCtrl* list = nullptr;
        wxCheckBox* learn = nullptr;
        wxCheckBox* allList = nullptr;
        wxButton* unlearn = nullptr;
    };
    void addControls();
    void buildWordPage(bool equiv);
    void showEquiv();
    void showParts();
    void buildYougoPage();
    void showYougo();

    CequivPaneSubWnd m_sub;
    bool m_bCreated = false;
    WordPage m_equivPage;
    WordPage m_partsPage;
    wxCheckBox* m_pLiveUpdate = nullptr;
    wxListCtrl* m_pYougo = nullptr;
    wxButton* m_pReplace = nullptr;
};
