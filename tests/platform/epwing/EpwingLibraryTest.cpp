/*
 * Loads the EPWING library with dlopen and drives its plain entry points from a small wxWidgets
 * program, as a host would. The fixture starts wx and a parent frame for each test, createOver
 * names the book folder and then creates the window inside that frame, and the tests pass keywords
 * in and read keyword and translation back through caller-owned buffers. The window's own controls
 * are read directly to compare what the user sees with what the calls return. The library is
 * loaded once and stays loaded across tests, while the app, frame and user folder are new each
 * time.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "ScreenPixels.h"
#include "Sjis.h"
#include "TestFolder.h"
#include "epwing/CepwingDlg.h"
#include "epwing/epwing.h"

namespace {

namespace fs = std::filesystem;

// The library as the dictionary pane binds it: by its absolute path, each entry point by name.
struct EpwingLibrary {
    void* handle = nullptr;
    EpwingSetBookFolderFn setBookFolder = nullptr;
    EpwingCreateDlgFn createDlg = nullptr;
    EpwingSetKeywordFn setKeyword = nullptr;
    EpwingGetKeywordFn getKeyword = nullptr;
    EpwingGetKeyword2Fn getKeyword2 = nullptr;
    EpwingLookupKeywordFn lookupKeyword = nullptr;

    // A local static runs the loader once per process. The handle is never closed, so the function
    // pointers stay valid for all tests.
    static const EpwingLibrary& Get()
    {
        static const EpwingLibrary library = [] {
            EpwingLibrary l;
            // RTLD_NOW makes an unresolved symbol fail here instead of at some later call.
            // RTLD_LOCAL keeps the library's symbols out of the global scope, so they are reached
            // through dlsym.
            l.handle = ::dlopen(EPWING_MODULE, RTLD_NOW | RTLD_LOCAL);
            if (!l.handle)
                return l;
            // dlsym gives null for a missing name, and nothing is checked here; SetUp asserts that
            // all six pointers are set before a test uses them.
            l.setBookFolder = reinterpret_cast<EpwingSetBookFolderFn>(::dlsym(l.handle, "SetEpwingBookFolder"));
            l.createDlg = reinterpret_cast<EpwingCreateDlgFn>(::dlsym(l.handle, "createEpwingDlg"));
            l.setKeyword = reinterpret_cast<EpwingSetKeywordFn>(::dlsym(l.handle, "SetKeyword"));
            l.getKeyword = reinterpret_cast<EpwingGetKeywordFn>(::dlsym(l.handle, "GetKeyword"));
            l.getKeyword2 = reinterpret_cast<EpwingGetKeyword2Fn>(::dlsym(l.handle, "GetKeyword2"));
            l.lookupKeyword = reinterpret_cast<EpwingLookupKeywordFn>(::dlsym(l.handle, "LookupKeyword"));
            return l;
        }();
        return library;
    }
};

// A failed assertion in SetUp skips the test body but still runs TearDown, so TearDown must cope
// with a frame that was never created.
class EpwingLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The app object has to be in place before wxEntryStart, which then initialises this one.
        wxApp::SetInstance(new wxApp);
        int argc = 1;
        char arg0[] = "brennic";
        char* argv[] = {arg0, nullptr};
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run";
        // Saving the screenshots as PNG needs the image handlers.
        wxInitAllImageHandlers();
        fs::create_directories(fs::path(BRENNIC_BUILD_ROOT) / "screenshots");
        ASSERT_NE(lib().handle, nullptr) << ::dlerror();
        ASSERT_TRUE(lib().setBookFolder && lib().createDlg && lib().setKeyword && lib().getKeyword
                    && lib().getKeyword2 && lib().lookupKeyword);
        m_frame = new wxFrame(nullptr, wxID_ANY, "epwing", wxPoint(0, 0), wxSize(440, 300));
    }
    void TearDown() override
    {
        // Null when SetUp stopped early or when the test destroyed the frame itself.
        if (m_frame)
            m_frame->Destroy();
        // Destroy only queues a top-level window for deletion; the idle pass deletes it while the
        // app still exists. It therefore comes before OnExit and wxEntryCleanup.
        wxTheApp->ProcessIdle();
        wxTheApp->OnExit();
        wxEntryCleanup();
    }

    static const EpwingLibrary& lib() { return EpwingLibrary::Get(); }

    // The "<user>/epwing/" folder with the test book in it.
    wxWindow* createOver(const fs::path& folder)
    {
        // The folder is set before the window is created, because a new window already shows a
        // message that depends on the books found there.
        lib().setBookFolder(folder.string().c_str());
        auto* window = static_cast<wxWindow*>(lib().createDlg(m_frame, "WM_OPT_REGIST_TDIC_NOTIFY"));
        if (window)
            window->SetSize(m_frame->GetClientSize());
        return window;
    }
    // The cast is unchecked, so id must belong to a text control in window. FindWindow gives null
    // for an unknown id.
    wxTextCtrl* box(wxWindow* window, int id) { return static_cast<wxTextCtrl*>(window->FindWindow(id)); }
    std::string shown(wxWindow* window) { return box(window, CepwingDlg::IDC_TEXT)->GetValue().utf8_string(); }

    void screenshot(const std::string& name)
    {
        m_frame->Show();
        m_frame->Raise();
        m_frame->Refresh();
        // Showing and painting take several trips between the program and the X server. Six rounds
        // with a 20 ms pause let pending events arrive before the pixels are read.
        for (int i = 0; i < 6; ++i) {
            m_frame->Update();
            wxTheApp->Yield(true);
            wxMilliSleep(20);
        }
        const wxRect rect = m_frame->GetScreenRect();
        wxImage shot(rect.GetSize());
        const std::vector<unsigned char> rgb
            = ReadScreenRgb(wxGetX11Display(), rect.x, rect.y, rect.width, rect.height);
        // The copy runs only when the pixel count fits the image exactly: a 440 by 300 rectangle
        // needs 396,000 bytes. Otherwise the image stays black as created and the buffer is not
        // overrun.
        if (rgb.size() == static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height) * 3)
            std::copy(rgb.begin(), rgb.end(), shot.GetData());
        EXPECT_TRUE(shot.SaveFile(wxString(BRENNIC_BUILD_ROOT) + "/screenshots/" + name, wxBITMAP_TYPE_PNG));
    }

    TestFolder m_user{"epwing-user"};
    // wx owns the frame. A test that destroys it must set this to null.
    wxFrame* m_frame = nullptr;
};

// Puts the book one level down, in epwing/test, so the library has to find it among the subfolders
// of the folder it is given.
fs::path bookFolder(const fs::path& user)
{
    const fs::path folder = user / "epwing";
    fs::create_directories(folder / "test");
    fs::copy(EPWING_TEST_BOOK, folder / "test", fs::copy_options::recursive);
    return folder;
}

TEST_F(EpwingLibraryTest, LoadedByAbsolutePathBesideTheProgram)
{
    const fs::path module = EPWING_MODULE;
    EXPECT_TRUE(module.is_absolute());
    EXPECT_EQ(module.filename(), kEpwingLibraryFile);
}

TEST_F(EpwingLibraryTest, KeywordsAndTranslationsOfTheThreeEntryBook)
{
    wxWindow* window = createOver(bookFolder(m_user.Path()));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetParent(), m_frame);

    // What the tab does: pass a keyword, then read keyword and translation in its 257- and
    // 1,025-byte buffers.
    EXPECT_EQ(lib().setKeyword(Sjis("翻訳").c_str(), "Shift_JIS"), 1);
    // The window shows the book's title in brackets, then the whole entry including its headword
    // line; getKeyword2 below returns only the lines after the headword, joined by "; ".
    EXPECT_NE(shown(window).find("【テスト辞書】\n翻訳\ntranslation\nthe act of translating\n"), std::string::npos)
        << shown(window);
    char keyword[257] = {};
    char translation[1025] = {};
    EXPECT_EQ(lib().getKeyword(keyword, 256, "Shift_JIS"), 1);
    EXPECT_EQ(std::string(keyword), Sjis("翻訳"));
    // Cleared so that the next check cannot pass on what getKeyword left behind.
    std::memset(keyword, 0, sizeof keyword);
    EXPECT_EQ(lib().getKeyword2(keyword, 256, translation, 1024, "Shift_JIS"), 1);
    EXPECT_EQ(std::string(keyword), Sjis("翻訳"));
    EXPECT_EQ(std::string(translation), "translation; the act of translating");
    screenshot("epwing-translation.png");

    EXPECT_EQ(lib().setKeyword(Sjis("辞書").c_str(), "Shift_JIS"), 1);
    // The encoding belongs to each call: a keyword set in Shift_JIS can be read back in UTF-8.
    EXPECT_EQ(lib().getKeyword2(keyword, 256, translation, 1024, "UTF-8"), 1);
    EXPECT_EQ(std::string(keyword), "辞書");
    EXPECT_EQ(std::string(translation), "dictionary");
    EXPECT_EQ(lib().lookupKeyword(), 1);
}

// The translation buffer's size is the fourth argument; nothing is written past it.
TEST_F(EpwingLibraryTest, TranslationStaysWithinTheSizeGiven)
{
    ASSERT_NE(createOver(bookFolder(m_user.Path())), nullptr);
    ASSERT_EQ(lib().setKeyword("apple", "Shift_JIS"), 1);
    struct Case {
        int size;
        std::string expected;  // what the buffer holds up to its NUL
    };
    // The word takes six bytes in Shift_JIS and the size includes the NUL. Size 7 holds all of it,
    // size 6 leaves five bytes and so two whole characters, size 2 leaves one byte and so none.
    const Case cases[] = {
        {1024, Sjis("りんご")},
        {7, Sjis("りんご")},
        {6, Sjis("りん")},
        {2, ""},
        {1, ""},
    };
    for (const Case& c : cases) {
        char translation[64];
        std::memset(translation, 'X', sizeof translation);
        char keyword[8];
        EXPECT_EQ(lib().getKeyword2(keyword, sizeof keyword, translation, c.size, "Shift_JIS"), 1);
        EXPECT_EQ(std::string(translation), c.expected) << c.size;
        // Checking starts just after the terminating NUL, so padding the rest of the buffer would
        // fail as well as writing past the size.
        for (size_t i = c.expected.size() + 1; i < sizeof translation; ++i)
            ASSERT_EQ(translation[i], 'X') << "size " << c.size << " wrote byte " << i;
    }
    // The program's own call passes 0: the keyword comes back, the translation buffer is untouched.
    char keyword[257] = {};
    char translation[4] = {'X', 'X', 'X', 'X'};
    EXPECT_EQ(lib().getKeyword2(keyword, 256, translation, 0, "Shift_JIS"), 1);
    EXPECT_EQ(std::string(keyword), "apple");
    EXPECT_EQ(std::string(translation, 4), "XXXX");
    // A null translation buffer is accepted only together with size 0; with a positive size the
    // call fails, as the bad-call test shows.
    EXPECT_EQ(lib().getKeyword2(keyword, 256, nullptr, 0, "Shift_JIS"), 1);
    // A keyword longer than its buffer is cut at a character.
    ASSERT_EQ(lib().setKeyword(Sjis("翻訳").c_str(), "Shift_JIS"), 1);
    // The keyword needs five bytes with its NUL. Three bytes hold one two-byte character and the
    // NUL, and the fourth must stay untouched.
    char small[4];
    std::memset(small, 'X', sizeof small);
    EXPECT_EQ(lib().getKeyword(small, 3, "Shift_JIS"), 1);
    EXPECT_EQ(std::string(small), Sjis("翻"));
    EXPECT_EQ(small[3], 'X');
}

TEST_F(EpwingLibraryTest, TheUsersOwnLookUpInTheKeywordBox)
{
    wxWindow* window = createOver(bookFolder(m_user.Path()));
    ASSERT_NE(window, nullptr);
    wxTextCtrl* keywordBox = box(window, CepwingDlg::IDC_KEYWORD);
    // ChangeValue sends no text event, so nothing is looked up until Enter is delivered.
    keywordBox->ChangeValue(" app ");
    wxCommandEvent enter(wxEVT_TEXT_ENTER, CepwingDlg::IDC_KEYWORD);
    enter.SetEventObject(keywordBox);
    // ProcessEvent runs the handler before it returns, so the result can be read on the next line.
    keywordBox->GetEventHandler()->ProcessEvent(enter);
    EXPECT_NE(shown(window).find("apple\nりんご"), std::string::npos) << shown(window);
    char keyword[257] = {};
    char translation[1025] = {};
    EXPECT_EQ(lib().getKeyword2(keyword, 256, translation, 1024, "UTF-8"), 1);
    // The keyword comes back trimmed but as typed, not replaced by the headword "apple" that it
    // found.
    EXPECT_EQ(std::string(keyword), "app");
    EXPECT_EQ(std::string(translation), "りんご");

    // A word typed but not looked up yet has no translation.
    keywordBox->ChangeValue("banana");
    EXPECT_EQ(lib().getKeyword2(keyword, 256, translation, 1024, "UTF-8"), 1);
    EXPECT_EQ(std::string(keyword), "banana");
    EXPECT_EQ(std::string(translation), "");
    EXPECT_EQ(lib().lookupKeyword(), 0);
    // The message is the whole content of the box, so the entry shown before must have been
    // cleared.
    EXPECT_EQ(shown(window), "「banana」は見つかりませんでした。");
    screenshot("epwing-not-found.png");

    keywordBox->ChangeValue(" ");
    // A blank keyword answers 0 rather than -1, and unlike a failed call it does write the buffer,
    // replacing "banana" with an empty string.
    EXPECT_EQ(lib().getKeyword(keyword, 256, "Shift_JIS"), 0);
    EXPECT_EQ(std::string(keyword), "");
    EXPECT_EQ(lib().lookupKeyword(), 0);
}

TEST_F(EpwingLibraryTest, BadCallsFailAndLeaveTheBuffers)
{
    // Both buffers keep this text through all the failing calls and are compared once, after the
    // last of them.
    char keyword[8] = "before";
    char translation[8] = "before";
    // No window yet.
    EXPECT_EQ(lib().setKeyword("apple", "Shift_JIS"), -1);
    // Because the library outlives each test, this also requires that a window from an earlier
    // test has been forgotten.
    EXPECT_EQ(lib().getKeyword(keyword, 8, "Shift_JIS"), -1);
    EXPECT_EQ(lib().lookupKeyword(), -1);
    EXPECT_EQ(lib().createDlg(nullptr, "WM_OPT_REGIST_TDIC_NOTIFY"), nullptr);

    ASSERT_NE(createOver(bookFolder(m_user.Path())), nullptr);
    // With a window and a keyword in place, each failure below can only come from its own bad
    // argument.
    ASSERT_EQ(lib().setKeyword("apple", "Shift_JIS"), 1);
    EXPECT_EQ(lib().setKeyword(nullptr, "Shift_JIS"), -1);
    EXPECT_EQ(lib().setKeyword("apple", "ISO-2022-JP"), -1);
    EXPECT_EQ(lib().setKeyword("apple", nullptr), -1);
    EXPECT_EQ(lib().getKeyword(keyword, 8, "EBCDIC"), -1);
    EXPECT_EQ(lib().getKeyword(keyword, 0, "Shift_JIS"), -1);
    EXPECT_EQ(lib().getKeyword(keyword, -5, "Shift_JIS"), -1);
    EXPECT_EQ(lib().getKeyword(nullptr, 8, "Shift_JIS"), -1);
    EXPECT_EQ(lib().getKeyword2(keyword, 8, translation, -1, "Shift_JIS"), -1);
    EXPECT_EQ(lib().getKeyword2(keyword, 8, nullptr, 8, "Shift_JIS"), -1);
    EXPECT_STREQ(keyword, "before");
    EXPECT_STREQ(translation, "before");

    // The window goes with its parent; the calls fail again.
    m_frame->Destroy();
    // Keeps TearDown from destroying the frame a second time.
    m_frame = nullptr;
    wxTheApp->ProcessIdle();
    EXPECT_EQ(lib().setKeyword("apple", "Shift_JIS"), -1);
    EXPECT_EQ(lib().lookupKeyword(), -1);
}

TEST_F(EpwingLibraryTest, WithoutBooksTheWindowSaysWhereToPutThem)
{
    const fs::path empty = m_user.Path() / "epwing";
    fs::create_directories(empty);
    wxWindow* window = createOver(empty);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(shown(window).find(empty.string()), std::string::npos) << shown(window);
    // The result 1 means the keyword was accepted, not that it was found; lookupKeyword reports
    // that separately.
    EXPECT_EQ(lib().setKeyword("apple", "Shift_JIS"), 1);
    EXPECT_EQ(lib().lookupKeyword(), 0);
    EXPECT_NE(shown(window).find("EPWING 辞書がありません。"), std::string::npos);
    screenshot("epwing-no-books.png");

    // Books put there later answer the next look-up.
    fs::copy(EPWING_TEST_BOOK, empty, fs::copy_options::recursive);
    // The keyword set earlier is still held, and neither the folder nor the window is set up
    // again, so the look-up itself must notice the new book. This time the book lies directly in
    // the folder, not in a subfolder.
    EXPECT_EQ(lib().lookupKeyword(), 1);
    EXPECT_NE(shown(window).find("apple\nりんご"), std::string::npos) << shown(window);
}

}  // namespace
