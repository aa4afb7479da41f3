/*
 * Builds readable labels for dictionary codes by looking up a value within a field of the code
 * registry and choosing between the record's symbol and its Japanese name. Single names are
 * returned as strings, while the mask and relation labels are assembled in static buffers. The
 * relation label uses the mask label as a building step, so making one also may overwrite a mask
 * label obtained earlier.
 */
#include "codes/CodeLabel.h"

#include "codes/JDCodeSchemaRegistry.h"

namespace {

// Every language other than 'E' prefers the Japanese name. The result is empty only when both
// texts are. CodeMaskNames passes its lookup result straight in, so an unknown code is left to
// JDCodeSymbol and JDCodeJName.
const std::string& FirstName(const JDCodeRecord* rec, char language)
{
    const std::string& symbol = JDCodeSymbol(rec);
    const std::string& jname = JDCodeJName(rec);
    if (language == 'E')
        return symbol.empty() ? jname : symbol;
    return jname.empty() ? symbol : jname;
}

}  // namespace

std::string CodeName(int value, int field, char language, const std::string& def)
{
    const JDCodeRecord* rec = jdcode_by_value(value, field);
    if (!rec)
        return def;
    const std::string& name = FirstName(rec, language);
    return name.empty() ? def : name;
}

const char* CodeMaskNames(std::uint32_t mask, int field, char language)
{
    static std::string buffer;
    buffer.clear();
    for (int bit = 0; bit < 32; ++bit) {
        const std::uint32_t value = std::uint32_t{1} << bit;
        if (!(mask & value))
            continue;
        // The lookup takes the bit's value, not its position: mask 6 looks up 2 and 4.
        const std::string& name = FirstName(jdcode_by_value(static_cast<int>(value), field), language);
        if (!name.empty())
            buffer += "/" + name;
    }
    if (!buffer.empty())
        buffer += "/";
    return buffer.c_str();
}

std::string CodeDisplayName(int rinfoValue, const std::string& def)
{
    switch (rinfoValue) {
    case 77: return "PROPER";
    case 79: return "MAS";
    case 80: return "FEM";
    default: break;
    }
    const JDCodeRecord* rec = jdcode_by_value(rinfoValue, JDF_RINFO);
    // Unlike CodeName, a record whose two texts are both empty gives an empty string here, not
    // def.
    return rec ? FirstName(rec, 'J') : def;
}

namespace {

const char* ParticleLabel(int code)
{
    switch (code & 0xF00) {
    case 0x100: return "JSKAK";
    case 0x300: return "JSF";
    case 0x500: return "JSSET";
    case 0x600: return "JSHO";
    case 0x700: return "JSHOTAI";
    case 0x800: return "JSS";
    case 0x900: return "JSTAI";
    default: return "JO";
    }
}

// Tests the bit groups in the same order as PosBitsToClassCode. Null means the code has no group,
// and RelationLabel then looks its name up under JDF_POS instead of JDF_CASE.
const char* GroupLabel(int code)
{
    if (code & 0xF00)
        return ParticleLabel(code);
    if (code & 0xF000)
        return "JD";
    if ((code & 0xF0) == 0xE0)
        return "SYM";
    return nullptr;
}

}  // namespace

const char* RelationLabel(int code, std::uint32_t dpos)
{
    static std::string buffer;
    buffer.clear();
    int nameField = JDF_POS;
    const char* label = GroupLabel(code);
    if (label) {
        buffer = label;
        nameField = JDF_CASE;
        if (dpos) {
            buffer += CodeMaskNames(dpos, JDF_DPOS, 'E');
            // The bits are already written; clearing them keeps the last step from appending them
            // again.
            dpos = 0;
        }
    }
    // Code 34 is 0x22 and has no group label, so with bit 0 set the whole label starts as "RT".
    if (code == 34 && (dpos & 1)) {
        buffer += "RT";
    } else {
        const std::string& name = FirstName(jdcode_by_value(code, nameField), 'E');
        if (!name.empty()) {
            if (label)
                buffer += ",";
            buffer += name;
        }
        // 243 is 0xF3, which also has no group label, so dpos still holds its value. Here it is
        // one category code, not a mask, hence the return before the mask step.
        if (code == 243) {
            const std::string& cat = FirstName(jdcode_by_value(static_cast<int>(dpos), JDF_CATCODE), 'J');
            if (!cat.empty())
                buffer += "," + cat;
            return buffer.c_str();
        }
    }
    // Bits 0 and 1 are never written as names here; a dpos of 3 adds nothing.
    if (dpos)
        buffer += CodeMaskNames(dpos & ~std::uint32_t{3}, JDF_DPOS, 'E');
    return buffer.c_str();
}

bool IsEnglishPosCode(int rinfoValue)
{
    return (rinfoValue >= 66 && rinfoValue <= 71) || rinfoValue == 87;
}

bool IsNingCode(int rinfoValue)
{
    return rinfoValue == 6;
}
