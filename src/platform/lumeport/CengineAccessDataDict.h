#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CengineAccessManageDictID;

// Dictionary kinds as the lists carry them: 0 none (ends a stored list), 1 basic, 2 user written to,
// 3 user read only, 4 optional (technical terms), 5 listed but not classified, 6 older format
// (refused), 7 shared user, 8 learning written to, 9 learning read only, 10 the document's defined
// words. Kinds 8 to 10 only occur in a list sent to the engine.
namespace EdictKind {
constexpr int kNone = 0;
constexpr int kBasic = 1;
constexpr int kUserWrite = 2;
constexpr int kUserRead = 3;
constexpr int kOptional = 4;
constexpr int kListed = 5;
constexpr int kOldUser = 6;
constexpr int kShared = 7;
constexpr int kLearnWrite = 8;
constexpr int kLearnRead = 9;
constexpr int kDefWord = 10;
}  // namespace EdictKind

// Identifiers the engine reserves for dictionaries that every list has in the same place.
namespace EdictID {
constexpr int kBasic = 1;
constexpr int kLearnWrite = 2;
constexpr int kLearnRead = 9;
constexpr int kDefWord = 1260;
}  // namespace EdictID

// Paths compare without regard to ASCII case: the same dictionary may be named by a list file, the
// registry and the pair document in different spellings. Files keep their case on disk.
bool EqualPathNoCase(const std::string& a, const std::string& b);

// One dictionary of a dictionary list: its identifier, kind, display colour (0x00BBGGRR), file
// path without extension, display name, whether it is in use and whether it is a terminology
// dictionary. A copyable value.
class CengineAccessDataDict {
public:
    CengineAccessDataDict() = default;
    CengineAccessDataDict(int id, int kind, uint32_t color, std::string pathName, std::string dictName, bool yougo)
        : m_nID(id), m_nKind(kind), m_crColor(color), m_strPathName(std::move(pathName)),
          m_strDictName(std::move(dictName)), m_bYougo(yougo) {}

    void Clear() { *this = CengineAccessDataDict(); }

    int GetID() const { return m_nID; }
    void SetID(int id) { m_nID = id; }
    int GetKind() const { return m_nKind; }
    void SetKind(int kind) { m_nKind = kind; }
    uint32_t GetColor() const { return m_crColor; }
    void SetColor(uint32_t color) { m_crColor = color; }
    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& path) { m_strPathName = path; }
    const std::string& GetDictName() const { return m_strDictName; }
    void SetDictName(const std::string& name) { m_strDictName = name; }
    bool IsUsed() const { return m_bUsed; }
    void SetUsed(bool used) { m_bUsed = used; }
    bool IsYougo() const { return m_bYougo; }
    void SetYougo(bool yougo) { m_bYougo = yougo; }

    // The text of the kind ("基本語", "ユーザー(書込)", ...; "種類不明" for 0, 5 and unknown kinds),
    // wrapped as "【%s】" when asked.
    std::string GetKindName(bool wrap = false) const;
    // The user-dictionary extension of a direction: ".UDC" for 0 (EJ), ".JDC" for 1 (JE).
    static std::string GetDictExt(int direction);
    // The last element of the path (after the last "/" or "\").
    std::string GetBaseName() const;
    // Gives the record an identifier of the manager and records it there: the fixed identifier of
    // the basic, learning and defined-words kinds; for any other kind the identifier the manager
    // already holds for the same path, else the lowest free one. Answers the identifier.
    int AssignDictID(CengineAccessManageDictID& manager);

    bool operator==(const CengineAccessDataDict&) const = default;

private:
    int m_nID = 0;
    int m_nKind = 0;
    uint32_t m_crColor = 0;
    std::string m_strPathName;
    std::string m_strDictName;
    bool m_bYougo = false;
    bool m_bUsed = false;
};

// An ordered, copyable list of dictionaries. Positions are indexes from the head; -1 stands for
// "none". The engine takes at most 20 entries (its refusal codes name positions 0 to 19); a
// document list leaves room for the learning dictionary and the defined words on top.
class CengineAccessDataDictList {
public:
    static constexpr int kLimit = 18;

    void Add(const CengineAccessDataDict& dict) { m_dicts.push_back(dict); }
    // Inserts a copy before the entry at index (index 0 or below: first; past the end: last).
    void Insert(int index, const CengineAccessDataDict& dict);
    void Clear() { m_dicts.clear(); }
    int GetCount() const { return static_cast<int>(m_dicts.size()); }
    bool IsEmpty() const { return m_dicts.empty(); }

    // The entry at the index; the index must be valid.
    const CengineAccessDataDict& GetAt(int index) const { return m_dicts.at(static_cast<size_t>(index)); }
    CengineAccessDataDict& GetAt(int index) { return m_dicts.at(static_cast<size_t>(index)); }
    // False (and nothing changed) for an index outside the list.
    bool ReplaceAt(int index, const CengineAccessDataDict& dict);
    bool RemoveAt(int index);
    // Removes every entry of the path; answers how many went.
    int RemoveForDictPath(const std::string& path);

    // The index of the first entry whose path equals path (without regard to case), or -1.
    int Find(const std::string& path) const;
    // The index of the entry a "UseDic%02d" value names: its display name, its whole path or the
    // path's last element (without regard to case); -1 when none does. An empty text names none.
    int Find2(const std::string& text) const;
    // The entry with the identifier, or null.
    CengineAccessDataDict* GetAtByID(int id);
    const CengineAccessDataDict* GetAtByID(int id) const;
    std::string GetDictName(int index) const;

    // The identifiers of the terminology dictionaries, in list order (empty: none). The caller owns
    // the list; ReleaseYougoDicIDs empties it.
    std::vector<int> CreateYougoDicIDs() const;
    static void ReleaseYougoDicIDs(std::vector<int>& ids) { ids.clear(); }

    bool IsWriteUserDic() const { return GetWriteUserDicInfo() != nullptr; }
    // The first kind-2 entry, or null.
    const CengineAccessDataDict* GetWriteUserDicInfo() const;
    // True when the list has no room for another entry.
    bool IsOverLimit() const { return GetCount() >= kLimit; }

    auto begin() const { return m_dicts.begin(); }
    auto end() const { return m_dicts.end(); }
    auto begin() { return m_dicts.begin(); }
    auto end() { return m_dicts.end(); }

    bool operator==(const CengineAccessDataDictList&) const = default;

private:
    bool valid(int index) const { return index >= 0 && index < GetCount(); }

    std::vector<CengineAccessDataDict> m_dicts;
};
