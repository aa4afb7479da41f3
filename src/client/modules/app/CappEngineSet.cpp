#include "modules/app/CappEngineSet.h"

#include <charconv>
#include <cstring>
#include <vector>

namespace {

// A count far beyond any installation is as wrong as a negative one.
constexpr int kMaxEngines = 64;

char* copyOf(const std::string& text)
{
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

std::optional<int> parseInt(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || at != end)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> CappEngineSet::ProgramString(unsigned id)
{
    switch (id) {
    case 605:
        return std::string("2");
    case 606:
        return std::string("0\nTrnSrvEJ.DocumentM.mir4\nej/bin/mirej4M");
    case 607:
        return std::string("1\nTrnSrvJE.DocumentM.mir4\nje/bin/mirje4M");
    default:
        return std::nullopt;
    }
}

bool CappEngineSet::Load(const StringSource& strings)
{
    Free();
    const auto countText = strings(kCountId);
    if (!countText)
        return false;
    const auto count = parseInt(*countText);
    if (!count || *count < 0 || *count > kMaxEngines)
        return false;
    // Zeroed records: a failure part-way leaves only null strings behind the ones read.
    m_records = new DengineSet[static_cast<std::size_t>(*count)]();
    m_count = *count;
    for (int i = 0; i < m_count; ++i) {
        const auto record = strings(kCountId + 1 + static_cast<unsigned>(i));
        if (!record)
            return false;
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = record->find('\n', start);
            fields.push_back(record->substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        if (fields.size() < 3)
            return false;
        const auto direction = parseInt(fields[0]);
        if (!direction)
            return false;
        m_records[i].direction = *direction;
        m_records[i].progId = copyOf(fields[1]);
        m_records[i].path = copyOf(fields[2]);
    }
    return true;
}

void CappEngineSet::Free()
{
    if (!m_records)
        return;
    for (int i = 0; i < m_count; ++i) {
        delete[] m_records[i].progId;
        delete[] m_records[i].path;
    }
    delete[] m_records;
    m_records = nullptr;
    m_count = 0;
}
