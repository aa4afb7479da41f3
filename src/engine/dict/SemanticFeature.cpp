/*
 * Answers how two numbered semantic categories relate, and turns categories into names and back
 * through the code registry. A parent table for the built-in tree is expanded at compile time into
 * a full relation matrix, and that matrix into the bit sets which the inline tests of the header
 * read. Relation and the functions after it look up the matrix, while added categories, which have
 * no row there, are compared by number alone. Loading a table changes only the registry and the
 * counter that hands out new numbers.
 */
#include "dict/SemanticFeature.h"

#include "table/MiniTable.h"
#include "codes/JDCodeSchemaRegistry.h"

#include <array>

namespace {

// kCount + 1 has to equal the 120 written out in AboveBits and IsBuiltin, since the arrays here
// are sized and indexed by it.
constexpr int kCount = SemanticFeature::kBuiltinCount;
constexpr int kDIV = 1;
constexpr int kHUM = 6;
constexpr int kTIM = 104;
constexpr int kLOC = 112;
constexpr int kFirstAdded = kCount + 1;

// Parent of each built-in category (0 for the roots DIV, TIM, LOC, MOD and SUF), by number.
constexpr std::array<std::uint8_t, kCount + 1> kParent = {
    0,
    0,   1,   2,   3,   4,   5,   6,   5,   5,   5,    //   1 DIV ..  10 ISC
    5,   5,   4,   13,  13,  13,  4,   3,   18,  18,   //  11 FIS ..  20 SUB
    20,  20,  20,  20,  18,  3,   2,   27,  28,  29,   //  21 SOL ..  30 GON
    29,  29,  29,  29,  29,  28,  27,  27,  27,  27,   //  31 GIN ..  40 BLD
    27,  27,  2,   43,  43,  43,  2,   1,   48,  49,   //  41 CLOTHING ..  50 PHY
    49,  49,  52,  52,  49,  55,  55,  55,  55,  49,   //  51 SPORTS ..  60 PHE
    60,  60,  60,  60,  60,  49,  48,  67,  67,  48,   //  61 GPH ..  70 APR
    70,  70,  72,  70,  70,  70,  48,  77,  77,  79,   //  71 INT ..  80 COL
    79,  79,  79,  77,  77,  85,  85,  77,  88,  88,   //  81 FOR ..  90 UNI
    90,  90,  90,  90,  90,  90,  90,  90,  90,  88,   //  91 DIS .. 100 XQUA
    77,  48,  1,   0,   104, 105, 105, 105, 105, 104,  // 101 XATT .. 110 DUR
    104, 0,   112, 112, 112, 112, 112, 0,   0,         // 111 XTIM .. 119 SUF
};

// Categories under DIV that also lie under LOC: GEO, BLD, ORG, NTN, CMP, XORG, and DIV itself.
constexpr std::array<int, 7> kPlacesUnderDiv = {1, 19, 40, 43, 44, 45, 46};

using Matrix = std::array<std::array<std::int16_t, kCount + 1>, kCount + 1>;

constexpr bool IsAncestor(int a, int b)
{
    // Starts at b's parent, so a category is not its own ancestor. The climb ends because every
    // parent has a smaller number than its child: 8 goes 5, 4, 3, 2, 1, then 0.
    for (int p = kParent[static_cast<std::size_t>(b)]; p != 0; p = kParent[static_cast<std::size_t>(p)]) {
        if (p == a)
            return true;
    }
    return false;
}

constexpr Matrix BuildMatrix()
{
    Matrix m{};
    for (int a = 1; a <= kCount; ++a) {
        for (int b = 1; b <= kCount; ++b)
            m[a][b] = static_cast<std::int16_t>(a == b ? 9 : IsAncestor(a, b) ? 4 : IsAncestor(b, a) ? -4 : 0);
    }
    // Runs after the tree is filled in, replacing the zeros between LOC and these categories. The
    // link is not inherited: LOC is above 19, but its relation to 20, a child of 19, stays 0.
    for (int x : kPlacesUnderDiv) {
        m[kLOC][x] = 4;
        m[x][kLOC] = -4;
    }
    return m;
}

constexpr Matrix kMatrix = BuildMatrix();

const Matrix& M()
{
    return kMatrix;
}

// Keeps only the value 4, so a category's own bit stays clear and callers test equality
// separately. For 6 the bits 1 to 5 are set, making the first word 62; LOC (112) would be bit 48
// of the second word.
constexpr semantic_feature_detail::AboveBits BuildAbove()
{
    semantic_feature_detail::AboveBits above{};
    for (int n = 1; n <= kCount; ++n)
        for (int c = 1; c <= kCount; ++c)
            if (kMatrix[static_cast<std::size_t>(c)][static_cast<std::size_t>(n)] == 4)
                above[static_cast<std::size_t>(n)][static_cast<std::size_t>(c) >> 6] |= std::uint64_t{1} << (c & 63);
    return above;
}

using semantic_feature_detail::EquAsDiv;
using semantic_feature_detail::IsBuiltin;

int g_nextAdded = kFirstAdded;

}  // namespace

// constinit makes the build fail if this table ever needed run-time initialization, so static
// initializers elsewhere can already use it.
constinit const semantic_feature_detail::AboveBits semantic_feature_detail::kAbove = BuildAbove();

std::string SemanticFeature::GetName(const std::string& defaultText, bool preferJapanese) const
{
    if (m_number == kEqu)
        return "EQU";
    const JDCodeRecord* code = jdcode_by_value(m_number, JDF_FEAT);
    if (code == nullptr)
        return defaultText;
    if (preferJapanese && !code->jname.empty())
        return code->jname;
    // A known code with both names empty gives an empty string, not defaultText.
    return code->symbol.empty() ? code->jname : code->symbol;
}

SemanticFeature SemanticFeature::FromName(const std::string& symbol)
{
    const JDNameEntry* entry = jdcode_lookup(symbol, false);
    return SemanticFeature(entry == nullptr ? 0 : JDCodeValue(entry->code));
}

int SemanticFeature::Relation(int a, int b)
{
    // Must come before the matrix access, which has no rows from 120 up: 120 with 120 gives 9, 120
    // with 5 gives 0.
    if (a > kCount || b > kCount)
        return a == b ? 9 : 0;
    a = EquAsDiv(a);
    b = EquAsDiv(b);
    if (!IsBuiltin(a) || !IsBuiltin(b))
        return 0;
    return M()[a][b];
}

int SemanticFeature::RelationOf(int a, int b)
{
    // The answer 1 instead of 4 keeps the pair positive but fails tests for >= 4. The reverse
    // order, HUM over DIV, still gives -4.
    if (EquAsDiv(a) == kDIV && EquAsDiv(b) == kHUM)
        return 1;
    return Relation(a, b);
}

int SemanticFeature::FirstCommonRow(int a, int b)
{
    if (a > kCount || b > kCount)
        return a == b ? a : 0;
    if (a < 1 || b < 1)
        return 0;
    // Scanning upward finds the outermost common category, not the nearest: 8 and 9 share parent 5
    // but give 1. For 19 and 112 the answer is 112, because row 1 holds -4 for LOC.
    for (int r = 1; r <= kCount; ++r) {
        if (M()[r][a] >= 1 && M()[r][b] >= 1)
            return r;
    }
    return 0;
}

int SemanticFeature::ClassifyList(int count, const std::int16_t* list)
{
    for (int i = 0; i < count; ++i) {
        const int n = list[i];
        // DIV is skipped because the matrix puts it under LOC and it would otherwise count as a
        // place. In the list 1, 6, 43 the 6 matches neither root and 43 gives LOC.
        if (n == kDIV || !IsBuiltin(EquAsDiv(n)))
            continue;
        if (M()[kTIM][EquAsDiv(n)] >= 4)
            return kTIM;
        if (RelationOf(kLOC, n) >= 4)
            return kLOC;
    }
    return 0;
}

bool SemanticFeatureList::AnyOfFn(Predicate predicate) const
{
    // The predicate receives the stored number unchanged, so EQU arrives as -1, not as 1.
    for (std::int16_t n : m_numbers) {
        if (predicate(n))
            return true;
    }
    return false;
}

bool SemanticFeatureList::AllOfFn(Predicate predicate) const
{
    for (std::int16_t n : m_numbers) {
        if (!predicate(n))
            return false;
    }
    return true;
}

bool LoadSemanticFeatureTable(const MtbFile& tables)
{
    MiniTable<std::string, std::string> table;
    if (!table.Load(tables, "SemanticFeatureTable"))
        return true;
    // Numbers follow row order, so reordering the table renumbers its categories. Names that are
    // already categories take no number: with the counter at 120, a known name followed by two new
    // ones gives 120 and 121.
    for (const auto& row : table.rowsInOrder) {
        const JDNameEntry* known = jdcode_lookup(row.first, true);
        if (known != nullptr && known->code->field == JDF_FEAT)
            continue;
        // A name that a dictionary's code table registered as an unknown code becomes a category; the
        // registry refuses to move a code of another field, which still uses up its number.
        if (known != nullptr)
            jdcode_set_value(known->code->id, JDF_FEAT, 1, g_nextAdded, 0);
        else
            RegisterCode(nullptr, row.first.c_str(), JDF_FEAT, 1, g_nextAdded, 0);
        ++g_nextAdded;
    }
    return true;
}
