#pragma once

#include <string>
#include <vector>

#include "movekit/Movekit.h"

// One request of the file-operation library, with the storage its record points into.
class QzFOInfoWrapper {
public:
    struct _SRC_DST_PAIR_INFO {
        std::u16string source;
        int sourceMode = 0;
        std::u16string destination;
        int destinationMode = 0;
    };

    QzFOInfoWrapper();
    QzFOInfoWrapper(const QzFOInfoWrapper&) = delete;
    QzFOInfoWrapper& operator=(const QzFOInfoWrapper&) = delete;

    // Appends a pair (texts in UTF-8) and rebuilds the record's pair table.
    void AddPair(const std::string& source, int sourceMode, const std::string& destination, int destinationMode);
    void SetProgressTexts(const std::string& title, const std::string& text);
    QzFOInfo& Info() { return m_info; }
    const std::vector<_SRC_DST_PAIR_INFO>& Pairs() const { return m_entries; }
    int Run() { return QzFO_FileOperation(&m_info); }

    static std::u16string ToUtf16(const std::string& text);

private:
    QzFOInfo m_info {};
    std::vector<_SRC_DST_PAIR_INFO> m_entries;
    std::vector<QzFOPair> m_table;
    std::u16string m_strTitle;
    std::u16string m_strText;
};
