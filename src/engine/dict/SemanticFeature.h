#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class MtbFile;

namespace semantic_feature_detail {
// For each built-in category n (and 0, which lies under none), the categories c it lies under
// (Relation(c, n) == 4) as bits c of two words. The structure cost asks these relations for every
// phrase of every structure it costs: a bit read, inline, with no guard of a first use.
using AboveBits = std::array<std::array<std::uint64_t, 2>, 120>;
extern const AboveBits kAbove;
inline bool LiesUnder(int n, int c)
{
    return (kAbove[static_cast<std::size_t>(n)][static_cast<std::size_t>(c) >> 6] >> (c & 63)) & 1u;
}
inline bool IsBuiltin(int n) { return n >= 1 && n < 120; }
inline int EquAsDiv(int n) { return n == -1 ? 1 : n; }
}  // namespace semantic_feature_detail

// A semantic category of a dictionary word: 0 none; 1 to 119 the built-in categories, a tree
// rooted at DIV (1), TIM (104), LOC (112), MOD (118) and SUF (119) numbered depth-first; -1 "EQU",
// which relations and predicates treat as 1; 120 and above the categories a table file adds, each
// related only to itself.
class SemanticFeature {
public:
    static constexpr int kEqu = -1;
    static constexpr int kBuiltinCount = 119;

    SemanticFeature() = default;
    explicit SemanticFeature(int number) : m_number(number) {}

    int Number() const { return m_number; }

    // True for 1 and above (false for none and for "EQU").
    bool IsValid() const { return m_number >= 1; }
    // "EQU" for -1; otherwise the category's Japanese name (preferJapanese) or symbol, the other when
    // that one is empty; defaultText for an unknown category.
    std::string GetName(const std::string& defaultText, bool preferJapanese) const;
    // The internal value of the code registry's code named symbol (codes usable on the entry's side
    // only, of any field), 0 when there is none.
    static SemanticFeature FromName(const std::string& symbol);

    // 9 when a = b, 4 when b lies under a, -4 when a lies under b, 0 when unrelated (and when either is
    // 0 or below -1); added categories relate only to themselves.
    static int Relation(int a, int b);
    // As Relation, except that DIV over HUM (1, 6) answers 1.
    static int RelationOf(int a, int b);
    // The smallest built-in category r with both a and b at or under it, 0 when none (and when either
    // is below 1); for added categories a when a = b, else 0.
    static int FirstCommonRow(int a, int b);
    // b lies under a.
    static bool IsUnder(int a, int b)
    {
        using namespace semantic_feature_detail;
        a = EquAsDiv(a);
        b = EquAsDiv(b);
        return IsBuiltin(a) && IsBuiltin(b) && LiesUnder(b, a);
    }
    // a lies under b.
    static bool IsAbove(int a, int b) { return IsUnder(b, a); }
    // a = b, or a lies under b.
    static bool IsSameOrUnder(int a, int b) { return a == b || IsAbove(a, b); }
    // 104 (TIM) or 112 (LOC) for the first of the first count numbers (skipping 1) that lies at or
    // under TIM, respectively under LOC by RelationOf; 0 when none does.
    static int ClassifyList(int count, const std::int16_t* list);

    // True when the category is c or lies under c.
    bool IsHUM() const { return IsAtOrUnder(6); }
    bool IsART() const { return IsAtOrUnder(27); }
    bool IsORG() const { return IsAtOrUnder(43); }
    bool IsABS() const { return IsAtOrUnder(48); }
    bool IsACT() const { return IsAtOrUnder(49); }
    bool IsAPR() const { return IsAtOrUnder(70); }
    bool IsATT() const { return IsAtOrUnder(77); }
    bool IsQUA() const { return IsAtOrUnder(88); }
    bool IsNUM() const { return IsAtOrUnder(89); }
    bool IsUNI() const { return IsAtOrUnder(90); }
    bool IsMON() const { return IsAtOrUnder(95); }
    bool IsRAT() const { return IsAtOrUnder(98); }
    bool IsTIM() const { return IsAtOrUnder(104); }
    bool IsPUN() const { return IsAtOrUnder(105); }
    bool IsTAT() const { return IsAtOrUnder(106); }
    bool IsDUR() const { return IsAtOrUnder(110); }
    bool IsLOC() const { return IsAtOrUnder(112); }
    bool IsPLN() const { return IsAtOrUnder(116); }
    bool IsSUF() const { return IsAtOrUnder(119); }

private:
    // c is a built-in category.
    bool IsAtOrUnder(int c) const
    {
        using namespace semantic_feature_detail;
        if (m_number == c)
            return true;
        const int n = EquAsDiv(m_number);
        return IsBuiltin(n) && LiesUnder(n, c);
    }

    std::int32_t m_number = 0;
};

// The categories of one word or pattern, in the order added.
class SemanticFeatureList {
public:
    using Member = bool (SemanticFeature::*)() const;
    using Predicate = bool (*)(int);

    // Most lists stay empty: room is made by the first Add.
    SemanticFeatureList() = default;
    explicit SemanticFeatureList(int a) : SemanticFeatureList() { Add(a); }
    SemanticFeatureList(int a, int b) : SemanticFeatureList() { Add(a), Add(b); }

    void Add(int number) { m_numbers.push_back(static_cast<std::int16_t>(number)); }
    const std::vector<std::int16_t>& Numbers() const { return m_numbers; }

    // True when the predicate holds for some element (false for an empty list). Inline, so that a
    // named predicate (&SemanticFeature::IsHUM) is inlined into the loop.
    bool AnyOf(Member predicate) const
    {
        for (std::int16_t n : m_numbers)
            if ((SemanticFeature(n).*predicate)())
                return true;
        return false;
    }
    bool AnyOfFn(Predicate predicate) const;
    // True when the predicate holds for every element (true for an empty list).
    bool AllOf(Member predicate) const
    {
        for (std::int16_t n : m_numbers)
            if (!(SemanticFeature(n).*predicate)())
                return false;
        return true;
    }
    bool AllOfFn(Predicate predicate) const;

private:
    std::vector<std::int16_t> m_numbers;
};

// Makes the keys of the table "SemanticFeatureTable" that are not categories yet into categories of
// the code registry, numbered from a process-wide counter that starts at 120 and is never reset. Always
// true (a missing table, or one with a repeated key, adds nothing).
bool LoadSemanticFeatureTable(const MtbFile& tables);
