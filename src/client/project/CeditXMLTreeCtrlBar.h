#pragma once

#include "modules/dataxml/CdataXMLTreeCtrl.h"
#include "modules/edit/CeditXMLTreePaneModel.h"

#include <wx/panel.h>

#include <functional>
#include <memory>

class wxButton;
class wxTreeCtrl;

// The XML outline of the active document in its docking pane: the element tree, "更新" (posts the
// outline update command 38166) and "次の文へ" (Tab does the same in the tree). The outline keeps at
// least 200 x 80 pixels; a smaller pane clips it.
class CeditXMLTreeCtrlBar : public wxPanel {
public:
    struct Hooks {
        // The active view's edit control, when a view that takes part is active.
        std::function<bool(CeditXMLTreePaneModel::Editor&)> editor;
        // Posts a command to the main window.
        std::function<void(unsigned)> post;
    };
    CeditXMLTreeCtrlBar(wxWindow* parent, wxWindowID id, Hooks hooks);

    // The active document's outline (null: none).
    void SetXMLDocument(CdataXMLDoc* doc);
    CdataXMLDoc* GetXMLDocument() const { return m_model.GetXmlDoc(); }
    // Shows the document's outline again when it is another document or the same one reloaded.
    void UpdateXMLDocument(CdataXMLDoc* doc);
    CeditXMLTreePaneModel& GetModel() { return m_model; }
    wxTreeCtrl* GetTree() const { return m_pTree; }
    // The buttons and Tab, as the user does them.
    void DoUpdate();
    void DoNext();

private:
    void updateButtons();
    void layoutPane();

    Hooks m_hooks;
    wxPanel* m_pPane = nullptr;
    wxTreeCtrl* m_pTree = nullptr;
    wxButton* m_pUpdate = nullptr;
    wxButton* m_pNext = nullptr;
    std::unique_ptr<CdataXMLTreeCtrl> m_pAdapter;
    // The tree's own selection events while it is emptied and filled belong to no document.
    bool m_bRebuilding = false;
    const void* m_pShownTree = nullptr;
    CeditXMLTreePaneModel m_model;
};
