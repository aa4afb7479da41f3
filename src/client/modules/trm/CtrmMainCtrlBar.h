#pragma once

#include <wx/panel.h>

class CmsgApi;
class CtrmAccessManage;

// The memory pane of the main window ("翻訳メモリペイン", 36084): the memory library draws its window
// in it. Made with the manager, it asks the library for its window (with itself as the pane) and
// hands it the main window's message object; its size goes to the library.
class CtrmMainCtrlBar : public wxPanel {
public:
    // manager: null leaves the pane empty.
    CtrmMainCtrlBar(wxWindow* parent, int id, CtrmAccessManage* manager, CmsgApi* messages);

    // 0 when the library made its window in the pane, -1 otherwise.
    int GetCreateResult() const { return m_nCreate; }

private:
    void onSize(wxSizeEvent& event);

    CtrmAccessManage* m_pManager;
    int m_nCreate = -1;
};
