// Feeds a script text, a NUL and an input text to the script compiler and interpreter, with a
// callback that stops a run after a fixed number of steps (a script may loop for ever, as in sed).
// A compiled script is then saved, loaded back and run again.

#include <string>

#include "FuzzFile.h"
#include "script/PluvoScript.h"

namespace {

int g_stepsLeft = 0;

int StopAfterSomeSteps()
{
    return --g_stepsLeft > 0 ? 1 : 0;
}

void Run(Kelmora::PluvoScript& script, const std::string& in, const std::string& out)
{
    for (int flags : {0, 1}) {
        g_stepsLeft = 20000;
        script.Execute(in, out, flags);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    const std::string base = FuzzBasePath();
    const std::string text = input.substr(0, cut);
    const std::string subject = cut == std::string::npos ? std::string() : input.substr(cut + 1);
    if (!WriteFuzzFile(base + ".sed", reinterpret_cast<const uint8_t*>(text.data()), text.size()) ||
        !WriteFuzzFile(base + ".in", reinterpret_cast<const uint8_t*>(subject.data()), subject.size()))
        return 0;
    Kelmora::PluvoScript script;
    script.SetCallback(StopAfterSomeSteps);
    if (script.Load(base + ".sed") != 0)
        return 0;
    Run(script, base + ".in", base + ".out");
    if (script.Save(base + ".psc") != 0)
        return 0;
    Kelmora::PluvoScript loaded;
    loaded.SetCallback(StopAfterSomeSteps);
    if (loaded.Load(base + ".psc") == 0)
        Run(loaded, base + ".in", base + ".out");
    return 0;
}
