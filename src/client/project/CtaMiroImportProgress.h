#pragma once

#include "modules/importexport/CdataNIoProgress.h"

#include <chrono>
#include <memory>
#include <string>

class wxGenericProgressDialog;
class wxWindow;

// The progress window of a long import: a small dialog over the program's window with the stage
// ("ファイルを読み込んでいます...", "テキストを解析しています...", "文を挿入しています...") and a bar.
// It appears only when the import is still running after showDelay, so short imports never flash
// it; while it is shown every update lets the program's windows repaint. GUI thread only.
class CtaMiroImportProgress : public IdataNIoProgress
{
public:
    explicit CtaMiroImportProgress(wxWindow* parent, std::chrono::milliseconds showDelay = std::chrono::milliseconds(400));
    ~CtaMiroImportProgress() override;
    CtaMiroImportProgress(const CtaMiroImportProgress&) = delete;
    CtaMiroImportProgress& operator=(const CtaMiroImportProgress&) = delete;

    void Update(const std::string& text, int64_t position, int64_t range) override;

    // The dialog once it is shown, else null.
    wxGenericProgressDialog* GetDialog() const { return m_dialog.get(); }

    // Makes every import of the program show this window over the application's top window.
    static void Install();

private:
    wxWindow* m_parent;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::milliseconds m_delay;
    std::unique_ptr<wxGenericProgressDialog> m_dialog;
};
