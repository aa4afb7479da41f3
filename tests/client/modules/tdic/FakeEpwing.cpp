// A stand-in for libepwing.so with the five entry points the external-dictionary tab binds; built
// once whole and once without LookupKeyword. It keeps what it was given for the tests to read.
#include <cstring>
#include <string>

namespace {

std::string g_keyword;
std::string g_encoding;
std::string g_books;
int g_window = 0;
bool g_created = false;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void SetEpwingBookFolder(const char* folder) { g_books = folder ? folder : ""; }

__attribute__((visibility("default"))) void* createEpwingDlg(void* parent, const char* message)
{
    if (!parent || !message || std::strcmp(message, "WM_OPT_REGIST_TDIC_NOTIFY") != 0)
        return nullptr;
    g_created = true;
    return &g_window;
}

__attribute__((visibility("default"))) int SetKeyword(const char* keyword, const char* encoding)
{
    if (!g_created || !keyword)
        return -1;
    g_keyword = keyword;
    g_encoding = encoding ? encoding : "";
    return 1;
}

__attribute__((visibility("default"))) int GetKeyword(char* keyword, int size, const char*)
{
    if (!g_created || !keyword || size < 1)
        return -1;
    std::strncpy(keyword, g_keyword.c_str(), static_cast<size_t>(size) - 1);
    keyword[size - 1] = '\0';
    return g_keyword.empty() ? 0 : 1;
}

// The translation fills every byte it is told it has: a host that gives a size larger than its
// buffer is caught by the address sanitizer.
__attribute__((visibility("default"))) int GetKeyword2(char* keyword, int keywordSize, char* translation,
                                                       int translationSize, const char* encoding)
{
    const int n = GetKeyword(keyword, keywordSize, encoding);
    if (n > 0 && translation && translationSize > 0) {
        std::memset(translation, 'x', static_cast<size_t>(translationSize) - 1);
        translation[translationSize - 1] = '\0';
    }
    return n;
}

#ifndef FAKE_EPWING_WITHOUT_LOOKUP
__attribute__((visibility("default"))) int LookupKeyword(void) { return g_keyword.empty() ? 0 : 2; }
#endif

// For the tests.
__attribute__((visibility("default"))) const char* FakeEpwingKeyword() { return g_keyword.c_str(); }
__attribute__((visibility("default"))) const char* FakeEpwingEncoding() { return g_encoding.c_str(); }
__attribute__((visibility("default"))) const char* FakeEpwingBooks() { return g_books.c_str(); }
__attribute__((visibility("default"))) void FakeEpwingReset()
{
    g_keyword.clear();
    g_encoding.clear();
    g_created = false;
    g_books.clear();
}

}  // extern "C"
