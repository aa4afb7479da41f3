#include "project/CtaMiroApp.h"

#include "project/CmsgWxDisplay.h"
#include "project/CtaMiroMainFrame.h"

bool CtaMiroApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    auto* frame = new CtaMiroMainFrame();
    SetTopWindow(frame);
    frame->Show();
    CmsgWxDisplay::Install();
    return true;
}
