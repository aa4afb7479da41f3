/*
 * Translates the engine's numeric class codes to and from names, and turns morpheme category codes
 * and translation element letters into the same numbers. Names come from one constant table that
 * is scanned from the top in both directions, so row order decides which of several names for a
 * code is reported. The other mappings are fixed switches with a fallback result, so they return a
 * number for every input. Nothing here keeps state between calls.
 */
#include "codes/ClassCode.h"

#include <cstdlib>

namespace {

// A code may stand on several rows: 3001 has "ADJ_DESC_PRE", "EG_PHRASE_ADJ_DESC_PRE" and
// "ADJ_PRE". The first of them is what ClassCodeName returns, while ClassCodeFromName accepts all
// three.
struct ClassNameRow {
    std::int32_t code;
    const char* name;
};

// Word classes, named entities, then every phrase class with its long name, its prefixed name and
// its short alias where it has one.
constexpr ClassNameRow kClassNames[] = {
    {8, "N"}, {9, "V"}, {10, "A"}, {11, "D"}, {12, "X"},
    {901, "NL_ORG"}, {902, "NL_PSN"}, {903, "NL_LOC"}, {904, "NL_ART"},
    {905, "NL_DAT"}, {906, "NL_TIM"}, {907, "NL_MNY"}, {908, "NL_PCT"},
    {0, "AUTO"}, {0, "EG_PHRASE_AUTO"},
    {1000, "NOTRAN"}, {1000, "EG_PHRASE_NOTRAN"},
    {2000, "NP"}, {2000, "EG_PHRASE_NP"},
    {2001, "NP_PROPER"}, {2001, "EG_PHRASE_NP_PROPER"},
    {3000, "ADJ"}, {3000, "EG_PHRASE_ADJ"},
    {3001, "ADJ_DESC_PRE"}, {3001, "EG_PHRASE_ADJ_DESC_PRE"}, {3001, "ADJ_PRE"},
    {3002, "ADJ_DESC_POST"}, {3002, "EG_PHRASE_ADJ_DESC_POST"}, {3002, "ADJ_POST"},
    {3003, "ADJ_DECL"}, {3003, "EG_PHRASE_ADJ_DECL"},
    {4000, "ADV"}, {4000, "EG_PHRASE_ADV"},
    {4001, "ADV_SENT_BEG"}, {4001, "EG_PHRASE_ADV_SENT_BEG"}, {4001, "ADV_SB"},
    {4002, "ADV_SENT_END"}, {4002, "EG_PHRASE_ADV_SENT_END"}, {4002, "ADV_SE"},
    {4003, "ADV_PRED_END"}, {4003, "EG_PHRASE_ADV_PRED_END"}, {4003, "ADV_PE"},
    {4004, "ADV_PRED_PRE"}, {4004, "EG_PHRASE_ADV_PRED_PRE"}, {4004, "ADV_PRE"},
    {4005, "ADV_PRED_POST"}, {4005, "EG_PHRASE_ADV_PRED_POST"}, {4005, "ADV_POST"},
    {4006, "ADV_INSERTION"}, {4006, "EG_PHRASE_ADV_INSERTION"},
    {4007, "ADV_MODALITY"}, {4007, "EG_PHRASE_ADV_MODALITY"},
    {4008, "ADV_TIME"}, {4008, "EG_PHRASE_ADV_TIME"},
    {4009, "ADV_SPACE"}, {4009, "EG_PHRASE_ADV_SPACE"},
    {4010, "ADV_DEGREE"}, {4010, "EG_PHRASE_ADV_DEGREE"},
    {4011, "ADV_MANNER"}, {4011, "EG_PHRASE_ADV_MANNER"},
    {4012, "ADV_STATE"}, {4012, "EG_PHRASE_ADV_STATE"},
    {4013, "ADV_FREQ"}, {4013, "EG_PHRASE_ADV_FREQ"},
    {4014, "ADV_AMOUNT"}, {4014, "EG_PHRASE_ADV_AMOUNT"},
    {5000, "VP"}, {5000, "EG_PHRASE_VP"},
    {6000, "PREP"}, {6000, "EG_PHRASE_PREP"},
    {7000, "SN"}, {7000, "EG_PHRASE_SN"},
    {8000, "DET"}, {8000, "EG_PHRASE_DET"},
    {9000, "PRN"}, {9000, "EG_PHRASE_PRN"},
    {10000, "ART"}, {10000, "EG_PHRASE_ART"},
    {11000, "ADNOM"}, {11000, "EG_PHRASE_ADNOM"},
    {12000, "PRT"}, {12000, "EG_PHRASE_PRT"},
    {12001, "PRT_CASE"}, {12001, "EG_PHRASE_PRT_CASE"},
    {12002, "PRT_CONJ"}, {12002, "EG_PHRASE_PRT_CONJ"},
    {12003, "PRT_ADV"}, {12003, "EG_PHRASE_PRT_ADV"},
    {12004, "PRT_BIND"}, {12004, "EG_PHRASE_PRT_BIND"},
    {12005, "PRT_PARA"}, {12005, "EG_PHRASE_PRT_PARA"},
    {12006, "PRT_COMP"}, {12006, "EG_PHRASE_PRT_COMP"},
    {12007, "PRT_COMP_ADJ"}, {12007, "EG_PHRASE_PRT_COMP_ADJ"},
    {13000, "AUX"}, {13000, "EG_PHRASE_AUX"},
    {14000, "AFFIX"}, {14000, "EG_PHRASE_AFFIX"},
    {14001, "AFFIX_PRE"}, {14001, "EG_PHRASE_AFFIX_PRE"},
    {14002, "AFFIX_SUF"}, {14002, "EG_PHRASE_AFFIX_SUF"},
    {15000, "INTG"}, {15000, "EG_PHRASE_INTG"},
    {16000, "REL"}, {16000, "EG_PHRASE_REL"},
    {17000, "CONJ"}, {17000, "EG_PHRASE_CONJ"},
    {17001, "CONJ_SBOD"}, {17001, "EG_PHRASE_CONJ_SBOD"},
    {17002, "CONJ_COOD"}, {17002, "EG_PHRASE_CONJ_COOD"},
    {18000, "INTJ"}, {18000, "EG_PHRASE_INTJ"},
    {19000, "NUM"}, {19000, "EG_PHRASE_NUM"},
    {20000, "CNTR"}, {20000, "EG_PHRASE_CNTR"},
    {21000, "UNIT"}, {21000, "EG_PHRASE_UNIT"},
    {22000, "SYM"}, {22000, "EG_PHRASE_SYM"},
    {22001, "SYM_TERM"}, {22001, "EG_PHRASE_SYM_TERM"},
    {22002, "SYM_COMMA"}, {22002, "EG_PHRASE_SYM_COMMA"},
    {22003, "SYM_PARA"}, {22003, "EG_PHRASE_SYM_PARA"},
    {23000, "OTHER"}, {23000, "EG_PHRASE_OTHER"},
    {24000, "WHITESPACE"}, {24000, "EG_PHRASE_WHITESPACE"},
};
// The row count is fixed at compile time: adding or removing a row fails the build until this
// number is changed with it.
static_assert(sizeof(kClassNames) / sizeof(kClassNames[0]) == 134);

}  // namespace

// Matches exact codes, not whole classes: 3001 gives 62, but the general code 3000 gives 0
// although IsClass3 holds for it.
int ClassCode::ToWordCode3() const
{
    switch (code) {
    case 3001: return 62;
    case 3002: return 70;
    case 6000: return 70;
    default: return 0;
    }
}

// Code 6000 gives 72 here and 70 in ToWordCode3, so the two results cannot be swapped. 4004 and
// 4005 share the values 62 and 70 that ToWordCode3 gives for 3001 and 3002; the remaining 4000
// codes give 0.
int ClassCode::ToWordCode4() const
{
    switch (code) {
    case 4001: return 101;
    case 4002: return 102;
    case 4003: return 103;
    case 4004: return 62;
    case 4005: return 70;
    case 6000: return 72;
    default: return 0;
    }
}

// The pointer refers to a string literal in the table, so it stays valid and must not be freed.
// Null is a normal answer: 99 counts as class 5 in ClassCode but has no row.
const char* ClassCodeName(std::int32_t code)
{
    for (const ClassNameRow& row : kClassNames)
        if (row.code == code)
            return row.name;
    return nullptr;
}

// Names are compared whole and with case. "ADV_SB" gives 4001, and so does the text "4001" through
// the number reading.
std::int32_t ClassCodeFromName(const std::string& text)
{
    for (const ClassNameRow& row : kClassNames)
        if (text == row.name)
            return row.code;
    // strtol reads leading digits and gives 0 when there are none, so "np" comes back as 0, the
    // same code as "AUTO", and a caller cannot tell the two apart.
    return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

// Tests bit groups in a fixed order, and the first group that is set decides. 0x1100 has bits in
// both 0xF00 and 0xF000 and becomes 12001, not 13000, so the order of the tests must stay.
std::int32_t PosBitsToClassCode(std::int32_t c)
{
    if (c & 0xF00) {
        switch (c & 0xF00) {
        case 0x100: return 12001;
        case 0x200: return 12004;
        case 0x300: return 12003;
        case 0x400: return 12005;
        case 0x500: return 12002;
        case 0x600: return 12006;
        case 0x700: return 12007;
        case 0x900: return 12001;
        // Compares the whole value, not just the masked bits: 0xC01 gives 22002, while 0xC02 and
        // 0x1C01 both give 22000.
        case 0xC00: return c == 0xC01 ? 22002 : 22000;
        default: return 12000;
        }
    }
    if (c & 0xF000)
        return 13000;
    // Reached only when bits 8 to 15 are all clear. 0xE1 gives 22001 and the rest of 0xE0 to 0xEF
    // give 22000.
    if ((c & 0xF0) == 0xE0)
        return c == 0xE1 ? 22001 : 22000;
    // What is left must match exactly: 33 gives 5000, but 35 falls through to 23000.
    switch (c) {
    case 16: return 2000;
    case 33: return 5000;
    case 34: return 3000;
    case 48: return 4000;
    default: return 23000;
    }
}

// Case matters: 'A' gives 2000 and 'a' gives 22002. Several letters share a class, so the letter
// cannot be recovered from the result. 'U' and 'V' have no case and give 23000, like any other
// unlisted character.
std::int32_t LetterToClassCode(char letter)
{
    switch (letter) {
    case 'A': return 2000;
    case 'B': case 'C': case 'D': case 'E': return 9000;
    case 'F': case 'I': case 'J': return 13000;
    case 'G': case 'H': return 5000;
    case 'K': return 3000;
    case 'L': case 'M': return 4000;
    case 'N': return 6000;
    case 'O': case 'P': case 'X': return 17000;
    case 'Q': case 'R': return 10000;
    case 'S': return 8000;
    case 'T': case 'W': return 16000;
    case 'Y': case 'Z': case '[': case '\\': case ']': return 15000;
    case '^': return 22001;
    case 'a': return 22002;
    default: return 23000;
    }
}
