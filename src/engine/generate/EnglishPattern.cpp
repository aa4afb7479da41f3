/*
 * Compares an English output tree with a pattern from the top down. Match empties the captures and
 * hands the node to MatchNode, which walks the node's children and the child patterns side by side
 * and calls itself on the pairs. Choices are not taken back: the first fit counts.
 */
#include "generate/EnglishPattern.h"

#include "generate/EnglishNode.h"

namespace {

constexpr int kMaxDepth = 1000;

}  // namespace

EnglishPattern* EnglishPattern::Add(EnglishPattern* child)
{
    if (child == nullptr)
        return this;
    // Looks at the child as it is now, so anyOf here and optional on the child have to be set
    // before Add.
    if (anyOf && child->optional)
        optional = true;
    children.emplace_back(child);
    return this;
}

bool EnglishMatcher::Match(EnglishNode* node, const EnglishPattern* pattern)
{
    m_captures.clear();
    const EnglishPattern* use = pattern != nullptr ? pattern : m_root.get();
    if (use == nullptr || node == nullptr)
        return false;
    return MatchNode(node, *use, 0);
}

bool EnglishMatcher::MatchNode(EnglishNode* node, const EnglishPattern& pattern, int depth)
{
    if (node == nullptr || depth > kMaxDepth)
        return false;
    bool matched = false;
    if (pattern.anyOf) {
        for (const auto& child : pattern.children)
            if (MatchNode(node, *child, depth + 1)) {
                matched = true;
                break;
            }
    } else {
        if (pattern.kind != 0 && pattern.kind != node->kind)
            return false;
        // The child list must fit as a whole: without child patterns, a node that has children
        // does not match.
        if (!pattern.ignoreChildren) {
            std::size_t i = 0;
            EnglishNode* child = node->FirstChild();
            for (int steps = 0; child != nullptr && child->kind >= 0 && steps < EnglishNode::kMaxSiblingSteps; ++steps) {
                if (i >= pattern.children.size())
                    return false;
                const EnglishPattern& sub = *pattern.children[i];
                // An optional N followed by a required N fails on a single noun: the optional one
                // takes it and nothing is left for the other.
                if (MatchNode(child, sub, depth + 1)) {
                    child = child->next;
                    ++i;
                } else if (sub.optional) {
                    ++i;
                } else {
                    return false;
                }
            }
            for (; i < pattern.children.size(); ++i)
                if (!pattern.children[i]->optional)
                    return false;
        }
        matched = true;
    }
    // Set after the children, so a node replaces a descendant captured in the same slot.
    if (matched && pattern.capture >= 0) {
        const auto slot = static_cast<std::size_t>(pattern.capture);
        if (m_captures.size() <= slot)
            m_captures.resize(slot + 1, nullptr);
        m_captures[slot] = node;
    }
    return matched;
}
