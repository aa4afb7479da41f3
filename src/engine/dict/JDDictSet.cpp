/*
 * Joins several dictionaries into one ordered list of slots and searches them as if they were one.
 * SetSystemDir comes first, since it fixes the folder and the language kind that select the system
 * files; RegisterDictionaries then rebuilds the slots from a list of records, whose order is the
 * search order. The searches walk the slots from the front and leave the source of the latest hit
 * in m_lastHitOrigin. System files and the memory dictionary are also held outside the slots, so
 * they outlive a new registration, while the source store and the word forms take no slot at all.
 */
#include "dict/JDDictSet.h"

#include "base/DateCode.h"
#include "dict/JDEnding.h"
#include "dict/JDToken.h"
#include "dict/JDWordLookup.h"

#include <ctime>

namespace {

// Serves both as the title that marks a file of replacement rules and as the key of the record
// holding them.
constexpr const char* kReplacementTitle = "__REPLDIC__";
// These two codes are used when the registered records name no system or no memory dictionary.
constexpr const char* kSystemCode = "01";
constexpr const char* kMemoryCode = "0A";

// Kinds kSystem and kMemory have an owner besides the slot list, and the closing loops over the
// slots pass them by for that reason.
enum OriginKind { kNone = 0, kSystem = 1, kUser = 2, kReplacement = 3, kSourceStore = 4, kMemory = 5 };

struct TableFileName {
    const char* name;
    int languageKind;
};
// Tried in this order; the first that opens fixes the language kind.
constexpr TableFileName kTableFiles[] = {
    {"jesyst.mtb", 0}, {"jcsyst.mtb", 2}, {"jksyst.mtb", 3}, {"jtsyst.mtb", 1}};

struct SystemNames {
    const char* main;
    const char* extension;
    const char* third;
};
// By language kind: Japanese-English, -Thai, -Chinese, -Korean.
constexpr SystemNames kSystemNames[] = {
    {"jesys", "jesysx", "jesysp"},
    {"jtsys", "jtsysx", "jtsysp"},
    {"jcsysb", "jcsysx", "jcsysp"},
    {"jksys", "jksysx", "jksysp"},
};

std::string WithSeparator(const std::string& folder)
{
    // The folder must not be empty, as back() needs a last character; both callers check this
    // first.
    const char last = folder.back();
    return (last == '/' || last == '\\') ? folder : folder + "/";
}

std::string DateCodeOf(const JDFile& file)
{
    const std::time_t time = static_cast<std::time_t>(file.ModificationTime());
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        return std::string();
    }
    // tm_mon counts from 0, hence the + 1; tm_year is passed on as it is, in years since 1900.
    return MakeDateCode(local.tm_year, local.tm_mon + 1, local.tm_mday, local.tm_hour);
}

std::shared_ptr<JDFile> OpenSystemFile(const std::string& path)
{
    // Read-only and shared for reading only: while the engine maps a system dictionary, no
    // writer that opens through the engine gets at it.
    auto file = std::make_shared<JDFile>();
    return file->Open(path, "r", JDFile::kShareDenyWrite, true, 0) ? file : nullptr;
}

std::string FileNameOf(const JDFile& file)
{
    std::string name;
    file.GetBaseName(name);
    return name;
}

}  // namespace

JDSetWordLookup::JDSetWordLookup(const std::string& text, const JDOrigin& given)
    : word(text), query(text, 0)
{
    // A valid origin ties the look-up to its one slot; otherwise FindEntryRecord moves on through
    // the slots.
    if (given.IsValid()) {
        slot = given.slot;
        singleSlot = true;
    }
    // Element n tells whether the word without its last n characters is worth searching for.
    stripCounts = JDStripCounts(word);
}

JDDictSet::~JDDictSet()
{
    CloseAll();
}

bool JDDictSet::SetSystemDir(const std::string& folder)
{
    if (folder.empty() || !m_systemFolder.empty()) {
        return false;
    }
    // Set before any table is tried, so a second call is refused even when the first one found no
    // table file.
    m_systemFolder = WithSeparator(folder);
    for (const TableFileName& t : kTableFiles) {
        if (m_tables.Open(m_systemFolder + t.name)) {
            m_languageKind = t.languageKind;
            return true;
        }
    }
    return false;
}

void JDDictSet::AddSlot(std::shared_ptr<JDBase> dict, JDOrigin origin, bool replacement)
{
    // The slot number is the index in m_slots, whatever the caller put there. Callers that need
    // the finished origin read it back from m_slots.back() afterwards.
    origin.slot = static_cast<int32_t>(m_slots.size());
    m_slots.push_back({std::move(dict), origin, replacement});
}

bool JDDictSet::OpenSystemDictionaries(const std::string& code)
{
    // Once open, the system files stay open across registrations.
    if (!m_systemUnregistered || m_systemFiles.empty()) {
        const SystemNames& names = kSystemNames[m_languageKind];
        m_systemFiles.clear();
        // The order of opening is also the order of searching: the extension file comes before the
        // main one.
        for (const char* name : {names.extension, names.main, names.third}) {
            std::shared_ptr<JDFile> file = OpenSystemFile(JDMakePath(m_systemFolder, name));
            if (!file) {
                return false;
            }
            m_systemFiles.push_back(file);
            if (m_systemFiles.size() == 2) {
                // The stamp starts with the main file's date, which is opened second, so it can be
                // begun only when two files are open. The result has the form
                // -D(main)-Z(extension)-P(third).
                m_stamp = "-D" + DateCodeOf(*m_systemFiles[1]) + "-Z" + DateCodeOf(*m_systemFiles[0]);
            } else if (m_systemFiles.size() == 3) {
                m_stamp += "-P" + DateCodeOf(*file);
            }
        }
    }
    // All the system files share one dictionary number, so a look-up by number finds the first of
    // them, the extension file.
    const JDOrigin origin{kSystem, -1, JDDictCodeToNumber(code)};
    for (std::size_t i = 0; i < m_systemFiles.size(); ++i) {
        AddSlot(m_systemFiles[i], origin, false);
        if (i == 0) {
            m_firstSystemOrigin = m_slots.back().origin;
        }
    }
    m_systemUnregistered = false;
    return true;
}

bool JDDictSet::AddUserDictionary(const std::string& path, const std::string& code, bool writable)
{
    if (path.empty()) {
        return false;
    }
    // The value is a sum: strict locking and write access each add kShareDenyWrite, and a writable
    // dictionary under strict locking gets it added twice.
    uint32_t flags = 1;
    if (m_lockMode == kStrict) {
        flags += JDFile::kShareDenyWrite;
    }
    if (writable) {
        flags += JDFile::kShareDenyWrite;
    }
    auto file = std::make_shared<JDFile>();
    if (!file->Open(path, writable ? "uw" : "r", flags, true, 0)) {
        return false;
    }
    AddSlot(file, {kUser, -1, JDDictCodeToNumber(code)}, false);
    if (writable) {
        // With several writable dictionaries the last one added is the one remembered; read-only
        // ones leave this origin alone.
        m_userOrigin = m_slots.back().origin;
    }
    return true;
}

bool JDDictSet::OpenReplacementDict(const std::string& path, const std::string& code)
{
    if (path.empty()) {
        return false;
    }
    auto file = std::make_shared<JDFile>();
    if (!file->Open(path, "r", 0, true, 0)) {
        return false;
    }
    // A file without the replacement title is still added and searched as an ordinary slot; the
    // result only sets the slot's flag.
    const bool replacement = LoadReplacementDict(*file);
    AddSlot(file, {kReplacement, -1, JDDictCodeToNumber(code)}, replacement);
    return true;
}

bool JDDictSet::LoadReplacementDict(JDFile& file)
{
    std::string title;
    file.GetTitle(title);
    if (title != kReplacementTitle) {
        return false;
    }
    JDQuery query(kReplacementTitle, 0);
    std::unique_ptr<JDRecord> record = file.FindExact(query);
    if (!record) {
        return false;
    }
    record->cursor = 0;
    int32_t value = 0;
    std::string text;
    // A damaged token ends the reading like a normal end, and the rules gathered so far are kept.
    // Rules of several replacement dictionaries collect in one list, in registration order.
    for (int kind = record->NextToken(value, text); kind != JDTokenEnd && kind != JDTokenDamaged;
         kind = record->NextToken(value, text)) {
        if (kind == JDTokenString) {
            m_replacementRules.push_back(text);
        }
    }
    return true;
}

bool JDDictSet::OpenSourceStore(const std::string& path, const std::string& code, bool writable)
{
    if (path.empty()) {
        return false;
    }
    // There is one source store at a time: the old one is released before the new one is opened,
    // so after a failure there is none.
    m_sourceStore.reset();
    m_sourceStoreOrigin = {kSourceStore, 0, JDDictCodeToNumber(code)};
    // Strict locking and writing each raise the value by 1: strict and writable gives 2, either
    // one alone gives 1, neither gives 0.
    const int share = m_lockMode == kStrict ? (writable ? 2 : 1) : (writable ? 1 : 0);
    auto store = std::make_unique<JLDFile>();
    if (!store->Open(path, writable ? "uw" : "r", share)) {
        return false;
    }
    m_sourceStore = std::move(store);
    return true;
}

JDMemory& JDDictSet::GetMemoryDict()
{
    // Created on first use and then shared with its slots, so its contents last from one
    // registration to the next until CloseAll lets go of it.
    if (!m_memory) {
        m_memory = std::make_shared<JDMemory>();
    }
    return *m_memory;
}

bool JDDictSet::AddMemoryDict(const std::string&, const std::string& code)
{
    GetMemoryDict();
    AddSlot(m_memory, {kMemory, -1, JDDictCodeToNumber(code)}, false);
    return true;
}

bool JDDictSet::OpenWordFormDict(const std::string& folder)
{
    m_wordForms = std::make_unique<EWordFormDict>();
    // For the other language kinds this counts as success, and the word-form object exists without
    // being open.
    if (m_languageKind != 0) {
        return true;
    }
    const std::string base = folder.empty() ? m_systemFolder : folder;
    if (base.empty()) {
        return false;
    }
    return m_wordForms->Open(WithSeparator(base) + "gendic");
}

void JDDictSet::ResetOrigins()
{
    m_userOrigin = JDOrigin{};
    m_firstSystemOrigin = JDOrigin{};
    m_sourceStoreOrigin = JDOrigin{};
}

void JDDictSet::CloseDictionaries()
{
    for (Slot& slot : m_slots) {
        // System files stay in m_systemFiles and the memory dictionary in m_memory, ready for the
        // next registration; closing them here would leave that registration with closed
        // dictionaries.
        if (slot.origin.kind != kSystem && slot.origin.kind != kMemory) {
            slot.dict->Close();
        }
    }
    m_slots.clear();
    ResetOrigins();
    // Tells OpenSystemDictionaries that it may put the files it still holds into new slots instead
    // of opening them again.
    m_systemUnregistered = true;
    m_sourceStore.reset();
    m_replacementRules.clear();
}

void JDDictSet::CloseAll()
{
    for (Slot& slot : m_slots) {
        if (slot.origin.kind != kSystem && slot.origin.kind != kMemory) {
            slot.dict->Close();
        }
    }
    m_slots.clear();
    // The slot loop skipped these files, so they are closed here. With the list empty, the next
    // registration opens them afresh.
    for (const auto& file : m_systemFiles) {
        file->Close();
    }
    m_systemFiles.clear();
    ResetOrigins();
    m_memory.reset();
    m_sourceStore.reset();
    m_wordForms.reset();
}

bool JDDictSet::RegisterDictionaries(const std::vector<JDDictRecord>& records, int& failedIndex)
{
    // Drops the old slots first, so a failure further on leaves just the slots added up to that
    // point, not the former set.
    CloseDictionaries();
    bool system = false;
    bool memory = false;
    failedIndex = -1;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const JDDictRecord& r = records[i];
        bool ok = false;
        switch (r.kind) {
        case 0:
            ok = OpenSystemDictionaries(r.code);
            system = true;
            break;
        case 1:
        case 2:
            ok = AddUserDictionary(r.path, r.code, r.kind == 1);
            break;
        case 3:
            ok = OpenReplacementDict(r.path, r.code);
            break;
        case 4:
        case 5:
            ok = OpenSourceStore(r.path, r.code, r.kind == 4);
            break;
        case 6:
            ok = AddMemoryDict(r.path, r.code);
            memory = true;
            break;
        default:
            break;
        }
        if (!ok) {
            failedIndex = static_cast<int>(i);
            return false;
        }
    }
    // Defaults go behind the listed dictionaries and are searched after them. A single user record
    // thus gives slot 0 to the user dictionary, 1 to 3 to the system files and 4 to the memory
    // dictionary. If the default system files fail to open, failedIndex stays -1, as no record is
    // to blame.
    if (!system && !OpenSystemDictionaries(kSystemCode)) {
        return false;
    }
    if (!memory) {
        AddMemoryDict("", kMemoryCode);
    }
    return true;
}

std::unique_ptr<JDRecord> JDDictSet::FindNextWith(JDSetCursor& cursor, Search search)
{
    // The cursor holds the whole state between calls: the current slot and the query with its
    // pending hits. Once past the last slot it keeps answering null.
    while (cursor.slot >= 0 && static_cast<std::size_t>(cursor.slot) < m_slots.size()) {
        const Slot& slot = m_slots[cursor.slot];
        if (std::unique_ptr<JDRecord> record = ((*slot.dict).*search)(cursor.query)) {
            cursor.origin = slot.origin;
            m_lastHitOrigin = slot.origin;
            return record;
        }
        ++cursor.slot;
        // Without the restart the next dictionary would see a query whose search has already run
        // and would not start its own.
        cursor.query.Restart();
    }
    return nullptr;
}

std::unique_ptr<JDRecord> JDDictSet::FindNext(JDSetCursor& cursor)
{
    return FindNextWith(cursor, &JDBase::FindExact);
}

std::unique_ptr<JDRecord> JDDictSet::FindNextPrefixes(JDSetCursor& cursor)
{
    return FindNextWith(cursor, &JDBase::FindPrefixes);
}

bool JDDictSet::VisitSlots(const std::string& key, int32_t options, bool prefixes, HitVisit visit, HeldRecords* held)
{
    // One slot's view of the caller's held records.
    class SlotHeld final : public JDHeldRecords {
    public:
        SlotHeld(HeldRecords& held, const JDOrigin& origin, JDOrigin& lastHit)
            : m_held(held), m_origin(origin), m_lastHit(lastHit)
        {
        }
        const JDRecord* Find(uint32_t offset, bool loose) override { return m_held.Find(m_origin, offset, loose); }
        bool Take(const JDRecord& record, int32_t hitValue) override
        {
            // A held record does not pass through the take function below, so the origin of the
            // last hit has to be noted here.
            m_lastHit = m_origin;
            return m_held.Take(record, m_origin, hitValue);
        }
        int32_t TakeKey(const void* key, int32_t hitValue, bool loose, bool& going) override
        {
            const int32_t taken = m_held.TakeKey(m_origin, key, hitValue, loose, going);
            // Zero or -1 means that no hit was taken from this slot, and the last origin must then
            // stay as it was.
            if (taken > 0)
                m_lastHit = m_origin;
            return taken;
        }
        void BeginKey(const void* key, bool loose) override { m_held.BeginKey(m_origin, key, loose); }
        void EndKey() override { m_held.EndKey(); }
        void Decided(std::size_t bytes) override { m_held.Decided(m_origin, bytes); }
        void DecidedBefore(std::size_t bytes, std::span<const uint16_t> taken, bool widened) override
        {
            m_held.DecidedBefore(m_origin, bytes, taken, widened);
        }

    private:
        HeldRecords& m_held;
        // A reference to the origin of the current turn of the slot loop, so this object must not
        // outlive that turn.
        const JDOrigin& m_origin;
        JDOrigin& m_lastHit;
    };
    // A visit may itself start a visiting search, which must not overwrite the record its caller
    // is still reading. Each nesting depth therefore has its own buffer: the outer search uses
    // m_visitRecords[0], one started from its visit uses [1]. The unique_ptr keeps a buffer's
    // address fixed when the vector grows, and buffers are reused by later searches.
    if (m_visitDepth == m_visitRecords.size()) {
        m_visitRecords.push_back(std::make_unique<JDRecord>());
    }
    JDRecord& record = *m_visitRecords[m_visitDepth];
    // The destructor lowers the depth on every way out, including the early return and an
    // exception from visit.
    struct Depth {
        std::size_t& depth;
        explicit Depth(std::size_t& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(m_visitDepth);
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        JDBase& dict = *m_slots[i].dict;
        const JDOrigin origin = m_slots[i].origin;
        auto take = [&](const JDRecord& hit, int32_t value) {
            // Set before the visit, so that the callback can already read it.
            m_lastHitOrigin = origin;
            return visit(hit, origin, value);
        };
        bool going = true;
        if (!prefixes) {
            going = dict.VisitExact(key, record, take);
        } else if (held != nullptr) {
            SlotHeld slotHeld(*held, origin, m_lastHitOrigin);
            going = dict.VisitPrefixes(key, options, record, take, &slotHeld);
        } else {
            going = dict.VisitPrefixes(key, options, record, take);
        }
        if (!going) {
            return false;
        }
    }
    return true;
}

bool JDDictSet::VisitExact(const std::string& key, HitVisit visit)
{
    return VisitSlots(key, 0, false, visit, nullptr);
}

bool JDDictSet::VisitPrefixes(const std::string& key, int32_t options, HitVisit visit, HeldRecords* held)
{
    return VisitSlots(key, options, true, visit, held);
}

std::unique_ptr<JDRecord> JDDictSet::FindEntryRecord(JDSetWordLookup& lookup)
{
    // Resumes where the last call stopped, from the slot, step and query kept in lookup. In each
    // slot the word is tried whole and then with more and more of its last characters removed:
    // with stripCounts {true, false, true} it searches the whole word, passes over one character,
    // searches without the last two, and then goes to the next slot.
    while (lookup.slot >= 0 && static_cast<std::size_t>(lookup.slot) < m_slots.size()) {
        const Slot& slot = m_slots[lookup.slot];
        while (static_cast<std::size_t>(lookup.step) < lookup.stripCounts.size()) {
            if (lookup.stripCounts[lookup.step]) {
                while (std::unique_ptr<JDRecord> record = slot.dict->FindExact(lookup.query)) {
                    if (!record->IsWordEntry()) {
                        continue;
                    }
                    JDEndingFilter filter;
                    if (lookup.restrictClass) {
                        // A record without a code table filters by class 0; its local index could
                        // not be translated.
                        filter.SetClass(record->codeTable ? record->codeTable->GetCode(record->classIndex) : 0);
                    }
                    const int32_t conj =
                        record->codeTable && record->conjugationIndex ? record->codeTable->GetCode(record->conjugationIndex) : 0;
                    filter.SetConjType(conj);
                    filter.SetStrip(lookup.step);
                    // The key matched only what is left of the word. The record counts as a hit
                    // only if the filter accepts the removed characters as an ending for its
                    // conjugation type and, when asked for, its class.
                    if (filter.Next(lookup.word)) {
                        lookup.origin = slot.origin;
                        m_lastHitOrigin = slot.origin;
                        return record;
                    }
                }
            }
            ++lookup.step;
            // Runs for skipped counts too, so the key always matches the step. The -1 keeps the
            // query's options, and setting the key restarts the search.
            lookup.query.SetKey(JDWithoutLastChars(lookup.word, lookup.step), -1);
        }
        // The step stays at its end, so further calls for this look-up also give null.
        if (lookup.singleSlot) {
            return nullptr;
        }
        ++lookup.slot;
        lookup.step = 0;
        lookup.query.SetKey(lookup.word, -1);
    }
    return nullptr;
}

JDFile* JDDictSet::GetFile(int32_t slot) const
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_slots.size()) {
        return nullptr;
    }
    // Also null for a slot whose dictionary is not a JDFile, so callers that go through all the
    // slots must check for it.
    return dynamic_cast<JDFile*>(m_slots[slot].dict.get());
}

int32_t JDDictSet::FindSlotByNumber(int32_t number) const
{
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        // The first slot wins when several share a number, as the system files do.
        if (m_slots[i].origin.GetDictNumber() == number) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t JDDictSet::FindSlotByCode(const std::string& code) const
{
    return FindSlotByNumber(JDDictCodeToNumber(code));
}

JDOrigin JDDictSet::GetOrigin(const std::string& code) const
{
    const int32_t slot = FindSlotByCode(code);
    // An unknown code gives a default-constructed origin instead of an error.
    return slot < 0 ? JDOrigin{} : m_slots[slot].origin;
}

JDFile* JDDictSet::FindFileByPath(const std::string& path) const
{
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        JDFile* file = GetFile(static_cast<int32_t>(i));
        if (file != nullptr && file->IsSamePath(path)) {
            return file;
        }
    }
    return nullptr;
}

bool JDDictSet::HasFileNamed(const std::string& fileName) const
{
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const JDFile* file = GetFile(static_cast<int32_t>(i));
        // Compares the names exactly, including upper and lower case.
        if (file != nullptr && FileNameOf(*file) == fileName) {
            return true;
        }
    }
    return false;
}

bool JDDictSet::HasKind2Dict() const
{
    for (const Slot& slot : m_slots) {
        // Holds for writable and read-only user dictionaries alike.
        if (slot.origin.kind == kUser) {
            return true;
        }
    }
    return false;
}

bool JDDictSet::GetSlotFileName(const JDOrigin& origin, std::string& out) const
{
    out.clear();
    if (origin.kind == kNone || origin.slot == -1 || origin.number == -1 || origin.slot < 0 ||
        static_cast<std::size_t>(origin.slot) >= m_slots.size()) {
        return false;
    }
    // A valid slot that is not a file still answers true with out left empty, so true alone does
    // not promise a name.
    if (const JDFile* file = GetFile(origin.slot)) {
        out = FileNameOf(*file);
    }
    return true;
}
