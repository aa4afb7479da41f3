#pragma once

#include "morph/MorphCandidate.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Per-character facts about one position of the working text.
struct MorphPositionInfo {
    std::list<std::pair<std::int32_t, JDEntryChain>> attached;
    bool hardBoundary = false;  // look-up keys stop here; letter runs may connect here
    bool covered = false;       // only content words may start here
    bool penalty = false;       // non-content words starting here cost 30 more
    bool insideAlnum = false;   // inside a run of letters or digits
    bool mark = false;          // set by the pre-analysis step
    bool wholeRun = false;      // whole-run connection, read by the unknown-word step
    std::uint32_t byteOffset = 0;
    char bytes[3] = {0, 0, 0};
    bool space = false;
};

// The words that may occupy each stretch of the sentence being analysed, and the per-position flags
// the search reads. Positions and lengths count Shift-JIS characters of the working text.
class MorphLattice {
public:
    using CandidateList = std::vector<std::unique_ptr<MorphCandidate>>;

    // Clears the lattice and installs text ("" installs one blank and sets the empty-input flag);
    // fills each position's offset, bytes and space flag, and marks a two-byte character that follows
    // blanks after a two-byte character as covered (penalised when blanks are ignored).
    void SetText(const std::string& text);
    // Deletes every candidate and cell and the position records; the text stays.
    void Clear();

    // The candidates of cell (start, length); an empty list for a cell that has none.
    const CandidateList& Cell(std::int32_t start, std::int32_t length) const;
    // The cell's list, made when missing; null for a cell outside the text.
    CandidateList* CellFor(std::int32_t start, std::int32_t length);

    std::int32_t Size() const { return m_n; }
    const std::string& Text() const { return m_text; }
    bool EmptyInput() const { return m_emptyInput; }
    bool ignoreSpace = false;

    // Byte offset of character i, or the text's length for i equal to the character count.
    std::uint32_t ByteOffset(std::int32_t i) const;

    // Flags of a position; a position outside the text reads and writes position 0.
    bool IsHardBoundary(std::int32_t i) const { return Position(i).hardBoundary; }
    bool IsCovered(std::int32_t i) const { return Position(i).covered; }
    bool IsPenalised(std::int32_t i) const { return Position(i).penalty; }
    bool IsNoStart(std::int32_t i) const
    {
        const MorphPositionInfo& p = Position(i);
        return p.insideAlnum && !p.hardBoundary && !p.covered;
    }
    bool IsWholeRun(std::int32_t i) const { return Position(i).wholeRun; }
    void SetHardBoundary(std::int32_t i, bool on = true) { Position(i).hardBoundary = on; }
    // The inside-alphanumeric setters leave position 0 alone.
    void SetInsideAlnum(std::int32_t i);
    void ClearInsideAlnum(std::int32_t i);
    void SetMark(std::int32_t i, bool on = true) { Position(i).mark = on; }
    void SetWholeRun(std::int32_t i, bool on = true) { Position(i).wholeRun = on; }

private:
    MorphPositionInfo& Position(std::int32_t i);
    const MorphPositionInfo& Position(std::int32_t i) const;

    std::vector<std::vector<std::unique_ptr<CandidateList>>> m_cells;
    CandidateList m_empty;
    std::vector<MorphPositionInfo> m_positions;
    bool m_emptyInput = false;
    std::int32_t m_n = 0;
    std::string m_text;
};
