#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The web-search part of the options (WEBSRCH): the engines (name, the two URL parts around the
// keyword and the keyword's encoding, kept in four parallel lists), the history switches, the
// text size, the translation styles of the web-page windows with the style names of each
// direction (filled by the model, never stored) and the fixed-window switch.
class CoptWebData {
public:
    static constexpr int kMaxEngines = 30;

    CoptWebData() = default;
    CoptWebData(const CoptWebData& other) { CopyFrom(other); }
    CoptWebData& operator=(const CoptWebData& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }
    ~CoptWebData() = default;

    // Clear, then every field of other except the fourth string list.
    void CopyFrom(const CoptWebData& other);
    // Back to the constructed values; the two style-name lists are left as they are.
    void Clear();
    // 0 without change when the part already holds m_nMaxEngine engines (or the index is outside
    // 0..count); else inserts the engine at the index and answers 1.
    int InsertEngine(int index, const std::string& name, const std::string& url1, const std::string& url2,
                     uint8_t encode);
    // Replaces the URL parts and the encoding of the engine at the index (the name is set apart).
    void SetEngine(int index, const std::string& url1, const std::string& url2, uint8_t encode);
    void RemoveEngine(int index);
    // Moves the engine at the index one place up (toward 0) or down; nothing at the ends.
    void MoveEngine(int index, bool up);
    // Whether list 0 (names), 1 (first URL parts) or 2 (second URL parts) holds the text exactly.
    bool HasString(int list, const std::string& text) const;
    int GetEngineCount() const { return static_cast<int>(m_engineNames.size()); }

    int m_nEngineIndex = -1;
    int m_nMaxEngine = 0;
    std::vector<std::string> m_engineNames;
    std::vector<std::string> m_engineURL1;
    std::vector<std::string> m_engineURL2;
    std::vector<std::string> m_engineExtra;
    std::vector<uint8_t> m_engineEncode;
    int m_bHistoryWebPage = 1;
    int m_bHistoryKeyword = 1;
    int m_nCharSize = -1;
    std::string m_strStyleEJ;
    std::string m_strStyleJE;
    std::vector<std::string> m_styleNamesEJ;
    std::vector<std::string> m_styleNamesJE;
    int m_bFixedWindow = 1;
};
