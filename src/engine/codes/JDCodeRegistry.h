#pragma once

// What the dictionary files need of the process-wide code registry: the codes
// of a field, the name of a code, a code by name, and registering a name the
// registry does not know. The registry itself belongs to the dictionary source
// language; it installs itself here once per process.

#include <cstdint>
#include <string>

class JDCodeRegistry {
public:
    virtual ~JDCodeRegistry() = default;

    // Number of codes; valid code numbers are 1 up to this count minus 1.
    virtual int32_t CodeCount() const = 0;
    // First code number and number of codes of a field; false for an unknown field.
    virtual bool FieldCodes(int32_t field, int32_t& first, int32_t& count) const = 0;
    // The code's symbol, else its Japanese name, else the empty text.
    virtual std::string CodeName(int32_t code) const = 0;
    // The code whose symbol or registered name is name; 0 when unknown.
    virtual int32_t CodeByName(const std::string& name) const = 0;
    // Appends name as a new code of the field UNKNOWN and answers its number.
    virtual int32_t RegisterUnknownCode(const std::string& name) = 0;

    // The installed registry, or null before one is installed.
    static JDCodeRegistry* Installed();
    static void Install(JDCodeRegistry* registry);
};

// Fields whose codes the code tables of new files start with.
enum JDField : int32_t {
    JDFieldPOS = 4,
    JDFieldIT = 6,
    JDFieldKFORM = 8,
    JDFieldCASE = 20,
    JDFieldEPOS = 28,
    JDFieldINDEFINITE = 32,
    JDFieldDEFINITE = 33,
    JDFieldCOUNT = 35,
    JDFieldNUMBER = 36,
    JDFieldUSAGE = 42,
    JDFieldGINFO = 43,
    JDFieldUNKNOWN = 65,
};

// Codes with a fixed role in stored records.
enum JDFixedCode : int32_t {
    JDCodeJIKEIGO = 3,     // variant headword
    JDCodeMETAWORD = 23,   // word classes ordinary look-ups skip
    JDCodeLOCT = 24,
    JDCodeYakuBegin = 767, // counted as a translation
    JDCodeSRCFILE = 1075,  // source-file block of the code-table record
};
