#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CdataAppParam;
class CeditNEditBase;

// The find state of one view kind (0 EJ, 1 JE, 2 the web-search view): the search strings, one
// per line of the search text, and the find mode (0x02 forward, 0x04 match case, 0x08 wrap,
// 0x10 regular expressions, 0x20 whole words; 0x01 is never kept). One per kind for the whole
// process; the first document window of a direction loads it from the settings and a closing
// document stores it back. GUI thread only.
class CcmdFindState {
public:
    static constexpr int kKinds = 3;
    static constexpr uint16_t kDefaultMode = 0x0A;

    // The state of a kind; kinds outside 0..2 share the EJ state.
    static CcmdFindState& Of(int kind);

    const std::vector<std::string>& GetStrings() const { return m_strings; }
    uint16_t GetMode() const { return m_mode; }
    void SetStrings(std::vector<std::string> strings) { m_strings = std::move(strings); }
    // The replace bit is dropped: it belongs to one operation.
    void SetMode(uint16_t mode) { m_mode = static_cast<uint16_t>(mode & ~0x01); }

    // Reads the kind's strings and mode from the settings ("DOC" section of the kind).
    void Load(CdataAppParam& settings, int kind);
    void Save(CdataAppParam& settings, int kind) const;
    // The edit control's copy (its find list and mode) becomes the state's.
    void CopyTo(CeditNEditBase& edit) const;
    // The kind's search strings and the edit control's find list both become the strings.
    static void SetFindStrings(int kind, CeditNEditBase& edit, const std::vector<std::string>& strings);

private:
    std::vector<std::string> m_strings;
    uint16_t m_mode = kDefaultMode;
};
