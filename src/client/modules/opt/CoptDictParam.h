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
};

// The dictionary part of the options: the entries it owns.
class CoptDictData {
public:
    CoptDictParam* AddEntry(int kind, const std::string& name, const std::string& path, bool inUse, uint32_t color,
                            int id, bool yougo)
    {
        auto entry = std::make_unique<CoptDictParam>();
        entry->m_nKind = kind;
        entry->m_strName = name;
        entry->m_strPath = path;
        entry->m_bInUse = inUse;
        entry->m_crColor = color;
        entry->m_nID = id;
        entry->m_bYougo = yougo;
        m_rows.push_back(std::move(entry));
        return m_rows.back().get();
    }

    std::vector<std::unique_ptr<CoptDictParam>> m_rows;
};
