/*
 * Turns a field's text, or a request for the first or last index, into a saved position and a
 * posted jump. Jump, Top and End all go through go, which clamps the number.
 */
#include "modules/edit/CfindJumpSentence.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

int32_t CfindJumpSentence::ParseNumber(const std::string& text, int32_t previous)
{
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    if (!*begin)
        return previous;
    char* end = nullptr;
    // strtol reports overflow through errno but never resets it.
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    // "12 " gives 12, while "12a" keeps previous. The range test matters where long has 64 bits.
    if (errno != 0 || !end || *end || value < INT32_MIN || value > INT32_MAX)
        return previous;
    return static_cast<int32_t>(value);
}

int32_t CfindJumpSentence::go(int32_t number)
{
    const int32_t count = m_target.count ? m_target.count() : 0;
    number = std::max(number, int32_t{1});
    if (count > 0)
        number = std::min(number, count);
    else
        number = 1;
    m_nNumber = number;
    // Saved before posting, because the posted command reads this position.
    if (m_target.setSaved)
        m_target.setSaved(number);
    if (m_target.post)
        m_target.post();
    return number;
}

int32_t CfindJumpSentence::Jump(const std::string& text) { return go(ParseNumber(text, m_nNumber)); }

int32_t CfindJumpSentence::Top() { return go(1); }

int32_t CfindJumpSentence::End() { return go(m_target.count ? m_target.count() : 1); }
