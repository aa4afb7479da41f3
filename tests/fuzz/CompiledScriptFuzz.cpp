// Feeds arbitrary bytes to the script loader as a compiled script file (a file without the magic is
// compiled as a text script instead), then runs what loaded over a fixed input with a stopping
// callback and saves it again.

#include <string>

#include "FuzzFile.h"
#include "script/PluvoScript.h"

namespace {

int g_stepsLeft = 0;

int StopAfterSomeSteps()
{
    return --g_stepsLeft > 0 ? 1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string base = FuzzBasePath();
    static const char kInput[] = "abc\n\x82\xa0\x82\xa2 def\n(x) a.b\n\nlast";
    if (!WriteFuzzFile(base + ".psc", data, size) ||
        !WriteFuzzFile(base + ".in", reinterpret_cast<const uint8_t*>(kInput), sizeof kInput - 1))
        return 0;
    Kelmora::PluvoScript script;
    script.SetCallback(StopAfterSomeSteps);
    if (script.Load(base + ".psc") != 0)
        return 0;
    g_stepsLeft = 20000;
    script.Execute(base + ".in", base + ".out", 0);
    script.Save(base + ".again");
    return 0;
}
