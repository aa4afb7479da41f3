#include "project/CtaMiroImportProgress.h"

#include <wx/app.h>
#include <wx/progdlg.h>
#include <wx/window.h>

#include <algorithm>

namespace {

// The bar's own scale; an import's range (bytes or sentences) is mapped onto it.
constexpr int kBarMax = 1000;

} // namespace

CtaMiroImportProgress::CtaMiroImportProgress(wxWindow* parent, std::chrono::milliseconds showDelay)
    : m_parent(parent), m_start(std::chrono::steady_clock::now()), m_delay(showDelay)
{
}

CtaMiroImportProgress::~CtaMiroImportProgress()
{
    if (m_dialog) m_dialog->Hide();
}

void CtaMiroImportProgress::Update(const std::string& text, int64_t position, int64_t range)
{
    if (!m_dialog) {
        if (std::chrono::steady_clock::now() - m_start < m_delay) return;
        // No cancel button: an import runs to its end once started.
        m_dialog = std::make_unique<wxGenericProgressDialog>(
            wxString::FromUTF8("処理中..."), wxString::FromUTF8(text), kBarMax, m_parent,
            wxPD_APP_MODAL | wxPD_SMOOTH);
    }
    const wxString message = wxString::FromUTF8(text);
    if (range <= 0) {
        m_dialog->Pulse(message);
        return;
    }
    // The last step stays below the end: reaching it would end the dialog before the import ends.
    const auto value = static_cast<int>(std::clamp<int64_t>(position * kBarMax / range, 0, kBarMax - 1));
    if (value == m_dialog->GetValue() && message == m_dialog->GetMessage()) return;
    m_dialog->Update(value, message);
    // The bar does not always repaint by itself while the import holds the event loop: draw now.
    m_dialog->Refresh();
    static_cast<wxWindow*>(m_dialog.get())->Update();
}

void CtaMiroImportProgress::Install()
{
    SetIoProgressMaker([]() -> std::unique_ptr<IdataNIoProgress> {
        return std::make_unique<CtaMiroImportProgress>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    });
}
