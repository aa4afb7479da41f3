#pragma once

#include <cstdint>
#include <memory>

#include <wx/eventfilter.h>

class wxKeyEvent;

// Key translation of the windows that act on shortcuts: the command a key event gives in a window
// kind (610 main window, 611 EJ documents, 612 JE documents) from the installed shortcut manager.
// While it lives it also keeps the toolkit's own menu accelerators (made from the key texts of
// the menu labels) from acting: only the manager's tables turn keys into commands, so no key acts
// twice or in a window kind whose table lacks it. Made once by the application; GUI thread only.
class CoptAccelKeyRouter : public wxEventFilter {
public:
    CoptAccelKeyRouter();
    ~CoptAccelKeyRouter() override;
    CoptAccelKeyRouter(const CoptAccelKeyRouter&) = delete;
    CoptAccelKeyRouter& operator=(const CoptAccelKeyRouter&) = delete;

    // The command of a key-down in a window kind; 0 when the kind's table has none or no
    // initialised manager is installed.
    static uint32_t Translate(const wxKeyEvent& event, unsigned baseId);

    int FilterEvent(wxEvent& event) override;

private:
    // True from a key press until the events it caused are handled.
    std::shared_ptr<bool> m_pInKey = std::make_shared<bool>(false);
};
