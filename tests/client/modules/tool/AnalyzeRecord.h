#pragma once

// Analysis records as the engine keeps them with a sentence, written from nodes and spans.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// An analysis record as the engine stores it, built from nodes and spans: 14 header words, the node
// table, the span table, the child table, then the sentence and its translation.
struct AnalyzeNode {
    int span = 0, firstCount = 1, secondCount = 0, childPos = 0, childCount = 0, mark = 0, label = -1;
};
struct RecordBuilder {
    std::vector<AnalyzeNode> nodes;
    std::vector<std::pair<int, int>> spans;
    std::vector<int> children;
    std::string first, second;
    std::vector<int> overrides;  // header word index, value, ... applied last

    // The decoded word list (before the texts).
    std::vector<int> Words() const
    {
        const int header = 14;
        const int nodeAt = header * 2;
        const int spanAt = nodeAt + static_cast<int>(nodes.size()) * 14;
        const int childAt = spanAt + static_cast<int>(spans.size()) * 4;
        const int count = header + static_cast<int>(nodes.size()) * 7 + static_cast<int>(spans.size()) * 2 +
                          static_cast<int>(children.size());
        std::vector<int> w(static_cast<size_t>(header), 0);
        w[0] = static_cast<int>(nodes.size());
        w[2] = nodeAt;
        w[3] = spanAt;
        w[4] = childAt;
        w[5] = count * 2;
        w[6] = count * 2 + static_cast<int>(first.size()) + 1;
        for (const AnalyzeNode& n : nodes)
            w.insert(w.end(), {n.span, n.firstCount, n.secondCount, n.childPos, n.childCount, n.mark, n.label});
        for (const auto& [s, l] : spans)
            w.insert(w.end(), {s, l});
        w.insert(w.end(), children.begin(), children.end());
        for (size_t i = 0; i + 1 < overrides.size(); i += 2)
            w[static_cast<size_t>(overrides[i])] = overrides[i + 1];
        return w;
    }
    std::vector<uint8_t> Encode() const
    {
        std::vector<uint8_t> out{0, 0};
        const auto put = [&out](int v) {
            if (v < 0) {
                out.push_back(0xFF);
            } else if (v < 0x80) {
                out.push_back(static_cast<uint8_t>(v));
            } else if (v < 0x4000) {
                out.push_back(static_cast<uint8_t>(0x80 | (v >> 8)));
                out.push_back(static_cast<uint8_t>(v & 0xFF));
            } else {
                out.push_back(static_cast<uint8_t>(0xC0 | (v >> 16)));
                out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
                out.push_back(static_cast<uint8_t>(v & 0xFF));
            }
        };
        const std::vector<int> w = Words();
        put(static_cast<int>(w.size()));
        for (int v : w)
            put(v);
        out.insert(out.end(), first.begin(), first.end());
        out.push_back(0);
        out.insert(out.end(), second.begin(), second.end());
        out.push_back(0);
        return out;
    }
    // A word node over the span (start, length) with a translation span when given.
    void Word(int start, int length, int label = 0x11, int start2 = -1, int length2 = -1)
    {
        AnalyzeNode n;
        n.span = static_cast<int>(spans.size());
        n.label = label;
        spans.push_back({start, length});
        if (start2 >= 0) {
            n.secondCount = 1;
            spans.push_back({start2, length2});
        }
        nodes.push_back(n);
    }
    // A phrase node over the given nodes.
    void Phrase(std::vector<int> kids, int label = 0x100)
    {
        AnalyzeNode n;
        n.span = -1;
        n.firstCount = 0;
        n.childPos = static_cast<int>(children.size());
        n.childCount = static_cast<int>(kids.size());
        n.mark = -1;
        n.label = label;
        children.insert(children.end(), kids.begin(), kids.end());
        nodes.push_back(n);
    }
};

