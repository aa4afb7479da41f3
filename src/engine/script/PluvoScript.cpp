// The interpreter: each input line runs one cycle over the record table, from record 0 until a
// command ends the cycle (d, q or the end record); the pattern space is then written out.

#include "script/PluvoScript.h"

#include <cstdio>
#include <sys/stat.h>

#include "regex/jreg.h"
#include "script/PluvoCompiler.h"
#include "script/PluvoError.h"
#include "script/PluvoFile.h"
#include "script/PluvoTextFile.h"

namespace Kelmora {

namespace {

// Indices that end a cycle.
constexpr int kDeleted = -1;  // nothing is written
constexpr int kStop = -2;     // written, and the run ends
constexpr int kEndOfCycle = -3;
constexpr int kGaveUp = -4;   // a search gave up: the line is not written and the run fails
constexpr int kTooLong = -5;  // the pattern space passed its cap: likewise

// "一行終わり" (end of a line) in Shift-JIS: the text of the log line that closes a cycle.
constexpr const char* kEndOfLineText = "\x88\xEA\x8D\x73\x8F\x49\x82\xED\x82\xE8";

// True when both paths name one existing file: writing the output would empty the input first.
bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    return !a.empty() && !b.empty() && ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

class PluvoRun {
public:
    PluvoRun(std::vector<PluvoCmd>& cmds, PluvoLineReader& in, PluvoTextWriter& out, PluvoCallback callback,
             const std::string& log, int flags)
        : m_cmds(cmds), m_in(in), m_out(out), m_callback(callback), m_log(log), m_flags(flags)
    {
    }

    // False when a search gave up on a line; the error text then names it.
    bool Run()
    {
        for (PluvoCmd& cmd : m_cmds)
            cmd.inRange = cmd.match = 0;
        while (ReadLine(m_space)) {
            if (m_space.size() > kPluvoMaxSpace) {
                PluvoSetError("Input line %ld is longer than a pattern space may be (%zu bytes).", m_lines,
                              kPluvoMaxSpace);
                return false;
            }
            if (Cycle())
                break;
        }
        return m_gaveUp < 0 && m_tooLong < 0;
    }

private:
    // Runs one line; true when the run must stop.
    bool Cycle()
    {
        int index = 0;
        int last = 0;
        while (index >= 0) {
            last = index;
            index = Step(index);
            Log(last, "");
            if (index >= static_cast<int>(m_cmds.size()))
                index = kEndOfCycle;  // past the end record: only a damaged table gets here
        }
        if (index == kTooLong) {
            PluvoSetError("Script command %d made the pattern space of input line %ld longer than %zu bytes.",
                          m_tooLong + 1, m_lines, kPluvoMaxSpace);
            return true;
        }
        if (index == kGaveUp) {
            PluvoSetError("The search of script command %d gave up on input line %ld (%s).", m_gaveUp + 1, m_lines,
                          jregerrmsg());
            return true;
        }
        if (index != kDeleted) {
            m_out.Write(m_space, (m_flags & 1) != 0);
            m_out.Write("\n", 1);
        }
        Log(last, kEndOfLineText);
        return index == kStop;
    }

    int Step(int index)
    {
        if (m_callback && m_callback() == 0)
            return kStop;
        m_index = index;
        PluvoCmd& cmd = m_cmds[static_cast<std::size_t>(index)];
        bool selected = Selects(cmd);
        if (m_gaveUp >= 0)
            return GiveUp(index);
        cmd.match = selected ? 1 : 0;
        if (!selected)
            return cmd.type == PLUVO_NOMACTH ? cmd.target : index + 1;
        switch (cmd.type) {
        case PLUVO_SUB:
            switch (PluvoSubstStep(m_space, 0, cmd)) {
            case -2:
                return GiveUp(index);
            case -3:
                return TooLong(index);
            }
            break;
        case PLUVO_SUBG: {
            long at = 0;
            while ((at = PluvoSubstStep(m_space, static_cast<std::size_t>(at), cmd)) >= 0) {
            }
            if (at == -2)
                return GiveUp(index);
            if (at == -3)
                return TooLong(index);
            break;
        }
        case PLUVO_ADDPTN:
            if (!(m_flags & 1)) {
                std::string line;
                bool read = ReadLine(line);
                m_space += '\n';
                if (read)
                    m_space += line;
                if (m_space.size() > kPluvoMaxSpace)
                    return TooLong(index);
            }
            break;
        case PLUVO_DELPTN:
            m_space.clear();
            return kDeleted;
        case PLUVO_QUIT:
            return kStop;
        case PLUVO_PRINT:
            m_out.Write(m_space);
            break;
        case PLUVO_JUMP:
        case PLUVO_MACTH:
            return cmd.target;
        case PLUVO_END:
            return kEndOfCycle;
        default:
            break;
        }
        return index + 1;
    }

    bool ReadLine(std::string& line)
    {
        bool read = m_in.ReadLine(line);
        m_lines += read ? 1 : 0;
        return read;
    }

    int TooLong(int index)
    {
        m_tooLong = index;
        return kTooLong;
    }

    int GiveUp(int index)
    {
        m_gaveUp = index;
        return kGaveUp;
    }

    // A search that gives up marks the current command (m_index) as the one that failed.
    bool MatchesSpace(const PluvoAddress& a)
    {
        switch (a.kind) {
        case PluvoAddress::LastLine:
            return m_in.Eof();
        case PluvoAddress::Pattern:
            if (jregexec(a.program.get(), m_space.c_str()) == 1)
                return true;
            if (jreg_exec_failed())
                m_gaveUp = m_index;
            return false;
        default:
            return false;
        }
    }

    // The address test; opens and closes two-address ranges.
    bool Selects(PluvoCmd& cmd)
    {
        if (cmd.inRange) {
            if (MatchesSpace(cmd.second))
                cmd.inRange = 0;
            return true;
        }
        bool selected = cmd.first.kind == PluvoAddress::None || MatchesSpace(cmd.first);
        if (selected && cmd.second.kind != PluvoAddress::None)
            cmd.inRange = 1;
        return selected;
    }

    void Log(int index, const char* text) const
    {
        if (m_log.empty())
            return;
        const PluvoCmd& cmd = m_cmds[static_cast<std::size_t>(index)];
        char line[1100];
        std::snprintf(line, sizeof line, "idx = %d, inflg = %d, match = %d :%s\n", index, cmd.inRange, cmd.match, text);
        PluvoTextWriter log;
        if (log.Open(m_log, true)) {
            log.Write(line);
            log.Close();
        }
    }

    std::vector<PluvoCmd>& m_cmds;
    PluvoLineReader& m_in;
    PluvoTextWriter& m_out;
    PluvoCallback m_callback;
    const std::string& m_log;
    int m_flags;
    std::string m_space;
    long m_lines = 0;   // input lines read so far
    int m_index = 0;    // the command being run
    int m_gaveUp = -1;  // the command whose search gave up; -1: none
    int m_tooLong = -1; // the command that made the pattern space too long; -1: none
};

PluvoScript::PluvoScript() : m_callback(nullptr) {}

PluvoScript::~PluvoScript() { DeleteCmds(); }

void PluvoScript::DeleteCmds() { m_cmds.clear(); }

int PluvoScript::Load(const std::string& path, int)
{
    DeleteCmds();
    if (PluvoFileIsCompiled(path)) {
        std::string error;
        if (PluvoFileRead(path, m_cmds, error))
            return 0;
        if (!error.empty())
            PluvoSetError("Broken compiled script \"%s\" (%s).", path.c_str(), error.c_str());
        return -1;
    }
    return PluvoParseScript(path, m_cmds, m_compileLog);
}

int PluvoScript::Save(const std::string& path, int)
{
    if (m_cmds.empty())
        return -1;
    return PluvoFileWrite(path, m_cmds);
}

int PluvoScript::Execute(const std::string& in, const std::string& out, int flags)
{
    if (m_cmds.empty())
        return -1;
    if (!m_executeLog.empty())
        std::remove(m_executeLog.c_str());
    if (SameFile(in, out)) {
        PluvoSetError("The output \"%s\" is the input file; it would be emptied before it is read.", out.c_str());
        return -1;
    }
    PluvoLineReader input;
    if (!input.Open(in))
        return -1;
    PluvoTextWriter output;
    if (!output.Open(out))
        return -1;
    bool ran = PluvoRun(m_cmds, input, output, m_callback, m_executeLog, flags).Run();
    return output.Close() && ran && !input.Failed() ? 0 : -1;
}

void PluvoScript::SetCallback(PluvoCallback callback) { m_callback = callback; }

void PluvoScript::SetCompileLogFile(const std::string& path, int) { m_compileLog = path; }

void PluvoScript::SetExecuteLogFile(const std::string& path, int) { m_executeLog = path; }

}  // namespace Kelmora
