/*
 * Applies one compiled substitution to strings in memory. Compile leaves a blank command behind
 * unless the text parses as an "s" command, and Exec then passes its input through unchanged. Exec
 * repeats or stops after one step depending on the command type and records counts and stop
 * reasons for the getters. Match positions are read from the pattern's own program, so they
 * describe its latest search.
 */
#include "script/PluvoSubst.h"

#include <cstdint>

#include "script/PluvoCompiler.h"

namespace Kelmora {

PluvoSubst::PluvoSubst() : m_count(0), m_replaced(0), m_gaveUp(false) {}

PluvoSubst::PluvoSubst(const char* command) : PluvoSubst() { Compile(command); }

PluvoSubst::PluvoSubst(const std::string& command) : PluvoSubst() { Compile(command); }

PluvoSubst::~PluvoSubst() = default;

bool PluvoSubst::Compile(const char* command)
{
    if (!m_cmd)
        m_cmd = std::make_unique<PluvoCmd>();
    *m_cmd = PluvoCmd();
    if (command && PluvoParseCommand(command, *m_cmd, nullptr) == 0 &&
        (m_cmd->type == PLUVO_SUB || m_cmd->type == PLUVO_SUBG))
        return true;
    *m_cmd = PluvoCmd();
    return false;
}

bool PluvoSubst::Compile(const std::string& command) { return Compile(command.c_str()); }

bool PluvoSubst::Exec(const std::string& in, std::string& out)
{
    std::string work = in;
    m_count = 0;
    m_replaced = 0;
    long at = 0;
    if (m_cmd && m_cmd->type == PLUVO_SUB) {
        std::size_t expansion = 0;
        // The step returns a negative number when it replaced nothing, so both counters stay 0 in
        // that case.
        if ((at = PluvoSubstStep(work, 0, *m_cmd, &expansion)) >= 0) {
            m_count = 1;
            m_replaced = static_cast<uint32_t>(expansion);
        }
    } else if (m_cmd && m_cmd->type == PLUVO_SUBG) {
        // Each result is the offset where the next search starts. A negative one ends the loop and
        // stays in at for the two flags below.
        while ((at = PluvoSubstStep(work, static_cast<std::size_t>(at), *m_cmd)) >= 0)
            ++m_count;
    }
    m_gaveUp = at == -2 || at == -3;
    m_tooLong = at == -3;
    // Working on a copy lets in and out be the same string. After giving up partway, out still
    // receives the replacements made so far.
    out = work;
    return m_count > 0;
}

uint32_t PluvoSubst::GetSubstCount() const { return m_count; }

uint32_t PluvoSubst::GetReplacedLength() const { return m_replaced; }

const jregprog* PluvoSubst::Pattern() const { return m_cmd ? m_cmd->pattern.get() : nullptr; }

uint32_t PluvoSubst::GetMatchPosition(int i) const
{
    const jregprog* prog = Pattern();
    return prog ? jreg_group_position(prog, i) : UINT32_MAX;
}

uint32_t PluvoSubst::GetMatchLength(int i) const
{
    const jregprog* prog = Pattern();
    return prog ? jreg_group_length(prog, i) : 0;
}

bool PluvoSubst::GaveUp() const { return m_gaveUp; }

bool PluvoSubst::TooLong() const { return m_tooLong; }

}  // namespace Kelmora
