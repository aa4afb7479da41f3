#include "morph/MorphUnknownEntries.h"

#include "dict/JDDictSet.h"
#include "dictsrc/JDLexer.h"
#include "morph/MorphTransliterate.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

namespace {

struct TemplateRow {
    const char* headword;
    const char* source;  // null: the entry must come from the system dictionaries
};

constexpr TemplateRow kTemplates[kUnknownTemplateCount] = {
    {"__unknown_v", nullptr},
    {"__unknown_a", nullptr},
    {"__unknown_n", "*__unknown_n(N) = unknown(N)/UC/NODEF/NOINDEF/"},
    {"__unknown_d", nullptr},
    {"__unknown_jsf", "*__unknown_jsf(JO,\x95\x9B\x8F\x95\x8E\x8C) [JZ,JZ] = "},  // *__unknown_jsf(JO,副助詞) [JZ,JZ] = 
    {"__unknown_sym", "*__unknown_sym(N/SYMBOL/) = unknown(N)/UC/NODEF/NOINDEF/"},
    {"__unknown_l", "*__unknown_l(N) = unknown(N)/UC/NODEF/NOINDEF/"},
    {"__unknown_l_d", "*__unknown_l_d(D) = unknown(D)"},
    {"__unknown_l_rt", "*__unknown_l_rt(RT) + 1\x82\xAA = unknown(A)"},  // *__unknown_l_rt(RT) + 1が = unknown(A)
    {"__unknown_l_jskak", "*__unknown_l_jskak(JSKAK)\t+ 1 $ = unknown(P) 1"},
    {"__unknown_l_jstai", "*__unknown_l_jstai(JSTAI)\t+ 1 $ = unknown(P) 1"},
    {"__unknown_l_jsset", "*__unknown_l_jsset(JSSET)\t+ 1/SUBJ/ $ = unknown 1"},
    {"__unknown_l_jsho", "*__unknown_l_jsho(JSHO) + 1/SUBJ/ $ = unknown 1"},
    {"__unknown_l_jshotai", "*__unknown_l_jshotai(JSHOTAI) + 1/SUBJ/ $ = unknown 1"},
};

// The compiled templates: empty until a compilation succeeds; one successful compilation serves the
// whole process.
std::vector<std::unique_ptr<JDEntry>>& Templates()
{
    static std::vector<std::unique_ptr<JDEntry>> templates;
    return templates;
}

std::uint64_t g_templatesGeneration = 0;

const JDEntry* Template(int number)
{
    const auto& templates = Templates();
    if (number < 0 || static_cast<std::size_t>(number) >= templates.size())
        return nullptr;
    return templates[static_cast<std::size_t>(number)].get();
}

}  // namespace

bool CompileUnknownWordEntries(JDDictSet& set)
{
    auto& templates = Templates();
    if (!templates.empty())
        return true;
    std::vector<std::unique_ptr<JDEntry>> compiled(kUnknownTemplateCount);
    std::unique_ptr<JDLexer> lexer = JDLexer::CreateDefault();
    const JDOrigin origin{};
    for (int i = 0; i < kUnknownTemplateCount; ++i) {
        compiled[static_cast<std::size_t>(i)] = std::make_unique<JDEntry>();
        if (!CompileBuiltinEntry(kTemplates[i].headword, set, *compiled[static_cast<std::size_t>(i)], origin, *lexer,
                                 kTemplates[i].source))
            return false;
    }
    templates = std::move(compiled);
    ++g_templatesGeneration;
    return true;
}

void FreeUnknownWordEntries()
{
    Templates().clear();
    ++g_templatesGeneration;
}

std::uint64_t UnknownTemplatesGeneration()
{
    return g_templatesGeneration;
}

const JDEntry* GetUnknownTemplate(int number)
{
    return Template(number);
}

namespace {

// A copy of templateEntry made into the entry of surface (see InstantiateBuiltinEntry), with english
// in every translation's current word.
std::unique_ptr<JDEntry> BuildEntry(const std::string& english, const std::string& surface,
                                    const JDEntry& templateEntry, int category, int number, int count, int gender,
                                    std::int16_t conjugation, const JDOrigin& origin)
{
    auto entry = std::make_unique<JDEntry>(templateEntry);
    entry->origin = origin;
    entry->headword = surface;
    entry->conjType = conjugation;
    for (JDPattern& pattern : entry->patterns) {
        pattern.origin = origin;
        if (category > 0) {
            SemanticFeatureList& features = pattern.caseElems.empty() ? pattern.features
                                                                      : pattern.caseElems.front().features;
            features = SemanticFeatureList(category);
        }
        if (gender != 0)
            pattern.gender = gender;
        for (JDTrans& trans : pattern.trans) {
            JDTransElem* element = trans.current >= 0 ? trans.GetElem(static_cast<std::size_t>(trans.current)) : nullptr;
            if (element == nullptr || !element->word)
                continue;
            element->word->text = english;
            if (number != 0)
                element->word->number = number;
            if (count != 0)
                element->word->count = count;
        }
    }
    return entry;
}

// What an entry's English text is made from: the translation given, else the surface folded to
// ASCII, or in a transliterating mode the folding of the surface's transliteration.
struct EnglishSource {
    const std::string* translation = nullptr;
    const MorphKanaTables* tables = nullptr;
    int mode = 1;

    bool Folded() const { return translation == nullptr && (mode == 1 || tables == nullptr); }
    std::string Of(const std::string& surface) const
    {
        std::string english;
        if (translation != nullptr)
            english = *translation;
        else if (Folded())
            ToAsciiText(surface, english);
        else
            ToAsciiText(Transliterate(surface, *tables, mode), english);
        return english;
    }
};

// The entries made from the compiled templates, by everything that made them. Unknown words, marks
// and expressions come back sentence after sentence, and a copy that shares a made entry's patterns
// costs a fraction of a copy of the template's (a holder that changes its patterns changes a copy
// of them). The store is dropped when it is full and when the templates were compiled again since
// it was filled.
//
// Every unknown word of a sentence is looked for, most of them in a different place of a large
// store: an entry is found through one open-addressed table of hashes, whose slot leads to a record
// of the key's hash and bytes side by side, instead of a hash map's chain of nodes and strings.
class MadeEntries {
public:
    const JDEntry* Get(int templateNumber, const EnglishSource& source, const std::string& surface,
                       const JDEntry& templateEntry, int category, int number, int count, int gender,
                       std::int16_t conjugation, const JDOrigin& origin)
    {
        if (m_generation != g_templatesGeneration) {
            Clear();
            m_generation = g_templatesGeneration;
        }
        const std::int32_t codes[] = {templateNumber, category,    number,      count,        gender,
                                      conjugation,    origin.kind, origin.slot, origin.number,
                                      static_cast<std::int32_t>(surface.size())};
        std::string& key = m_key;
        key.assign(reinterpret_cast<const char*>(codes), sizeof codes);
        key += surface;
        // The English text is named by what it is made from: a folded surface is worked out only
        // for an entry not made yet, a transliteration (which depends on the tables) always.
        std::string english;
        if (source.translation != nullptr) {
            key += 't';
            key += *source.translation;
        } else if (source.Folded()) {
            key += 'f';
        } else {
            english = source.Of(surface);
            key += 'e';
            key += english;
        }
        const std::uint64_t hash = std::hash<std::string_view>{}(key);
        std::size_t slot = Find(hash, key);
        if (slot != kNone && m_slots[slot].record != 0)
            return m_entries[RecordAt(m_slots[slot].record).entry].get();
        if (m_entries.size() >= kLimit) {
            Clear();
            slot = kNone;
        }
        if (source.translation != nullptr || source.Folded())
            english = source.Of(surface);
        std::unique_ptr<JDEntry> entry =
            BuildEntry(english, surface, templateEntry, category, number, count, gender, conjugation, origin);
        entry->patterns.Freeze();
        // The table keeps at least half of its slots free.
        if (2 * (m_entries.size() + 1) > m_slots.size()) {
            Grow();
            slot = kNone;
        }
        if (slot == kNone)
            slot = Find(hash, key);
        // A record starts at a multiple of its alignment; offset 0 stays unused, for the empty slot.
        const std::size_t at = std::max<std::size_t>(
            sizeof(Record), (m_records.size() + alignof(Record) - 1) / alignof(Record) * alignof(Record));
        m_records.resize(at + sizeof(Record) + key.size());
        const Record record{hash, static_cast<std::uint32_t>(key.size()), static_cast<std::uint32_t>(m_entries.size())};
        std::memcpy(m_records.data() + at, &record, sizeof record);
        std::memcpy(m_records.data() + at + sizeof record, key.data(), key.size());
        m_slots[slot] = {static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(at)};
        m_entries.push_back(std::move(entry));
        return m_entries.back().get();
    }

    // While the count of engaged holds is not 0, the entries the store drops are kept aside; the
    // last release frees them.
    void Engage() { ++m_holds; }
    void Release()
    {
        if (--m_holds == 0)
            m_dropped.clear();
    }

private:
    // What m_records holds for an entry, followed by the bytes of its key.
    struct Record {
        std::uint64_t hash;
        std::uint32_t keySize;
        std::uint32_t entry;  // in m_entries
    };
    // A slot of the table: the high half of its key's hash and where its record starts in
    // m_records, 0 for an empty slot.
    struct Slot {
        std::uint32_t hashHigh = 0;
        std::uint32_t record = 0;
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    Record RecordAt(std::size_t at) const
    {
        Record record;
        std::memcpy(&record, m_records.data() + at, sizeof record);
        return record;
    }

    // The slot that holds key, else the empty slot where it goes; kNone while the table has no slot.
    std::size_t Find(std::uint64_t hash, std::string_view key) const
    {
        if (m_slots.empty())
            return kNone;
        const std::size_t mask = m_slots.size() - 1;
        const auto high = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot& slot = m_slots[at];
            if (slot.record == 0)
                return at;
            if (slot.hashHigh != high)
                continue;
            const Record record = RecordAt(slot.record);
            if (record.hash == hash && record.keySize == key.size() &&
                std::memcmp(m_records.data() + slot.record + sizeof record, key.data(), key.size()) == 0)
                return at;
        }
    }

    void Grow()
    {
        m_slots.assign(std::max<std::size_t>(1024, 2 * m_slots.size()), Slot{});
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = sizeof(Record); at < m_records.size();) {
            const Record record = RecordAt(at);
            std::size_t slot = record.hash & mask;
            while (m_slots[slot].record != 0)
                slot = (slot + 1) & mask;
            m_slots[slot] = {static_cast<std::uint32_t>(record.hash >> 32), static_cast<std::uint32_t>(at)};
            at = (at + sizeof record + record.keySize + alignof(Record) - 1) / alignof(Record) * alignof(Record);
        }
    }

    // Entries dropped while a hold is engaged wait for the last one to end: a lattice may still
    // hold them.
    void Clear()
    {
        if (m_holds != 0) {
            for (std::unique_ptr<JDEntry>& entry : m_entries)
                m_dropped.push_back(std::move(entry));
        }
        m_entries.clear();
        m_records.clear();
        std::fill(m_slots.begin(), m_slots.end(), Slot{});
    }

    // A manual's worth of text (20,000 lines, say) makes some 9,000 different entries, at less than
    // a kilobyte each: a store that holds them all makes each one once.
    static constexpr std::size_t kLimit = 16384;
    std::uint64_t m_generation = 0;
    std::string m_key;  // of the last request, kept for its storage
    std::vector<std::unique_ptr<JDEntry>> m_entries;
    std::vector<char> m_records;  // the records of m_entries, one after the other, in their order
    std::vector<Slot> m_slots;     // a power of two of them
    int m_holds = 0;
    std::vector<std::unique_ptr<JDEntry>> m_dropped;
};

MadeEntries& Made()
{
    static MadeEntries entries;
    return entries;
}

// The number of a compiled template, -1 for another entry.
int TemplateNumber(const JDEntry* entry)
{
    const auto& templates = Templates();
    for (std::size_t i = 0; i < templates.size(); ++i)
        if (templates[i].get() == entry)
            return static_cast<int>(i);
    return -1;
}

// The entry InstantiateBuiltinEntry copies for a compiled template; null without a template or when
// the template has no pattern.
const JDEntry* KeptEntry(const std::string* translation, const MorphKanaTables* tables, const std::string& surface,
                         const JDEntry* templateEntry, int templateNumber, int category, int number, int count,
                         int gender, std::int16_t conjugation, const JDOrigin& origin, int mode)
{
    if (templateEntry == nullptr || templateEntry->patterns.empty())
        return nullptr;
    const EnglishSource source{translation, tables, std::max(mode, 1)};
    return Made().Get(templateNumber, source, surface, *templateEntry, category, number, count, gender, conjugation,
                      origin);
}

int UnknownWordTemplate(int categoryCode)
{
    if (categoryCode == 0xE0)
        return kUnknownSymbol;
    if (categoryCode == 0x300)
        return kUnknownParticle;
    return kUnknownNoun;
}

}  // namespace

std::unique_ptr<JDEntry> InstantiateBuiltinEntry(const std::string* translation, const MorphKanaTables* tables,
                                                 const std::string& surface, const JDEntry* templateEntry,
                                                 int category, int number, int count, int gender,
                                                 std::int16_t conjugation, const JDOrigin& origin, int mode)
{
    if (templateEntry == nullptr || templateEntry->patterns.empty())
        return nullptr;
    const int templateNumber = TemplateNumber(templateEntry);
    if (templateNumber < 0) {
        const EnglishSource source{translation, tables, std::max(mode, 1)};
        return BuildEntry(source.Of(surface), surface, *templateEntry, category, number, count, gender, conjugation,
                          origin);
    }
    const JDEntry* made = KeptEntry(translation, tables, surface, templateEntry, templateNumber, category, number,
                                    count, gender, conjugation, origin, mode);
    return std::unique_ptr<JDEntry>(JDEntry::ShareEntry(*made));
}

const JDEntry* KeptUnknownWordEntry(const std::string& surface, int categoryCode, const MorphKanaTables* tables,
                                    int mode)
{
    const int number = UnknownWordTemplate(categoryCode);
    return KeptEntry(nullptr, tables, surface, Template(number), number, 0, 0, 0, 0, 0, JDOrigin{6, 0, 0}, mode);
}

void UnknownEntryHold::Engage()
{
    if (!m_engaged)
        Made().Engage();
    m_engaged = true;
}

void UnknownEntryHold::Release()
{
    if (m_engaged)
        Made().Release();
    m_engaged = false;
}

std::unique_ptr<JDEntry> MakeSymbolEntry(const std::string& surface, const std::string& translation,
                                         const JDOrigin& origin)
{
    return InstantiateBuiltinEntry(&translation, nullptr, surface, Template(kUnknownSymbol), 0, 0, 0, 0, 0, origin, 1);
}
