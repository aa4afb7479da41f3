#include "morph/MappedText.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

void MappedText::Clear()
{
    m_source.clear();
    m_sourceToWorking.clear();
    m_working.clear();
    m_workingToSource.clear();
    m_identity = false;
}

void MappedText::Reset(const std::string& s)
{
    // Assigned in place: the source keeps its room from sentence to sentence.
    m_source = s;
    m_identity = true;
}

std::int32_t MappedText::IdentityEntry(std::size_t i) const
{
    if (i > m_source.size())
        throw std::out_of_range("MappedText: offset past the map's end");
    return static_cast<std::int32_t>(i);
}

void MappedText::Materialize()
{
    m_working = m_source;
    m_sourceToWorking.resize(m_source.size() + 1);
    std::iota(m_sourceToWorking.begin(), m_sourceToWorking.end(), 0);
    // The working map keeps room for the replacements to come.
    m_workingToSource.reserve(2 * m_source.size() + 1);
    m_workingToSource.assign(m_sourceToWorking.begin(), m_sourceToWorking.end());
}

const std::string& MappedText::Replace(std::size_t pos, std::size_t count, const std::string& replacement)
{
    if (pos > Working().size())
        return Working();
    count = std::min(count, Working().size() - pos);
    const auto p = static_cast<std::int64_t>(pos);
    const auto n = static_cast<std::int64_t>(count);
    const auto r = static_cast<std::int64_t>(replacement.size());
    const std::int64_t d = r - n;
    // Edited in place, in the room kept from text to text: every attempt of every sentence rewrites
    // some marks. The working map's room is made first and the text's replacement either happens
    // whole or not at all, so after it nothing can fail: the text and both maps change together or
    // not at all.
    try {
        if (m_identity)
            Materialize();
        const std::size_t mapSize = m_workingToSource.size() + static_cast<std::size_t>(std::max<std::int64_t>(d, 0));
        if (mapSize > m_workingToSource.capacity())
            m_workingToSource.reserve(std::max(mapSize, 2 * m_workingToSource.capacity()));
        m_working.replace(pos, count, replacement);
    } catch (...) {
        // The text stays as it was (still the source when its working copy failed to be made); the
        // caller treats an unchanged text as a failed attempt.
        return Working();
    }
    m_identity = false;

    for (std::int32_t& v : m_sourceToWorking) {
        if (v < p)
            continue;
        if (v < p + n) {
            if (v >= p + r)
                v = (p == 0 && r == 0) ? 0 : static_cast<std::int32_t>(p + r - 1);
        } else {
            v = static_cast<std::int32_t>(v + d);
        }
    }

    // The entry that the new bytes repeat: that of the last replaced byte.
    const std::int32_t repeated = (pos == 0 && count == 0) ? 0 : m_workingToSource[pos + count - 1];
    if (d > 0) {
        m_workingToSource.insert(m_workingToSource.begin() + static_cast<std::ptrdiff_t>(pos + count),
                                 static_cast<std::size_t>(d), 0);
    } else if (d < 0) {
        m_workingToSource.erase(m_workingToSource.begin() + static_cast<std::ptrdiff_t>(pos + count + d),
                                m_workingToSource.begin() + static_cast<std::ptrdiff_t>(pos + count));
    }
    for (std::size_t i = pos + count; i < pos + replacement.size(); ++i)
        m_workingToSource[i] = repeated;
    return m_working;
}
