#pragma once

#include "project/ItaMiroPane.h"

#include <wx/window.h>

#include <vector>

class CdataNBase;

// A pair edit pane that shows the pair document (number, original, translation per sentence) and
// records the commands it is given, standing in for the pair editor until it joins the view.
class CtaMiroStandInPane : public wxWindow, public ItaMiroPane {
public:
    CtaMiroStandInPane(CtaMiroView& view, wxWindow* parent, unsigned flags);

    // ItaMiroPane
    wxWindow* GetWindow() override { return this; }
    void SetPartner(ItaMiroPane* partner) override { m_partner = partner; }
    void SetChildFrame(wxWindow* frame) override { m_frame = frame; }
    int GetLineHeight() override;
    int GetBarHeight() override { return 6; }
    int GetSplitPos() override { return m_split; }
    void SetSplitPos(int y) override { m_split = y; }
    void Activate() override;
    void GetCaret(int& side, int& sent, int& offset) override
    {
        side = 0;
        sent = 1;
        offset = 0;
    }
    void FillState(DframeCmdState& state) override;
    // IframePane
    void RunCommand(unsigned id) override { m_commands.push_back(id); }
    void BeginWaitCursor() override { ++m_waits; }
    void EndWaitCursor() override { m_waits = 0; }
    bool HasFocus() const override;
    bool IsTrsBusy() const override { return m_waits > 0; }
    void SetEquivIndex(int index) override { m_equivIndex = index; }
    void SetPosIndex(int index) override { m_posIndex = index; }
    bool GetAlignMode() const override { return m_align; }
    void SetAlignMode(bool on) override { m_align = on; }
    void AlignOperation(unsigned id) override { m_commands.push_back(id); }
    void EditOneSide(int kind) override { m_commands.push_back(static_cast<unsigned>(kind)); }
    void KeyReturn() override { m_commands.push_back('\r'); }
    void RefreshTermDisplay() override { Refresh(); }

    unsigned GetFlags() const { return m_flags; }
    const std::vector<unsigned>& GetCommands() const { return m_commands; }
    int GetEquivIndex() const { return m_equivIndex; }
    int GetPosIndex() const { return m_posIndex; }

private:
    // The view's pair document (made after the panes, when the document is initialised).
    CdataNBase* pairDoc() const;
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);

    CtaMiroView& m_view;
    unsigned m_flags;
    ItaMiroPane* m_partner = nullptr;
    wxWindow* m_frame = nullptr;
    int m_split = 0;
    int m_waits = 0;
    int m_equivIndex = 0;
    int m_posIndex = 0;
    bool m_align = false;
    std::vector<unsigned> m_commands;
};
