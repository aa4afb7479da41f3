#pragma once

#include "notifex/CmsgApi.h"

// The message display of the window program: status texts go to the status bar of the main window,
// message boxes and questions to a modal message dialog over the owner window (or the main
// window), and the type's sound flag rings the bell. The owner of a request, when given, is a
// wxWindow. Without a running wx application it writes to standard error instead. Called on another
// thread it posts the message to the GUI thread and does not wait: a question then answers cancel.
class CmsgWxDisplay : public CmsgDisplay {
public:
    int Show(const CmsgRequest& request) override;

    // Installs a CmsgWxDisplay as the display of every message object; the application calls it
    // once its main window exists.
    static void Install();
};
