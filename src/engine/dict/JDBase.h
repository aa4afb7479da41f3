#pragma once

// The abstract dictionary: every dictionary the engine reads or writes hands
// out its words as stored records through these operations. A search runs
// when its query restarts and then hands out one hit per call; the caller owns
// every record it receives.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "dict/JDRecord.h"

// One search in progress.
class JDQuery {
public:
    // Option bit 0: a prefix search also tries the query with blanks removed.
    static constexpr int32_t kRemoveBlanks = 1;

    // An empty query does not search until its key is set.
    JDQuery() = default;
    JDQuery(std::string key, int32_t options) { SetKey(std::move(key), options); }

    // Sets the key and restarts; a negative options value keeps the options.
    void SetKey(std::string key, int32_t options);
    // Drops the hits not handed out and searches again on the next call.
    void Restart();
    void ClearHits()
    {
        hits_.clear();
        next_ = 0;
    }
    void AddHit(std::unique_ptr<JDRecord> record, int32_t value);
    // Takes the first hit off the list (null when empty) and remembers its value.
    std::unique_ptr<JDRecord> PopHit();
    // True once after each restart: the caller runs its search then.
    bool TakeRestart();

    const std::string& Key() const { return key_; }
    int32_t Options() const { return options_; }
    int32_t LastHitValue() const { return lastHitValue_; }
    size_t PendingHits() const { return hits_.size() - next_; }

private:
    std::string key_;
    // Hits are handed out from next_ on; a vector allocates nothing until the first hit, where a
    // deque would allocate for every query made.
    std::vector<std::pair<std::unique_ptr<JDRecord>, int32_t>> hits_;
    size_t next_ = 0;
    bool restart_ = false;
    int32_t lastHitValue_ = 0;
    int32_t options_ = 0;
};

// A call of a function object that the caller keeps alive for as long as the reference is used
// (the arguments of a call, typically a lambda); copying costs nothing and allocates nothing.
template <typename Signature>
class JDFunctionRef;

template <typename R, typename... Args>
class JDFunctionRef<R(Args...)> {
public:
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, JDFunctionRef>>>
    JDFunctionRef(F&& function)  // NOLINT: converts like std::function
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(function)))),
          call_([](void* object, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(object))(std::forward<Args>(args)...);
          })
    {
    }
    R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

private:
    void* object_;
    R (*call_)(void*, Args...);
};

// Receives one hit of a visiting search: the record, valid only during the call, and the hit value
// (what JDQuery::LastHitValue answers after the same hit). Answers whether the search goes on.
using JDHitVisit = JDFunctionRef<bool(const JDRecord& record, int32_t hitValue)>;

// Records a visiting caller already holds from an earlier read of a read-only file. Find gives the
// caller's copy of the record at a value-file offset as a hit of that looseness, or null (the record
// is then read and visited as usual); Take receives a hit of a held record in place of the visit and
// answers whether the search goes on. Reading a record costs more than finding it in the index.
//
// A read-only file may also hand the hits of one key at once: key names the key's records for as long
// as the file is open (the same key always gives the same records, in the same order), and all its
// hits have one hit value and looseness. TakeKey answers how many hits the caller took for the key
// from what it keeps (going tells whether the search goes on), or -1 when it keeps none: the hits
// then come one at a time between BeginKey and EndKey, so that the caller may keep them.
//
// A file that hands keys also tells, once in each walk, how much of the text decides its hits
// (Decided): any text that begins with those bytes gets the same hits from the file for as long as
// it stays open; kAllDecided when they may depend on all of the text and on where it ends. A memory
// dictionary tells the same for as long as its records stay the same (JDMemory::ChangeCount).
//
// A file's hits seldom depend on the last of those bytes' characters itself, only on the file having
// no key that goes on with it: where that holds, the file also tells DecidedBefore, with the bytes
// before that character and the double-byte characters (lead * 256 + trail, in increasing order) its
// keys go on with from there. Any text that begins with those bytes and goes on with another
// double-byte character, not the full-width space, gets the same hits from the file for as long as it
// stays open; where widened is set, so does one that goes on with a one-byte character other than the
// space whose full-width form (JDFullWidthForm) is not among them.
class JDHeldRecords {
public:
    static constexpr std::size_t kAllDecided = static_cast<std::size_t>(-1);

    virtual ~JDHeldRecords() = default;
    virtual const JDRecord* Find(uint32_t offset, bool loose) = 0;
    virtual bool Take(const JDRecord& held, int32_t hitValue) = 0;
    virtual int32_t TakeKey(const void* /*key*/, int32_t /*hitValue*/, bool /*loose*/, bool& /*going*/) { return -1; }
    virtual void BeginKey(const void* /*key*/, bool /*loose*/) {}
    virtual void EndKey() {}
    virtual void Decided(std::size_t /*bytes*/) {}
    virtual void DecidedBefore(std::size_t /*bytes*/, std::span<const uint16_t> /*taken*/, bool /*widened*/) {}
};

class JDWordLookup;

class JDBase {
public:
    virtual ~JDBase() = default;

    // Next record whose key or one of whose headwords equals the query text.
    virtual std::unique_ptr<JDRecord> FindExact(JDQuery& query) = 0;
    // Next record whose key is a prefix of the query text; the hit value is
    // the matched length in bytes.
    virtual std::unique_ptr<JDRecord> FindPrefixes(JDQuery& query) = 0;
    // The visiting forms of FindExact and FindPrefixes: the same hits in the same order, handed to
    // visit one at a time. A dictionary may read them into record, the caller's buffer, instead of
    // allocating one for each. False when visit stopped the search.
    virtual bool VisitExact(const std::string& key, JDRecord& record, JDHitVisit visit);
    // held, when given, is asked before a record of a read-only file is read.
    virtual bool VisitPrefixes(const std::string& key, int32_t options, JDRecord& record, JDHitVisit visit,
                               JDHeldRecords* held = nullptr);
    // Next record that is a dictionary form of the look-up's word; one shared
    // implementation over FindExact (dict/JDWordLookup.h).
    virtual std::unique_ptr<JDRecord> FindWord(JDWordLookup& lookup);
    // Marks the stored record deleted and drops it from the index.
    virtual bool DeleteRecord(JDRecord& record) = 0;
    // Deletes every record that is a dictionary form of word; classCode -1 =
    // any. The number deleted, or -2004 when a deletion fails. Shared over
    // FindExact and DeleteRecord (dict/JDWordLookup.h).
    virtual int32_t DeleteWord(const std::string& word, int32_t classCode, int32_t conjCode);
    // Writes pending changes and closes; false when writing failed.
    virtual bool Close() = 0;
    virtual uint32_t IdentityHook(uint32_t value) = 0;

    int32_t ErrorCode() const { return errorCode_; }

protected:
    int32_t errorCode_ = 0;
};
