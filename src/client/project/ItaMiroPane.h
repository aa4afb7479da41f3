#pragma once

#include "modules/frame/IframeTargets.h"

#include <functional>
#include <memory>

#include <wx/window.h>

class CtaMiroView;
class wxWindow;
struct DframeCmdState;

// One pair edit pane of the translation view as the view sees it: its window, its command side and
// what the view's layout and update rules read of it. The pair editor's pane implements it.
class ItaMiroPane : public IframePane {
public:
    virtual wxWindow* GetWindow() = 0;
    // The other pane of the view (the lower pane shares the upper pane's pair document).
    virtual void SetPartner(ItaMiroPane* partner) = 0;
    virtual void SetChildFrame(wxWindow* frame) = 0;
    virtual int GetLineHeight() = 0;
    // The splitter bar's height and this pane's split position belong to the panes.
    virtual int GetBarHeight() = 0;
    virtual int GetSplitPos() = 0;
    virtual void SetSplitPos(int y) = 0;
    // The view gives the pane its place in the view's client area.
    virtual void Place(int x, int y, int width, int height) { GetWindow()->SetSize(x, y, width, height); }
    // Focus, and registration as the view's current pane.
    virtual void Activate() = 0;
    // The caret: side (0 original, 1 translation, 21 confirmation), sentence and the column in
    // characters.
    virtual void GetCaret(int& side, int& sent, int& offset) = 0;
    // Where the original column starts in the pane, and whether a third (confirmation) column shows.
    virtual int GetOrgTextLeft() { return 30; }
    // The width the pair display lays its columns out in.
    virtual int GetTextAreaWidth() { return GetWindow()->GetClientSize().x; }
    virtual bool IsThreeLine() { return false; }
    // The input method of the pane's window is open.
    virtual bool IsImeOpen() { return false; }
    // The pane's part of the update rules' conditions.
    virtual void FillState(DframeCmdState& state) = 0;
};

// Makes the panes of a view: parent is the view's window, flags the pane's flags word (0x100 EJ,
// 0x400 upper, 0x800 lower, 0x2 third line), upper null for the upper pane itself.
using CtaMiroPaneFactory =
    std::function<std::unique_ptr<ItaMiroPane>(CtaMiroView& view, wxWindow* parent, unsigned flags, ItaMiroPane* upper)>;
