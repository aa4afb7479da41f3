/*
 * Holds one compiled program and releases it with free, so copying goes through jreg_copy to give
 * each object its own. Match has the engine write the group positions into that program, and the
 * position and length getters read them back, so they describe the latest Match. With no program
 * held, matching and queries answer without calling the engine.
 */
#include "regex/JRegexp.h"

#include <cstdlib>

#include "regex/jreg.h"

JRegexp::JRegexp() : m_prog(nullptr) {}

JRegexp::JRegexp(const JRegexp& other) : m_prog(other.m_prog ? jreg_copy(other.m_prog) : nullptr) {}

JRegexp::JRegexp(const char* pattern) : m_prog(jregcomp(pattern)) {}

JRegexp::JRegexp(const std::string& pattern) : m_prog(jregcomp(pattern.c_str())) {}

JRegexp::~JRegexp() { std::free(m_prog); }

JRegexp& JRegexp::operator=(const JRegexp& other)
{
    // Without this test, self-assignment would free the program and then copy from it.
    if (this != &other) {
        std::free(m_prog);
        m_prog = other.m_prog ? jreg_copy(other.m_prog) : nullptr;
    }
    return *this;
}

bool JRegexp::Compile(const char* pattern)
{
    std::free(m_prog);
    m_prog = jregcomp(pattern);
    return m_prog != nullptr;
}

bool JRegexp::Compile(const std::string& pattern) { return Compile(pattern.c_str()); }

bool JRegexp::isValid() const { return m_prog != nullptr; }

bool JRegexp::Match(const char* text) { return m_prog && jregexec(m_prog, text) == 1; }

bool JRegexp::Match(const std::string& text) { return Match(text.c_str()); }

uint32_t JRegexp::GetMatchPosition(int i) const
{
    if (!m_prog)
        return static_cast<unsigned>(i) > 9 ? UINT32_MAX : 0;
    return jreg_group_position(m_prog, i);
}

uint32_t JRegexp::GetMatchLength(int i) const { return m_prog ? jreg_group_length(m_prog, i) : 0; }

int JRegexp::GetNBlocks() const { return m_prog ? m_prog->groupCount : 0; }

bool JRegexp::hasToplevelSelection() const
{
    if (!m_prog)
        return false;
    const unsigned char* code = jregcode(m_prog);
    // Each alternative starts with a CHOICE linked to the next: "a|b" has a second CHOICE there,
    // while "a" links straight to END.
    if (code[jregop::kHead] != jregop::CHOICE)
        return false;
    int next = jreg_next(code, jregop::kHead);
    return next >= 0 && next < m_prog->codeLength && code[next] == jregop::CHOICE;
}
