#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One dictionary entry of the options' dictionary part: kind, name, path without extension,
// whether it is in use, colour, the engine's identifier, terminology flag and the identifier the
// dictionary page finds it by again.
class CoptDictParam {
public:
    int m_nKind = 0;
    std::string m_strName;
    std::string m_strPath;
    bool m_bInUse = false;
    uint32_t m_crColor = 0;
    int m_nID = 0;
    bool m_bYougo = false;
    int m_nSearchID = 0;

    virtual ~CoptDictParam() = default;
    virtual void Clear() { *this = CoptDictParam(); }
    // The text of the kind ("基本語", "ユーザー(書込)", ...; "種類不明" for 0, 5 and unknown kinds),
    // wrapped as "【%s】" when asked.
    virtual std::string GetKindName(bool wrap = false) const;
    static std::string KindName(int kind, bool wrap = false);
};

// The dictionary part of the options: every row (owned; a row may be null after a copy of a list
// that held a null row), the row indexes of the available list and of the list in use in their
// display orders, and the learning settings. Copies are deep.
class CoptDictData {
public:
    CoptDictData() = default;
    CoptDictData(const CoptDictData& other) { CopyFrom(other); }
    CoptDictData& operator=(const CoptDictData& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }
    virtual ~CoptDictData() = default;

    // Deletes every row, empties both orders and clears the learning settings.
    virtual void Clear();
    // Clear, then a copy of every row of other (null rows stay null), both orders and the
    // learning settings.
    virtual void CopyFrom(const CoptDictData& other);
    // CopyFrom, except that every row's colour becomes 0 and the kinds follow the write rule: the
    // row whose path is userDictPath (without regard to case) becomes the write user dictionary
    // (kind 2), any other kind-2 row a read user dictionary (kind 3).
    virtual void CopyWithWriteRule(const CoptDictData& other, const std::string& userDictPath);
    // Takes over what happened to the dictionary files while the page worked on other: rows of
    // other whose path is not here are added (not in use, kind 2 as 3, search id = id) at the end
    // of the available order; rows whose path other lacks are removed, except the one of
    // userDictPath, and both orders are renumbered.
    virtual void MergeFrom(const CoptDictData& other, const std::string& userDictPath);
    // Deletes every row; the orders are left as they are.
    virtual void DeleteEntries() { m_rows.clear(); }
    // Appends a row; the orders are not touched.
    CoptDictParam* AddEntry(int kind, const std::string& name, const std::string& path, bool inUse, uint32_t color,
                            int id, bool yougo);
    // The index of the first row with the path (without regard to case), or -1.
    int FindPath(const std::string& path) const;

    std::vector<std::unique_ptr<CoptDictParam>> m_rows;
    std::vector<uint32_t> m_availOrder;
    std::vector<uint32_t> m_useOrder;
    bool m_bUseLearn = false;
    int m_nLearnMode = 0;
    std::string m_strLearnPath;
};
