/*
 * Translates dictionary numbers to and from two-character codes, lets a process-wide id stand in
 * for the number of some entries, and resets the cursor of a dictionary-set search.
 */
#include "dict/JDOrigin.h"

namespace {

constexpr int32_t kEntryKinds = 7;
int32_t g_loctDicID = -1;

int32_t DigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    return -1;
}

char DigitChar(int32_t v)
{
    if (v < 0 || v > 35) {
        return ' ';
    }
    return static_cast<char>(v < 10 ? '0' + v : 'A' + v - 10);
}

}  // namespace

int32_t JDGetLoctDicID()
{
    return g_loctDicID;
}

void JDSetLoctDicID(int32_t id)
{
    g_loctDicID = id;
}

int32_t JDOrigin::GetDictNumber() const
{
    // An id below 1, such as the initial -1, leaves the entry's own number in force.
    if (kind >= kEntryKinds && g_loctDicID >= 1) {
        return g_loctDicID;
    }
    return number;
}

void JDOrigin::GetDictCode(std::string& out) const
{
    JDDictNumberToCode(GetDictNumber(), out);
}

int32_t JDDictCodeToNumber(const std::string& code)
{
    if (code.size() < 2) {
        return 0;
    }
    const int32_t first = DigitValue(code[0]);
    const int32_t second = DigitValue(code[1]);
    // "1A" gives 36 * 1 + 10 = 46; JDDictNumberToCode splits 46 back into 46 / 36 = 1 and 46 % 36
    // = 10.
    return (first < 0 || second < 0) ? 0 : 36 * first + second;
}

void JDDictNumberToCode(int32_t number, std::string& out)
{
    out.assign(1, DigitChar(number / 36));
    out += DigitChar(number % 36);
}

void JDSetCursor::Restart()
{
    slot = 0;
    query.Restart();
}

void JDSetCursor::SetKey(const std::string& key, int32_t options)
{
    slot = 0;
    query.SetKey(key, options);
}
