#pragma once

#include "modules/bookmark/CbookmarkScheduler.h"
#include "modules/bookmark/IbookmarkPane.h"
#include "modules/bookmark/IbookmarkRows.h"

#include <wx/panel.h>
#include <wx/timer.h>

#include <functional>

class CbookmarkAddModel;
class CbookmarkCategoryComboBox;
class CbookmarkMgr;
class wxButton;
class wxListCtrl;
class wxStaticText;

// The bookmark pane: the sentences of the active document that carry the current category, one row
// each with its number and original; the category box with its edit button, Add and Delete. A 10 ms
// timer drives the scheduler; a double click, Enter or the hidden button jumps to the row's
// sentence. It registers with the manager while it exists.
class CbookmarkPane : public wxPanel, public IbookmarkPane, private IbookmarkRows
{
public:
    // The active view's document as the bookmark windows see it, null when there is none (no edit
    // control with a document, or a print preview is active).
    using ActiveDocumentFn = std::function<IbookmarkDocument*()>;
    enum { kIdList = 6486, kIdCombo = 6642, kIdLabel = 6643, kIdEdit = 6497, kIdAdd = 6494, kIdDelete = 6496,
           kIdJump = 6493 };

    CbookmarkPane(wxWindow* parent, CbookmarkMgr& mgr, ActiveDocumentFn activeDocument);
    ~CbookmarkPane() override;

    // IbookmarkPane
    void RequestUpdateRange(int32_t first, int32_t last) override;
    void UpdateCategoryList() override;
    void EnablePane(bool enable) override;
    void StopWorker() override;

    // The buttons' and the list's work, as a click does it.
    void DoAdd();
    // What Add does after the dialog's OK: marks its range and selects the range's first row.
    void FinishAdd(const CbookmarkAddModel& model);
    void DoDelete();
    void DoEditCategory();
    void DoJump(bool focus);
    void OnCategoryChosen();
    CbookmarkScheduler& GetScheduler() { return m_scheduler; }
    wxListCtrl* GetList() const;
    CbookmarkCategoryComboBox* GetCombo() const { return m_combo; }
    wxButton* GetDeleteButton() const { return m_delete; }
    int32_t GetSelectedRow() const;
    void SelectRow(int32_t row, bool focus);

private:
    class List;

    // IbookmarkRows
    bool IsListShown() override;
    void SetRedraw(bool on) override;
    void SetCell(int32_t row, int32_t column, const std::string& text) override;
    void InsertRow(int32_t row, const std::string& number, const std::string& text) override;
    void DeleteRowsFrom(int32_t row) override;
    void DeleteRow(int32_t row) override;

    IbookmarkDocument* Document();
    void OnTick(wxTimerEvent& event);
    void UpdateButtons();
    void PlaceControls(const wxSize& size);

    CbookmarkMgr& m_mgr;
    ActiveDocumentFn m_activeDocument;
    CbookmarkScheduler m_scheduler;
    List* m_list = nullptr;
    CbookmarkCategoryComboBox* m_combo = nullptr;
    wxStaticText* m_label = nullptr;
    wxButton* m_edit = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_jump = nullptr;
    wxTimer m_timer;
    int m_frozen = 0;
};
