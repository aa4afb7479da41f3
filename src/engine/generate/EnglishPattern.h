#pragma once

#include <memory>
#include <vector>

struct EnglishNode;

// A pattern over English output trees: a node kind (0 any) with an ordered sequence of child
// patterns, some optional; an any-of pattern matches when one of its children does. A matching
// node may be captured into a numbered slot. A pattern owns its children.
struct EnglishPattern {
    EnglishPattern() = default;
    explicit EnglishPattern(int nodeKind) : kind(nodeKind) {}

    // Appends child (owned); an any-of pattern becomes optional with an optional child. Answers this.
    EnglishPattern* Add(EnglishPattern* child);
    EnglishPattern* SetAnyOf(bool on = true) { anyOf = on; return this; }
    EnglishPattern* SetIgnoreChildren(bool on = true) { ignoreChildren = on; return this; }
    EnglishPattern* SetOptional(bool on = true) { optional = on; return this; }
    EnglishPattern* SetCapture(int slot) { capture = slot; return this; }
    void Clear() { children.clear(); }

    bool anyOf = false;
    int kind = 0;
    bool ignoreChildren = false;
    bool optional = false;
    std::vector<std::unique_ptr<EnglishPattern>> children;
    int capture = -1;
};

// Matches English nodes against a pattern and keeps the nodes captured by the last match (captures
// of attempts that failed inside a match are not taken back).
class EnglishMatcher {
public:
    EnglishMatcher() = default;
    explicit EnglishMatcher(EnglishPattern* root) : m_root(root) {}

    // Matches node against pattern, or against the root pattern when pattern is null; false when
    // there is neither or node is null.
    bool Match(EnglishNode* node, const EnglishPattern* pattern = nullptr);
    // The node captured in slot i; null when none.
    EnglishNode* Capture(std::size_t i) const { return i < m_captures.size() ? m_captures[i] : nullptr; }

private:
    bool MatchNode(EnglishNode* node, const EnglishPattern& pattern, int depth);

    std::unique_ptr<EnglishPattern> m_root;
    std::vector<EnglishNode*> m_captures;
};
