#pragma once

#include "ItaMiroAutoHost.h"

#include <wx/timer.h>

#include <memory>
#include <string>
#include <vector>

namespace automation {
class CautoServer;
}
class CtaMiroApp;
class CtaMiroDoc;

// The program's side of automation: the server of the application object "Brennic.App.4" on the
// session bus, its registration in the user's data folder, and the services the objects ask of the
// running program. Without a session bus automation is off (traced), and the program runs on.
// GUI thread only.
class CtaMiroAutomation : public ItaMiroAutoHost {
public:
    static constexpr const char* kAppProgId = "Brennic.App.4";
    // The translation documents a script creates by class (a new untitled window of the direction).
    static constexpr const char* kDocEJProgId = "Brennic.DocEJ.4";
    static constexpr const char* kDocJEProgId = "Brennic.DocJE.4";
    static constexpr const char* kVersionText = "1.02";

    CtaMiroAutomation(CtaMiroApp& app, bool automationStart);
    ~CtaMiroAutomation() override;

    // Connects to the session bus (or DBUS_SESSION_BUS_ADDRESS) and owns the bus name. False when
    // there is no bus or another program owns the name.
    bool Start();
    // The bus names of the program's identifiers.
    static std::vector<std::string> BusNames();
    // Writes the service files and the file types (every ordinary start, /Register).
    static bool Register(const std::string& program);
    // Removes them (/Unregister).
    static bool Unregister(const std::string& program);

    // ItaMiroAutoHost
    CdataAppParam& GetSettings() override;
    bool IsAutomationStart() const override { return m_bAutomation; }
    bool IsMainWindowShown() override;
    void ShowMainWindow(bool show) override;
    void RestoreMainWindowIfMinimized() override;
    void ShowTrayIcon(bool show) override;
    void SetStatusText(const std::string& text) override;
    std::shared_ptr<ItaMiroScriptDoc> NewScriptDocument(int direction) override;
    std::shared_ptr<ItaMiroScriptDoc> GetActiveScriptDocument() override;
    int CountVisibleChildFrames(int direction) override;
    int GetActiveChildDirection() override;
    std::string GetVersionText() override { return kVersionText; }
    std::string ScriptFileDialog(int direction, bool open, const std::string& name, const std::string& ext,
                                 const std::string& title, const std::string& filter, const std::string& folder,
                                 int& chosenDirection, int32_t& codePage) override;

    // The script object of a translation document (one per document while scripts hold it).
    static std::shared_ptr<ItaMiroScriptDoc> ScriptDocOf(CtaMiroDoc* doc);

private:
    // The class of a direction's translation documents.
    bool addDocClass(const char* progId, int direction, std::string* error);

    CtaMiroApp& m_app;
    bool m_bAutomation;
    std::unique_ptr<automation::CautoServer> m_server;
    // Ends a program started for scripts a moment after its last script, unless another came.
    wxTimer m_exitTimer;
};
