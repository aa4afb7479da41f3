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
    if (static_cast<unsigned>(i) > 9)
        return UINT32_MAX;
    if (!m_prog)
        return 0;
    if (!m_prog->groupStart[i])
        return UINT32_MAX;
    return static_cast<uint32_t>(m_prog->groupStart[i] - m_prog->subject);
}

uint32_t JRegexp::GetMatchLength(int i) const
{
    if (static_cast<unsigned>(i) > 9 || !m_prog)
        return 0;
    const char* start = m_prog->groupStart[i];
    const char* end = m_prog->groupEnd[i];
    if (!start || !end || end < start)
        return 0;
    return static_cast<uint32_t>(end - start);
}

int JRegexp::GetNBlocks() const { return m_prog ? m_prog->groupCount : 0; }

bool JRegexp::hasToplevelSelection() const
{
    if (!m_prog)
        return false;
    const unsigned char* code = jregcode(m_prog);
    if (code[jregop::kHead] != jregop::CHOICE)
        return false;
    int next = jreg_next(code, jregop::kHead);
    return next >= 0 && next < m_prog->codeLength && code[next] == jregop::CHOICE;
}
