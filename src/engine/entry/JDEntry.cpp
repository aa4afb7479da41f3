/*
 * Implements dictionary entries with their patterns and translations: field-wise comparison, deep
 * copies and cheap sharing of copies between threads. Pattern lists keep their vector in a counted
 * block that is copied when a list sharing it is changed. Entries form chains through next, and
 * DeleteChain frees a chain as far as holder counts allow. An entry lazily publishes a shared copy
 * of itself and a memo of a shared chain headed by itself, both by compare-exchange, and drops
 * them when it is assigned, reset or destroyed. A process-wide count of dropped copies tells a
 * chain memo when its recorded entries must be compared again.
 */
#include "entry/JDEntry.h"

#include "base/FreeBlockCache.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// A long sentence's result holds a few thousand entries.
using EntryBlocks = FreeBlockCache<sizeof(JDEntry), 4096>;

// Copies a notation pattern into a new one. Most entries have none: the texts are copied only when
// there are some.
void CopyNotation(JDNotationPattern& to, const JDNotationPattern& from)
{
    // The target must be freshly built: an empty source text is skipped, so text already in the
    // target would survive.
    to.flags = from.flags;
    if (!from.regex.empty())
        to.regex = from.regex;
    if (!from.text.empty())
        to.text = from.text;
}

// Two nulls are equal and one null differs from any object; otherwise the pointees decide, not the
// addresses.
template <typename T>
bool PointeesEqual(const std::unique_ptr<T>& a, const std::unique_ptr<T>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->Equals(*b);
}

// Order matters, and the size test comes first because std::equal reads b for as many elements as
// a has.
template <typename T>
bool ElementsEqual(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](const T& x, const T& y) { return x.Equals(y); });
}

}  // namespace

bool JDCatInfo::Equals(const JDCatInfo& other) const
{
    return catCode == other.catCode && eword == other.eword && feature.Number() == other.feature.Number() &&
           loctLocation == other.loctLocation && loctCountability == other.loctCountability &&
           loctNumber == other.loctNumber && loctTense == other.loctTense && gender == other.gender;
}

bool JDEWord::Equals(const JDEWord& other) const
{
    // Usage takes part in the comparison only for these two epos values; for others, two words
    // that differ in usage alone are equal. Both sides have the same epos by the time usage is
    // compared.
    const bool usageCounts = epos == 75 || epos == 83;
    return text == other.text && inflections == other.inflections && epos == other.epos &&
           (!usageCounts || usage == other.usage) && count == other.count && attrs == other.attrs &&
           number == other.number && definite == other.definite && indefinite == other.indefinite &&
           an == other.an;
}

// Answers the first match, or null when the code is absent. The pointer leads into attrs, so it is
// good only until attrs changes.
const std::string* JDEWord::GetAttr(std::int32_t code) const
{
    for (const auto& attr : attrs)
        if (attr.first == code)
            return &attr.second;
    return nullptr;
}

// Replacing in place keeps the order of attrs, which Equals compares: two words given the same
// attributes in a different order are not equal.
void JDEWord::SetAttr(std::int32_t code, const std::string& value)
{
    for (auto& attr : attrs) {
        if (attr.first == code) {
            attr.second = value;
            return;
        }
    }
    attrs.emplace_back(code, value);
}

void JDEWord::SetInflections(const char* value)
{
    // A leading tab selects tab as the separator and is itself skipped, so forms listed that way
    // may contain commas: "\ta,b\tc" is split at the second tab only. The null test guards the
    // look at the first character.
    if (value && value[0] == '\t')
        inflections.Assign(value + 1, '\t');
    else
        inflections.Assign(value, ',');
}

// The word is owned through a unique_ptr, so a copy gets its own JDEWord and changing one
// element's word leaves the other's alone.
JDTransElem::JDTransElem(const JDTransElem& other)
    : caseNo(other.caseNo),
      word(other.word ? std::make_unique<JDEWord>(*other.word) : nullptr),
      ginfo(other.ginfo),
      forms(other.forms)
{
}

JDTransElem& JDTransElem::operator=(const JDTransElem& other)
{
    // Without this test, self-assignment would still work on a new word but invalidate pointers to
    // the old one for nothing.
    if (this != &other) {
        caseNo = other.caseNo;
        word = other.word ? std::make_unique<JDEWord>(*other.word) : nullptr;
        ginfo = other.ginfo;
        forms = other.forms;
    }
    return *this;
}

bool JDTransElem::Equals(const JDTransElem& other) const
{
    return caseNo == other.caseNo && PointeesEqual(word, other.word) && ginfo == other.ginfo &&
           forms == other.forms;
}

bool JDTransElem::HasAttr(std::int32_t kind) const
{
    return std::any_of(forms.begin(), forms.end(), [kind](const auto& f) { return f.first == kind; });
}

const std::string& JDTransElem::GetAttr(std::int32_t kind) const
{
    // A static string lets a missing kind answer a reference that outlives the call. An absent
    // form and an empty one look alike here; HasAttr tells them apart.
    static const std::string empty;
    for (const auto& form : forms)
        if (form.first == kind)
            return form.second;
    return empty;
}

// The old form of this kind is erased and the new one appended, so a replaced form moves to the
// end. Equals compares forms in order and sees that move.
void JDTransElem::SetForm(const std::string& text, std::int32_t kind)
{
    RemoveForm(kind);
    forms.emplace_back(kind, text);
}

void JDTransElem::RemoveForm(std::int32_t kind)
{
    // Only the first form of the kind goes, which is enough while forms are added through SetForm,
    // since it keeps one per kind.
    auto it = std::find_if(forms.begin(), forms.end(), [kind](const auto& f) { return f.first == kind; });
    if (it != forms.end())
        forms.erase(it);
}

bool JDTrans::Equals(const JDTrans& other) const
{
    return current == other.current && rinfo == other.rinfo && comment == other.comment &&
           subLang == other.subLang && ElementsEqual(elems, other.elems);
}

void JDTrans::SetElems(std::vector<JDTransElem> newElems)
{
    elems = std::move(newElems);
    // Keeps current a valid index into the new elements: with three elements, 2 stays and 3
    // becomes 0. An empty list also gives 0, so elems must be checked before current is used as an
    // index.
    if (current < 0 || static_cast<std::size_t>(current) >= elems.size())
        current = 0;
}

// The number given by SetCaseElems is left out; the pairwise comparison in JDPattern::Equals
// already covers position.
bool JDCaseElem::Equals(const JDCaseElem& other) const
{
    return pos == other.pos && optional == other.optional && features.Numbers() == other.features.Numbers() &&
           cases == other.cases && particles == other.particles && rinfo == other.rinfo &&
           keys == other.keys && reqs == other.reqs;
}

// Built member by member: a default-built pattern first would allocate room (feature lists reserve
// some) that the copy then replaces, and patterns are copied with every entry the analyzer hands on.
JDPattern::JDPattern(const JDPattern& other)
    : srcFile(other.srcFile),
      srcLine(other.srcLine),
      headLine(other.headLine),
      keys(other.keys),
      reqs(other.reqs),
      nounType(other.nounType),
      person(other.person),
      gender(other.gender),
      tense(other.tense),
      unmodified(other.unmodified),
      jaat(other.jaat),
      jspec(other.jspec),
      features(other.features),
      rinfo(other.rinfo),
      caseElems(other.caseElems),
      passiveElem(other.passiveElem ? std::make_unique<JDCaseElem>(*other.passiveElem) : nullptr),
      transCount(other.transCount),
      trans(other.trans),
      origin(other.origin),
      origin2(other.origin2)
{
}

// Has to list the same members as the copy constructor: one added to only one of them would be
// lost on that way of copying. The passive element is cloned because the pattern owns it.
JDPattern& JDPattern::operator=(const JDPattern& other)
{
    if (this == &other)
        return *this;
    srcFile = other.srcFile;
    srcLine = other.srcLine;
    headLine = other.headLine;
    keys = other.keys;
    reqs = other.reqs;
    nounType = other.nounType;
    person = other.person;
    gender = other.gender;
    tense = other.tense;
    unmodified = other.unmodified;
    jaat = other.jaat;
    jspec = other.jspec;
    features = other.features;
    rinfo = other.rinfo;
    caseElems = other.caseElems;
    passiveElem = other.passiveElem ? std::make_unique<JDCaseElem>(*other.passiveElem) : nullptr;
    transCount = other.transCount;
    trans = other.trans;
    origin = other.origin;
    origin2 = other.origin2;
    return *this;
}

void JDPattern::SetCaseElems(std::vector<JDCaseElem> elems)
{
    caseElems = std::move(elems);
    // Numbers start at 1 and follow the list order, replacing whatever numbers the elements
    // brought along.
    for (std::size_t i = 0; i < caseElems.size(); ++i)
        caseElems[i].number = static_cast<std::int32_t>(i + 1);
}

void JDPattern::SetTranslations(std::vector<JDTrans> translations)
{
    // The count is taken before the move empties the argument, and it leaves out the blank
    // translation appended below: two translations give transCount 2 and three elements in trans.
    // No translations give 0 and an empty trans. Loops over real translations must stop at
    // transCount, not at trans.size().
    transCount = static_cast<std::uint32_t>(translations.size());
    trans = std::move(translations);
    if (transCount > 0)
        trans.emplace_back();
}

void JDPattern::SetTranslationsFromList(const std::list<JDTrans>& list)
{
    // An empty list leaves the present translations as they are instead of clearing them.
    if (!list.empty())
        SetTranslations(std::vector<JDTrans>(list.begin(), list.end()));
}

// Compares what the pattern matches on; source position, origins and translations are left out, so
// patterns that differ only there are equal. EqualsWithOrigin adds the translations and origin,
// but not origin2.
bool JDPattern::Equals(const JDPattern& other) const
{
    return nounType == other.nounType && person == other.person && gender == other.gender && tense == other.tense &&
           unmodified == other.unmodified && jaat == other.jaat && jspec == other.jspec &&
           features.Numbers() == other.features.Numbers() && rinfo == other.rinfo && keys == other.keys &&
           reqs == other.reqs &&
           ElementsEqual(caseElems, other.caseElems) && PointeesEqual(passiveElem, other.passiveElem);
}

bool JDPattern::EqualsWithOrigin(const JDPattern& other) const
{
    if (!Equals(other) || transCount != other.transCount || !(origin == other.origin))
        return false;
    // Bounded by transCount, so the blank element at the end is not compared. Both counts are
    // known to be equal here.
    for (std::uint32_t t = 0; t < transCount; ++t)
        if (!trans[t].Equals(other.trans[t]))
            return false;
    return true;
}

// An empty list needs no block: a null m_block stands for empty, and Mutable allocates one on the
// first change.
JDPatternList::JDPatternList(Vector items)
{
    if (!items.empty())
        m_block = new Block{std::move(items)};
}

// Copies the items into a block of its own; only ShareStored makes two lists use one block.
JDPatternList::JDPatternList(const JDPatternList& other)
{
    if (!other.empty())
        m_block = new Block{other.Items()};
}

JDPatternList& JDPatternList::operator=(const JDPatternList& other)
{
    if (this == &other)
        return *this;
    if (other.empty()) {
        clear();
        return *this;
    }
    // A user count of 1 means no other list reads this block, so it may be overwritten. The
    // acquire load pairs with the decrement in Release, so the reads of a list that has let go are
    // finished before the write.
    if (m_block != nullptr && m_block->users.load(std::memory_order_acquire) == 1 && &m_block->items != &other.Items()) {
        // Own storage: assigned in place like a vector, and references handed out before stay
        // references into this list.
        m_block->items = other.Items();
        return *this;
    }
    // The copy is made before the old block is let go, so a failed allocation leaves this list
    // unchanged.
    Block* copy = new Block{other.Items()};
    Release();
    m_block = copy;
    // The block is new and no reference for writing has been handed out from it, so ShareStored
    // may share it.
    m_frozen = true;
    return *this;
}

JDPatternList::JDPatternList(JDPatternList&& other) noexcept : m_block(other.m_block), m_frozen(other.m_frozen)
{
    // The block changes hands without touching its user count, and the source is left as a valid
    // empty list.
    other.m_block = nullptr;
    other.m_frozen = true;
}

JDPatternList& JDPatternList::operator=(JDPatternList&& other) noexcept
{
    if (this != &other) {
        Release();
        m_block = other.m_block;
        m_frozen = other.m_frozen;
        other.m_block = nullptr;
        other.m_frozen = true;
    }
    return *this;
}

// Makes this list use the source's block instead of copying it. Both then read the same vector
// until one asks for Mutable, which gives that one its own copy.
void JDPatternList::ShareStored(const JDPatternList& source)
{
    if (&source == this)
        return;
    // After Mutable, someone may still hold a reference into the source's vector, and writes
    // through it would show in every sharer. Such a source is copied, as is one without a block.
    if (!source.m_frozen || source.m_block == nullptr) {
        *this = source;
        return;
    }
    // Relaxed order is enough: the source's own hold keeps the block alive during the call.
    source.m_block->users.fetch_add(1, std::memory_order_relaxed);
    Release();
    m_block = source.m_block;
    m_frozen = true;
}

const JDPatternList::Vector& JDPatternList::EmptyItems()
{
    static const Vector empty;
    return empty;
}

// Every change has to go through here. A block with several users is copied first, so the others
// keep the old items; a sole user gets its block as it is. Iterators and references obtained
// earlier may point into the block left behind.
JDPatternList::Vector& JDPatternList::Mutable()
{
    if (m_block == nullptr) {
        m_block = new Block;
    } else if (m_block->users.load(std::memory_order_acquire) > 1) {
        Block* copy = new Block{m_block->items};
        Release();
        m_block = copy;
    }
    // The caller now holds a writable reference, so this block must not be shared from here on.
    m_frozen = false;
    return m_block->items;
}

// The list that takes the count from 1 to 0 deletes the block. Acquire-release order makes the
// other users' accesses happen before the deletion.
void JDPatternList::Release()
{
    if (m_block != nullptr && m_block->users.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete m_block;
    m_block = nullptr;
}

void JDPatternList::clear()
{
    if (m_block == nullptr)
        return;
    // Other lists still need the items, so this one just lets the block go. A sole user empties
    // its vector in place and keeps the capacity for refilling.
    if (m_block->users.load(std::memory_order_acquire) > 1) {
        Release();
        m_frozen = true;
        return;
    }
    m_block->items.clear();
}

JDPatternList::iterator JDPatternList::erase(const_iterator at)
{
    // The iterator is turned into an index first, because Mutable may move this list to a copied
    // block where the old iterator means nothing.
    const auto index = at - Items().begin();
    Vector& items = Mutable();
    return items.erase(items.begin() + index);
}

JDPatternList::iterator JDPatternList::erase(const_iterator first, const_iterator last)
{
    // Both ends are taken as indexes before Mutable, for the same reason as in the single erase.
    const auto from = first - Items().begin();
    const auto to = last - Items().begin();
    Vector& items = Mutable();
    return items.erase(items.begin() + from, items.begin() + to);
}

void* JDEntry::operator new(std::size_t size)
{
    return EntryBlocks::New(size);
}

// Blocks must go back to the cache that operator new took them from, with the same size.
void JDEntry::operator delete(void* block, std::size_t size) noexcept
{
    EntryBlocks::Delete(block, size);
}

// Copies content only: next, the holder count, the shared copy and the chain memo stay with the
// source, so the new entry is unlinked and unshared.
JDEntry::JDEntry(const JDEntry& other)
    : dpos(other.dpos),
      headword(other.headword),
      aux0(other.aux0),
      aux1(other.aux1),
      conjType(other.conjType),
      ktypeFlags(other.ktypeFlags),
      kform(other.kform),
      origin(other.origin),
      classCode(other.classCode),
      zen(other.zen),
      kou(other.kou),
      wordCost(other.wordCost),
      preNotation(other.preNotation),
      postNotation(other.postNotation),
      patterns(other.patterns),
      catInfo(other.catInfo ? std::make_unique<JDCatInfo>(*other.catInfo) : nullptr)
{
}

// Differs from the plain copy in sharing the pattern block where possible and skipping empty
// notation texts; the body runs on notations just built, as CopyNotation needs.
JDEntry::JDEntry(const JDEntry& other, SharePatterns)
    : dpos(other.dpos),
      headword(other.headword),
      aux0(other.aux0),
      aux1(other.aux1),
      conjType(other.conjType),
      ktypeFlags(other.ktypeFlags),
      kform(other.kform),
      origin(other.origin),
      classCode(other.classCode),
      zen(other.zen),
      kou(other.kou),
      wordCost(other.wordCost),
      catInfo(other.catInfo ? std::make_unique<JDCatInfo>(*other.catInfo) : nullptr)
{
    CopyNotation(preNotation, other.preNotation);
    CopyNotation(postNotation, other.postNotation);
    patterns.Share(other.patterns);
}

JDEntry::~JDEntry()
{
    DropSharedCopy();
}

JDEntry& JDEntry::operator=(const JDEntry& other)
{
    if (this != &other) {
        // The published copies show the old content, so they go before the fields change. next is
        // not assigned: the entry keeps its place in its own chain.
        DropSharedCopy();
        CopyFields(other);
        patterns = other.patterns;
    }
    return *this;
}

// Leaves out patterns and next, so that operator= and MergeChain can each fill the patterns in
// their own way.
void JDEntry::CopyFields(const JDEntry& other)
{
    origin = other.origin;
    headword = other.headword;
    aux0 = other.aux0;
    aux1 = other.aux1;
    classCode = other.classCode;
    dpos = other.dpos;
    conjType = other.conjType;
    ktypeFlags = other.ktypeFlags;
    kform = other.kform;
    zen = other.zen;
    kou = other.kou;
    preNotation = other.preNotation;
    postNotation = other.postNotation;
    wordCost = other.wordCost;
    catInfo = other.catInfo ? std::make_unique<JDCatInfo>(*other.catInfo) : nullptr;
}

JDEntry* JDEntry::CloneChain(const JDEntry* entry)
{
    JDEntry* head = nullptr;
    // link points at the pointer to fill next, first head and then each new entry's next, so the
    // first entry needs no special case and a null input gives null.
    JDEntry** link = &head;
    for (const JDEntry* e = entry; e; e = e->next) {
        *link = new JDEntry(*e);
        link = &(*link)->next;
    }
    return head;
}

JDEntry* JDEntry::ShareEntry(const JDEntry& entry)
{
    return new JDEntry(entry, SharePatterns{});
}

// Answers the one shared copy of an entry, made on first use, and adds the caller's holds. With
// holders 2, a first call leaves the count at 3: one for the entry and two for the caller, each to
// be given back through DeleteChain.
JDEntry* JDEntry::SharedCopy(const JDEntry& entry, std::uint32_t holders)
{
    JDEntry* copy = entry.m_sharedCopy.load(std::memory_order_acquire);
    if (copy == nullptr) {
        JDEntry* made = ShareEntry(entry);
        // entry holds its copy until it goes.
        made->m_holders.store(1, std::memory_order_relaxed);
        // Another thread may make a copy of the same entry meanwhile: the first one made stays.
        if (entry.m_sharedCopy.compare_exchange_strong(copy, made, std::memory_order_acq_rel,
                                                       std::memory_order_acquire)) {
            copy = made;
        } else {
            // The failed exchange has put the winner's copy into copy. The loser's was never
            // published, so it is deleted directly with no holders left.
            made->m_holders.store(0, std::memory_order_relaxed);
            delete made;
        }
    }
    copy->m_holders.fetch_add(holders, std::memory_order_relaxed);
    return copy;
}

// A shared chain with what tells the entries it was made of from later ones at their addresses:
// the shared copies of the entries after the head, which the memo holds (an entry lets its copy go
// when it goes, and the copy outlives it while held, so no later entry answers the same copy).
// Entries with a shared copy seldom go: while none went since the memo last compared the copies,
// the same addresses are the same entries, and the entries need not be read.
struct JDEntry::ChainMemo {
    using Pair = std::pair<const JDEntry*, const JDEntry*>;

    // A copy of the head followed by copies of the rest; the memo has one hold on it.
    JDEntry* chain = nullptr;
    // The count of shared copies let go in the process when the copies were last found to be the
    // entries'.
    std::atomic<std::uint64_t> checkedAt{0};
    std::size_t count = 0;

    // Each entry after the head with its shared copy, count of them, right after the memo in the
    // same block: a result node reads the memo whole, and its look-ahead (PrefetchShared) brings it
    // in with one or two lines instead of a list elsewhere.
    std::span<Pair> Rest() { return {reinterpret_cast<Pair*>(this + 1), count}; }

    // One allocation holds the memo and its pairs, so count must be set before Rest is used to
    // build them. Free is the matching end: it runs the destructor by hand and releases the raw
    // block.
    static ChainMemo* Make(std::size_t count)
    {
        static_assert(sizeof(ChainMemo) % alignof(Pair) == 0, "the pairs follow the memo aligned");
        auto* memo = ::new (::operator new(sizeof(ChainMemo) + count * sizeof(Pair))) ChainMemo;
        memo->count = count;
        std::uninitialized_value_construct_n(memo->Rest().data(), count);
        return memo;
    }
    static void Free(ChainMemo* memo)
    {
        memo->~ChainMemo();
        ::operator delete(memo);
    }
};

namespace {

// How many entries have let their shared copy go in the process, ever.
std::atomic<std::uint64_t> g_sharedCopiesDropped{0};

// ShareEntry copies of head alone and of each of rest, in one chain.
JDEntry* ShareEntries(const JDEntry& head, std::span<const JDEntry* const> rest)
{
    JDEntry* chain = JDEntry::ShareEntry(head);
    JDEntry** link = &chain->next;
    for (const JDEntry* e : rest) {
        *link = JDEntry::ShareEntry(*e);
        link = &(*link)->next;
    }
    return chain;
}

}  // namespace

JDEntry::ChainMemo* JDEntry::MakeChainMemo(const JDEntry& head, std::span<const JDEntry* const> rest)
{
    ChainMemo* memo = ChainMemo::Make(rest.size());
    // The count is read before any copy is made: an entry that drops its copy during the building
    // leaves checkedAt behind, and the next MadeOf compares the copies again.
    memo->checkedAt.store(g_sharedCopiesDropped.load(std::memory_order_acquire), std::memory_order_relaxed);
    memo->chain = ShareEntries(head, rest);
    memo->chain->m_holders.store(1, std::memory_order_relaxed);
    // SharedCopy adds a hold for the memo, so a recorded copy's address cannot be reused while the
    // memo lives. DropChainMemo gives these holds back.
    for (std::size_t i = 0; i < rest.size(); ++i)
        memo->Rest()[i] = {rest[i], SharedCopy(*rest[i])};
    return memo;
}

// Tells whether the memo's chain was built from exactly these entries in this order. Addresses are
// compared first, and the entries themselves are read only if some shared copy was dropped since
// the last check.
bool JDEntry::MadeOf(ChainMemo& memo, std::span<const JDEntry* const> rest)
{
    const std::span<const ChainMemo::Pair> made = memo.Rest();
    if (made.size() != rest.size())
        return false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != made[i].first)
            return false;
    }
    const std::uint64_t dropped = g_sharedCopiesDropped.load(std::memory_order_acquire);
    if (memo.checkedAt.load(std::memory_order_acquire) == dropped)
        return true;
    for (const auto& [entry, copy] : made) {
        // A different copy, or none, means the entry was changed or another one now lives at its
        // address, so the chain no longer matches.
        if (entry->m_sharedCopy.load(std::memory_order_acquire) != copy)
            return false;
    }
    // Stores the count read before the comparison, not a fresh one, so a drop that happened
    // meanwhile still causes another check.
    memo.checkedAt.store(dropped, std::memory_order_release);
    return true;
}

void JDEntry::DropChainMemo(ChainMemo* memo)
{
    DeleteChain(memo->chain);
    for (const auto& [entry, copy] : memo->Rest())
        DeleteChain(const_cast<JDEntry*>(copy));
    ChainMemo::Free(memo);
}

// Answers a chain of copies of head and rest with holders holds for the caller. The head remembers
// one chain only, the first one asked for; a call with another rest gets a chain of its own each
// time.
JDEntry* JDEntry::SharedChainCopy(const JDEntry& head, std::span<const JDEntry* const> rest,
                                  std::uint32_t holders)
{
    ChainMemo* memo = head.m_sharedChain.load(std::memory_order_acquire);
    if (memo == nullptr) {
        ChainMemo* made = MakeChainMemo(head, rest);
        // Another thread may make a chain of the same head meanwhile: the first one made stays.
        if (head.m_sharedChain.compare_exchange_strong(memo, made, std::memory_order_acq_rel,
                                                       std::memory_order_acquire)) {
            memo = made;
        } else {
            DropChainMemo(made);
        }
    }
    if (!MadeOf(*memo, rest)) {
        JDEntry* own = ShareEntries(head, rest);
        // For one holder the count stays 0, which LetGo treats as a plain entry that its single
        // owner deletes.
        if (holders > 1)
            own->m_holders.store(holders, std::memory_order_relaxed);
        return own;
    }
    memo->chain->m_holders.fetch_add(holders, std::memory_order_relaxed);
    return memo->chain;
}

// Gives the caller a chain it alone owns and may change. With no shared entry in it the same chain
// comes back; otherwise the whole chain is copied, and only then is the caller's hold on the old
// one given up, since the copying reads it.
JDEntry* JDEntry::OwnChain(const JDEntry* chain)
{
    bool shared = false;
    for (const JDEntry* e = chain; e != nullptr && !shared; e = e->next)
        shared = e->IsShared();
    if (!shared)
        return const_cast<JDEntry*>(chain);
    JDEntry* own = ShareChain(chain);
    DeleteChain(const_cast<JDEntry*>(chain));
    return own;
}

// Answers whether the caller must delete the entry. A count of 0 marks an unshared entry, always
// the caller's to delete. With 3 holders, LetGo(1) leaves 2 and answers false; a later LetGo(2)
// finds exactly 2 and answers true.
bool JDEntry::LetGo(std::uint32_t holders) const
{
    if (m_holders.load(std::memory_order_acquire) == 0)
        return true;
    return m_holders.fetch_sub(holders, std::memory_order_acq_rel) == holders;
}

void JDEntry::DropSharedCopy()
{
    // Most entries never had either: no locked exchange for them.
    if (m_sharedCopy.load(std::memory_order_acquire) != nullptr) {
        if (JDEntry* copy = m_sharedCopy.exchange(nullptr, std::memory_order_acq_rel)) {
            // Counting the drop makes chain memos compare their copies again instead of relying on
            // addresses alone.
            g_sharedCopiesDropped.fetch_add(1, std::memory_order_acq_rel);
            DeleteChain(copy);
        }
    }
    if (m_sharedChain.load(std::memory_order_acquire) != nullptr) {
        if (ChainMemo* memo = m_sharedChain.exchange(nullptr, std::memory_order_acq_rel))
            DropChainMemo(memo);
    }
}

JDEntry* JDEntry::ShareChain(const JDEntry* entry)
{
    JDEntry* head = nullptr;
    JDEntry** link = &head;
    for (const JDEntry* e = entry; e; e = e->next) {
        *link = ShareEntry(*e);
        link = &(*link)->next;
    }
    return head;
}

// Gives up several holds on the head at once. The entries after it are released with one hold
// each, and only if the head really goes.
void JDEntry::DeleteChain(JDEntry* entry, std::uint32_t holders)
{
    // The head owns the rest of its chain: only the head had the holders.
    if (entry == nullptr || !entry->LetGo(holders))
        return;
    JDEntry* following = entry->next;
    delete entry;
    DeleteChain(following);
}

void JDEntry::DeleteChain(JDEntry* entry)
{
    // One entry's destructor does not follow next: the chain goes in one walk, without a list of
    // its entries first (every result node frees chains). A shared entry that other holders still
    // hold keeps the rest of its chain for them.
    while (entry != nullptr) {
        // Read before LetGo: once this hold is given up, another holder may delete the entry at
        // any moment.
        JDEntry* following = entry->next;
        if (!entry->LetGo())
            return;
        delete entry;
        entry = following;
    }
}

void JDEntry::Reset()
{
    // The shared copies would otherwise go on showing the content cleared below.
    DropSharedCopy();
    classCode = 0;
    dpos = 0;
    conjType = 0;
    ktypeFlags = 0;
    kform = 0;
    zen = 0;
    kou = 0;
    wordCost = 0;
    patterns.clear();
    catInfo.reset();
    // Only unlinks the following entries; whoever resets the head of a chain must still hold the
    // rest to free it.
    next = nullptr;
}

void JDEntry::SetPatternsFromList(const std::list<JDPattern>& list)
{
    // An empty list leaves the patterns as they are.
    if (!list.empty())
        patterns.assign(list.begin(), list.end());
}

// Compares this entry alone, not what next leads to. Patterns must agree in order, translations
// and origin; the cheap fields and the pattern count are tested before the patterns are walked.
bool JDEntry::Equals(const JDEntry& other) const
{
    if (!(origin == other.origin) || headword != other.headword || aux0 != other.aux0 || aux1 != other.aux1 ||
        classCode != other.classCode || dpos != other.dpos || conjType != other.conjType ||
        ktypeFlags != other.ktypeFlags || kform != other.kform || zen != other.zen || kou != other.kou ||
        !preNotation.Equals(other.preNotation) || !postNotation.Equals(other.postNotation) ||
        wordCost != other.wordCost || patterns.size() != other.patterns.size())
        return false;
    for (std::size_t i = 0; i < patterns.size(); ++i)
        if (!patterns[i].EqualsWithOrigin(other.patterns[i]))
            return false;
    return PointeesEqual(catInfo, other.catInfo);
}

// Joins a chain into one entry with the head's fields and the patterns of every entry, grouped by
// origin in slot order. With slots 2, 1, 2 along the chain, the second entry's patterns come
// first, then the first's and the third's, provided those two have equal origins.
std::unique_ptr<JDEntry> JDEntry::MergeChain(const JDEntry& head)
{
    auto merged = std::make_unique<JDEntry>();
    merged->CopyFields(head);
    // A lone entry whose patterns carry its origin already merges into the same patterns: the copy
    // shares them until one side changes them.
    if (head.next == nullptr && std::all_of(head.patterns.begin(), head.patterns.end(),
                                            [&](const JDPattern& p) { return p.origin == head.origin; })) {
        merged->patterns.Share(head.patterns);
        return merged;
    }
    std::vector<JDOrigin> origins;
    std::size_t total = 0;
    for (const JDEntry* e = &head; e; e = e->next) {
        total += e->patterns.size();
        if (std::find(origins.begin(), origins.end(), e->origin) == origins.end())
            origins.push_back(e->origin);
    }
    // The stable sort keeps different origins of the same slot in the order the chain first shows
    // them.
    std::stable_sort(origins.begin(), origins.end(),
                     [](const JDOrigin& a, const JDOrigin& b) { return a.slot < b.slot; });
    merged->patterns.reserve(total);
    for (const JDOrigin& o : origins) {
        for (const JDEntry* e = &head; e; e = e->next) {
            if (!(e->origin == o))
                continue;
            // Each copied pattern is stamped with its entry's origin, so it can still be traced
            // after the merge. The chain's own patterns are not touched.
            for (const JDPattern& p : e->patterns) {
                merged->patterns.push_back(p);
                merged->patterns.back().origin = e->origin;
            }
        }
    }
    return merged;
}
