#pragma once

class IoptPage;
class wxWindow;

// The windows of the option pages, one builder per page kind: each lays out the page's controls
// under the ids its logic uses and attaches them to the page.
class CoptPageWindows {
public:
    // The page's window in the book, or null when the page has no controls yet.
    static wxWindow* Create(wxWindow* book, IoptPage& page);
};
