#pragma once

#include "analysis/BData.h"

#include <cstdint>

// The small passes that run over a node sequence before any phrase is built. Traversal passes
// visit the nodes and mark dictionary data; elimination passes compare two readings of one
// position and delete the one a fixed rule rejects. A reading with a pattern from a user dictionary
// (origin kind 2) is never deleted. Pass objects live for one call; none is thread-safe.

// Walks the sequence from every node in turn: Run calls Traverse on every node from each start to
// the end of the sequence (the node at position k is visited k + 1 times). Only the first node of
// a position is visited.
class BDataTraverse {
public:
    BDataTraverse() = default;
    virtual ~BDataTraverse() = default;
    BDataTraverse(const BDataTraverse&) = delete;
    BDataTraverse& operator=(const BDataTraverse&) = delete;

    virtual void Traverse(BData& node) = 0;
    void Run(BData* sequence);

    std::int32_t StartCount() const { return m_startCount; }
    std::int32_t StepCount() const { return m_stepCount; }

private:
    std::int32_t m_startCount = 0;
    std::int32_t m_stepCount = 0;
};

// A traversal over the entries of each visited node: VisitEntry for each entry of its chain.
class BDataJDEntryTraverse : public BDataTraverse {
public:
    void Traverse(BData& node) override;
    virtual void VisitEntry(JDEntry& entry) = 0;

protected:
    BData* m_node = nullptr;
};

// Marks the patterns of adjective entries whose first translation element stands for case element
// 1 and whose current word is a determiner (or is used attributively only): the JAAT mark.
class CAddJAAT : public BDataJDEntryTraverse {
public:
    void Traverse(BData& node) override;
    void VisitEntry(JDEntry& entry) override;
};

// An elimination pass. Apply judges every ordered pair (earlier, later) of each position's chain
// once and deletes what Judge asks for (1 the current node, 2 the alternative) unless the node is
// protected; answers the sequence head, which changes when a first position's head is deleted.
class DisAmbiguity {
public:
    enum Verdict { kKeepBoth = 0, kDeleteCurrent = 1, kDeleteAlternative = 2 };

    DisAmbiguity() = default;
    virtual ~DisAmbiguity() = default;
    DisAmbiguity(const DisAmbiguity&) = delete;
    DisAmbiguity& operator=(const DisAmbiguity&) = delete;

    virtual int Judge() = 0;
    virtual bool IgnoresProtection() const { return false; }
    BData* Apply(BData* sequence);

    // A node with a pattern from a user dictionary in its entry chain (its items' entries are not
    // looked at).
    static bool IsProtected(const BData& node);

protected:
    BData* m_previousPosition = nullptr;
    BData* m_position = nullptr;
    BData* m_previousAlternative = nullptr;
    BData* m_current = nullptr;
    BData* m_alternative = nullptr;
};

// An adverb reading without items before an adjective reading (kind 2, flag 0x10 without 0x20)
// without items: the adjective goes.
class DeleteKeidoRenyoNI : public DisAmbiguity {
public:
    int Judge() override;
};

// A rule that is the same in both orders: Match(keep, drop) tells whether drop goes in favour of
// keep.
class DisAmbiguitySymmetry : public DisAmbiguity {
public:
    int Judge() override;
    virtual bool Match(const BData& keep, const BData& drop, bool swapped) = 0;
};

// A reading that morphology built itself loses against one whose entry forbids location readings.
class DeleteLoct : public DisAmbiguitySymmetry {
public:
    bool Match(const BData& keep, const BData& drop, bool swapped) override;
};

// A noun with the copula loses against an adjective of the same stretch.
class DeleteCopula : public DisAmbiguitySymmetry {
public:
    bool Match(const BData& keep, const BData& drop, bool swapped) override;
};

// A verb reading of a verbal noun loses against the noun unless a light verb follows.
class DeleteSahenGokan : public DisAmbiguitySymmetry {
public:
    bool Match(const BData& keep, const BData& drop, bool swapped) override;
};

// A determiner-like adjective with a comma loses against the noun with a comma.
class DeleteDetAdj : public DisAmbiguitySymmetry {
public:
    bool Match(const BData& keep, const BData& drop, bool swapped) override;
};

// A noun with the copula's continuative で loses against the noun with the case particle で, by
// the neighbouring positions.
class DeleteJyodoshiDE : public DisAmbiguitySymmetry {
public:
    bool Match(const BData& keep, const BData& drop, bool swapped) override;
};

// Korean target: a noun with the noun-suffix auxiliary loses against a longer predicate head.
class DeleteNounSuffixJodoshi : public DisAmbiguitySymmetry {
public:
    bool Match(const BData& keep, const BData& drop, bool swapped) override;
};

// The light-verb code of a verb node: the first of 0x304 (する), 0x307 (行う), 0x309 (続ける) that
// an entry of its chain has a pattern for, entry by entry; 0 otherwise.
std::int32_t LightVerbCode(const BData& node);
