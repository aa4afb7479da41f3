#pragma once

#include "modules/markup/CSgmlContainers.h"

#include <cstddef>
#include <cstdint>

// A token of a content model or name group (arena chain 0).
struct SGML_GROUP
{
    enum Type : int32_t { kName = 0, kGroup = 1, kDataTagGroup = 2, kPeRef = 3, kReserved = 4, kTemplate = 5 };

    SGML_GROUP* pNext = nullptr;
    SGML_GROUP* pLast = nullptr;  // kept in the first token of a list
    int32_t nModel = 0;  // 1 in content models, 0 in name groups
    int32_t nType = kName;
    const void* pValue = nullptr;  // the name text, or the nested list (type 1)
    int32_t nRank = 0;
    char chConnector = 0;  // the connector that follows this token
    char chOccurrence = 0;
    struct SGML_PAIR* pExceptions = nullptr;  // first: exclusions, second: inclusions

    const char* Text() const { return nType == kGroup ? nullptr : static_cast<const char*>(pValue); }
    const SGML_GROUP* List() const { return nType == kGroup ? static_cast<const SGML_GROUP*>(pValue) : nullptr; }
};

// Two pointers, or a kind and a pointer (arena chain 0).
struct SGML_PAIR
{
    const void* pFirst = nullptr;
    const void* pSecond = nullptr;
};

// An element of the DTD (arena chain 5).
struct CSgmlElement
{
    int32_t nReserved = 0;
    const char* pName = nullptr;
    char chStartOmit = 0;  // '-' required, 'o' omissible
    char chEndOmit = 0;
    int32_t nContentKind = 0;  // 0 declared content, 1 content model
    const void* pContent = nullptr;  // kind 0: "CDATA", "RCDATA" or "EMPTY"; kind 1: the first model token
    CModelindex modelNames;
    CModelindex inclusions;
    CModelindex exclusions;
    uint32_t nFlags = 0;  // kTranslate, kIgnore

    static constexpr uint32_t kTranslate = 0x01;
    static constexpr uint32_t kIgnore = 0x10;

    const SGML_GROUP* Model() const { return nContentKind == 1 ? static_cast<const SGML_GROUP*>(pContent) : nullptr; }
    // Declared content, or a model that is exactly one reserved word (#PCDATA or ANY).
    bool CannotHoldElements() const;
};

// An entity of the DTD (arena chain 4).
struct CSgmlEntity
{
    enum Kind : int32_t {
        kText = 1, kCdata = 2, kSdata = 3, kPi = 4, kStartTag = 5, kEndTag = 6, kMd = 8, kExternal = 9
    };
    int32_t nReserved = 0;
    const char* pName = nullptr;
    const char* pValue = nullptr;  // the literal's text, or the system literal of an external entity
    int32_t nClass = 0;  // 1 parameter, 2 general
    int32_t nKind = 0;
};

// Allocation and release of elements and entities through their arena chains. Each release lowers
// its kind's live count; the last one frees the chain (the last entity also the replacement texts).
CSgmlElement* SgmlAllocElement();
void SgmlReleaseElement(CSgmlElement* element);
CSgmlEntity* SgmlAllocEntity();
void SgmlReleaseEntity(CSgmlEntity* entity);
int32_t SgmlLiveElements();
int32_t SgmlLiveEntities();

// A position in the document file.
class CFilePos
{
public:
    virtual ~CFilePos() = default;
    int32_t nReserved = 0;
    int32_t nOffset = 0;
    int32_t nLength = 0;
};

// A token of the document: kinds 1 start tag, 2 end tag, 3 null end tag, 4 data, 5 line-break data,
// 6 entity reference, 7 character reference, 9 skipped markup. Created and deleted through arena
// chain 6.
class CSgmlPos : public CFilePos
{
public:
    enum Kind : int32_t {
        kStartTag = 1, kEndTag = 2, kNullEnd = 3, kData = 4, kLineData = 5, kEntityRef = 6, kCharRef = 7, kMarkup = 9
    };
    // Throw std::bad_alloc when the arena has no memory.
    static void* operator new(size_t size);
    static void operator delete(void* p);

    int32_t nKind = 0;
    uint8_t byUsed = 0;
};

// A tag token: its name and element (none when the DTD does not declare the name).
class CSgmlTag : public CSgmlPos
{
public:
    static void* operator new(size_t size);
    static void operator delete(void* p);

    const char* pName = nullptr;
    CSgmlElement* pElement = nullptr;
};

// The document parser's token record (arena chain 1).
struct TOKEN_POS
{
    TOKEN_POS* pNext = nullptr;
    int32_t nLink1 = 0;
    int32_t nLink2 = 0;
    int32_t nOffset = 0;
    int32_t nLength = 0;
    int32_t nKind = 0;
    const char* pName = nullptr;
};
