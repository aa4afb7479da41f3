#include "morph/MappedText.h"

#include <algorithm>
#include <numeric>

void MappedText::Clear()
{
    m_source.clear();
    m_sourceToWorking.clear();
    m_working.clear();
    m_workingToSource.clear();
}

void MappedText::Reset(const std::string& s)
{
    m_source = s;
    m_working = s;
    m_sourceToWorking.resize(s.size() + 1);
    std::iota(m_sourceToWorking.begin(), m_sourceToWorking.end(), 0);
    // The working map keeps room for the replacements to come.
    m_workingToSource.reserve(2 * s.size() + 1);
    m_workingToSource.assign(m_sourceToWorking.begin(), m_sourceToWorking.end());
}

const std::string& MappedText::Replace(std::size_t pos, std::size_t count, const std::string& replacement)
{
    if (pos > m_working.size())
        return m_working;
    count = std::min(count, m_working.size() - pos);
    try {
        // Work on copies so that the text and both maps change together or not at all.
        std::string working = m_working;
        std::vector<std::int32_t> sourceToWorking = m_sourceToWorking;
        std::vector<std::int32_t> workingToSource = m_workingToSource;

        const auto p = static_cast<std::int64_t>(pos);
        const auto n = static_cast<std::int64_t>(count);
        const auto r = static_cast<std::int64_t>(replacement.size());
        const std::int64_t d = r - n;
        working.replace(pos, count, replacement);

        for (std::int32_t& v : sourceToWorking) {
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
        const std::int32_t repeated = (pos == 0 && count == 0) ? 0 : workingToSource.at(pos + count - 1);
        if (d > 0) {
            workingToSource.insert(workingToSource.begin() + static_cast<std::ptrdiff_t>(pos + count),
                                   static_cast<std::size_t>(d), 0);
        } else if (d < 0) {
            workingToSource.erase(workingToSource.begin() + static_cast<std::ptrdiff_t>(pos + count + d),
                                  workingToSource.begin() + static_cast<std::ptrdiff_t>(pos + count));
        }
        for (std::size_t i = pos + count; i < pos + replacement.size(); ++i)
            workingToSource.at(i) = repeated;

        m_working.swap(working);
        m_sourceToWorking.swap(sourceToWorking);
        m_workingToSource.swap(workingToSource);
    } catch (...) {
        // The text stays as it was; the caller treats an unchanged text as a failed attempt.
    }
    return m_working;
}
