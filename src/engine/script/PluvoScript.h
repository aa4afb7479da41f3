#pragma once

#include <string>
#include <vector>

#include "base/OrlindeExport.h"
#include "script/PluvoCmd.h"
#include "script/pluvo.h"

namespace Kelmora {

class PluvoRun;

// A compiled text script, run line by line over an input text into an output text.
// Not reentrant (see pluvo.h); copying is refused because the object owns its compiled commands.
class ORLINDE_API PluvoScript {
public:
    PluvoScript();
    virtual ~PluvoScript();
    PluvoScript(const PluvoScript&) = delete;
    PluvoScript& operator=(const PluvoScript&) = delete;

    // Loads a compiled file (recognised by its magic) or compiles a text script, replacing what
    // was held. Returns 0; -1 when the file cannot be read or a compiled file is damaged; otherwise
    // the compiler's error result. On failure nothing is held. The int is not used.
    int Load(const std::string& path, int unused = 0);
    // Saves the held script as a compiled file. Returns 0; -1 when nothing is held or the file
    // cannot be written. The int is not used.
    int Save(const std::string& path, int unused = 0);
    // Runs the script over in into out (empty: the standard input or output). Bit 0 of flags: "N"
    // reads nothing and line feeds in the output lines are written as spaces. Returns 0; -1 when
    // nothing is held, a stream cannot be opened, the output names the input file (which is then left
    // as it is), the input could not be read or the output written, or a search gave up on an input
    // line (the lines before it are written; pluvoerrmsg() names command and line).
    int Execute(const std::string& in, const std::string& out, int flags);

    void SetCallback(PluvoCallback callback);
    void SetCompileLogFile(const std::string& path, int unused = 0);
    void SetExecuteLogFile(const std::string& path, int unused = 0);

protected:
    void DeleteCmds();

private:
    friend class PluvoRun;

    std::vector<PluvoCmd> m_cmds;  // empty: no script held
    std::string m_compileLog;
    std::string m_executeLog;
    PluvoCallback m_callback;
};

}  // namespace Kelmora
