#pragma once

#include <wx/app.h>

// The application object: owns the program-wide services for the whole run. Start-up builds the
// main frame; the run ends when the main frame closes.
class CtaMiroApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
};

wxDECLARE_APP(CtaMiroApp);
