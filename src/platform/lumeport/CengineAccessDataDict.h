#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One dictionary of a document's dictionary list: its identifier, kind, display colour
// (0x00BBGGRR), file path, display name and whether it is a terminology dictionary.
class CengineAccessDataDict {
public:
    CengineAccessDataDict() = default;
    CengineAccessDataDict(uint32_t id, int kind, uint32_t color, std::string pathName, std::string dictName, bool yougo)
        : m_nID(id), m_nKind(kind), m_crColor(color), m_strPathName(std::move(pathName)),
          m_strDictName(std::move(dictName)), m_bYougo(yougo) {}

    uint32_t GetID() const { return m_nID; }
    int GetKind() const { return m_nKind; }
    uint32_t GetColor() const { return m_crColor; }
    const std::string& GetPathName() const { return m_strPathName; }
    const std::string& GetDictName() const { return m_strDictName; }
    void SetDictName(const std::string& name) { m_strDictName = name; }
    bool IsYougo() const { return m_bYougo; }

    bool operator==(const CengineAccessDataDict&) const = default;

private:
    uint32_t m_nID = 0;
    int m_nKind = 0;
    uint32_t m_crColor = 0;
    std::string m_strPathName;
    std::string m_strDictName;
    bool m_bYougo = false;
};

// An ordered list of dictionaries, walked from its head. The list owns its entries.
class CengineAccessDataDictList {
public:
    void Add(std::unique_ptr<CengineAccessDataDict> dict) { m_dicts.push_back(std::move(dict)); }
    void Clear() { m_dicts.clear(); }
    size_t GetCount() const { return m_dicts.size(); }
    bool IsEmpty() const { return m_dicts.empty(); }
    // The entry with the identifier, or null.
    CengineAccessDataDict* GetAtByID(uint32_t id) const;

    auto begin() const { return m_dicts.begin(); }
    auto end() const { return m_dicts.end(); }

private:
    std::vector<std::unique_ptr<CengineAccessDataDict>> m_dicts;
};
