#include "project/CtaMiroMainFrame.h"

CtaMiroMainFrame::CtaMiroMainFrame()
    : wxMDIParentFrame(nullptr, wxID_ANY, wxS("Brennic"), wxDefaultPosition, wxSize(1024, 768))
{
}
