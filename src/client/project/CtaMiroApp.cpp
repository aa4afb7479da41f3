#include "project/CtaMiroApp.h"

#include "modules/data/PairText.h"
#include "project/CdataWxDisplay.h"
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
    CdataDisplay::Install(std::make_shared<CdataWxDisplay>());
    CoptDictRenameDlg::InstallAsDictNameQuestion();
    SetWaitCursorHandler([](bool busy) { busy ? wxBeginBusyCursor() : wxEndBusyCursor(); });
    return true;
}

int CtaMiroApp::OnExit()
{
    // The display services live on wx: they must not outlive it.
    CdataDisplay::Install(nullptr);
    return wxApp::OnExit();
}
