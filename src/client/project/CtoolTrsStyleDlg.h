#pragma once

#include "modules/tool/CtoolTrsStyleModel.h"

#include <wx/dialog.h>

#include <string>

class CtaMiroHtmlDlg;
class wxListCtrl;
class wxWebViewEvent;

// The translation style dialog ("スタイル"): the styles of a direction and, beside them, the selected
// style's settings as a page whose category links switch the category shown. The page reports a
// click through a script message; only the five category ids are taken.
class CtoolTrsStyleDlg : public wxDialog {
public:
    // openSheet: the translation option sheet for New and Change (null: they do nothing).
    CtoolTrsStyleDlg(wxWindow* parent, CtoolTrsStyleModel& model, CtoolTrsStyleModel::OpenSheet openSheet = {});

    wxListCtrl* GetList() const { return m_pList; }
    CtaMiroHtmlDlg* GetHtml() const { return m_pHtml; }
    // A message of the page: a category id switches the category; anything else is ignored.
    void OnPageMessage(const std::string& id);
    // The buttons, as a click does them.
    void DoNew();
    void DoChange();
    void DoCopy();
    void DoDelete();
    void DoOk();
    void DoCancel();
    void SelectIndex(int index);

private:
    void refreshPage();
    void refreshList();
    void updateButtons();
    void end(int code);
    void showResult(const std::string& message);

    CtoolTrsStyleModel& m_model;
    CtoolTrsStyleModel::OpenSheet m_openSheet;
    wxListCtrl* m_pList = nullptr;
    CtaMiroHtmlDlg* m_pHtml = nullptr;
};

class CdataAppParam;
class CdataDocParam;
// Command 36171: the style dialog over the parameters; true when it ended with OK.
bool CtaMiroRunStyleDialog(wxWindow* parent, CdataAppParam& settings, CdataDocParam& params, int direction,
                           bool chooseOnly);
