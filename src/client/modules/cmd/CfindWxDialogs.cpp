/*
 * Opens the edit control's find dialogs over its window. Replace and unknown-word runs block until
 * their modal dialog ends, with models that live just as long. The progress window is modeless:
 * the first ShowProgress creates it, later calls update it, and CloseProgress or the destructor
 * removes it.
 */
#include "modules/cmd/CfindWxDialogs.h"

#include "modules/cmd/CfindCancelDlg.h"
#include "modules/cmd/CfindReplaceDlg.h"
#include "modules/cmd/CfindUnknownWordDlg.h"
#include "modules/cmd/FindWxText.h"

#include <wx/app.h>
#include <wx/utils.h>
#include <wx/window.h>

CfindWxDialogs::CfindWxDialogs(wxWindow* window, CeditNEditBase& edit, int kind, SettingsSource settings,
                               CfindUnknownWordModel::DictionaryCommand dictionary)
    : m_window(window), m_edit(edit), m_nKind(kind), m_settings(std::move(settings)), m_dictionary(std::move(dictionary))
{
}

CfindWxDialogs::~CfindWxDialogs() { CloseProgress(); }

void CfindWxDialogs::RunFind(const std::string& text, uint16_t options, int16_t side)
{
    CfindReplaceModel model;
    model.SetFindData(text, nullptr, options, side);
    // The dialog hangs on the parent of the edit window if there is one, else on the edit window
    // itself, which may be null.
    wxWindow* parent = m_window ? m_window->GetParent() : nullptr;
    CfindReplaceDlg dialog(parent ? parent : m_window, model, m_edit, m_nKind, m_settings ? m_settings() : nullptr);
    dialog.ShowModal();
}

void CfindWxDialogs::RunUnknownWord(const std::string& dictText, int32_t sentence, int32_t offset)
{
    // The order of these locals matters: the model refers to the search and the dialog to the
    // model, so they must be destroyed in reverse.
    CfindUnknownWordEditSearch search(m_edit);
    CfindUnknownWordModel model(search, m_dictionary);
    // The word starts as its own replacement, which keeps the replace button disabled until the
    // user changes the text.
    model.SetWord(dictText, dictText, sentence, offset);
    CfindUnknownWordDlg dialog(m_window, model, m_window ? m_window->GetScreenRect() : wxRect());
    dialog.ShowModal();
}

bool CfindWxDialogs::ShowProgress(const std::string& text, int32_t position, int32_t upper)
{
    if (!m_progress) {
        m_progress = new CfindCancelDlg(m_window);
        m_progress->SetCaption("処理中...", true);
        m_progress->Show();
    }
    m_progress->SetText(text);
    m_progress->SetRange(0, upper);
    m_progress->SetPos(position);
    // The cancel button answers while the work goes on; the other windows wait.
    if (wxTheApp && m_progress->IsShown())
        wxSafeYield(m_progress.get(), true);
    return m_progress->IsCancelled();
}

void CfindWxDialogs::CloseProgress()
{
    if (m_progress)
        m_progress->Destroy();
    // Destroy may delete a top-level window only later, so the weak reference is cleared here;
    // otherwise the next ShowProgress could pick up the dying window.
    m_progress = nullptr;
}
