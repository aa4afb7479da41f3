#include "project/CtaMiroApp.h"

#include "project/CtaMiroMainFrame.h"

bool CtaMiroApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    auto* frame = new CtaMiroMainFrame();
    SetTopWindow(frame);
    frame->Show();
    return true;
}
