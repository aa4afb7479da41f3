/*
 * Holds the dictionary codes in one table where a code's id is its position, with a name map and
 * one list per field pointing into it. The table is filled from the static schema at first use;
 * RegisterCode then appends to it and jdcode_set_value changes a record in place. The free
 * functions work on this one instance, and a small adapter offers the same data to the dictionary
 * files through JDCodeRegistry. A rebuild destroys the records, so pointers fetched before it must
 * be dropped.
 */
#include "codes/JDCodeSchemaRegistry.h"

#include "codes/JDCodeRegistry.h"

#include <map>
#include <memory>
#include <vector>

namespace {

// Room for 2,077 records before the vector must grow. It is no limit: growing moves the owning
// pointers, not the records.
constexpr int kRegistryReserve = kJDStaticCodeCount + 1000;

class CodeRegistry {
public:
    CodeRegistry() { Build(); }

    // The static rows must stand in id order without gaps, because At takes the id as an index.
    // Names and field lists hold raw pointers into m_codes and must be rebuilt with it.
    void Build()
    {
        m_codes.clear();
        m_names.clear();
        m_byField.assign(kJDFieldCount, {});
        m_codes.reserve(kRegistryReserve);
        for (const JDCodeRow& row : g_jdCodeTable) {
            auto rec = std::make_unique<JDCodeRecord>();
            rec->jname = row.jname;
            rec->symbol = row.symbol;
            rec->id = row.id;
            rec->hasValue = row.hasValue != 0;
            rec->value = row.value;
            rec->field = row.field;
            rec->jnameRestricted = row.jnameRestricted != 0;
            rec->symbolRestricted = row.symbolRestricted != 0;
            Append(std::move(rec));
        }
        // Aliases come last: emplace keeps an existing entry, so an alias cannot take over a
        // symbol or Japanese name of the schema.
        for (const JDAliasRow& alias : g_jdAliasTable)
            m_names.emplace(alias.name, JDNameEntry{'A', m_codes[alias.code].get()});
    }

    int Append(std::unique_ptr<JDCodeRecord> rec)
    {
        JDCodeRecord* p = rec.get();
        m_codes.push_back(std::move(rec));
        // Code 0 takes its place in the table so that ids and positions agree, but gets no name
        // and no field.
        if (p->id == 0)
            return 0;
        // The symbol goes in first, so a code whose two names are equal is found as kind 'E'.
        if (!p->symbol.empty())
            m_names.emplace(p->symbol, JDNameEntry{'E', p});
        if (!p->jname.empty())
            m_names.emplace(p->jname, JDNameEntry{'J', p});
        AddToField(p);
        return p->id;
    }

    void AddToField(JDCodeRecord* p)
    {
        if (p->field >= 1 && p->field < kJDFieldCount)
            m_byField[p->field].push_back(p);
    }

    int Count() const { return static_cast<int>(m_codes.size()); }
    JDCodeRecord* At(int id) const { return id >= 1 && id < Count() ? m_codes[id].get() : nullptr; }

    const std::vector<JDCodeRecord*>* Field(int field) const
    {
        return field >= 1 && field < kJDFieldCount ? &m_byField[field] : nullptr;
    }

    const JDNameEntry* Name(const std::string& name) const
    {
        auto it = m_names.find(name);
        return it == m_names.end() ? nullptr : &it->second;
    }

private:
    std::vector<std::unique_ptr<JDCodeRecord>> m_codes;
    std::map<std::string, JDNameEntry> m_names;
    std::vector<std::vector<JDCodeRecord*>> m_byField;
};

CodeRegistry& Registry()
{
    static CodeRegistry registry;
    return registry;
}

const JDFieldRow* FieldRowOf(const JDCodeRecord* code)
{
    return code->field >= 0 && code->field < kJDFieldCount ? &g_jdFieldTable[code->field] : nullptr;
}

// The registry as the dictionary files see it, installed for them when the library loads.
class FileCodeRegistry : public JDCodeRegistry {
public:
    // Stores only the pointer; the code table is built later, at the first look-up.
    FileCodeRegistry() { JDCodeRegistry::Install(this); }
    ~FileCodeRegistry() override
    {
        // A registry that was installed later in place of this one stays installed.
        if (JDCodeRegistry::Installed() == this)
            JDCodeRegistry::Install(nullptr);
    }

    int32_t CodeCount() const override { return jdcode_count(); }

    // Describes the static run of the field table; codes registered at run time count in CodeCount
    // but not here.
    bool FieldCodes(int32_t field, int32_t& first, int32_t& count) const override
    {
        const JDFieldRow* row = jdfield_row(field);
        if (!row)
            return false;
        first = row->firstCode;
        count = row->codeCount;
        return true;
    }

    std::string CodeName(int32_t code) const override
    {
        const JDCodeRecord* rec = jdcode_record(code);
        return JDCodeSymbol(rec).empty() ? JDCodeJName(rec) : JDCodeSymbol(rec);
    }

    int32_t CodeByName(const std::string& name) const override
    {
        const JDNameEntry* entry = jdcode_lookup(name, true);
        return entry ? entry->code->id : 0;
    }

    // The code is restricted: CodeByName finds it because it looks up with allowAll, a plain
    // look-up does not. A name that is already known still gets a further code, but keeps leading
    // to the older one.
    int32_t RegisterUnknownCode(const std::string& name) override
    {
        return RegisterCode(nullptr, name.c_str(), JDF_UNKNOWN, 0, 0, 1);
    }
};

FileCodeRegistry g_fileCodeRegistry;

// The accessors return references, so the empty answer must be an object that outlives the call.
const std::string& EmptyText()
{
    static const std::string empty;
    return empty;
}

}  // namespace

void InitCodeRegistry()
{
    Registry().Build();
}

int RegisterCode(const char* jname, const char* symbol, int field, int hasValue, int value, int restricted)
{
    CodeRegistry& reg = Registry();
    auto rec = std::make_unique<JDCodeRecord>();
    // Read before Append, as the id has to be the index the record will get.
    rec->id = reg.Count();
    rec->jname = jname ? jname : "";
    rec->symbol = symbol ? symbol : "";
    rec->field = field;
    rec->hasValue = hasValue != 0;
    rec->value = hasValue ? value : 0;
    rec->jnameRestricted = restricted || rec->jname.empty();
    rec->symbolRestricted = restricted || rec->symbol.empty();
    return reg.Append(std::move(rec));
}

void jdcode_set_value(int id, int field, int hasValue, int value, int restricted)
{
    CodeRegistry& reg = Registry();
    JDCodeRecord* rec = reg.At(id);
    if (!rec || (rec->field != field && rec->field != JDF_UNKNOWN))
        return;
    const bool moved = rec->field != field;
    rec->field = field;
    rec->hasValue = hasValue != 0;
    rec->value = hasValue ? value : 0;
    rec->jnameRestricted = restricted != 0;
    rec->symbolRestricted = restricted != 0;
    // The code joins the end of the new field's list, so an older code with the same value is
    // found first. A code that stays in its field must not be listed twice.
    if (moved)
        reg.AddToField(rec);
}

int jdcode_count()
{
    return Registry().Count();
}

const JDCodeRecord* jdcode_record(int id)
{
    return Registry().At(id);
}

const JDCodeInfo* jdcode_info(int id)
{
    static JDCodeInfo info;
    const JDCodeRecord* rec = Registry().At(id);
    if (!rec)
        return nullptr;
    info = {FieldRowOf(rec), rec};
    return &info;
}

const char* jdcode_name(int id)
{
    const JDCodeRecord* rec = Registry().At(id);
    return rec ? rec->symbol.c_str() : nullptr;
}

int jdcode_canonical(int id)
{
    const JDCodeRecord* rec = Registry().At(id);
    // An id out of range comes back unchanged too.
    return rec && rec->hasValue ? rec->value : id;
}

bool jdcode_is_valued(const JDCodeRecord* code)
{
    return code && code->hasValue;
}

const JDCodeRecord* jdcode_find_value(int value, int field)
{
    const std::vector<JDCodeRecord*>* list = Registry().Field(field);
    if (!list)
        return nullptr;
    for (const JDCodeRecord* rec : *list)
        if (rec->hasValue && rec->value == value)
            return rec;
    return nullptr;
}

const JDCodeRecord* jdcode_by_value(int value, int field)
{
    return jdcode_find_value(value, field);
}

const JDNameEntry* jdcode_lookup(const std::string& name, bool allowAll)
{
    const JDNameEntry* entry = Registry().Name(name);
    if (!entry || allowAll)
        return entry;
    // An alias, kind 'A', follows the restriction of the Japanese name.
    const bool restricted = entry->kind == 'E' ? entry->code->symbolRestricted : entry->code->jnameRestricted;
    return restricted ? nullptr : entry;
}

const JDCodeInfo* jdcode_info_by_name(const std::string& name, bool allowAll)
{
    static JDCodeInfo info;
    const JDNameEntry* entry = jdcode_lookup(name, allowAll);
    if (!entry)
        return nullptr;
    info = {FieldRowOf(entry->code), entry->code};
    return &info;
}

int jdcode_epos_of_pos(int posValue)
{
    switch (posValue) {
    case 16: return 65;  // N -> E_N
    case 33: return 71;  // V -> E_V
    case 34: return 75;  // A -> E_A
    case 48: return 76;  // D -> E_D
    default: return 0;
    }
}

const JDFieldRow* jdfield_by_name(const std::string& text)
{
    for (const JDFieldRow& row : g_jdFieldTable)
        if (text == row.jname || text == row.key)
            return &row;
    return nullptr;
}

const JDFieldRow* jdfield_row(int id)
{
    return id >= 1 && id < kJDFieldCount ? &g_jdFieldTable[id] : nullptr;
}

const std::string& JDCodeJName(const JDCodeRecord* code)
{
    return code ? code->jname : EmptyText();
}

const std::string& JDCodeSymbol(const JDCodeRecord* code)
{
    return code ? code->symbol : EmptyText();
}

int JDCodeValue(const JDCodeRecord* code)
{
    return code && code->hasValue ? code->value : 0;
}

int JDCodeField(const JDCodeRecord* code)
{
    return code ? code->field : 0;
}
