#pragma once

#include "modules/markup/CSimpleBinTree.h"

struct SGML_GROUP;
struct CSgmlElement;
struct CSgmlEntity;

// The names occurring in one content model, inclusion or exclusion list, each mapped to its model
// token. Keeps the first list it was filled from and whether that model is a sequence (a ","
// connector at the start of the list or of a nested list).
class CModelindex : public CSimpleBinTree<const SGML_GROUP*>
{
public:
    ~CModelindex() override { FreeNodes(); }
    int Compare(const SGML_GROUP* const& stored, const SGML_GROUP* const& key, int mode) const override;
    void Clear() override;

    // Adds the names (and the reserved words #PCDATA and ANY) of a token list and its nested lists.
    // Nesting is walked with an explicit stack.
    void Fill(const SGML_GROUP* list);
    // The token of name when present.
    const SGML_GROUP* FindName(const char* name) const;
    bool Holds(const char* name) const { return FindName(name) != nullptr; }

    const SGML_GROUP* m_pGroup = nullptr;
    bool m_bSequence = false;
};

// A set of element names while the tree is built.
class CStrPtrContainer : public CSimpleBinTree<const char*>
{
public:
    ~CStrPtrContainer() override { FreeNodes(); }
    int Compare(const char* const& stored, const char* const& key, int mode) const override;
};

// The elements of one letter of a DTD. Clear and the destructor release the elements.
class CSgmlElemContainer : public CSimpleBinTree<CSgmlElement*>
{
public:
    ~CSgmlElemContainer() override;
    int Compare(CSgmlElement* const& stored, CSgmlElement* const& key, int mode) const override;
    // The element called name (removed ones count as absent).
    CSgmlElement* FindName(const char* name);

protected:
    void ReleaseValue(CSgmlElement*& value) override;
};

// The entities of one letter of a DTD. Clear and the destructor release the entities.
class CSgmlEntContainer : public CSimpleBinTree<CSgmlEntity*>
{
public:
    ~CSgmlEntContainer() override;
    int Compare(CSgmlEntity* const& stored, CSgmlEntity* const& key, int mode) const override;
    CSgmlEntity* FindName(const char* name);

protected:
    void ReleaseValue(CSgmlEntity*& value) override;
};
