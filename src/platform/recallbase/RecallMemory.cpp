/*
 * Keeps translation units in an SQLite file and mirrors them in memory, where the unit searches
 * run without touching the database. Open checks or creates the schema and then loads the units,
 * passing each through indexUnit, as Add and AddBatch do after a successful store. m_units,
 * m_chars and m_spans run in parallel, and the look-up maps hold positions into them. Units are
 * only appended while a file is open, so a position stays valid until Close or the next Open, and
 * a higher position means a later registration.
 */
#include "recallbase/RecallMemory.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace recall {
namespace {

// Marks a file as one of our memories; a foreign SQLite file is refused.
constexpr const char* kFormat = "recallbase-1";

// One prepared statement, finalised when it goes.
class Statement {
public:
    // A failed prepare leaves a null statement: ok() answers false, step() answers SQLITE_ERROR,
    // and finalising null does nothing.
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            m_stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    void bind(int column, const std::string& text)
    {
        // Bound as a blob, so the bytes are stored and compared as they are, with no text encoding
        // assumed. SQLITE_TRANSIENT makes SQLite take its own copy, so the string may go before
        // the step.
        sqlite3_bind_blob(m_stmt, column, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    int step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    void reset()
    {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    std::string text(int column)
    {
        // SQLite gives a null pointer for a zero-length blob as well as for NULL; both become an
        // empty string.
        const void* data = sqlite3_column_blob(m_stmt, column);
        int size = sqlite3_column_bytes(m_stmt, column);
        return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
    }
    int64_t integer(int column) { return sqlite3_column_int64(m_stmt, column); }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

bool exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// In Shift-JIS the second byte of a character can equal an ASCII letter: 0x83 0x41 is one
// katakana, yet its 0x41 is also "A". A byte match starting there is no real match.
bool atBoundary(const std::string& text, size_t pos)
{
    return CutAtCharBoundary(text, pos) == pos;
}

bool containsAtBoundary(const std::string& text, const std::string& needle)
{
    // Moves on by one byte after a match inside a character, since a proper one may follow or
    // overlap it.
    for (size_t pos = text.find(needle); pos != std::string::npos; pos = text.find(needle, pos + 1)) {
        if (atBoundary(text, pos))
            return true;
    }
    return false;
}

}  // namespace

RecallMemory::~RecallMemory()
{
    Close();
}

int RecallMemory::Open(const std::string& file, bool create)
{
    Close();
    std::error_code ec;
    bool exists = std::filesystem::exists(file, ec);
    if (!exists && !create)
        return -2000;
    bool fresh = !exists;
    // SQLITE_OPEN_NOMUTEX leaves the connection without a lock of its own, so callers must not use
    // it from two threads at once.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(file.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed all
        // the same.
        sqlite3_close(m_db);
        m_db = nullptr;
        return -2000;
    }
    m_file = file;
    if (!prepareSchema(fresh) || !loadUnits()) {
        sqlite3_close(m_db);
        m_db = nullptr;
        m_units.clear();
        return -2000;
    }
    return 0;
}

bool RecallMemory::prepareSchema(bool fresh)
{
    // Waits up to 5000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(m_db, 5000);
    if (!fresh) {
        // A damaged or foreign file is refused before anything is written into it.
        Statement check(m_db, "PRAGMA quick_check");
        // quick_check answers the single row "ok" for a sound file and rows describing the
        // problems otherwise.
        if (!check.ok() || check.step() != SQLITE_ROW || check.text(0) != "ok")
            return false;
        Statement format(m_db, "SELECT value FROM meta WHERE key = 'format'");
        if (!format.ok() || format.step() != SQLITE_ROW || format.text(0) != kFormat)
            return false;
    }
    // FULL syncs the write-ahead journal at each commit, so a committed unit does not wait for a
    // later checkpoint to reach the disk.
    if (!exec(m_db, "PRAGMA journal_mode=WAL") || !exec(m_db, "PRAGMA synchronous=FULL"))
        return false;
    if (!fresh)
        return true;
    // The tables and the format row are made in one transaction. The format literal must stay
    // equal to kFormat, or a new memory would be refused at its next Open. UNIQUE is what lets Add
    // and AddBatch recognise a pair already stored.
    return exec(m_db,
                "BEGIN;"
                "CREATE TABLE meta(key TEXT PRIMARY KEY, value BLOB);"
                "CREATE TABLE units(id INTEGER PRIMARY KEY, source BLOB NOT NULL, translation BLOB NOT NULL,"
                " UNIQUE(source, translation));"
                "INSERT INTO meta(key, value) VALUES('format', 'recallbase-1');"
                "COMMIT;");
}

bool RecallMemory::loadUnits()
{
    m_units.clear();
    m_chars.clear();
    m_spans.clear();
    m_exact.clear();
    m_placeable.clear();
    m_grams.clear();
    // The order by id puts later registrations at higher positions, which FindExact and
    // FindPlaceable rely on to give the latest first.
    Statement all(m_db, "SELECT id, source, translation FROM units ORDER BY id");
    if (!all.ok())
        return false;
    int rc;
    while ((rc = all.step()) == SQLITE_ROW) {
        m_units.push_back({all.integer(0), all.text(1), all.text(2)});
        indexUnit(m_units.size() - 1);
    }
    // The loop also ends on a read error; only SQLITE_DONE means that all units were loaded.
    return rc == SQLITE_DONE;
}

// Expects the unit just appended to m_units: m_chars and m_spans grow by one here, so any other
// index would break their pairing. Positions enter each list in ascending order.
void RecallMemory::indexUnit(size_t index)
{
    const Unit& unit = m_units[index];
    uint32_t i = static_cast<uint32_t>(index);
    m_chars.push_back(SjisChars(unit.source));
    PlaceableKey key = MakePlaceableKey(unit.source);
    m_spans.push_back(std::move(key.spans));
    m_exact[unit.source].push_back(i);
    // A source without placeables stays out of m_placeable; FindExact covers it.
    if (!m_spans.back().empty())
        m_placeable[key.key].push_back(i);
    for (uint32_t gram : Bigrams(m_chars.back()))
        m_grams[gram].push_back(i);
}

void RecallMemory::Close()
{
    if (!m_db)
        return;
    exec(m_db, "PRAGMA wal_checkpoint(TRUNCATE)");
    // sqlite3_close refuses while a statement is alive; here each Statement is local to its
    // method, so none is left by now.
    sqlite3_close(m_db);
    m_db = nullptr;
    m_units.clear();
    m_chars.clear();
    m_spans.clear();
    m_exact.clear();
    m_placeable.clear();
    m_grams.clear();
}

int RecallMemory::Add(const std::string& source, const std::string& translation)
{
    if (!m_db)
        return -1;
    Statement insert(m_db, "INSERT OR IGNORE INTO units(source, translation) VALUES(?1, ?2)");
    if (!insert.ok())
        return -1;
    insert.bind(1, source);
    insert.bind(2, translation);
    if (insert.step() != SQLITE_DONE)
        return -1;
    // The insert succeeded but was ignored because of the UNIQUE constraint, so the pair is there
    // already and must not be indexed twice.
    if (sqlite3_changes(m_db) == 0)
        return 1;
    m_units.push_back({sqlite3_last_insert_rowid(m_db), source, translation});
    indexUnit(m_units.size() - 1);
    return 0;
}

int RecallMemory::AddBatch(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not halfway through the batch.
    if (!m_db || !exec(m_db, "BEGIN IMMEDIATE"))
        return -1;
    // The new units wait here until the commit, so a rollback leaves the in-memory index
    // untouched.
    std::vector<Unit> added;
    {
        Statement insert(m_db, "INSERT OR IGNORE INTO units(source, translation) VALUES(?1, ?2)");
        for (const auto& [source, translation] : pairs) {
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            insert.reset();
            insert.bind(1, source);
            insert.bind(2, translation);
            if (insert.step() != SQLITE_DONE) {
                exec(m_db, "ROLLBACK");
                return -1;
            }
            // Duplicates add nothing, including those within the batch: three pairs of which two
            // are equal answer 2 when none was stored before.
            if (sqlite3_changes(m_db) > 0)
                added.push_back({sqlite3_last_insert_rowid(m_db), source, translation});
        }
    }
    if (!exec(m_db, "COMMIT")) {
        exec(m_db, "ROLLBACK");
        return -1;
    }
    for (Unit& unit : added) {
        m_units.push_back(std::move(unit));
        indexUnit(m_units.size() - 1);
    }
    return static_cast<int>(added.size());
}

std::optional<size_t> RecallMemory::FindExact(const std::string& source) const
{
    auto it = m_exact.find(source);
    if (it == m_exact.end())
        return std::nullopt;
    return it->second.back();
}

std::vector<size_t> RecallMemory::FindPlaceable(const std::string& key) const
{
    std::vector<size_t> found;
    auto it = m_placeable.find(key);
    if (it != m_placeable.end())
        found.assign(it->second.rbegin(), it->second.rend());
    return found;
}

std::vector<Match> RecallMemory::FindSimilar(const CharString& query, double threshold, size_t limit,
                                             const std::function<bool()>& stopped) const
{
    std::vector<Match> best;
    if (query.empty() || limit == 0 || m_units.empty())
        return best;
    // Keeps values that lie exactly on a limit from being lost to floating-point rounding.
    const double eps = 1e-9;
    const double nq = static_cast<double>(query.size());
    // A unit threshold-similar to the query has a length between threshold * nq and nq / threshold
    // and lies within this distance; each edit removes at most two of the query's bigrams.
    const int maxDistance = static_cast<int>(std::floor((1.0 - threshold) * nq / threshold + eps));
    std::vector<uint32_t> grams = Bigrams(query);
    const int gramCount = static_cast<int>(grams.size());
    // With threshold 0.8, a query of 10 characters and 9 grams, maxDistance is floor(2.5) = 2 and
    // a unit must share at least 9 - 4 = 5 grams. The minimum of 1 holds for low thresholds too,
    // since candidates are reached through shared grams alone.
    const int minShared = std::max(1, gramCount - 2 * maxDistance);

    std::vector<uint16_t> counts(m_units.size(), 0);
    std::vector<uint32_t> touched;
    for (uint32_t gram : grams) {
        auto it = m_grams.find(gram);
        if (it == m_grams.end())
            continue;
        for (uint32_t unit : it->second) {
            // The first hit puts the unit on the touched list, so it is listed once and the units
            // without a shared gram are not visited below.
            if (counts[unit]++ == 0)
                touched.push_back(unit);
        }
    }
    std::vector<std::pair<int, uint32_t>> candidates;
    for (uint32_t unit : touched) {
        double nu = static_cast<double>(m_chars[unit].size());
        if (counts[unit] >= minShared && nu + eps >= threshold * nq && nu * threshold <= nq + eps)
            candidates.emplace_back(counts[unit], unit);
    }
    // Most shared grams first, later units first among equals, so that the bound below cuts early.
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    // Answers true when a ranks before b: higher similarity first, then the later unit. best is
    // kept sorted by this.
    auto worse = [](const Match& a, const Match& b) {
        return a.similarity != b.similarity ? a.similarity > b.similarity : a.index > b.index;
    };
    size_t visited = 0;
    for (const auto& [shared, unit] : candidates) {
        // Asks stopped() at every 256th candidate, to keep its cost away from the inner work.
        if ((++visited & 255) == 0 && stopped())
            break;
        const CharString& chars = m_chars[unit];
        double longer = std::max(nq, static_cast<double>(chars.size()));
        int lengthGap = static_cast<int>(std::abs(static_cast<long>(chars.size()) - static_cast<long>(query.size())));
        // The least distance possible, known without computing it: at least the difference in
        // length, and at least half the missing grams rounded up. 9 grams with 5 shared give (4 +
        // 1) / 2 = 2.
        int lower = std::max(lengthGap, (gramCount - shared + 1) / 2);
        double floorSimilarity = threshold;
        // Once best is full, a candidate has to reach its last entry, so the limit rises as better
        // matches come in.
        if (best.size() == limit)
            floorSimilarity = std::max(floorSimilarity, best.back().similarity);
        if (1.0 - lower / longer + eps < floorSimilarity)
            continue;
        // The largest distance that still reaches the floor: 0.8 with a longer length of 10 allows
        // 2 edits.
        int bound = static_cast<int>(std::floor((1.0 - floorSimilarity) * longer + eps));
        int distance = EditDistance(query, chars, bound);
        if (distance > bound)
            continue;
        Match match{Similarity(distance, query.size(), chars.size()), unit};
        if (match.similarity + eps < threshold)
            continue;
        if (best.size() == limit && !worse(match, best.back()))
            continue;
        // Inserted at its sorted place; the list may exceed the limit by one for a moment before
        // its last entry is dropped.
        best.insert(std::upper_bound(best.begin(), best.end(), match, worse), match);
        if (best.size() > limit)
            best.pop_back();
    }
    return best;
}

std::vector<size_t> RecallMemory::FindKeyword(const std::string& text, size_t limit) const
{
    std::vector<size_t> found;
    if (text.empty())
        return found;
    // Counts down from the newest unit; testing before the decrement keeps the unsigned index from
    // wrapping at 0.
    for (size_t i = m_units.size(); i-- > 0 && found.size() < limit;) {
        if (containsAtBoundary(m_units[i].source, text) || containsAtBoundary(m_units[i].translation, text))
            found.push_back(i);
    }
    return found;
}

std::string RecallMemory::GetMeta(const std::string& key) const
{
    if (!m_db)
        return {};
    // The key is bound as a blob, which SQLite never treats as equal to text. GetMeta and SetMeta
    // therefore work on their own rows and do not reach the "format" row, whose key was written as
    // text.
    Statement select(m_db, "SELECT value FROM meta WHERE key = ?1");
    select.bind(1, key);
    return select.step() == SQLITE_ROW ? select.text(0) : std::string();
}

bool RecallMemory::SetMeta(const std::string& key, const std::string& value)
{
    if (!m_db)
        return false;
    Statement upsert(m_db, "INSERT INTO meta(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2");
    upsert.bind(1, key);
    upsert.bind(2, value);
    return upsert.step() == SQLITE_DONE;
}

// Goes through a full Open, so the file is checked and all its units are loaded just to read the
// name. The local memory closes the file on return.
std::string ReadMemoryName(const std::string& file)
{
    RecallMemory memory;
    if (memory.Open(file, false) != 0)
        return {};
    return memory.GetMeta("name");
}

}  // namespace recall
