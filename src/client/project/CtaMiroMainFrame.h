#pragma once

#include <wx/mdi.h>

// The program's one main window; document windows open inside it.
class CtaMiroMainFrame : public wxMDIParentFrame {
public:
    CtaMiroMainFrame();
};
