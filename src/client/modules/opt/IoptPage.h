#pragma once

class CoptDataMgr;
class IoptDialogItems;
class IoptSheet;

// The option pages, in the order the sheet constructs them.
enum class EoptPage { Mode, YakuMode, ModeJE, Dict, FontEx, Editor, Spell, Other, Web, System, Color, Bookmark };

// What every option page offers the sheet: the seven operations on its part of the options model
// (a working copy of the part against the model's DEFAULTS and CURRENT copies), the library's
// page events, and the wiring to the model.
class IoptPage {
public:
    virtual ~IoptPage() = default;
    virtual EoptPage GetPageKind() const = 0;
    // Points the page at the model's info record and the two copies of its part.
    virtual void Wire(CoptDataMgr& model) = 0;
    virtual void SetSheet(IoptSheet* sheet) = 0;

    // CURRENT into the working copy; no flag, no display.
    virtual void LoadPageData() = 0;
    // LoadPageData, marked modified, shown when the page was created.
    virtual void SetPageData() = 0;
    // DEFAULTS into the working copy, marked modified, shown when the page was created.
    virtual void ResetPageData() = 0;
    // The working copy into the controls.
    virtual void ShowPageData() = 0;
    // The controls straight into CURRENT.
    virtual void StorePageData() = 0;
    // Created: StorePageData; else when modified the working copy into CURRENT; then not modified.
    virtual void SavePageData() = 0;
    // Only when never created and modified: the working copy into CURRENT, then not modified.
    virtual void CommitPageData() = 0;

    // The library's events: the page's window was made; OK; the page became or stops being the
    // active one (false keeps the user on it).
    virtual void OnInitDialog() = 0;
    virtual void OnOK() = 0;
    virtual void OnSetActive() = 0;
    virtual bool OnKillActive() = 0;

    // The page's controls (null: the page has no window, and its working copy stands for them).
    virtual void Attach(IoptDialogItems* items) = 0;
    // A control of the page was clicked, or its selection changed.
    virtual void OnCommand(int id) = 0;

    virtual bool IsCreated() const = 0;
    virtual bool IsModified() const = 0;
};
