#include "project/CtaMiroDoc.h"

#include "modules/data/CdataNBase.h"
#include "modules/frame/CframeMainLogic.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"
#include "project/CtaMultiDocTemplate.h"

#include <atomic>
#include <filesystem>

wxIMPLEMENT_DYNAMIC_CLASS(CtaMiroDoc, wxDocument);

CtaMiroDoc::CtaMiroDoc() = default;

CtaMiroDoc::~CtaMiroDoc()
{
    m_pair.reset();
    if (!m_workFolder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_workFolder, ec);
    }
}

int CtaMiroDoc::GetDirection() const
{
    auto* tmpl = dynamic_cast<CtaMultiDocTemplate*>(GetDocumentTemplate());
    return tmpl && tmpl->GetResourceId() == 611 ? 0 : 1;
}

bool CtaMiroDoc::OnNewDocument()
{
    // The pair document keeps its work files in a folder of its own inside the user's private
    // temporary folder.
    static std::atomic<int> s_number{0};
    const int number = ++s_number;
    std::string error;
    const auto temp = CframeFiles::UserTempFolder(std::filesystem::temp_directory_path(), &error);
    if (temp.empty()) {
        CtraceApi::TraceInfo("CtaMiroDoc.cpp", __LINE__, 1);
        CtraceApi::TraceFile("CtaMiroDoc::OnNewDocument() %s\n", error);
        return false;
    }
    const auto folder = temp / ("doc" + std::to_string(::getpid()) + "-" + std::to_string(number));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    m_workFolder = folder.string();
    m_pair = std::make_unique<CdataNBase>();
    const uint16_t flags = GetDirection() == 0 ? 0x100 : 0;
    if (m_pair->Init(nullptr, flags, m_workFolder.c_str(), m_workFolder.c_str(), number) != 0) {
        m_pair.reset();
        return false;
    }
    m_pair->SetPaneMode(3);
    Modify(false);
    return true;
}

bool CtaMiroDoc::OnOpenDocument(const wxString& filename)
{
    CtraceApi::TraceInfo("CtaMiroDoc.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroDoc::OnOpenDocument() %s\n", filename.utf8_string());
    CmsgApi::Shared().Display(0x202u, "翻訳ファイルを開けません。");
    return false;
}

bool CtaMiroDoc::IsModified() const { return wxDocument::IsModified() || (m_pair && m_pair->IsModified()); }

bool CtaMiroDoc::AddPair(const std::string& org, const std::string& trn)
{
    if (!m_pair)
        return false;
    const auto header = MakeEntryHeader(0, 0, 0, 0, 0, -1);
    if (m_pair->InsertSent(m_pair->GetLineCount(), org.c_str(), trn.c_str(), header, nullptr, 0, 1) != 0)
        return false;
    Modify(true);
    UpdateAllViews();
    return true;
}
