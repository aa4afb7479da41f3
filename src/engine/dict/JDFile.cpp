#include "dict/JDFile.h"

#include "codes/JDCodeRegistry.h"
#include "dict/JDNormalizeKey.h"
#include "dict/JDToken.h"
#include "isam/SharedFileOpen.h"
#include "text/SJISText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <list>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr int32_t kErrAlreadyOpen = -9998;
constexpr int32_t kErrArgument = -1001;
constexpr int32_t kErrOpen = -2000;
constexpr int32_t kErrWrite = -2004;
constexpr int32_t kErrAccess = -2006;
constexpr int32_t kErrDamaged = -2017;
constexpr int32_t kErrScan = -4017;
constexpr int64_t kOneDay = 86400;
constexpr int32_t kCachedLevels = 8;
// Bytes of a text normalised for the first walk of a form (PatriciaPrefixWalk).
constexpr std::size_t kFirstFormBytes = 16;
constexpr int32_t kMinHashSize = 50000;
constexpr int32_t kHashGrowth = 1000;
constexpr int kHashAttempts = 100;

int64_t ModificationTimeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_mtime) : 0;
}

FileShare ShareOf(uint32_t flags)
{
    switch (flags & JDFile::kShareMask) {
    case JDFile::kShareDenyWrite:
        return FileShare::DenyWrite;
    case JDFile::kShareDenyAll:
        return FileShare::DenyAll;
    default:
        return FileShare::All;
    }
}

const char* LockMode(char letter)
{
    return letter == 'r' ? "rb" : letter == 'u' ? "r+b" : "w+b";
}

// Byte length of the character at position at.
std::size_t CharLength(const std::string& text, std::size_t at)
{
    return (IsSJISLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size()) ? 2 : 1;
}

// Adds every PatriciaIndex hit of key in mode as a record of file. The hit list is kept from one
// search to the next (searches of one dictionary never nest), so a look-up allocates none.
// stop, when given, is the search's (PatriciaIndex::SearchText).
template <typename Add>
bool PatriciaHits(PatriciaIndex& index, const std::string& key, int mode, Add add, std::size_t* stop = nullptr)
{
    static thread_local std::vector<PatriciaHit> kept;
    std::vector<PatriciaHit> hits;
    hits.swap(kept);
    std::size_t reached = 0;
    const bool ok = index.SearchText(key, mode, hits, reached);
    if (stop != nullptr)
        *stop = reached;
    for (const PatriciaHit& hit : hits) {
        add(hit);
    }
    hits.clear();
    kept.swap(hits);
    return ok;
}

// The same a key at a time, through the key trie (JDHeldRecords); false without one.
template <typename AddKey>
bool PatriciaKeys(const PatriciaIndex& index, const std::string& key, AddKey add, std::size_t* stop = nullptr)
{
    static thread_local std::vector<PatriciaIndex::KeyHits> kept;
    std::vector<PatriciaIndex::KeyHits> keys;
    keys.swap(kept);
    std::size_t reached = 0;
    const bool ok = index.SearchTrieKeys(key, PatriciaIndex::kPrefixes, keys, reached);
    if (stop != nullptr)
        *stop = reached;
    for (const PatriciaIndex::KeyHits& found : keys) {
        add(found);
    }
    keys.clear();
    kept.swap(keys);
    return ok;
}

// The normalised forms of the last text a prefix walk looked up: a dictionary set walks each of
// its dictionaries with the same text, and normalising it is dearer than the index walk. A walk
// nested in another's visit normalises afresh, so a form stays put while its walk uses it.
struct NormalisedText {
    std::string text;
    int32_t firstNormalizable = -1;  // JDFirstNormalizable of text
    bool firstChangeKnown = false;
    int32_t firstChange = -1;  // of mode 0, known before the form is made
    struct Form {
        bool made = false;
        int32_t first = -1;
        std::string key;
        std::vector<int32_t> positions;
        std::size_t covered = 0;  // bytes of the text normalised
    } forms[2];
    bool busy = false;

    void SetText(const std::string& input)
    {
        if (text != input) {
            text = input;
            firstNormalizable = JDFirstNormalizable(input);
            forms[0].made = forms[1].made = false;
            firstChangeKnown = false;
        }
    }
    int32_t FirstChange()
    {
        if (!firstChangeKnown) {
            firstChange = forms[0].made && forms[0].covered == text.size() ? forms[0].first : JDFirstKeyChange(text);
            firstChangeKnown = true;
        }
        return firstChange;
    }
    // The form of the whole text.
    Form& Get(bool removeBlanks) { return Cover(removeBlanks, text.size()); }
    // The form of at least the characters that begin before byte need of the text
    // (JDNormalizeKeyPrefix).
    Form& Cover(bool removeBlanks, std::size_t need)
    {
        Form& form = forms[removeBlanks ? 1 : 0];
        if (!form.made || form.covered < std::min(need, text.size())) {
            form.first = JDNormalizeKeyPrefix(text, form.key, form.positions, removeBlanks, need, form.covered);
            form.made = true;
        }
        return form;
    }
};

}  // namespace

JDFile::~JDFile()
{
    Close();
}

int64_t JDFile::ModificationTime() const
{
    return ModificationTimeOf(m_basePath + ".jdc");
}

void JDFile::Release()
{
    if (m_hash) {
        m_hash->Close();
        m_hash.reset();
    }
    if (m_patricia) {
        m_patricia->Close();
        m_patricia.reset();
    }
    m_value.Close();
    m_wordList.reset();
    if (m_lock != nullptr) {
        std::fclose(m_lock);
        m_lock = nullptr;
    }
    m_indexKind = 0;
}

bool JDFile::OpenValueFile(const std::string& modes, uint32_t flags, char& opened)
{
    int lastErrno = ENOENT;
    const std::string valuePath = m_basePath + ".jdc";
    for (char letter : modes) {
        if (letter != 'r' && letter != 'u' && letter != 'w') {
            continue;
        }
        m_lock = OpenSharedFile(valuePath, LockMode(letter), ShareOf(flags));
        if (m_lock == nullptr) {
            lastErrno = errno;
            if (letter == 'r' && lastErrno == ENOENT && OpenWordList(flags)) {
                opened = letter;
                return true;
            }
            if (errorCode_ != 0) {
                return false;
            }
            continue;
        }
        // A dictionary read through a mapping keeps every opener that would truncate it out
        // for as long as it is open.
        // (The index builder, which opens without an index, holds the exclusive side instead.)
        if (letter == 'r' && !m_indexBuilder && !HoldAgainstShrinking(m_lock)) {
            Release();
            errorCode_ = kErrAccess;
            return false;
        }
        bool ok = false;
        if (letter == 'w') {
            ok = m_value.Create(m_basePath, static_cast<uint8_t>(flags & kKindMask), (flags & kJapaneseChinese) != 0);
            errorCode_ = ok ? 0 : kErrWrite;
        } else {
            ok = m_value.Open(m_basePath, letter == 'u');
            errorCode_ = ok ? 0 : kErrDamaged;
        }
        if (!ok) {
            Release();
            return false;
        }
        m_readOnly = letter == 'r';
        opened = letter;
        return true;
    }
    errorCode_ = lastErrno == EACCES ? kErrAccess : kErrOpen;
    return false;
}

// A word list in place of a missing value file: loaded whole, kept open for the look-ups, with the
// header of a kind-1 dictionary and an empty code table for the records compiled from it.
bool JDFile::OpenWordList(uint32_t flags)
{
    const std::string listPath = m_basePath + ".jk";
    m_lock = OpenSharedFile(listPath, "rb", ShareOf(flags));
    if (m_lock == nullptr) {
        return false;
    }
    m_wordList = JDLoadFixedRecordFile(listPath);
    if (!m_wordList) {
        Release();
        errorCode_ = kErrOpen;
        return false;
    }
    m_value.Header() = JDValueHeader{};
    m_value.Header().kind = 1;
    m_value.Header().kindNot1 = 1;
    m_value.Header().baseOffset = 0;
    CodeTable().Clear();
    m_readOnly = true;
    m_indexKind = kWordList;
    return true;
}

bool JDFile::OpenIndex(char letter, uint32_t indexChoice, int32_t countHint)
{
    if (indexChoice == 0) {
        return true;
    }
    if (letter == 'w' && indexChoice == kIndexPatricia) {
        m_patricia = std::make_unique<PatriciaIndex>();
        if (!m_patricia->Open(m_basePath, Kind() == 1 ? 'W' : 'w')) {
            errorCode_ = kErrWrite;
            return false;
        }
        m_indexKind = kPatriciaIndex;
        return true;
    }
    if (letter != 'w' && ChooseIndexKind(m_basePath) == kPatriciaIndex) {
        m_patricia = std::make_unique<PatriciaIndex>();
        if (!m_patricia->Open(m_basePath, letter)) {
            errorCode_ = kErrDamaged;
            return false;
        }
        if (letter == 'r') {
            // A mapped index keeps its keys in a trie in memory (some 30 bytes a key), through which
            // exact and prefix look-ups run without touching the file; the other searches start from
            // the cached top levels. The trie the data build stored beside the index is read; without
            // one that matches the index, the keys are walked at open (over the whole branching
            // structure cached). Without a trie (a damaged index) the whole structure stays cached.
            const bool trie = m_patricia->IsMapped() &&
                              (m_patricia->LoadKeyTrie(m_basePath) ||
                               (m_patricia->CacheTopLevels(PatriciaFormat::kMaxBitIndex) && m_patricia->BuildKeyTrie()));
            m_patricia->CacheTopLevels(m_patricia->IsMapped() && !trie ? PatriciaFormat::kMaxBitIndex : kCachedLevels);
        }
        m_indexKind = kPatriciaIndex;
        return true;
    }
    m_hash = std::make_unique<JDHashIndex>();
    const char mode[2] = {letter, '\0'};
    if (m_hash->Open(m_basePath, mode, countHint, true, m_autoflush) != 0) {
        errorCode_ = kErrDamaged;
        return false;
    }
    m_indexKind = kHashIndex;
    return true;
}

bool JDFile::Open(const std::string& path, const char* modes, uint32_t flags, bool autoflush, int32_t countHint)
{
    errorCode_ = 0;
    if (IsOpen()) {
        errorCode_ = kErrAlreadyOpen;
        return false;
    }
    const uint32_t kind = flags & kKindMask;
    uint32_t indexChoice = flags & kIndexMask;
    if (kind > 2 || (indexChoice != 0 && indexChoice != kIndexHash && indexChoice != kIndexPatricia)) {
        errorCode_ = kErrArgument;
        return false;
    }
    if (indexChoice == 0) {
        indexChoice = kind == 1 ? kIndexHash : kIndexPatricia;
    }
    std::string letters = (modes == nullptr || *modes == '\0') ? "r" : modes;
    m_indexBuilder = letters == "R";
    if (m_indexBuilder) {
        indexChoice = 0;
        letters = "r";
    }
    m_basePath = JDStripDictExtension(path);
    m_autoflush = autoflush;
    char opened = 0;
    if (!OpenValueFile(letters, flags, opened)) {
        return false;
    }
    if (m_indexKind != kWordList && !OpenIndex(opened, indexChoice, countHint)) {
        Release();
        if (errorCode_ == 0) {
            errorCode_ = kErrOpen;
        }
        return false;
    }
    return true;
}

bool JDFile::Close()
{
    if (!IsOpen()) {
        return false;
    }
    bool ok = m_readOnly || Flush();
    if (m_hash && m_hash->Close() != 0) {
        ok = false;
    }
    m_hash.reset();
    ok = m_value.Close() && ok;
    Release();
    return ok;
}

uint32_t JDFile::IndexValue(uint32_t offset) const
{
    return m_value.OffsetHalving() ? offset / 2 : offset;
}

std::unique_ptr<JDRecord> JDFile::ReadRecordAt(uint32_t indexValue)
{
    auto record = std::make_unique<JDRecord>();
    return ReadRecordInto(indexValue, *record) ? std::move(record) : nullptr;
}

bool JDFile::ReadRecordInto(uint32_t indexValue, JDRecord& record)
{
    record.looseMatch = false;
    const uint64_t offset = m_value.OffsetHalving() ? uint64_t(indexValue) * 2 : indexValue;
    return offset <= UINT32_MAX && record.Read(m_value, static_cast<uint32_t>(offset)) && !record.deleted;
}

void JDFile::ExactHits(const std::string& key, JDQuery& query)
{
    if (m_indexKind == kPatriciaIndex) {
        PatriciaHits(*m_patricia, key, PatriciaIndex::kExact, [&](const PatriciaHit& hit) {
            if (auto record = ReadRecordAt(hit.value)) {
                query.AddHit(std::move(record), static_cast<int32_t>(hit.length));
            }
        });
    } else if (m_indexKind == kWordList) {
        // The stream that holds the word list's lock is the one its records are read from.
        JDWordListSearch(*m_wordList, m_lock, CodeTable(), key, query, false);
    } else if (m_indexKind == kHashIndex) {
        if (m_hash->StartSearch(key.data(), key.size()) != 0) {
            return;
        }
        while (const uint32_t value = m_hash->NextMatch()) {
            auto record = ReadRecordAt(value);
            if (record && record->HasHeadword(key.data(), key.size())) {
                query.AddHit(std::move(record), static_cast<int32_t>(key.size()));
            }
        }
    }
}

std::unique_ptr<JDRecord> JDFile::FindExact(JDQuery& query)
{
    if (query.TakeRestart() && IsOpen()) {
        ExactHits(query.Key(), query);
    }
    return query.PopHit();
}

bool JDFile::FindByLeadingChar(JDQuery& query)
{
    JDRecord record;
    bool stopped = false;
    return LeadingCharWalk(query.Key(), record, [&](JDRecord& hit, int32_t value) {
        query.AddHit(std::make_unique<JDRecord>(std::move(hit)), value);
        return true;
    }, stopped);
}

const JDRecord* JDFile::HeldRecord(JDHeldRecords* held, uint32_t indexValue, bool loose) const
{
    if (held == nullptr || !m_readOnly) {
        return nullptr;
    }
    const uint64_t offset = m_value.OffsetHalving() ? uint64_t(indexValue) * 2 : indexValue;
    return offset <= UINT32_MAX ? held->Find(static_cast<uint32_t>(offset), loose) : nullptr;
}

bool JDFile::LeadingCharWalk(const std::string& text, JDRecord& record, TakeHit take, bool& stopped,
                             JDHeldRecords* held)
{
    if (!IsOpen() || Kind() != 1 || m_indexKind != kPatriciaIndex) {
        return false;
    }
    if (text.empty()) {
        return true;
    }
    std::vector<std::string> firsts = {text.substr(0, CharLength(text, 0))};
    if (firsts[0].size() == 1) {
        if (const unsigned wide = JDFullWidthForm(static_cast<unsigned char>(text[0]))) {
            firsts.push_back({static_cast<char>(wide >> 8), static_cast<char>(wide & 0xFF)});
        }
    }
    for (const std::string& first : firsts) {
        PatriciaHits(*m_patricia, first, PatriciaIndex::kExtensions, [&](const PatriciaHit& hit) {
            if (stopped) {
                return;
            }
            if (const JDRecord* copy = HeldRecord(held, hit.value, true)) {
                bool blankSkipped = false;
                const int32_t n = JDFuzzyLeadMatch(text, copy->key, blankSkipped);
                if (n > 0) {
                    stopped = !held->Take(*copy, n);
                }
                return;
            }
            if (!ReadRecordInto(hit.value, record)) {
                return;
            }
            bool blankSkipped = false;
            const int32_t n = JDFuzzyLeadMatch(text, record.key, blankSkipped);
            if (n > 0) {
                record.looseMatch = true;
                stopped = !take(record, n);
            }
        });
    }
    return true;
}

void JDFile::PatriciaPrefixHits(JDQuery& query)
{
    JDRecord record;
    PatriciaPrefixWalk(query.Key(), query.Options(), record, [&](JDRecord& hit, int32_t value) {
        query.AddHit(std::make_unique<JDRecord>(std::move(hit)), value);
        return true;
    });
}

bool JDFile::PatriciaPrefixWalk(const std::string& text, int32_t options, JDRecord& record, TakeHit take,
                                JDHeldRecords* held)
{
    bool stopped = false;
    std::size_t plainStop = std::string::npos;
    // A read-only file hands the holder the hits of a key at once, which it may keep whole.
    const bool byKey = held != nullptr && m_readOnly && m_patricia->HasKeyTrie();
    auto takeKey = [&](const PatriciaIndex::KeyHits& found, int32_t hitValue, bool loose) {
        bool going = true;
        if (held->TakeKey(found.values, hitValue, loose, going) >= 0) {
            stopped = !going;
            return;
        }
        held->BeginKey(found.values, loose);
        for (uint32_t i = 0; i < found.count && !stopped; ++i) {
            if (const JDRecord* copy = HeldRecord(held, found.values[i], loose)) {
                stopped = !held->Take(*copy, hitValue);
            } else if (ReadRecordInto(found.values[i], record)) {
                record.looseMatch = loose;
                stopped = !take(record, hitValue);
            }
        }
        held->EndKey();
    };
    if (byKey) {
        PatriciaKeys(
            *m_patricia, text,
            [&](const PatriciaIndex::KeyHits& found) {
                if (!stopped) {
                    takeKey(found, static_cast<int32_t>(found.length), false);
                }
            },
            &plainStop);
    } else {
        PatriciaHits(
            *m_patricia, text, PatriciaIndex::kPrefixes,
            [&](const PatriciaHit& hit) {
                if (stopped) {
                    return;
                }
                if (const JDRecord* copy = HeldRecord(held, hit.value, false)) {
                    stopped = !held->Take(*copy, static_cast<int32_t>(hit.length));
                } else if (ReadRecordInto(hit.value, record)) {
                    stopped = !take(record, static_cast<int32_t>(hit.length));
                }
            },
            &plainStop);
    }
    if (stopped) {
        return false;
    }
    if (LeadingCharWalk(text, record, take, stopped, held)) {
        if (byKey && !stopped) {
            held->Decided(JDHeldRecords::kAllDecided);
        }
        return !stopped;
    }
    static thread_local NormalisedText kept;
    NormalisedText fresh;
    NormalisedText& forms = kept.busy ? fresh : kept;
    forms.SetText(text);
    struct Busy {
        NormalisedText& forms;
        explicit Busy(NormalisedText& f) : forms(f) { forms.busy = true; }
        ~Busy() { forms.busy = false; }
    } busy(forms);
    // Both forms keep the text as it is up to its first character they may change. When the walk of
    // the text stopped before that, so do the walks of the forms, and every key they find ends where
    // they report none (see the passes below): the hits are the text's own, decided by the bytes up
    // to the end of the character the walk could not follow.
    const bool plainDecides = plainStop < text.size() &&
                              (forms.firstNormalizable < 0 || static_cast<std::size_t>(forms.firstNormalizable) > plainStop);
    // The hits are decided by the bytes each walk read: the text's up to the byte its walk could not
    // follow, and a form's as far as they decide the form up to the byte its walk could not follow.
    // Where a pass is passed over, its walk would find only keys it reports none of.
    // (Where they may depend on where the text ends, the normalising functions answer npos, which is
    // kAllDecided.)
    static_assert(JDHeldRecords::kAllDecided == std::string::npos);
    std::size_t decided = JDTextDecidedBy(text, plainStop);
    // Tells the characters the keys go on with after the first bytes of walked, the text or its
    // form, that stand for the first before bytes of the text. They are told even where they are many,
    // as after a first character: the holder tells a key's next character from them in one probe, and
    // a list kept before a first character's next one serves the most keys.
    auto tellBefore = [&](std::size_t before, const std::string& walked, std::size_t walkedBytes, bool widened) {
        constexpr std::size_t kMaxToldCharacters = 4096;
        static thread_local std::vector<uint16_t> taken;
        taken.clear();
        if (before > 0 && m_patricia->TrieNextPairs(walked, walkedBytes, taken, kMaxToldCharacters)) {
            held->DecidedBefore(before, taken, widened);
        }
    };
    if (byKey && plainDecides) {
        held->Decided(decided);
        // The walk stopped in the last character of those bytes, which no key goes on with; it is a
        // double-byte one, as every character up to it is.
        if (decided != std::string::npos) {
            tellBefore(decided - 2, text, decided - 2, false);
        }
    }
    // A query of double-byte characters alone, none of them a blank, normalises to itself.
    const int lastPass = plainDecides || forms.firstNormalizable < 0 ? 0 : (options & JDQuery::kRemoveBlanks) != 0 ? 2 : 1;
    std::size_t formStop = std::string::npos;  // of the first pass's walk
    for (int pass = 1; pass <= lastPass; ++pass) {
        // The text and its mode-0 form agree up to the first change: when the walk of the text
        // stopped before it, the form's walk stops at the same byte, and every key it finds ends
        // before the change, where the pass reports none.
        if (pass == 1 && plainStop != std::string::npos && static_cast<int64_t>(plainStop) < forms.FirstChange()) {
            continue;
        }
        if (byKey) {
            // The walk of a form seldom goes far into it: the form is made for as much of the text as
            // the walk reads. Where the walk stops inside it, the whole form's walk stops at the same
            // byte with the same keys, and a change after the part made lies after every key found,
            // where the pass reports none.
            static thread_local std::vector<PatriciaIndex::KeyHits> keptKeys;
            std::vector<PatriciaIndex::KeyHits> keys;
            keys.swap(keptKeys);
            const NormalisedText::Form* form = nullptr;
            std::size_t stop = 0;
            for (std::size_t need = kFirstFormBytes;; need *= 2) {
                form = &forms.Cover(pass == 2, need);
                m_patricia->SearchTrieKeys(form->key, PatriciaIndex::kPrefixes, keys, stop);
                if (form->covered >= text.size() || stop < form->key.size()) {
                    break;
                }
            }
            decided = stop < form->key.size()
                          ? std::max(decided, JDNormalizedFormDecidedBy(text, form->positions, stop, pass == 2))
                          : JDHeldRecords::kAllDecided;
            if (pass == 1 && stop < form->key.size()) {
                formStop = stop;
            }
            const std::vector<int32_t>& positions = form->positions;
            const int32_t r = form->first;
            if (r >= (pass == 1 ? 0 : 1)) {
                for (const PatriciaIndex::KeyHits& found : keys) {
                    if (stopped || found.length >= positions.size() || positions[found.length] <= r) {
                        continue;
                    }
                    takeKey(found, positions[found.length], pass == 2);
                }
            }
            keys.clear();
            keptKeys.swap(keys);
            if (stopped) {
                return false;
            }
            continue;
        }
        const NormalisedText::Form& form = forms.Get(pass == 2);
        const std::string& normalised = form.key;
        const std::vector<int32_t>& positions = form.positions;
        const int32_t r = form.first;
        if (r < (pass == 1 ? 0 : 1)) {
            continue;
        }
        const bool ok = PatriciaHits(*m_patricia, normalised, PatriciaIndex::kPrefixes, [&](const PatriciaHit& hit) {
            if (stopped || hit.length >= positions.size() || positions[hit.length] <= r) {
                return;
            }
            if (const JDRecord* copy = HeldRecord(held, hit.value, pass == 2)) {
                stopped = !held->Take(*copy, positions[hit.length]);
            } else if (ReadRecordInto(hit.value, record)) {
                record.looseMatch = pass == 2;
                stopped = !take(record, positions[hit.length]);
            }
        });
        if (stopped) {
            return false;
        }
        if (!ok) {
            return true;
        }
    }
    if (byKey && !plainDecides) {
        held->Decided(decided);
        // The first pass's walk stopped in the form of a character that the forms of the ones before it
        // do not depend on. A text that goes on from those with another character gets the same hits
        // when the keys do not go on with its form: its walks and the text's take the same bytes as far
        // as they go, and the second pass, with no blank among those characters, walks the same form
        // and reports none of the keys found there.
        const NormalisedText::Form& form = forms.forms[0];
        std::size_t formStart = 0;
        const std::size_t before =
            formStop != std::string::npos
                ? JDNormalizedFormBefore(text, form.positions, formStop, lastPass == 2, formStart)
                : std::string::npos;
        if (before != std::string::npos && plainStop < before && forms.FirstChange() >= 0 &&
            static_cast<std::size_t>(forms.FirstChange()) < before) {
            tellBefore(before, form.key, formStart, true);
        }
    }
    return true;
}

bool JDFile::VisitExact(const std::string& key, JDRecord& record, JDHitVisit visit)
{
    if (m_indexKind != kPatriciaIndex || !IsOpen()) {
        return JDBase::VisitExact(key, record, visit);
    }
    bool stopped = false;
    PatriciaHits(*m_patricia, key, PatriciaIndex::kExact, [&](const PatriciaHit& hit) {
        if (!stopped && ReadRecordInto(hit.value, record)) {
            stopped = !visit(record, static_cast<int32_t>(hit.length));
        }
    });
    return !stopped;
}

bool JDFile::VisitPrefixes(const std::string& key, int32_t options, JDRecord& record, JDHitVisit visit,
                           JDHeldRecords* held)
{
    if (m_indexKind != kPatriciaIndex || !IsOpen()) {
        return JDBase::VisitPrefixes(key, options, record, visit);
    }
    return PatriciaPrefixWalk(
        key, options, record, [&](JDRecord& hit, int32_t value) { return visit(hit, value); }, held);
}

void JDFile::HashPrefixHits(JDQuery& query)
{
    std::string text = query.Key();
    std::vector<int32_t> positions;
    std::size_t start = 0;
    const int lastPass = (query.Options() & JDQuery::kRemoveBlanks) != 0 ? 2 : 1;
    for (int pass = 0; pass <= lastPass; ++pass) {
        if (pass > 0) {
            std::string normalised;
            const int32_t r = JDNormalizeKeyMode(query.Key(), normalised, positions, pass == 2);
            if (r == -1 || normalised == text || (pass == 2 && r == 0)) {
                continue;
            }
            text = normalised;
            start = static_cast<std::size_t>(r);
        }
        for (std::size_t end = start; end < text.size();) {
            end += CharLength(text, end);
            JDQuery prefix(text.substr(0, end), 0);
            while (auto record = FindExact(prefix)) {
                const int32_t length = pass == 0 ? static_cast<int32_t>(end) : positions[end];
                record->looseMatch = pass == 2;
                query.AddHit(std::move(record), length);
            }
        }
    }
}

std::unique_ptr<JDRecord> JDFile::FindPrefixes(JDQuery& query)
{
    if (query.TakeRestart() && IsOpen()) {
        if (m_indexKind == kPatriciaIndex) {
            PatriciaPrefixHits(query);
        } else if (m_indexKind == kHashIndex) {
            HashPrefixHits(query);
        } else if (m_indexKind == kWordList) {
            JDWordListSearch(*m_wordList, m_lock, CodeTable(), query.Key(), query, true);
        }
    }
    return query.PopHit();
}

bool JDFile::IndexInsert(const JDRecord& record, uint32_t offset, bool front)
{
    const uint32_t value = IndexValue(offset);
    auto insert = [&](const std::string& key, bool atFront) {
        if (m_indexKind == kHashIndex) {
            return m_hash->Insert(key, value) == 0;
        }
        if (m_indexKind == kPatriciaIndex) {
            return m_patricia->Insert(PatriciaKey(key), value, atFront);
        }
        return false;
    };
    if (!insert(record.key, !front)) {
        return false;
    }
    if (record.IsSlashHeadword()) {
        return true;
    }
    for (const std::string& headword : record.headwords) {
        if (!insert(headword, false)) {
            return false;
        }
    }
    return true;
}

bool JDFile::IndexRemove(const JDRecord& record)
{
    const uint32_t value = IndexValue(record.offset);
    auto remove = [&](const std::string& key) {
        if (m_indexKind == kHashIndex) {
            m_hash->Remove(key, value);
        } else if (m_indexKind == kPatriciaIndex) {
            m_patricia->Remove(PatriciaKey(key), value);
        }
    };
    remove(record.key);
    for (const std::string& headword : record.headwords) {
        remove(headword);
    }
    return m_indexKind == kHashIndex || m_indexKind == kPatriciaIndex;
}

bool JDFile::AddRecord(JDRecord& record)
{
    if (!IsOpen() || m_readOnly || record.codeTable != &CodeTable() || !record.Append(m_value)) {
        return false;
    }
    ++m_value.Header().entryCount;
    m_value.MarkHeaderDirty();
    if (m_autoflush && !Flush()) {
        return false;
    }
    if (IndexInsert(record, record.offset, true)) {
        return true;
    }
    // Take back the half-indexed entry so that index and file agree.
    IndexRemove(record);
    if (record.MarkDeleted(m_value)) {
        --m_value.Header().entryCount;
    }
    return false;
}

bool JDFile::DeleteRecord(JDRecord& record)
{
    if (!IsOpen() || m_readOnly || !record.MarkDeleted(m_value)) {
        return false;
    }
    --m_value.Header().entryCount;
    m_value.MarkHeaderDirty();
    if (m_autoflush && !Flush()) {
        return false;
    }
    return IndexRemove(record);
}

bool JDFile::ReplaceRecord(JDRecord& record)
{
    if (!IsOpen() || m_readOnly) {
        return false;
    }
    std::unique_ptr<JDRecord> stored = ReadRecordAt(IndexValue(record.offset));
    if (!stored) {
        return false;
    }
    if (record.codeTable == nullptr) {
        record.codeTable = &CodeTable();
    }
    if (m_indexKind == kHashIndex) {
        // Index the new keys first: a key the index refuses leaves the stored entry untouched.
        if (!IndexInsert(record, record.offset, true)) {
            IndexRemove(record);
            return false;
        }
        if (record.Rewrite(m_value)) {
            IndexRemove(*stored);
            return !m_autoflush || Flush();
        }
        IndexRemove(record);
    }
    // Too long for its place (or a Patricia index): the new record goes to the end first.
    JDRecord replacement = record;
    if (!AddRecord(replacement)) {
        return false;
    }
    record.offset = replacement.offset;
    record.capacity = replacement.capacity;
    return DeleteRecord(*stored);
}

bool JDFile::Flush()
{
    if (!IsOpen()) {
        return false;
    }
    if (m_readOnly) {
        return true;
    }
    if (!m_value.SaveCodeTable()) {
        return false;
    }
    if (!m_value.WriteHeader()) {
        return false;
    }
    return !m_autoflush || m_value.Flush();
}

bool JDFile::SetTitle(const std::string& title)
{
    if (!IsOpen() || m_readOnly) {
        return false;
    }
    char* field = m_value.Header().title;
    std::memset(field, 0, JDValueLayout::kTitleSize);
    std::memcpy(field, title.data(), std::min<std::size_t>(title.size(), JDValueLayout::kTitleSize));
    return m_value.WriteHeader() && m_value.Flush();
}

void JDFile::GetBaseName(std::string& out) const
{
    const std::size_t slash = m_basePath.find_last_of("/\\");
    out = slash == std::string::npos ? m_basePath : m_basePath.substr(slash + 1);
}

void JDFile::GetTitle(std::string& out) const
{
    const char* title = m_value.Header().title;
    if (title[0] == '\0') {
        GetBaseName(out);
        return;
    }
    out.assign(title, strnlen(title, JDValueLayout::kTitleSize));
}

bool JDFile::IsSamePath(const std::string& name) const
{
    return JDStripDictExtension(name) == m_basePath;
}

int32_t JDFile::ChooseIndexKind(const std::string& base)
{
    if (std::FILE* idp = std::fopen((base + ".idp").c_str(), "rb")) {
        std::fclose(idp);
    } else {
        return kHashIndex;
    }
    const int64_t idx = ModificationTimeOf(base + ".idx");
    if (idx == 0) {
        return kPatriciaIndex;
    }
    const int64_t jdc = ModificationTimeOf(base + ".jdc");
    const int32_t toIdp = static_cast<int32_t>(jdc - ModificationTimeOf(base + ".idp"));
    const int32_t toIdx = static_cast<int32_t>(jdc - idx);
    const bool idpStale = toIdp > kOneDay || toIdp < -kOneDay;
    const bool idxFresh = toIdx < kOneDay && toIdx > -kOneDay;
    return (idpStale && idxFresh) ? kHashIndex : kPatriciaIndex;
}

int JDFile::GetKindOfFile(const std::string& path)
{
    JDFile file;
    if (!file.Open(path, "r", 0, true, 0)) {
        return -1;
    }
    return file.Kind();
}

bool JDFile::ReindexAll()
{
    JDFileScan scan;
    scan.Start(*this);
    JDRecord record;
    while (scan.Next(record)) {
        if (!IndexInsert(record, record.offset, true)) {
            return false;
        }
    }
    return true;
}

bool JDFile::CountRecords(int32_t& headwords, int32_t& translations)
{
    headwords = 0;
    translations = 0;
    if (!IsOpen()) {
        return false;
    }
    JDFileScan scan;
    scan.Start(*this);
    JDRecord record;
    while (scan.Next(record)) {
        headwords += static_cast<int32_t>(record.headwords.size()) + 1;
        std::size_t at = 0;
        int32_t value = 0;
        std::string text;
        for (int kind = record.NextTokenAt(at, value, text); kind != JDTokenEnd && kind != JDTokenDamaged;
             kind = record.NextTokenAt(at, value, text)) {
            translations += kind == JDTokenCode && value == JDCodeYakuBegin;
        }
    }
    return scan.Error() == 0;
}

namespace {

class PatriciaHitFuncC : public PatriciaHitFunc {
public:
    bool operator()(const PatriciaKey& key, uint32_t) override
    {
        if (keys == 0 || key.View() != previous) {
            previous.assign(key.View());
            ++keys;
        }
        ++hits;
        return true;
    }
    std::string previous;
    int32_t keys = 0;
    int32_t hits = 0;
};

}  // namespace

bool JDFile::CountPatriciaKeys(int32_t& keys, int32_t& hits)
{
    if (m_indexKind != kPatriciaIndex) {
        return false;
    }
    PatriciaHitFuncC counter;
    m_patricia->SearchNode(PatriciaKey(std::string_view()), PatriciaIndex::kExtensions, counter);
    keys = counter.keys;
    hits = counter.hits;
    return true;
}

bool JDFile::RebuildIndex(const std::string& path, int32_t countHint, int32_t kind)
{
    if (kind != kHashIndex && kind != kPatriciaIndex) {
        return false;
    }
    // The new index replaces the old one in place: not while another opener reads the dictionary
    // through a mapping. (Without the right to write the value file nothing is guarded.)
    std::FILE* guard = OpenSharedFile(JDStripDictExtension(path) + ".jdc", "r+b", FileShare::All);
    const bool refused = guard != nullptr && !HoldForShrinking(guard);
    struct GuardCloser {
        std::FILE* stream;
        ~GuardCloser()
        {
            if (stream != nullptr) {
                std::fclose(stream);
            }
        }
    } closer{guard};
    if (refused) {
        return false;
    }
    JDFile file;
    if (!file.Open(path, "R", 0, false, 0)) {
        return false;
    }
    file.m_indexKind = kind;
    if (kind == kPatriciaIndex) {
        file.m_patricia = std::make_unique<PatriciaIndex>();
        const bool ok = file.m_patricia->Open(file.m_basePath, file.Kind() == 1 ? 'W' : 'w') && file.ReindexAll();
        return file.m_patricia->Close() && ok;
    }
    int attempts = countHint > 0 ? 1 : kHashAttempts;
    int32_t size = std::max(countHint > 0 ? countHint : file.EntryCount(), kMinHashSize);
    for (;;) {
        file.m_hash = std::make_unique<JDHashIndex>();
        if (file.m_hash->Open(file.m_basePath, "w", size, true, false) != 0) {
            return false;
        }
        const bool ok = file.ReindexAll();
        if (file.m_hash->Close() != 0 || !ok) {
            return false;
        }
        if (--attempts == 0) {
            return true;
        }
        JDHashIndex check;
        if (check.Open(file.m_basePath, "r", 0, false, false) != 0) {
            return false;
        }
        const uint64_t tableEnd = JDHashIndex::kTableOffset + 4ull * static_cast<uint32_t>(check.TableSize());
        check.Close();
        std::error_code ec;
        if (fs::file_size(file.m_basePath + ".idx", ec) <= tableEnd || ec) {
            return true;
        }
        size += kHashGrowth;
    }
}

void JDFileScan::Start(JDFile& file)
{
    m_file = &file;
    m_offset = file.m_value.Header().codeTableOffset;
    m_error = 0;
}

bool JDFileScan::Next(JDRecord& record)
{
    if (m_file == nullptr || !m_file->IsOpen()) {
        return false;
    }
    const uint32_t codeTableOffset = m_file->m_value.Header().codeTableOffset;
    for (;;) {
        if (!record.Read(m_file->m_value, m_offset)) {
            uint64_t length = 0;
            if (m_file->m_value.ValueLength(length) && m_offset < length) {
                m_error = kErrScan;
            }
            return false;
        }
        const uint32_t at = m_offset;
        m_offset += record.capacity;
        if (!record.deleted && at != codeTableOffset) {
            return true;
        }
    }
}

std::string JDStripDictExtension(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.size() - dot != 4) {
        return path;
    }
    std::string extension = path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return (extension == ".jdc" || extension == ".idx" || extension == ".idp") ? path.substr(0, dot) : path;
}

std::string JDMakePath(const std::string& base, const std::string& extension)
{
    return base + extension;
}

bool JDDeleteFile(const std::string& path, bool strict)
{
    std::error_code ec;
    if (fs::remove(path, ec)) {
        return true;
    }
    return !ec && !strict;
}

bool JDDeleteDictionaryFiles(const std::string& name)
{
    const std::string base = JDStripDictExtension(name);
    for (const char* extension : {".jdc", ".idx", ".idp", PatriciaFormat::kTrieExtension}) {
        if (!JDDeleteFile(base + extension, false)) {
            return false;
        }
    }
    return true;
}
