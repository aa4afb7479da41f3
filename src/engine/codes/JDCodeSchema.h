#pragma once

// The fixed schema of dictionary codes: 65 fields, each a contiguous run of codes, and 1,077 static
// codes with their Japanese names, symbols and internal values. Names are Shift-JIS bytes.

constexpr int kJDFieldCount = 66;        // row 0 is the empty field
constexpr int kJDStaticCodeCount = 1077;  // code 0 is NO_SPEC
constexpr int kJDAliasCount = 12;

// Field ids, equal to the row of the field table.
enum JDFieldId {
    JDF_JWORD = 1,
    JDF_JYOMI = 2,
    JDF_JIKEIGO = 3,
    JDF_POS = 4,
    JDF_DPOS = 5,
    JDF_IT = 6,
    JDF_KTYPE_FLAG = 7,
    JDF_KFORM = 8,
    JDF_VFEAT = 9,
    JDF_WILL = 10,
    JDF_FEAT = 11,
    JDF_NOUN_TYPE = 12,
    JDF_UNIT = 13,
    JDF_PERSON = 14,
    JDF_GENDER = 15,
    JDF_UNMODIFIED = 16,
    JDF_JAAT = 17,
    JDF_FNEG = 18,
    JDF_TENSE = 19,
    JDF_CASE = 20,
    JDF_RINFO = 21,
    JDF_KYOKI = 22,
    JDF_NINIKAKU = 23,
    JDF_SUBLANG = 24,
    JDF_CASENO = 25,
    JDF_EWORD = 26,
    JDF_TWORD = 27,
    JDF_EPOS = 28,
    JDF_EISINFLEX = 29,
    JDF_DEFAULT_FORM = 30,
    JDF_AGREEMENT = 31,
    JDF_INDEFINITE = 32,
    JDF_DEFINITE = 33,
    JDF_AN = 34,
    JDF_COUNT = 35,
    JDF_NUMBER = 36,
    JDF_DE = 37,
    JDF_NI = 38,
    JDF_NO = 39,
    JDF_PT_NONE = 40,
    JDF_RTRAN = 41,
    JDF_USAGE = 42,
    JDF_GINFO = 43,
    JDF_COMMENT = 44,
    JDF_PATTERN = 45,
    JDF_YAKU = 46,
    JDF_JKAKU = 47,
    JDF_PJKAKU = 48,
    JDF_EKAKU = 49,
    JDF_METAWORD = 50,
    JDF_CATCODE = 51,
    JDF_LOCTPARAM = 52,
    JDF_JSPEC = 53,
    JDF_IINFO = 54,
    JDF_EINFL = 55,
    JDF_JUNIT = 56,
    JDF_EUNIT = 57,
    JDF_ZEN = 58,
    JDF_KOU = 59,
    JDF_PREPATTERN = 60,
    JDF_POSTPATTERN = 61,
    JDF_PATTERN_OPTION = 62,
    JDF_WORDCOST = 63,
    JDF_SRCFILE = 64,
    JDF_UNKNOWN = 65,
};

struct JDFieldRow {
    const char* jname;
    const char* key;
    int id;
    int firstCode;
    int codeCount;
};

struct JDCodeRow {
    const char* jname;   // "" when the code has no Japanese name
    const char* symbol;  // "" when the code has no symbol
    int id;
    int hasValue;
    int value;
    int field;
    int jnameRestricted;
    int symbolRestricted;
};

// A further name accepted for a code.
struct JDAliasRow {
    const char* name;
    int code;
};

extern const JDFieldRow g_jdFieldTable[kJDFieldCount];
extern const JDCodeRow g_jdCodeTable[kJDStaticCodeCount];
extern const JDAliasRow g_jdAliasTable[kJDAliasCount];

// Ids of the static codes that readers and writers of entries name directly.
enum JDCodeId {
    JDC_NO_SPEC = 0,
    JDC_JIKEIGO = 3,
    JDC_RENTAISHI = 26,
    JDC_DET_ADJ = 27,
    JDC_REL_NEG = 247,
    JDC_DNOTNOT = 248,
    JDC_EWORD = 589,
    JDC_TWORD = 590,
    JDC_DEFAULT_FORM = 608,
    JDC_DEFAULT_IMPERATIVE_FORM = 609,
    JDC_PRIOR_FORM = 610,
    JDC_AGREEMENT_KEY = 611,
    JDC_AGREEMENT_REQ = 612,
    JDC_DE = 625,
    JDC_NI = 626,
    JDC_NO = 627,
    JDC_PT_NONE = 628,
    JDC_RT_NR = 629,
    JDC_RT_PAS = 630,
    JDC_RT_TEIRU = 631,
    JDC_RT_NEG = 632,
    JDC_RT_DEKIRU = 633,
    JDC_COMMENT = 763,
    JDC_PATTERN_BEGIN = 764,
    JDC_PATTERN_END = 765,
    JDC_PATTERN_NO = 766,
    JDC_YAKU_BEGIN = 767,
    JDC_YAKU_END = 768,
    JDC_YAKU_NO = 769,
    JDC_JKAKU_BEGIN = 770,
    JDC_JKAKU_END = 771,
    JDC_JKAKU_NO = 772,
    JDC_PARENT_JKAKU_BEGIN = 773,
    JDC_PARENT_JKAKU_END = 774,
    JDC_EKAKU_BEGIN = 775,
    JDC_EKAKU_END = 776,
    JDC_EKAKU_NO = 777,
    JDC_METAWORD_FORM = 778,
    JDC_METAWORD_SEARCHWORD = 779,
    JDC_METAWORD_SEARCHKFORM = 780,
    JDC_LOCT_LOCATION = 830,
    JDC_LOCT_COUNTABILITY = 831,
    JDC_LOCT_NUMBER = 832,
    JDC_LOCT_TENSE = 833,
    JDC_JSPEC = 834,
    JDC_PREPATTERN = 1069,
    JDC_PRENEGPATTERN = 1070,
    JDC_POSTPATTERN = 1071,
    JDC_POSTNEGPATTERN = 1072,
    JDC_SRCFILE = 1075,
    JDC_AMIDASHI = 1076,
};
