/*
 * Classifies integer codes by fixed sets and ranges, and turns some of them into connecting words
 * or registry names. The sets overlap without being interchangeable, so a new value has to be
 * considered for each one separately. Two answers also depend on the current language mode, so
 * they may differ for the same value once the mode changes.
 */
#include "codes/GenInfo.h"

#include "codes/JDCodeSchema.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "text/SJISText.h"

#include <initializer_list>

namespace {

bool OneOf(int value, std::initializer_list<int> values)
{
    for (int v : values)
        if (v == value)
            return true;
    return false;
}

}  // namespace

bool GenInfo::IsIn58Set(int value)
{
    return OneOf(value, {58, 62, 70, 71, 72, 73, 108});
}

bool GenInfo::IsIn3Set(int value)
{
    return OneOf(value, {3, 4, 5, 19, 46, 47});
}

bool GenInfo::IsIn20Set(int value)
{
    return value == 20 || value == 91;
}

bool GenInfo::IsIn44Range(int value)
{
    return value >= 44 && value <= 47;
}

bool GenInfo::IsIn4b(int value)
{
    return OneOf(value, {4, 5, 65, 68});
}

// Shares 3, 4 and 5 with IsIn3Set, but adds 68 and 91 and leaves out 19, 46 and 47.
bool GenInfo::IsIn3b(int value)
{
    return OneOf(value, {3, 4, 5, 68, 91});
}

bool GenInfo::IsIn4Set(int value)
{
    return OneOf(value, {4, 5, 7, 19, 20, 47, 64, 65, 68});
}

bool GenInfo::IsIn3c(int value)
{
    return value == 3 || value == 91;
}

bool GenInfo::IsIn65Set(int value)
{
    return OneOf(value, {65, 67, 68});
}

bool GenInfo::IsIn123Range(int value)
{
    return value >= 123 && value <= 135;
}

bool GenInfo::IsIn7Set(int value)
{
    return OneOf(value, {7, 19, 20});
}

bool GenInfo::IsClauseConnector(int value)
{
    if ((value >= 1 && value <= 8) || (value >= 17 && value <= 20) || IsIn44Range(value) || (value >= 63 && value <= 69))
        return true;
    if (OneOf(value, {50, 56, 59, 60, 74, 91, 112, 113, 117, 118, 136}))
        return true;
    // 123 to 135 count only in JK mode, whereas 136, just past that range, is in the list above
    // and counts in every mode.
    return IsJKMode() && IsIn123Range(value);
}

// Maps 10 to 1 and so on up to 14 to 5; 0 means the value is outside the range.
int GenInfo::GetOrdinal10(int value)
{
    return value >= 10 && value <= 14 ? value - 9 : 0;
}

// An empty string means there is no word for the value. The Chinese words are spelled as Shift-JIS
// bytes, so they do not depend on the encoding of the source; 69 has one only in JC mode, 112 and
// 113 in every mode.
std::string GenInfo::GetConjunctionWord(int value)
{
    switch (value) {
    case 1:
    case 65:
    case 66:
    case 67:
    case 68: return "that";
    case 4: return "for";
    case 5: return "of";
    case 8: return "whether";
    case 17: return "because";
    case 18: return "so that";
    case 63: return "the reason why";
    case 74: return "what";
    case 69: return IsJCMode() ? "\x93\x49" : "";  // 的
    case 112: return "\x93\x49";                    // 的
    case 113: return "\x93\xBE";                    // 得
    default: return "";
    }
}

// Prefers the symbol, then the Japanese name; fallback covers both an unknown value and a record
// with neither text.
std::string GenInfo::GetCodeName(int value, const std::string& fallback)
{
    const JDCodeRecord* code = jdcode_by_value(value, JDF_GINFO);
    if (code == nullptr)
        return fallback;
    if (!code->symbol.empty())
        return code->symbol;
    return code->jname.empty() ? fallback : code->jname;
}
