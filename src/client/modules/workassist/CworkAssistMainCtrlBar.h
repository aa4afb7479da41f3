#pragma once

#include "modules/workassist/CassignTranMgr.h"

#include <wx/panel.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>

class CassignTranHtmlDlg;
class CcmdTrmLink;
class CcnfTranHost;
class CdataAppParam;
class CengineAccessManage;
class CverifyTranHost;
class CverifyTranHtmlDlg;
class CworkAssistManagers;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxNotebook;
class wxStaticText;

// What the pane needs of the main window.
struct DworkAssistHooks {
    std::function<CcmdFrameLink*()> activeFrame;
    // The web-search window, which the tools refuse.
    std::function<bool(CcmdFrameLink*)> isHtmlFrame;
    std::function<bool(CcmdFrameLink*)> isFrameLive;
    // The window runs a translation.
    std::function<bool(CcmdFrameLink*)> isTranslating;
    std::function<CdataAppParam*()> settings;
    // The docking pane that holds this bar.
    std::function<bool()> isPaneVisible;
    std::function<void()> showPane;
    std::function<void(int direction, CcmdFrameLink* frame, int on)> setAction;
    // The engine access and the memory (null until it has started) of the back translation.
    std::function<CengineAccessManage*()> engineAccess;
    std::function<CcmdTrmLink*()> memory;
    // The active view takes the focus.
    std::function<void()> focusView;
};

// The ruby tab: its run button and its page.
class CassignTranPane : public wxPanel {
public:
    static constexpr int kRunButtonId = 6691;
    CassignTranPane(wxWindow* parent, std::function<void()> run, std::function<bool()> canRun);
    CassignTranHtmlDlg* GetPage() const { return m_pPage; }
    wxButton* GetRunButton() const { return m_pRun; }

private:
    void layout();

    CassignTranHtmlDlg* m_pPage = nullptr;
    wxButton* m_pRun = nullptr;
};

// The back-translation tab: the style to translate back with, the automatic style, the run button
// and the page. Its tool (the back translation) answers the button.
class CverifyTranPane : public wxPanel {
public:
    static constexpr int kLabelId = 6686;
    static constexpr int kStyleComboId = 6684;
    static constexpr int kAutoStyleId = 6685;
    static constexpr int kRunButtonId = 6690;
    CverifyTranPane(wxWindow* parent, const DworkAssistHooks& hooks, std::function<void()> run);
    CverifyTranHtmlDlg* GetPage() const { return m_pPage; }
    wxComboBox* GetStyleCombo() const { return m_pCombo; }
    wxStaticText* GetStyleLabel() const { return m_pLabel; }
    // Fills the style list for the active document (the styles of the other direction).
    void RefreshStyleList();

private:
    void layout();

    const DworkAssistHooks& m_hooks;
    CverifyTranHtmlDlg* m_pPage = nullptr;
    wxStaticText* m_pLabel = nullptr;
    wxComboBox* m_pCombo = nullptr;
    wxCheckBox* m_pAuto = nullptr;
    wxButton* m_pRun = nullptr;
};

// The work-assist pane's content: a tab control with the ruby tab ("訳振り") and the back
// translation's ("逆翻訳"), the two tools' 50 ms step timers, and the ruby's host. The ruby reaches
// the pane while the bar exists. GUI thread only.
class CworkAssistMainCtrlBar : public wxPanel, public CassignTranHost {
public:
    enum Tab { kRubyTab = 0, kVerifyTab = 1 };

    CworkAssistMainCtrlBar(wxWindow* parent, wxWindowID id, CworkAssistManagers& managers, DworkAssistHooks hooks);
    ~CworkAssistMainCtrlBar() override;

    // The tab's page shows "<system>/TransRubi/NowTranslating.html" (or VerifyTran's); nothing when
    // the file is missing.
    void ShowAnimation(int tab);
    void StartToolTimer(int tab);
    void WritePage(int tab, const std::string& page);
    // Tab 0: the ruby again; tab 1: an empty message.
    void ResetPage(int tab);
    // After the main window made its panes: the guides when visible, then the stored tab.
    void RestoreState();
    void ClearSelection();
    bool CanCopy() const;

    wxNotebook* GetNotebook() const { return m_pNotebook; }
    CassignTranPane* GetAssignPane() const { return m_pAssign; }
    CverifyTranPane* GetVerifyPane() const { return m_pVerify; }
    bool IsToolTimerRunning(int tab) const;
    void StartConfirmTimer();
    bool IsConfirmTimerRunning() const { return m_confirmTimer.IsRunning(); }

    // The ruby's host.
    CcmdFrameLink* GetActiveFrame() override;
    bool IsHtmlFrame(CcmdFrameLink* frame) override;
    bool IsFrameLive(CcmdFrameLink* frame) override;
    const DtransRubiSetting* GetSetting() override;
    bool HasPane() override { return true; }
    bool IsPaneVisible() override;
    void ShowPane() override;
    int GetActiveTab() override;
    void SetActiveTab(int tab) override;
    void ShowAnimation() override { ShowAnimation(kRubyTab); }
    void StartTimer() override { StartToolTimer(kRubyTab); }
    void WritePage(const std::string& page) override { WritePage(kRubyTab, page); }
    void SetAction(int direction, CcmdFrameLink* frame, int on) override;
    void ActivateEdit(CcmdEditLink* edit) override;

private:
    void onRubyTimer(wxTimerEvent& event);
    void onVerifyTimer(wxTimerEvent& event);
    void onConfirmTimer(wxTimerEvent& event);
    void switchTo(int tab);
    bool canRunOnActive();

    CworkAssistManagers& m_managers;
    DworkAssistHooks m_hooks;
    wxNotebook* m_pNotebook = nullptr;
    CassignTranPane* m_pAssign = nullptr;
    CverifyTranPane* m_pVerify = nullptr;
    wxTimer m_rubyTimer;
    wxTimer m_verifyTimer;
    std::unique_ptr<CverifyTranHost> m_pVerifyHost;
    // The confirmation translation's step timer (2017) and host: it needs no pane of its own.
    wxTimer m_confirmTimer;
    std::unique_ptr<CcnfTranHost> m_pConfirmHost;
};
