#include "morph/MorphUnknownEntries.h"

#include "dict/JDDictSet.h"
#include "dictsrc/JDLexer.h"
#include "morph/MorphCandidate.h"
#include "morph/MorphTransliterate.h"

#include <algorithm>
#include <array>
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

// The KOU code of a made entry that keeps its template's.
constexpr std::int32_t kTemplateKou = -1;

// A copy of templateEntry made into the entry of surface (see InstantiateBuiltinEntry), with english
// in every translation's current word and KOU code kou unless it is kTemplateKou.
std::unique_ptr<JDEntry> BuildEntry(const std::string& english, const std::string& surface,
                                    const JDEntry& templateEntry, int category, int number, int count, int gender,
                                    std::int16_t conjugation, const JDOrigin& origin, std::int32_t kou = kTemplateKou)
{
    auto entry = std::make_unique<JDEntry>(templateEntry);
    entry->origin = origin;
    entry->headword = surface;
    entry->conjType = conjugation;
    if (kou != kTemplateKou)
        entry->kou = kou;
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

// A kept entry and the flags MorphCandidate::EntryFlagsOf gives for it, worked out once when the
// entry is made: the unknown-word step makes candidates of kept entries by the dozen at every stall.
struct KeptFound {
    const JDEntry* entry = nullptr;
    std::uint32_t entryFlags = 0;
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
    KeptFound Get(int templateNumber, const EnglishSource& source, const std::string& surface,
                  const JDEntry& templateEntry, int category, int number, int count, int gender,
                  std::int16_t conjugation, const JDOrigin& origin, std::int32_t kou)
    {
        Drops();
        const std::int32_t codes[] = {templateNumber, category,    number,      count,         gender, conjugation,
                                      origin.kind,    origin.slot, origin.number, kou,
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
        if (slot != kNone && m_slots[slot].record != 0) {
            const Record record = RecordAt(m_slots[slot].record);
            return {record.entry, record.entryFlags};
        }
        if (m_entries.size() >= kLimit) {
            Clear();
            slot = kNone;
        }
        if (source.translation != nullptr || source.Folded())
            english = source.Of(surface);
        std::unique_ptr<JDEntry> entry =
            BuildEntry(english, surface, templateEntry, category, number, count, gender, conjugation, origin, kou);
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
        const Record record{hash, entry.get(), static_cast<std::uint32_t>(key.size()),
                            MorphCandidate::EntryFlagsOf(*entry)};
        std::memcpy(m_records.data() + at, &record, sizeof record);
        std::memcpy(m_records.data() + at + sizeof record, key.data(), key.size());
        m_slots[slot] = {static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(at)};
        m_entries.push_back(std::move(entry));
        return {record.entry, record.entryFlags};
    }

    // How many times the store dropped its entries, those of templates compiled before the current
    // ones included: an entry Get answered is the one for its request while the count stays.
    std::uint64_t Drops()
    {
        if (m_generation != g_templatesGeneration) {
            Clear();
            m_generation = g_templatesGeneration;
        }
        return m_drops;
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
    // What m_records holds for an entry, followed by the bytes of its key: what a request that finds
    // it answers is in the record it compares.
    struct Record {
        std::uint64_t hash;
        const JDEntry* entry;  // one of m_entries
        std::uint32_t keySize;
        std::uint32_t entryFlags;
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
        ++m_drops;
    }

    // A manual's worth of text (20,000 lines, say) makes some 9,000 different entries, at less than
    // a kilobyte each: a store that holds them all makes each one once.
    static constexpr std::size_t kLimit = 16384;
    std::uint64_t m_generation = 0;
    std::uint64_t m_drops = 0;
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

// The entry InstantiateBuiltinEntry copies for a compiled template, with KOU code kou unless it is
// kTemplateKou; null without a template or when the template has no pattern.
KeptFound KeptEntry(const std::string* translation, const MorphKanaTables* tables, const std::string& surface,
                    const JDEntry* templateEntry, int templateNumber, int category, int number, int count,
                    int gender, std::int16_t conjugation, const JDOrigin& origin, int mode,
                    std::int32_t kou = kTemplateKou)
{
    if (templateEntry == nullptr || templateEntry->patterns.empty())
        return {};
    const EnglishSource source{translation, tables, std::max(mode, 1)};
    return Made().Get(templateNumber, source, surface, *templateEntry, category, number, count, gender, conjugation,
                      origin, kou);
}

// The entries of punctuation marks, found by the mark's one byte or two bytes after 0x81 in a table of
// 512 slots instead of the store's table of hashes: nearly every sentence has a few marks, and each
// mark is asked for with the same translation, KOU code and origin every time (a slot keeps them, and
// answers only a request that repeats them). Valid while the store keeps its entries.
class SymbolEntries {
public:
    KeptFound Get(const std::string& surface, const std::string* translation, std::int32_t kou,
                  const JDOrigin& origin)
    {
        const std::size_t index = IndexOf(surface);
        if (index == kNone)
            return Make(surface, translation, kou, origin);
        Forget(Made().Drops());
        Slot& slot = m_slots[index];
        if (slot.found.entry != nullptr && slot.kou == kou && slot.origin == origin &&
            slot.translated == (translation != nullptr) && (translation == nullptr || slot.translation == *translation))
            return slot.found;
        const KeptFound found = Make(surface, translation, kou, origin);
        // Making it may have dropped the store, and the slots with it.
        Forget(Made().Drops());
        slot.found = found;
        slot.kou = kou;
        slot.origin = origin;
        slot.translated = translation != nullptr;
        slot.translation = translation != nullptr ? *translation : std::string();
        return found;
    }

private:
    struct Slot {
        KeptFound found;
        std::int32_t kou = 0;
        JDOrigin origin;
        bool translated = false;
        std::string translation;
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // A one-byte mark's slot is its byte, a two-byte mark of lead byte 0x81 256 more than its second.
    static std::size_t IndexOf(const std::string& surface)
    {
        if (surface.size() == 1)
            return static_cast<unsigned char>(surface[0]);
        if (surface.size() == 2 && static_cast<unsigned char>(surface[0]) == 0x81)
            return 256 + static_cast<unsigned char>(surface[1]);
        return kNone;
    }

    static KeptFound Make(const std::string& surface, const std::string* translation, std::int32_t kou,
                               const JDOrigin& origin)
    {
        return KeptEntry(translation, nullptr, surface, Template(kUnknownSymbol), kUnknownSymbol, 0, 0, 0, 0, 0,
                         origin, 1, kou);
    }

    // Empties the slots when the store dropped its entries since they were filled.
    void Forget(std::uint64_t drops)
    {
        if (drops == m_drops)
            return;
        for (Slot& slot : m_slots)
            slot.found = {};
        m_drops = drops;
    }

    std::uint64_t m_drops = 0;
    std::array<Slot, 512> m_slots;
};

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
                                    count, gender, conjugation, origin, mode)
                              .entry;
    return std::unique_ptr<JDEntry>(JDEntry::ShareEntry(*made));
}

const JDEntry* KeptUnknownWordEntry(const std::string& surface, int categoryCode, const MorphKanaTables* tables,
                                    int mode, std::uint32_t* entryFlags)
{
    const int number = UnknownWordTemplate(categoryCode);
    const KeptFound found =
        KeptEntry(nullptr, tables, surface, Template(number), number, 0, 0, 0, 0, 0, JDOrigin{6, 0, 0}, mode);
    if (entryFlags != nullptr)
        *entryFlags = found.entryFlags;
    return found.entry;
}

std::uint64_t KeptUnknownEntriesDrops()
{
    return Made().Drops();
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

const JDEntry* KeptSymbolEntry(const std::string& surface, const std::string* translation, std::int32_t kou,
                               const JDOrigin& origin, std::uint32_t* entryFlags)
{
    static SymbolEntries symbols;
    const KeptFound found = symbols.Get(surface, translation, kou, origin);
    if (entryFlags != nullptr)
        *entryFlags = found.entryFlags;
    return found.entry;
}

std::unique_ptr<JDEntry> MakeSymbolEntry(const std::string& surface, const std::string& translation,
                                         const JDOrigin& origin)
{
    return InstantiateBuiltinEntry(&translation, nullptr, surface, Template(kUnknownSymbol), 0, 0, 0, 0, 0, origin, 1);
}
