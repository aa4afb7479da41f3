#pragma once

#include "base/LargePageAllocator.h"
#include "morph/MorphCandidate.h"
#include "morph/MorphLookupCache.h"
#include "text/SJISText.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the dictionary step read of a look-up key while it made the words of one position: the first
// bytes, a least size, or the whole key once it looked at where the key ends. Another key that agrees
// on all of it makes the same words from the same hits.
class MorphKeyReach {
public:
    explicit MorphKeyReach(std::string_view key) : m_size(key.size()) {}
    // The first bytes were read (bytes is at most the key's size).
    void Read(std::size_t bytes)
    {
        if (bytes > m_bytes)
            m_bytes = bytes;
    }
    // The key was found to hold at least size bytes (at most the key's size).
    void Need(std::size_t size)
    {
        if (size > m_need)
            m_need = size;
    }
    // Where the key ends was seen.
    void End() { m_end = true; }

    // Another key agrees when its first ComparedBytes are the key's and it holds at least LeastSize
    // bytes; once the end was seen, only the key itself agrees.
    std::size_t ComparedBytes() const { return m_end ? m_size : m_bytes; }
    std::size_t LeastSize() const { return m_end ? m_size : (m_need > m_bytes ? m_need : m_bytes); }
    bool SawEnd() const { return m_end; }

private:
    std::size_t m_size = 0;
    std::size_t m_bytes = 0;
    std::size_t m_need = 0;
    bool m_end = false;
};

// The words the dictionary step made at a position from one list of look-up hits: the cells it made
// there, the candidates of each cell in order, and the words it attached to the position. They follow
// from the hits, the bytes of the key the step read (MorphKeyReach) and whether blanks follow the
// cells alone, where nothing else is in play (no word cost rules): kept, they are made again as plain
// copies wherever the same hits come back over the same bytes, instead of being found, priced and
// merged hit by hit.
//
// Only hits kept across sentences are served, told apart by the records and entries they point at,
// and only while the look-up cache's epoch (MorphLookupCache::KeptEpoch) says those stay where they
// are. Not thread-safe: one per lattice.
class MorphHitWords {
public:
    struct Word {
        std::int32_t length = 0;  // of the word and its cell
        std::uint32_t surfaceBytes = 0;  // the surface is the first bytes of the key
        MorphCandidate::BorrowedForm form;
        std::uint32_t merged = 0;  // the first of its merged entries
        std::uint32_t mergedCount = 0;
    };
    struct Attached {
        std::int32_t length = 0;
        const JDEntry* entry = nullptr;
    };
    // A cell made, and whether blanks followed it: then the bytes read hold them and what ends them.
    struct Cell {
        std::int32_t length = 0;
        bool blanksAfter = false;
    };
    // What the step made. The spans stay valid until the next Keep or Clear.
    struct Made {
        std::span<const Cell> cells;  // every cell made, by length
        std::span<const Word> words;          // cell by cell, in the cell's order
        std::span<const JDEntry* const> merged;
        std::span<const Attached> attached;
        std::span<const JDEntry* const> MergedOf(const Word& word) const
        {
            return merged.subspan(word.merged, word.mergedCount);
        }
    };
    // What Keep takes, filled by the caller.
    struct Words {
        std::vector<Cell> cells;
        std::vector<Word> words;
        std::vector<const JDEntry*> merged;
        std::vector<Attached> attached;
        void Clear();
    };

    // How the look-up cache names a list of hits it keeps across sentences
    // (MorphLookupCache::LastKeptList, KeptListsEpoch): kept words are found for it by that name
    // without looking at the hits. number is kNotKeptList for any other list.
    struct KeptList {
        std::uint32_t number = MorphLookupCache::kNotKeptList;
        std::uint64_t epoch = 0;
    };

    // Whether the words of hits may be kept: every hit is kept across sentences and is skipped, an
    // ordinary word of one entry or a word attached to its position.
    static bool Keepable(std::span<const MorphLookupHit> hits);
    // The first words kept for hits (named kept by the look-up cache) in context over key that accept
    // takes, or null (always for hits that are not keepable). context: what besides the hits and the
    // key decided the words (the caller's look-up options, say); lists asked in a context below
    // kContexts are found by their name alone. epoch: the look-up cache's KeptEpoch; kept words of an
    // earlier epoch are dropped.
    // Asked at nearly every position of every sentence: accept is called inline.
    template <typename Accept>
    const Made* Find(std::span<const MorphLookupHit> hits, const KeptList& kept, std::uint64_t context,
                     std::string_view key, std::uint64_t epoch, Accept accept)
    {
        ByKept* const known = KnownByName(kept, context, epoch);
        const std::uint32_t l = known != nullptr ? known->lists[context] : LookUpList(hits, kept, context, epoch);
        if (l == kNone)
            return nullptr;
        // A name mostly comes back over the bytes it came over last: that text is tried first, in
        // place of the list's shapes and their slots.
        if (known != nullptr && known->lastText[context] != kNone) {
            const TextHead& text = FetchText(known->lastText[context]);
            const std::size_t bytes = BytesOf(text.shape);
            if (key.size() >= bytes && key.size() >= text.leastSize &&
                (!(text.shape & kExactShape) || key.size() == bytes) && SameBytes(text, key) &&
                accept(MadeOf(text))) {
                m_served = known->lastText[context];
                return &m_made;
            }
        }
        const List& list = m_lists[l];
        // The shapes come from the fewest bytes up: the hash of the key's first bytes grows with them.
        std::size_t bytesHash = kBytesSeed;
        std::size_t hashed = 0;
        for (std::uint32_t s = 0; s < list.shapeCount; ++s) {
            const Shape shape = list.shapes[s];
            const std::size_t bytes = BytesOf(shape);
            if (key.size() < bytes)
                break;
            if ((shape & kExactShape) && key.size() != bytes)
                continue;
            bytesHash = ExtendHash(bytesHash, key.substr(hashed, bytes - hashed));
            hashed = bytes;
            const TextHead* text = FindText(l, shape, bytesHash, key);
            if (text != nullptr && accept(MadeOf(*text))) {
                m_served = UnitOf(*text);
                if (known != nullptr)
                    known->lastText[context] = m_served;
                return &m_made;
            }
        }
        return nullptr;
    }
    // What FindByStretch looks a key's first stretch up by in one context (Stretch): its bytes and
    // tag, and the bucket they fall in. The lattice works it out once for each position's key, where
    // it fetches the key's bucket ahead, and hands it to the look-up and the fetches that follow.
    struct StretchProbe {
        std::uint64_t bytes = 0;
        std::uint32_t tag = 0;
        std::uint32_t bucket = 0;
    };
    static StretchProbe Stretch(std::string_view key, std::uint64_t context)
    {
        const StretchWay way = StretchTag(key, context);
        return StretchProbe{way.bytes, way.tag, static_cast<std::uint32_t>(StretchBucketOf(way))};
    }
    // The first words KeepByStretch kept for keys in context of key's first stretch (the look-up
    // cache's kStretchBytes, and whether the key goes on past them or where it ends) that serve key
    // and that accept takes; or null. Found with one probe, before key is looked up: every key of a
    // stretch that decided its kept list takes a list of the same hits, for as long as the look-up
    // cache's kept lists serve the set and stay those of keptListsEpoch. epoch: the look-up cache's
    // KeptEpoch.
    template <typename Accept>
    const Made* FindByStretch(std::string_view key, std::uint64_t context, std::uint64_t epoch,
                              std::uint64_t keptListsEpoch, Accept accept)
    {
        return FindByStretch(key, context, Stretch(key, context), epoch, keptListsEpoch, accept);
    }
    // FindByStretch with the probe of key in context (Stretch) worked out already.
    template <typename Accept>
    const Made* FindByStretch(std::string_view key, std::uint64_t context, const StretchProbe& probe,
                              std::uint64_t epoch, std::uint64_t keptListsEpoch, Accept accept)
    {
        if (epoch != m_epoch || keptListsEpoch != m_stretchEpoch || m_stretches.empty() || context >= kContexts)
            return nullptr;
        const StretchBucket& bucket = m_stretches[probe.bucket];
        for (const StretchWay& way : bucket.ways) {
            if (way.bytes != probe.bytes || way.tag != probe.tag)
                continue;
            const TextHead& text = FetchText(way.text);
            const std::size_t bytes = BytesOf(text.shape);
            // The way's bytes are the first ones of a key that the text served: the key agrees on them.
            if (key.size() >= bytes && key.size() >= text.leastSize &&
                (!(text.shape & kExactShape) || key.size() == bytes) &&
                SameBytes(text, key, MorphLookupCache::kStretchBytes) && accept(MadeOf(text)))
                return &m_made;
        }
        return nullptr;
    }
    // Fetches the bucket FindByStretch reads for the probe's key, well before it is asked: the
    // lattice asks it for every position of a text at once, so that the reads of the buckets, which
    // lie in several megabytes, overlap. Then, a key or two before the key is asked about, the text
    // its way names (PrefetchStretchText). Neither changes anything; both are always inlined, since
    // the compiler drops a call to a function whose only effects are prefetches.
    [[gnu::always_inline]] void PrefetchStretch(const StretchProbe& probe) const
    {
        if (!m_stretches.empty())
            __builtin_prefetch(&m_stretches[probe.bucket]);
    }
    [[gnu::always_inline]] void PrefetchStretchText(const StretchProbe& probe) const
    {
        if (m_stretches.empty())
            return;
        for (const StretchWay& way : m_stretches[probe.bucket].ways) {
            if (way.bytes == probe.bytes && way.tag == probe.tag) {
                const char* const head = reinterpret_cast<const char*>(m_room.data() + way.text);
                __builtin_prefetch(head);
                __builtin_prefetch(head + 64);
                __builtin_prefetch(head + 128);
                return;
            }
        }
    }
    // Keeps the words the last Find served, for key in context, to be found by key's stretch
    // (FindByStretch): the look-up cache decided the kept list of key by its stretch alone
    // (MorphLookupCache::LastDecidedByStretch) in keptListsEpoch.
    void KeepByStretch(std::string_view key, std::uint64_t context, std::uint64_t keptListsEpoch);
    // Keeps words for keepable hits (named kept) in context over key, of which reach was read.
    void Keep(std::span<const MorphLookupHit> hits, const KeptList& kept, std::uint64_t context,
              std::string_view key, const MorphKeyReach& reach, std::uint64_t epoch, const Words& words);
    void Clear();

    // Cap of the kept words: all are dropped once it is reached. A list of hits keeps texts of at most
    // kMaxShapes sizes.
    static constexpr std::size_t kMaxWords = 200000;
    static constexpr std::size_t kMaxShapes = 8;
    // The contexts a list is found in by its name alone (the others by its hits).
    static constexpr std::size_t kContexts = 8;

private:
    // What a hit is told apart by. Within an epoch a kept record stays where it is: no hit of the
    // sentence alone points at it, and the kind, looseness and entry flags of a hit are what its
    // record and entry make them.
    struct HitKey {
        const JDRecord* record = nullptr;
        const JDEntry* entry = nullptr;
        std::int32_t matchedBytes = 0;
        bool operator==(const MorphLookupHit& hit) const
        {
            return record == hit.record && entry == hit.entry && matchedBytes == hit.matchedBytes;
        }
    };
    // The size of the compared bytes of a text, with kExactShape set when the key ends there.
    using Shape = std::uint32_t;
    static constexpr Shape kExactShape = 0x80000000u;
    // One list of hits: the shapes of its texts from the fewest bytes up, and its keys. A cache line
    // of its own: Find reads the shapes of one at nearly every position.
    struct alignas(64) List {
        std::uint32_t shapeCount = 0;
        Shape shapes[kMaxShapes] = {};
        std::uint32_t hits = 0;  // in m_hits
        std::uint32_t hitCount = 0;
        std::uint64_t context = 0;
        std::size_t hash = 0;
    };
    // The words of one list over one text, found by the list, the shape and the bytes' hash: the
    // compared bytes of the key (its shape), the least size of a key that agrees, then in the same
    // room the bytes, cells, words, merged and attached words, each part starting on a unit
    // (PartsOf): a position served so reads one stretch of memory.
    struct TextHead {
        std::size_t hash = 0;
        std::uint32_t list = 0;
        Shape shape = 0;
        std::uint32_t leastSize = 0;
        std::uint32_t cellCount = 0;
        std::uint32_t wordCount = 0;
        std::uint32_t mergedCount = 0;
        std::uint32_t attachedCount = 0;
    };
    using Unit = std::uint64_t;
    static constexpr std::size_t UnitsOf(std::size_t bytes) { return (bytes + sizeof(Unit) - 1) / sizeof(Unit); }
    // Where each part of a text starts, in units from its head, and its units in all.
    struct TextParts {
        std::size_t bytes = 0;
        std::size_t cells = 0;
        std::size_t words = 0;
        std::size_t merged = 0;
        std::size_t attached = 0;
        std::size_t units = 0;
    };
    static TextParts PartsOf(const TextHead& text)
    {
        TextParts parts;
        parts.bytes = UnitsOf(sizeof(TextHead));
        parts.cells = parts.bytes + UnitsOf(BytesOf(text.shape));
        parts.words = parts.cells + UnitsOf(text.cellCount * sizeof(Cell));
        parts.merged = parts.words + UnitsOf(text.wordCount * sizeof(Word));
        parts.attached = parts.merged + UnitsOf(text.mergedCount * sizeof(const JDEntry*));
        parts.units = parts.attached + UnitsOf(text.attachedCount * sizeof(Attached));
        return parts;
    }
    template <typename T>
    static const T* PartAt(const TextHead& text, std::size_t units)
    {
        return reinterpret_cast<const T*>(reinterpret_cast<const Unit*>(&text) + units);
    }
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    // A slot of the texts' table: the unit a text starts at (below 2^32: the kept words are capped),
    // with its hash's high half beside it to pass other texts without reading them.
    using TextSlot = std::uint64_t;
    static constexpr TextSlot kFreeSlot = ~TextSlot{0};
    static TextSlot SlotOf(std::size_t hash, std::size_t unit)
    {
        return (static_cast<TextSlot>(hash) & 0xFFFFFFFF00000000u) | unit;
    }
    // The lists of hits of a kept look-up list, by the list's number, in each context below kContexts,
    // and the unit of the text last served for each (kNone before one was).
    struct alignas(64) ByKept {
        std::uint32_t lists[kContexts] = {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
        std::uint32_t lastText[kContexts] = {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
    };

    static std::size_t HashOf(std::span<const MorphLookupHit> hits, std::uint64_t context);
    // The hash of a text's bytes, from its first bytes' hash (kBytesSeed for none); of the list and
    // shape besides.
    static constexpr std::size_t kBytesSeed = 0xCBF29CE484222325u;
    static std::size_t ExtendHash(std::size_t hash, std::string_view bytes)
    {
        for (const char c : bytes)
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
        return hash;
    }
    static std::size_t Mix(std::size_t hash, std::uint64_t value)
    {
        return hash ^ (value + 0x9E3779B97F4A7C15u + (hash << 6) + (hash >> 2));
    }
    static std::size_t TextHash(std::size_t bytesHash, std::uint32_t list, Shape shape)
    {
        return Mix(Mix(bytesHash, list), shape);
    }
    static std::size_t BytesOf(Shape shape) { return shape & ~kExactShape; }
    // The index of the list of hits, or kNone.
    std::uint32_t FindList(std::span<const MorphLookupHit> hits, std::uint64_t context, std::size_t hash) const;
    // What is known of the list named kept in context, when it is known by its name in this epoch.
    ByKept* KnownByName(const KeptList& kept, std::uint64_t context, std::uint64_t epoch)
    {
        if (epoch != m_epoch || kept.epoch != m_byKeptEpoch || kept.number >= m_byKept.size() ||
            context >= kContexts || m_byKept[kept.number].lists[context] == kNone)
            return nullptr;
        return &m_byKept[kept.number];
    }
    // The index of the list of hits (named kept) in context, when it is not known by its name, or
    // kNone; in another epoch, kNone once everything kept is dropped.
    std::uint32_t LookUpList(std::span<const MorphLookupHit> hits, const KeptList& kept, std::uint64_t context,
                             std::uint64_t epoch);
    // The words of text, as Find hands them out.
    const Made& MadeOf(const TextHead& text)
    {
        const TextParts parts = PartsOf(text);
        m_made.cells = std::span(PartAt<Cell>(text, parts.cells), text.cellCount);
        m_made.words = std::span(PartAt<Word>(text, parts.words), text.wordCount);
        m_made.merged = std::span(PartAt<const JDEntry*>(text, parts.merged), text.mergedCount);
        m_made.attached = std::span(PartAt<Attached>(text, parts.attached), text.attachedCount);
        return m_made;
    }
    // The index of the list of hits named kept in context, as last found for it; kNone when unknown.
    std::uint32_t KnownList(const KeptList& kept, std::uint64_t context);
    void KnowList(const KeptList& kept, std::uint64_t context, std::uint32_t list);
    // The text of list with this shape over key, whose first bytes (as many as the shape holds, which
    // key holds) hash to bytesHash; or null. Inline: asked once or twice at nearly every position.
    const TextHead* FindText(std::uint32_t list, Shape shape, std::size_t bytesHash, std::string_view key) const
    {
        if (m_textSlots.empty())
            return nullptr;
        const std::size_t hash = TextHash(bytesHash, list, shape);
        const std::size_t mask = m_textSlots.size() - 1;
        const TextSlot tag = SlotOf(hash, 0);
        for (std::size_t i = hash & mask; m_textSlots[i] != kFreeSlot; i = (i + 1) & mask) {
            const TextSlot slot = m_textSlots[i];
            if ((slot & 0xFFFFFFFF00000000u) != tag)
                continue;
            const TextHead& text = FetchText(slot & 0xFFFFFFFFu);
            if (text.hash != hash || text.list != list || text.shape != shape || key.size() < text.leastSize)
                continue;
            if (SameBytes(text, key))
                return &text;
        }
        return nullptr;
    }
    // Whether key starts with the compared bytes of text (which key holds), of which the first known
    // are known to agree. A few bytes: compared in place of a call, eight at a time.
    static bool SameBytes(const TextHead& text, std::string_view key, std::size_t known = 0)
    {
        const std::size_t bytes = BytesOf(text.shape);
        const char* const kept = PartAt<char>(text, UnitsOf(sizeof(TextHead)));
        std::size_t same = known < bytes ? known : bytes;
        for (; same + sizeof(std::uint64_t) <= bytes; same += sizeof(std::uint64_t)) {
            std::uint64_t a;
            std::uint64_t b;
            std::memcpy(&a, key.data() + same, sizeof a);
            std::memcpy(&b, kept + same, sizeof b);
            if (a != b)
                return false;
        }
        while (same < bytes && key[same] == kept[same])
            ++same;
        return same == bytes;
    }
    const TextHead& TextAt(std::size_t unit) const { return *reinterpret_cast<const TextHead*>(m_room.data() + unit); }
    // TextAt for a text about to be read: the words after its head are fetched along with it
    // instead of after it.
    const TextHead& FetchText(std::size_t unit) const
    {
        const char* const head = reinterpret_cast<const char*>(m_room.data() + unit);
        __builtin_prefetch(head + 64);
        __builtin_prefetch(head + 128);
        return TextAt(unit);
    }
    std::uint32_t UnitOf(const TextHead& text) const
    {
        return static_cast<std::uint32_t>(reinterpret_cast<const Unit*>(&text) - m_room.data());
    }
    // A text served for keys of one stretch in one context: the stretch's bytes (those past the
    // key's end zero), its size up to one more than the stretch and the context with a bit that
    // tells a taken way, and the text. Keys of a stretch that go on alike for longer may take
    // different texts of their list: a way for each. In buckets of four ways, a cache line each,
    // the newest first.
    struct StretchWay {
        std::uint64_t bytes = 0;
        std::uint32_t tag = 0;
        std::uint32_t text = kNone;
    };
    struct alignas(64) StretchBucket {
        StretchWay ways[4];
    };
    static constexpr int kStretchBucketBits = 17;
    static StretchWay StretchTag(std::string_view key, std::uint64_t context)
    {
        constexpr std::size_t kBytes = MorphLookupCache::kStretchBytes;
        StretchWay tag;
        const std::size_t size = key.size() < kBytes + 1 ? key.size() : kBytes + 1;
        if (size > kBytes)
            std::memcpy(&tag.bytes, key.data(), kBytes);
        else
            for (std::size_t i = 0; i < size; ++i)
                tag.bytes |= std::uint64_t{static_cast<unsigned char>(key[i])} << (8 * i);
        tag.tag = static_cast<std::uint32_t>(size | context << 4 | 0x100u);
        return tag;
    }
    static std::size_t StretchBucketOf(const StretchWay& tag)
    {
        std::uint64_t mixed = tag.bytes ^ std::uint64_t{tag.tag} * 0x9E3779B97F4A7C15u;
        mixed = (mixed ^ mixed >> 32) * 0xFF51AFD7ED558CCDu;
        return static_cast<std::size_t>(mixed >> (64 - kStretchBucketBits));
    }
    // Puts the text at unit, of hash, into the texts' table (open-addressed, kept at most half full).
    void PlaceText(std::size_t unit, std::size_t hash);
    // Puts index, of hash, into the lists' table likewise.
    void PlaceList(std::uint32_t index, std::size_t hash);
    void Reset(std::uint64_t epoch);

    std::uint64_t m_epoch = 0;
    std::vector<std::uint32_t> m_listSlots;  // index into m_lists, kNone where free; size a power of two
    std::vector<TextSlot, LargePageAllocator<TextSlot>> m_textSlots;  // kFreeSlot where free; size a power of two
    std::vector<ByKept> m_byKept;  // by kept list number
    std::uint64_t m_byKeptEpoch = 0;  // the look-up cache's KeptListsEpoch m_byKept holds numbers of
    std::vector<List> m_lists;
    std::vector<HitKey> m_hits;
    std::vector<Unit, LargePageAllocator<Unit>> m_room;  // the texts, one after another from unit 0
    std::size_t m_textCount = 0;
    std::size_t m_wordCount = 0;
    Made m_made;
    // The unit of the text Find served last.
    std::uint32_t m_served = kNone;
    // Empty, or 2 ** kStretchBucketBits buckets, taken in the look-up cache's KeptListsEpoch
    // m_stretchEpoch and this epoch.
    std::vector<StretchBucket, LargePageAllocator<StretchBucket>> m_stretches;
    std::uint64_t m_stretchEpoch = 0;
};
