#pragma once

#include "modules/markup/CSimpleBinTree.h"

#include <cstdint>

// A name text: empty (kind 0), an owned copy (kind 1) or a reference to another name string's text
// pointer (kind 2). Copies share the pointer as it is; only the container frees owned texts.
struct CNameStr
{
    int32_t nKind = 0;
    void* pText = nullptr;  // kind 1: char*; kind 2: char** (the pointer it refers to)
    int32_t nExtra = 0;

    // Does nothing for a null text. Kind 1 stores a copy of text, kind 2 the pointer as given.
    // Answers false when the copy could not be made.
    bool Set(const void* text, int32_t kind);
    // The text, or null for an empty name string.
    const char* GetText() const;
    // Frees an owned copy and empties the name string.
    void Free();
};

// The names of one bucket of the name table, compared by their texts.
class CNameStrContainer : public CSimpleBinTree<CNameStr>
{
public:
    ~CNameStrContainer() override { FreeNodes(); }
    int Compare(const CNameStr& stored, const CNameStr& key, int mode) const override;

protected:
    // The node makes its own copy of an owned key's text and takes the key's extra word.
    Node* MakeNode(const CNameStr& key) override;
    void ReleaseValue(CNameStr& value) override { value.Free(); }
};

// The process-wide name table: 27 x 27 buckets by the first two letters of a name (A to Z give 0 to
// 25, anything else 26; a one-letter name uses second index 0).
CNameStrContainer& SgmlNameBucket(const char* name);
// The interned text of name, compared without regard to case (the first spelling seen wins); null
// for a null name or when the name could not be stored. The text lives until SgmlClearNames.
const char* SgmlInternName(const char* name);
// Empties all 729 buckets.
void SgmlClearNames();
