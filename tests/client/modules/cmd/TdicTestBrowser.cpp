// A stand-in browser library for the dictionary commands' tests: its answer comes from
// TDIC_BROWSER_ANSWER; the files named in TDIC_BROWSER_TOUCH (separated by ';') get a byte appended
// (a changed dictionary), those in TDIC_BROWSER_REMOVE are deleted.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {
void eachPath(const char* variable, void (*action)(const std::string&))
{
    const char* list = std::getenv(variable);
    if (!list) return;
    std::stringstream in(list);
    std::string path;
    while (std::getline(in, path, ';'))
        if (!path.empty()) action(path);
}
}  // namespace

extern "C" __attribute__((visibility("default"))) void SetAppRegistryKey(const char*) {}

#ifndef TDIC_NO_BROWSE
extern "C" __attribute__((visibility("default"))) int CallDicBrowserDlg(void*, void*, void*, void*)
{
    eachPath("TDIC_BROWSER_TOUCH", [](const std::string& p) { std::ofstream(p, std::ios::app) << 'x'; });
    eachPath("TDIC_BROWSER_REMOVE", [](const std::string& p) { std::remove(p.c_str()); });
    const char* answer = std::getenv("TDIC_BROWSER_ANSWER");
    return answer ? std::atoi(answer) : 1;
}
#endif
