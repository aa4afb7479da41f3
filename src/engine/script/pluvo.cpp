/*
 * C entry points that each build a short-lived script or substitution object, use it and turn the
 * outcome into an int. Loading comes before running or saving, and its error result is returned as
 * it is. The registered callback outlives these objects and is handed to each script that pluvo
 * runs.
 */
#include "script/pluvo.h"

#include <cstring>
#include <string>

#include "regex/jreg.h"
#include "script/PluvoError.h"
#include "script/PluvoScript.h"
#include "script/PluvoSubst.h"

int TraditionalParen = 0;

namespace {

PluvoCallback g_callback = nullptr;

}  // namespace

int pluvo(const char* script, const char* in, const char* out, const char* compileLog, const char* executeLog)
{
    if (!script)
        return -1;
    Kelmora::PluvoScript s;
    if (compileLog)
        s.SetCompileLogFile(compileLog);
    if (executeLog)
        s.SetExecuteLogFile(executeLog);
    if (g_callback)
        s.SetCallback(g_callback);
    int result = s.Load(script);
    if (result != 0)
        return result;
    return s.Execute(in ? in : "", out ? out : "", 0);
}

int pluvodump(const char* script, const char* compiled, const char* compileLog)
{
    if (!script || !compiled)
        return -1;
    Kelmora::PluvoScript s;
    if (compileLog)
        s.SetCompileLogFile(compileLog);
    int result = s.Load(script);
    if (result != 0)
        return result;
    return s.Save(compiled);
}

int pluvosub(const char* command, char* buffer, unsigned length)
{
    Kelmora::PluvoSubst sub;
    if (!sub.Compile(command) || !buffer)
        return -1;
    std::string result;
    // strnlen stops at length bytes, so the buffer needs no terminating NUL.
    sub.Exec(std::string(buffer, strnlen(buffer, length)), result);
    // Must be asked before GaveUp, which is also true in this case and would give the wrong
    // message.
    if (sub.TooLong()) {
        Kelmora::PluvoSetError("The result of \"%s\" would be longer than %zu bytes.", command, Kelmora::kPluvoMaxSpace);
        return -3;
    }
    if (sub.GaveUp()) {
        Kelmora::PluvoSetError("The search of \"%s\" gave up on the text (%s).", command, jregerrmsg());
        return -3;
    }
    // Equality fails too, because the NUL needs a byte: an 8-byte result needs a length of 9. A
    // length of 0 always ends here, before the buffer is written.
    if (result.size() >= length) {
        Kelmora::PluvoSetError("The result of \"%s\" needs %zu bytes; the buffer holds %u.", command,
                               result.size() + 1, length);
        return -2;
    }
    std::memcpy(buffer, result.data(), result.size());
    std::memset(buffer + result.size(), 0, length - result.size());
    return 0;
}

const char* pluvoerrmsg(void) { return Kelmora::PluvoErrorText(); }

PluvoCallback Initpluvo(PluvoCallback callback)
{
    g_callback = callback;
    return callback;
}
