#pragma once

#include "xml/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Node to number (a position in a table the caller keeps), for the tens of thousands of nodes of a
// large document: one flat array of slots, each holding the number and part of the node's hash, so
// that a look-up touches one cache line and the caller's table only on a likely match. The nodes
// themselves stay in the caller's table: keyOf(number) answers the node stored under a number.
// The first number stored for a node stays. Not thread-safe.
class CdataXMLNodeIndex {
public:
    void Clear()
    {
        m_slots.clear();
        m_count = 0;
    }

    // Stores number under node unless the node already has one; FALSE when it had.
    template <class KeyOf>
    bool Insert(const xml::XmlNode& node, uint32_t number, KeyOf keyOf)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            Grow();
        const uint32_t check = Check(node);
        for (size_t at = Home(check);; at = (at + 1) & (m_slots.size() - 1)) {
            Slot& slot = m_slots[at];
            if (slot.number == 0) {
                slot = {number + 1, check};
                ++m_count;
                return true;
            }
            if (slot.check == check && keyOf(slot.number - 1) == node)
                return false;
        }
    }

    // The number stored under node in number; FALSE when none.
    template <class KeyOf>
    bool Find(const xml::XmlNode& node, KeyOf keyOf, uint32_t& number) const
    {
        if (m_count == 0)
            return false;
        const uint32_t check = Check(node);
        for (size_t at = Home(check);; at = (at + 1) & (m_slots.size() - 1)) {
            const Slot& slot = m_slots[at];
            if (slot.number == 0)
                return false;
            if (slot.check == check && keyOf(slot.number - 1) == node) {
                number = slot.number - 1;
                return true;
            }
        }
    }

private:
    struct Slot {
        uint32_t number = 0;  // the number plus one; 0 is an empty slot
        uint32_t check = 0;   // the high half of the mixed hash; its top bits are the home slot
    };

    static uint32_t Check(const xml::XmlNode& node)
    {
        // The handle's own hash is a plain sum of an aligned address and small numbers: mixed here so
        // that its high bits spread over the table.
        return static_cast<uint32_t>((static_cast<uint64_t>(node.Hash()) * 0x9E3779B97F4A7C15ull) >> 32);
    }

    size_t Home(uint32_t check) const { return check >> m_shift; }

    void Grow()
    {
        const size_t size = m_slots.empty() ? 1024 : m_slots.size() * 2;
        std::vector<Slot> old(size);
        old.swap(m_slots);
        m_shift = 32;
        for (size_t s = size; s > 1; s >>= 1)
            --m_shift;
        for (const Slot& slot : old) {
            if (slot.number == 0)
                continue;
            size_t at = Home(slot.check);
            while (m_slots[at].number != 0)
                at = (at + 1) & (m_slots.size() - 1);
            m_slots[at] = slot;
        }
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
    unsigned m_shift = 32;
};
