#include "morph/MorphLattice.h"

#include "text/SJISText.h"

#include <cctype>
#include <cstring>

namespace {

MorphPositionInfo g_noPosition;

}  // namespace

void MorphLattice::Clear()
{
    m_cells.clear();
    m_positions.clear();
}

void MorphLattice::SetText(const std::string& text)
{
    Clear();
    m_cells.reserve(100);
    m_emptyInput = text.empty();
    m_text = m_emptyInput ? std::string(" ") : text;
    m_n = static_cast<std::int32_t>(SJISLength(m_text));
    m_cells.resize(static_cast<std::size_t>(m_n));
    m_positions.resize(static_cast<std::size_t>(m_n));

    bool afterBlanks = false;
    bool previousTwoByte = true;
    std::size_t at = 0;
    for (std::int32_t i = 0; i < m_n; ++i) {
        MorphPositionInfo& p = m_positions[static_cast<std::size_t>(i)];
        SJISChar c;
        c.Set(m_text.c_str() + at);
        const std::size_t bytes = std::max<std::size_t>(1, c.Length());
        p.byteOffset = static_cast<std::uint32_t>(at);
        std::memcpy(p.bytes, m_text.data() + at, std::min<std::size_t>(bytes, 2));
        const unsigned char first = static_cast<unsigned char>(m_text[at]);
        const bool twoByte = bytes == 2;
        if (c.IsFullWidthSpace() || (!twoByte && std::isspace(first))) {
            p.space = true;
            afterBlanks = true;
        } else {
            if (afterBlanks && previousTwoByte && twoByte) {
                if (ignoreSpace)
                    p.penalty = true;
                else
                    p.covered = true;
            }
            afterBlanks = false;
            previousTwoByte = twoByte;
        }
        at += bytes;
    }
}

const MorphLattice::CandidateList& MorphLattice::Cell(std::int32_t start, std::int32_t length) const
{
    if (start < 0 || start >= m_n || length < 1)
        return m_empty;
    const auto& row = m_cells[static_cast<std::size_t>(start)];
    const auto index = static_cast<std::size_t>(length - 1);
    if (index >= row.size() || !row[index])
        return m_empty;
    return *row[index];
}

MorphLattice::CandidateList* MorphLattice::CellFor(std::int32_t start, std::int32_t length)
{
    if (start < 0 || start >= m_n || length < 1 || length > m_n || start + length > m_n)
        return nullptr;
    auto& row = m_cells[static_cast<std::size_t>(start)];
    const auto index = static_cast<std::size_t>(length - 1);
    if (index >= row.size())
        row.resize((static_cast<std::size_t>(length) / 10 + 1) * 10);
    if (!row[index])
        row[index] = std::make_unique<CandidateList>();
    return row[index].get();
}

std::uint32_t MorphLattice::ByteOffset(std::int32_t i) const
{
    if (i >= 0 && i < m_n)
        return m_positions[static_cast<std::size_t>(i)].byteOffset;
    return static_cast<std::uint32_t>(m_text.size());
}

void MorphLattice::SetInsideAlnum(std::int32_t i)
{
    if (i > 0 && i < m_n)
        m_positions[static_cast<std::size_t>(i)].insideAlnum = true;
}

void MorphLattice::ClearInsideAlnum(std::int32_t i)
{
    if (i > 0 && i < m_n)
        m_positions[static_cast<std::size_t>(i)].insideAlnum = false;
}

MorphPositionInfo& MorphLattice::Position(std::int32_t i)
{
    if (m_positions.empty())
        return g_noPosition;
    if (i < 0 || i >= m_n)
        i = 0;
    return m_positions[static_cast<std::size_t>(i)];
}

const MorphPositionInfo& MorphLattice::Position(std::int32_t i) const
{
    return const_cast<MorphLattice*>(this)->Position(i);
}
