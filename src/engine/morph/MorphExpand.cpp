// Structured expressions in the analyzer's result: a name that the expression grammar put together
// from dictionary words reaches the result as one part that holds the words; here it becomes the
// words' own nodes and items, so that sentence analysis sees the family and the given name as words.

#include "morph/JEMorph.h"

#include "analysis/BData.h"
#include "entry/JDEntry.h"
#include "morph/MorphBData.h"
#include "morph/MorphConnection.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::int32_t kExpressionPartCode = 0xF1;

const MorphBData* PayloadOf(const BData& node)
{
    return dynamic_cast<const MorphBData*>(node.payload);
}

// The words of part slot (0 the head, k + 1 item k); null when the part holds none.
const MorphExprParts* PartsAt(const BData& node, std::size_t slot)
{
    const MorphBData* payload = PayloadOf(node);
    if (payload == nullptr || slot >= payload->partValues.size())
        return nullptr;
    return payload->partValues[slot].get();
}

template <typename T>
T ValueAt(const std::vector<T>& values, std::size_t index)
{
    return index < values.size() ? values[index] : T{};
}

// Builds the nodes of one expanded node in order.
class Expansion {
public:
    Expansion(const JEMorph& morph, const BData& node) : m_morph(morph), m_node(node)
    {
        if (const MorphBData* payload = PayloadOf(node)) {
            m_formWords = payload->formWords;
            m_marks = payload->marks;
        }
        StartNode(node.start);
    }

    // The node takes over the expanded node's head: its entry, category and class triple. An empty
    // head is no morpheme of its own.
    void TakeHead(BData& source, bool morpheme)
    {
        BData& current = *m_nodes.back();
        current.entry = source.entry;
        source.entry = nullptr;
        current.category = source.category;
        if (const MorphBData* payload = PayloadOf(source))
            Payload().classCode = payload->classCode;
        m_headSet = true;
        if (morpheme)
            AddMorpheme(PartFormWord(0), PartMark(0));
    }

    // A part without words: an item as it stands, its chain taken over from the expanded node (which
    // goes after).
    void AddItem(BDataItem& item, std::size_t morpheme)
    {
        m_nodes.back()->AppendItem(item.code, item.entry, item.offset);
        item.entry = nullptr;
        AddMorpheme(PartFormWord(morpheme), PartMark(morpheme));
    }

    // The words of a part; the last of them carries the part's form word and mark.
    void AddWords(const MorphExprParts& parts, std::size_t morpheme)
    {
        std::int32_t position = parts.start;
        for (std::size_t i = 0; i < parts.elements.size(); ++i) {
            const MorphExprElement& element = parts.elements[i];
            const bool last = i + 1 == parts.elements.size();
            const std::uint32_t formWord = last ? PartFormWord(morpheme) : element.formWord;
            const std::uint8_t mark = last ? PartMark(morpheme) : 0;
            const std::uint32_t offset = m_morph.SourceOffsetOfChar(position);
            if (!m_headSet) {
                SetElementHead(element);
            } else if (MorphConnection::IsContentCategory(element.classCode) && offset > m_nodes.back()->start) {
                CloseNode(offset);
                StartNode(offset);
                SetElementHead(element);
            } else {
                m_nodes.back()->AppendItem(element.classCode, JDEntry::CloneChain(element.entry.get()),
                                           static_cast<std::int32_t>(offset));
            }
            AddMorpheme(formWord, mark);
            position += element.length;
        }
    }

    // Ends the last node where the expanded node ended and chains the nodes; answers the first.
    BData* Finish()
    {
        CloseNode(m_node.end);
        for (std::size_t i = 0; i + 1 < m_nodes.size(); ++i)
            m_nodes[i]->next = m_nodes[i + 1];
        return m_nodes.front();
    }
    BData* Last() const { return m_nodes.back(); }

private:
    MorphBData& Payload() { return *static_cast<MorphBData*>(m_nodes.back()->payload); }

    void StartNode(std::uint32_t start)
    {
        BData* node = NewMorphBData();
        node->start = start;
        node->end = m_node.end;  // items are clamped to the end while the node grows
        m_nodes.push_back(node);
        m_headSet = false;
    }

    void CloseNode(std::uint32_t end)
    {
        BData& node = *m_nodes.back();
        node.end = std::max(end, node.start);
        ApplyMorphPayload(node);
    }

    void SetElementHead(const MorphExprElement& element)
    {
        BData& node = *m_nodes.back();
        node.SetEntry(JDEntry::CloneChain(element.entry.get()));
        node.category = element.classCode;
        Payload().classCode = {element.classCode, element.conjugation, element.formWord};
        m_headSet = true;
    }

    void AddMorpheme(std::uint32_t formWord, std::uint8_t mark)
    {
        Payload().formWords.push_back(formWord);
        Payload().marks.push_back(mark);
    }

    std::uint32_t PartFormWord(std::size_t morpheme) const { return ValueAt(m_formWords, morpheme); }
    std::uint8_t PartMark(std::size_t morpheme) const { return ValueAt(m_marks, morpheme); }

    const JEMorph& m_morph;
    const BData& m_node;
    std::vector<std::uint32_t> m_formWords;
    std::vector<std::uint8_t> m_marks;
    std::vector<BData*> m_nodes;
    bool m_headSet = false;
};

// Removes the alternatives after the first that hold a structured expression.
void DropExpressionAlternatives(BData& first)
{
    BData* previous = &first;
    while (BData* alternative = previous->nextAlternative) {
        if (!HoldsExpression(*alternative)) {
            previous = alternative;
            continue;
        }
        previous->nextAlternative = alternative->nextAlternative;
        alternative->nextAlternative = nullptr;
        alternative->next = nullptr;
        FreeNodeTree(alternative);
    }
}

}  // namespace

bool HoldsExpression(const BData& node)
{
    if (node.category == kExpressionPartCode)
        return true;
    for (const BDataItem& item : node.items)
        if (item.code == kExpressionPartCode)
            return true;
    return false;
}

BData* JEMorph::ExpandExpressionNodes(BData* first)
{
    BData* head = nullptr;
    BData** link = &head;
    for (BData* node = first; node != nullptr;) {
        BData* following = node->next;
        if (!HoldsExpression(*node)) {
            DropExpressionAlternatives(*node);
            *link = node;
            link = &node->next;
            node = following;
            continue;
        }
        // The parts in text order: the head, then the items. A node of several words has an empty
        // head that stands for its first item; the items alone then carry the words.
        const bool emptyHead = !node->items.empty() && static_cast<std::uint32_t>(node->items.front().offset) <= node->start;
        Expansion expansion(*this, *node);
        if (node->category != kExpressionPartCode) {
            expansion.TakeHead(*node, !emptyHead);
        } else if (!emptyHead) {
            if (const MorphExprParts* parts = PartsAt(*node, 0))
                expansion.AddWords(*parts, 0);
        }
        for (std::size_t k = 0; k < node->items.size(); ++k) {
            const MorphExprParts* parts =
                node->items[k].code == kExpressionPartCode ? PartsAt(*node, k + 1) : nullptr;
            if (parts != nullptr)
                expansion.AddWords(*parts, k);
            else
                expansion.AddItem(node->items[k], k);
        }
        *link = expansion.Finish();
        BData* last = expansion.Last();
        link = &last->next;
        node->next = nullptr;
        FreeNodeTree(node);
        node = following;
    }
    *link = nullptr;
    return head;
}
