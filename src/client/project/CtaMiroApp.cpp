#include "project/CtaMiroApp.h"

#include "modules/data/PairText.h"
#include "modules/opt/CoptDictRenameDlg.h"
#include "project/CmsgWxDisplay.h"
#include "project/CtaMiroMainFrame.h"

#include <wx/utils.h>

bool CtaMiroApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    auto* frame = new CtaMiroMainFrame();
    SetTopWindow(frame);
    frame->Show();
    CmsgWxDisplay::Install();
    CoptDictRenameDlg::InstallAsDictNameQuestion();
    SetWaitCursorHandler([](bool busy) { busy ? wxBeginBusyCursor() : wxEndBusyCursor(); });
    return true;
}
