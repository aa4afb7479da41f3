/*
 * Lets a word count run on the program's own documents. OpenDocument creates a window through the
 * file command and wraps it in CtaMiroWordCountDocument, which detaches the view's panes at once;
 * RebuildDisplay attaches them again and Close discards the window. Settings come from the running
 * application, and file conversion is left to CtaMiroFileHost.
 */
#include "project/CtaMiroWordCountHost.h"

#include "modules/cmd/CcmdFile.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNotifexMessages.h"
#include "modules/data/CdocshuttleWrapper.h"
#include "modules/wordcount/veskWordCountDialog.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroFileHost.h"
#include "project/CtaMiroView.h"

#include <wx/app.h>
#include <wx/docview.h>

#include <algorithm>
#include <filesystem>

namespace {

// The window a count reads its file into. While the count runs the view shows nothing of the
// pair document and no backup is taken, since the worker thread writes the document.
class CtaMiroWordCountDocument : public IwordCountDocument {
public:
    explicit CtaMiroWordCountDocument(CtaMiroDoc& doc) : m_doc(doc)
    {
        if (auto* view = this->view())
            view->DetachPanes();
        m_doc.SetBackupTimer(0);
    }
    // Without a view the pair document is withheld too, so callers must be ready for null.
    CdataNBase* GetPairDoc() override { return view() ? m_doc.GetPairDoc() : nullptr; }
    int16_t GetDirection() override { return static_cast<int16_t>(m_doc.GetDirection()); }
    bool HasActiveView() override { return view() != nullptr; }
    void RebuildDisplay() override
    {
        if (auto* view = this->view())
            view->AttachPanes(true);
    }
    void Close() override
    {
        // The window holds only what the count read: closing it asks nothing.
        if (CdataNBase* pair = m_doc.GetPairDoc())
            pair->ClearModified();
        m_doc.Modify(false);
        // Closing deletes the document, so m_doc must not be used after this call.
        if (auto* manager = m_doc.GetDocumentManager())
            manager->CloseDocument(&m_doc, true);
    }

private:
    CtaMiroView* view() const { return dynamic_cast<CtaMiroView*>(m_doc.GetFirstView()); }

    CtaMiroDoc& m_doc;
};

}  // namespace

CdataAppParam* CtaMiroWordCountHost::GetAppParam()
{
    auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
    return app ? app->GetAppParam() : nullptr;
}

std::unique_ptr<IwordCountDocument> CtaMiroWordCountHost::OpenDocument(int translationType)
{
    auto* manager = wxDocManager::GetDocumentManager();
    if (!manager)
        return nullptr;
    // Taken before the command runs: if that makes no window, the active document is an older one,
    // is found in this list and is turned down below.
    const wxDocVector before = manager->GetDocumentsVector();
    CtaMiroFileHost files;
    CcmdFileFactory factory(files);
    if (auto command = factory.Create())
        command->Execute(translationType == 1 ? 36102 : 36101, nullptr);
    // Only a window the command made is counted into (and closed afterwards), never the user's own.
    CtaMiroDoc* doc = CtaMiroFileHost::DocOf(files.GetActiveDocument());
    if (!doc || std::find(before.begin(), before.end(), doc) != before.end())
        return nullptr;
    // The wrapper only refers to the document and has no destructor of its own, so the window
    // stays open until Close is called.
    return std::make_unique<CtaMiroWordCountDocument>(*doc);
}

bool CtaMiroWordCountHost::HasConversionLibrary()
{
    CdataAppParam* settings = GetAppParam();
    if (!settings)
        return false;
    const DdataFileEnv env = MakeFileEnv(*settings, nullptr);
    // A configured path wins; without one the library is looked for by its fixed name in the
    // module folder.
    const std::filesystem::path library =
        env.conversionLibrary.empty() ? env.moduleFolder / CdocshuttleWrapper::kLibraryName : env.conversionLibrary;
    std::error_code ec;
    // With the error_code overload a path that cannot be examined gives false instead of an
    // exception. A folder of that name does not count as the library either.
    return std::filesystem::is_regular_file(library, ec);
}

int32_t CtaMiroWordCountHost::ConvertTextFile(const std::string& source, const std::string& target, std::string& error)
{
    CtaMiroFileHost files;
    return files.ConvertTextFile(source, target, error);
}

void CtaMiroRunWordCount(wxWindow* parent)
{
    CtaMiroWordCountHost host;
    vesk::WordCountDialog::Run(parent, host);
}
