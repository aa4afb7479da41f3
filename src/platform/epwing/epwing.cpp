// libepwing.so: the dictionary window and the entry points its host binds (declared in epwing.h).

#include "epwing/epwing.h"

#include <wx/window.h>

#include <string>

#include "codepage/CodePage.h"
#include "epwing/CepwingDlg.h"
#include "epwing/EpwingText.h"

#define EPWING_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Copied into each window as it is made; changing it later does not reach a window that exists.
std::string g_bookFolder;

// The window the entry points reach: the newest one made, until it goes with its parent.
class CepwingHostedDlg : public CepwingDlg {
public:
    // Does not own the window: the parent window deletes it, and the destructor then clears this
    // pointer.
    static CepwingHostedDlg* s_current;

    using CepwingDlg::CepwingDlg;
    ~CepwingHostedDlg() override
    {
        // An older window may go after a newer one has taken its place; the test keeps the newer
        // one reachable.
        if (s_current == this)
            s_current = nullptr;
    }
};

CepwingHostedDlg* CepwingHostedDlg::s_current = nullptr;

// text must not be null; SetKeyword checks that before calling.
std::string toUtf8(const char* text, unsigned codePage)
{
    std::string utf8;
    codepage::Convert(codePage, codepage::kUTF8, text, utf8);
    return utf8;
}

}  // namespace

EPWING_EXPORT void SetEpwingBookFolder(const char* folder) { g_bookFolder = folder ? folder : ""; }

EPWING_EXPORT void* createEpwingDlg(void* parent, const char*)
{
    if (!parent)
        return nullptr;
    auto* window = new CepwingHostedDlg(static_cast<wxWindow*>(parent), g_bookFolder);
    CepwingHostedDlg::s_current = window;
    // The host casts the void* back to wxWindow*, so it must be made from a wxWindow*: a base's
    // address may differ from that of the derived object.
    return static_cast<wxWindow*>(window);
}

EPWING_EXPORT int SetKeyword(const char* keyword, const char* encoding)
{
    const unsigned codePage = epwing::CodePageOfName(encoding);
    CepwingHostedDlg* window = CepwingHostedDlg::s_current;
    if (!window || !keyword || codePage == 0)
        return -1;
    // The number of entries is dropped: 1 says that the word was accepted, even when no book holds
    // it.
    window->LookUp(toUtf8(keyword, codePage));
    return 1;
}

EPWING_EXPORT int GetKeyword2(char* keyword, int keywordSize, char* translation, int translationSize,
                              const char* encoding)
{
    const unsigned codePage = epwing::CodePageOfName(encoding);
    CepwingHostedDlg* window = CepwingHostedDlg::s_current;
    // All arguments are checked before the first write, so an error leaves both buffers as they
    // were.
    if (!window || !keyword || keywordSize < 1 || codePage == 0 || translationSize < 0
        || (translationSize > 0 && !translation))
        return -1;
    const std::string word = window->Keyword();
    epwing::CopyOut(word, codePage, keyword, static_cast<size_t>(keywordSize));
    if (translationSize > 0)
        epwing::CopyOut(window->Translation(), codePage, translation, static_cast<size_t>(translationSize));
    // Judged by the box's word and not by what fitted: with keywordSize 1 the buffer gets just the
    // NUL, yet the result is 1.
    return word.empty() ? 0 : 1;
}

EPWING_EXPORT int GetKeyword(char* keyword, int keywordSize, const char* encoding)
{
    return GetKeyword2(keyword, keywordSize, nullptr, 0, encoding);
}

EPWING_EXPORT int LookupKeyword(void)
{
    CepwingHostedDlg* window = CepwingHostedDlg::s_current;
    return window ? window->LookUpBox() : -1;
}
