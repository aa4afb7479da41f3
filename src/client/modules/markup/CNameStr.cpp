/*
 * Interns names so that spellings differing only in ASCII case share one stored text.
 * SgmlInternName picks a tree by the name's first two bytes, and that tree compares by
 * SgmlCompareNames and copies the text through MakeNode when it adds a node. The trees are shared
 * by the whole process and nothing here locks them.
 */
#include "modules/markup/CNameStr.h"

#include <cstdlib>
#include <cstring>

namespace {

inline uint8_t UpperByte(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 0x20) : c; }

int BucketIndex(uint8_t c)
{
    // Folding case here puts spellings that differ only in case into the same bucket, without
    // which a case-blind search would miss them.
    c = UpperByte(c);
    return (c >= 'A' && c <= 'Z') ? c - 'A' : 26;
}

CNameStrContainer g_names[27][27];

}  // namespace

int SgmlCompareNames(const char* stored, const char* key, int mode)
{
    // Null sorts before every text and equals only null.
    if (stored == nullptr || key == nullptr) return stored == key ? 0 : (stored == nullptr ? -1 : 1);
    const auto* a = reinterpret_cast<const uint8_t*>(stored);
    const auto* b = reinterpret_cast<const uint8_t*>(key);
    for (;; ++a, ++b) {
        const uint8_t x = mode == 1 ? UpperByte(*a) : *a;
        const uint8_t y = mode == 1 ? UpperByte(*b) : *b;
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
}

bool CNameStr::Set(const void* text, int32_t kind)
{
    if (text == nullptr) return true;
    if (kind == 1) {
        const size_t n = std::strlen(static_cast<const char*>(text));
        char* copy = static_cast<char*>(std::malloc(n + 1));
        if (copy == nullptr) return false;
        std::memcpy(copy, text, n + 1);
        pText = copy;
    } else {
        pText = const_cast<void*>(text);
    }
    // An earlier owned text is not freed here, so Set belongs on an empty name string or after
    // Free.
    nKind = kind;
    return true;
}

const char* CNameStr::GetText() const
{
    if (nKind == 1) return static_cast<const char*>(pText);
    // The pointer is followed at each call, so a later change of the name string it refers to
    // shows here.
    if (nKind == 2 && pText != nullptr) return *static_cast<char* const*>(pText);
    return nullptr;
}

void CNameStr::Free()
{
    if (nKind == 1) std::free(pText);
    nKind = 0;
    pText = nullptr;
}

int CNameStrContainer::Compare(const CNameStr& stored, const CNameStr& key, int mode) const
{
    return SgmlCompareNames(stored.GetText(), key.GetText(), mode);
}

CNameStrContainer::Node* CNameStrContainer::MakeNode(const CNameStr& key)
{
    Node* node = new (std::nothrow) Node{};
    if (node == nullptr) return nullptr;
    if (!node->value.Set(key.pText, key.nKind)) {
        delete node;
        return nullptr;
    }
    node->value.nExtra = key.nExtra;
    return node;
}

CNameStrContainer& SgmlNameBucket(const char* name)
{
    const auto* p = reinterpret_cast<const uint8_t*>(name);
    const int first = BucketIndex(p[0]);
    // "P1" goes to [15][26], "P" to [15][0] together with names in "PA", and an empty name to
    // [26][0].
    const int second = p[0] != 0 && p[1] != 0 ? BucketIndex(p[1]) : 0;
    return g_names[first][second];
}

const char* SgmlInternName(const char* name)
{
    if (name == nullptr) return nullptr;
    // The key borrows the caller's text though its kind says owned; CNameStr has no destructor, so
    // nothing frees it here.
    CNameStr key;
    key.nKind = 1;
    key.pText = const_cast<char*>(name);
    // The node copies the text only when it is new; a hit answers the first spelling.
    CNameStr* stored = SgmlNameBucket(name).FindOrAdd(key, 1);
    return stored != nullptr ? stored->GetText() : nullptr;
}

void SgmlClearNames()
{
    for (auto& row : g_names) {
        for (auto& bucket : row) bucket.Clear();
    }
}
