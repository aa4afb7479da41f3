/*
 * Shows locally made HTML in a web view panel. WriteHtml stores the page in a file under the
 * user's temporary folder and has Navigate load it, while WriteDocument hands the text to the view
 * directly. Navigate records each address in m_allowed before loading it, and onNavigating vetoes
 * addresses that are neither recorded there nor of the built-in kinds it names. Where no web view
 * backend exists, the panel stays empty and the loading methods do nothing or return false.
 */
#include "modules/workassist/CtaMiroHtmlDlg.h"

#include "modules/data/CdataProgramFolders.h"
#include "modules/workassist/CassignHtmlResource.h"
#include "codepage/CodePage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filesys.h>
#include <wx/sizer.h>
#include <wx/webview.h>

namespace fs = std::filesystem;

namespace {

// A folder made when missing; false when it is a link or no folder.
bool makeFolder(const fs::path& folder)
{
    std::error_code ec;
    // EEXIST is also reported for a file or a link of that name, so an existing entry is judged by
    // the check below, which looks at the entry itself and not at a link's target.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    const fs::file_status status = fs::symlink_status(folder, ec);
    return !ec && fs::is_directory(status) && !fs::is_symlink(status);
}

// Writes the bytes into the file, never through a link; only the user may read it.
bool writeFile(const fs::path& path, const std::string& bytes)
{
    // O_NOFOLLOW covers only the last part of the path, which is why makeFolder checks the folders
    // separately. O_TRUNC keeps the tail of a longer earlier page from surviving.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than offered: if 4096 of 10000 are taken, the next round
        // offers the remaining 5904 from there.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // Some write errors are reported only on closing, so this result counts as well.
    return ::close(fd) == 0;
}

std::string fileUrl(const fs::path& path)
{
    return wxFileSystem::FileNameToURL(wxFileName(wxString::FromUTF8(path.string()))).utf8_string();
}

}  // namespace

CtaMiroHtmlDlg::CtaMiroHtmlDlg(wxWindow* parent, wxWindowID id, std::string pageFileName, int firstPageId)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL),
      m_strPageFileName(std::move(pageFileName)), m_nFirstPageId(firstPageId)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) {
        m_pView = wxWebView::New(this, wxID_ANY, wxWebViewDefaultURLStr);
        m_pView->EnableContextMenu(false);
        m_pView->EnableHistory(false);
        sizer->Add(m_pView, 1, wxEXPAND);
        // Bound before the first page is written below, so that load already passes through both
        // handlers.
        m_pView->Bind(wxEVT_WEBVIEW_NAVIGATING, &CtaMiroHtmlDlg::onNavigating, this);
        m_pView->Bind(wxEVT_WEBVIEW_LOADED, &CtaMiroHtmlDlg::onLoaded, this);
    }
    SetSizer(sizer);
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& e) {
        // A key that is not skipped ends here and does not reach the web view.
        if (!IsSwallowedKey(e.GetKeyCode(), e.ControlDown()))
            e.Skip();
    });
    PrepareTempFile();
    std::string first;
    if (m_nFirstPageId && LoadHtmlResource(first, m_nFirstPageId))
        WriteHtml(first);
}

CtaMiroHtmlDlg::~CtaMiroHtmlDlg() = default;

// F5 is held back with or without Control, N, P and F only with it, and Enter only without it;
// Ctrl+Enter and a plain N pass.
bool CtaMiroHtmlDlg::IsSwallowedKey(int keyCode, bool control)
{
    if (keyCode == WXK_F5)
        return true;
    if (control && (keyCode == 'N' || keyCode == 'P' || keyCode == 'F'))
        return true;
    return !control && (keyCode == WXK_RETURN || keyCode == WXK_NUMPAD_ENTER);
}

fs::path CtaMiroHtmlDlg::PageFolder()
{
    std::error_code ec;
    const fs::path user = CdataProgramFolders::UserTempFolder(fs::temp_directory_path(ec), nullptr);
    if (user.empty())
        return {};
    const fs::path kelmora = user / "Kelmora";
    const fs::path product = kelmora / "Mirel";
    // The outer folder comes first, since mkdir makes only one level at a time.
    if (!makeFolder(kelmora) || !makeFolder(product))
        return {};
    return product;
}

// Writes a short placeholder to find out whether the page file can be written; m_tempPath is set
// only if so. The constructor ignores the answer, as WriteHtml makes its own attempt.
bool CtaMiroHtmlDlg::PrepareTempFile()
{
    if (m_strPageFileName.empty())
        return false;
    const fs::path folder = PageFolder();
    if (folder.empty() || !writeFile(folder / m_strPageFileName, "TMP")) {
        m_tempPath.clear();
        return false;
    }
    m_tempPath = folder / m_strPageFileName;
    return true;
}

bool CtaMiroHtmlDlg::Navigate(const std::string& address)
{
    if (!m_pView)
        return false;
    // Each load carries its own query, so the page file is read anew, never taken from a cache,
    // and a load still under way makes way for it.
    std::string url = address.rfind("file:", 0) == 0 ? address : fileUrl(address);
    // Stored without the query, because onNavigating compares only the part before the "?". With
    // the counter at 4, the address loaded ends in "?5".
    m_allowed.insert(url);
    url += "?" + std::to_string(++m_nSerial);
    m_strAllowedUrl = url;
    if (m_pView->IsBusy())
        m_pView->Stop();
    m_pView->LoadURL(wxString::FromUTF8(url));
    return true;
}

// The bytes go into the file unconverted, and loading starts only after the file is complete.
// Without a web view the file is still written, but the result is false.
bool CtaMiroHtmlDlg::WriteHtml(const std::string& text)
{
    if (m_strPageFileName.empty())
        return false;
    // The folder may have gone since (the main window deletes it when it closes): made again.
    const fs::path folder = PageFolder();
    if (folder.empty() || !writeFile(folder / m_strPageFileName, text))
        return false;
    m_tempPath = folder / m_strPageFileName;
    return Navigate(m_tempPath.string());
}

void CtaMiroHtmlDlg::WriteDocument(const std::string& text)
{
    if (!m_pView)
        return;
    std::string utf8;
    // The text arrives in Shift-JIS, while the wxString below is built from UTF-8.
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, text, utf8);
    m_pView->SetPage(wxString::FromUTF8(utf8), wxString());
}

// Empties only the view; the page file keeps its content.
void CtaMiroHtmlDlg::ClearDocument() { WriteDocument(std::string()); }

void CtaMiroHtmlDlg::onNavigating(wxWebViewEvent& event)
{
    // With no "?" in the address, find gives npos and substr keeps the whole of it.
    const std::string url = event.GetURL().utf8_string();
    // The answer may come after a newer page was sent: every address sent so far is allowed.
    if (!m_allowed.count(url.substr(0, url.find('?'))) && url != "about:blank" && url.rfind("data:", 0) != 0)
        event.Veto();
}

void CtaMiroHtmlDlg::onLoaded(wxWebViewEvent& event)
{
    // Counts every finished load, repeated loads of the same page included.
    ++m_nLoads;
    event.Skip();
}

void CverifyTranHtmlDlg::ClearSelection()
{
    if (GetWebView())
        GetWebView()->ClearSelection();
}
