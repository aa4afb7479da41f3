/*
 * Turns the identifier map into one flat byte block and back, and answers lookups over it. Saving
 * and loading push each entry through the same field walk, with Writer appending bytes and Reader
 * taking them off under bounds checks. A load builds a separate map and swaps it in last, so a
 * failure at any point leaves the current entries alone.
 */
#include "lumeport/CengineAccessManageDictID.h"

#include <cstring>
#include <string>

namespace {

constexpr char kMagic[4] = {'L', 'M', 'I', 'D'};
constexpr uint16_t kVersion = 1;
constexpr uint32_t kMaxText = 1u << 20;

class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : m_out(out) {}
    bool integer(uint64_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            m_out.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return true;
    }
    // Returns true like integer() so the && chain in entryFields goes on to the next field.
    bool text(std::string& value)
    {
        integer(value.size(), 4);
        m_out.insert(m_out.end(), value.begin(), value.end());
        return true;
    }

private:
    std::vector<uint8_t>& m_out;
};

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    template <class T>
    bool integer(T& value, int bytes)
    {
        // m_pos never passes m_size, so this subtraction cannot wrap.
        if (m_size - m_pos < static_cast<size_t>(bytes))
            return false;
        uint64_t v = 0;
        // Starts at the highest byte because the lowest is stored first: 34 12 gives 0x12, then
        // 0x1234.
        for (int i = bytes - 1; i >= 0; --i)
            v = v << 8 | m_data[m_pos + static_cast<size_t>(i)];
        m_pos += static_cast<size_t>(bytes);
        value = static_cast<T>(v);
        return true;
    }
    bool text(std::string& value)
    {
        uint32_t length = 0;
        if (!integer(length, 4) || length > kMaxText || m_size - m_pos < length)
            return false;
        value.assign(reinterpret_cast<const char*>(m_data + m_pos), length);
        m_pos += length;
        return true;
    }
    bool atEnd() const { return m_pos == m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

struct EntryFields {
    uint16_t id = 0;
    int32_t kind = 0;
    uint32_t color = 0;
    uint8_t yougo = 0;
    std::string path;
    std::string name;
};

// The one field table of an entry: the writer and the reader both walk it.
template <class IO>
bool entryFields(IO& io, EntryFields& e)
{
    return io.integer(e.id, 2) && io.integer(e.kind, 4) && io.integer(e.color, 4) && io.integer(e.yougo, 1)
        && io.text(e.path) && io.text(e.name);
}

}  // namespace

// The pointer refers into the map, so Clear or a successful LoadData leaves it dangling.
const CengineAccessDataDict* CengineAccessManageDictID::GetDict(uint16_t id) const
{
    auto it = m_dicts.find(id);
    return it != m_dicts.end() ? &it->second : nullptr;
}

// When several entries share a path, the lowest identifier wins, as the map is walked in ascending
// order.
int CengineAccessManageDictID::FindIDByPath(const std::string& path) const
{
    if (path.empty())
        return -1;
    for (const auto& [id, dict] : m_dicts)
        if (EqualPathNoCase(dict.GetPathName(), path))
            return id;
    return -1;
}

int CengineAccessManageDictID::GetFreeID() const
{
    constexpr int kFirstFree = 10;
    // The counter is an int because a uint16_t would wrap after 0xFFFF and the loop would not end.
    for (int id = kFirstFree; id <= 0xFFFF; ++id)
        if (id != EdictID::kDefWord && !m_dicts.count(static_cast<uint16_t>(id)))
            return id;
    return -1;
}

std::vector<uint16_t> CengineAccessManageDictID::GetIDs() const
{
    std::vector<uint16_t> ids;
    for (const auto& [id, dict] : m_dicts)
        ids.push_back(id);
    return ids;
}

bool CengineAccessManageDictID::SaveData(uint8_t* buffer, size_t& length) const
{
    std::vector<uint8_t> block(std::begin(kMagic), std::end(kMagic));
    Writer writer(block);
    writer.integer(kVersion, 2);
    writer.integer(m_dicts.size(), 4);
    for (const auto& [id, dict] : m_dicts) {
        EntryFields e{id, dict.GetKind(), dict.GetColor(), static_cast<uint8_t>(dict.IsYougo() ? 1 : 0),
                      dict.GetPathName(), dict.GetDictName()};
        entryFields(writer, e);
    }
    if (!buffer) {
        // This is the bare block size, one byte less than the buffer the filling call requires: an
        // empty map answers 10 and needs 11.
        length = block.size();
        return true;
    }
    if (length < block.size() + 1)
        return false;
    std::memcpy(buffer, block.data(), block.size());
    length = block.size();
    return true;
}

bool CengineAccessManageDictID::LoadData(const uint8_t* buffer, size_t length)
{
    if (!buffer || length < sizeof kMagic || std::memcmp(buffer, kMagic, sizeof kMagic) != 0)
        return false;
    Reader reader(buffer + sizeof kMagic, length - sizeof kMagic);
    uint16_t version = 0;
    uint32_t count = 0;
    if (!reader.integer(version, 2) || version != kVersion || !reader.integer(count, 4))
        return false;
    std::map<uint16_t, CengineAccessDataDict> dicts;
    for (uint32_t i = 0; i < count; ++i) {
        EntryFields e;
        // An entry takes at least 19 bytes (11 of numbers, two 4-byte lengths), so a count larger
        // than the data fails here once the bytes run out.
        if (!entryFields(reader, e))
            return false;
        // A repeated identifier replaces the earlier entry.
        dicts[e.id] = CengineAccessDataDict(e.id, e.kind, e.color, e.path, e.name, e.yougo != 0);
    }
    // Bytes left over after the last entry make the whole block invalid.
    if (!reader.atEnd())
        return false;
    m_dicts = std::move(dicts);
    return true;
}
