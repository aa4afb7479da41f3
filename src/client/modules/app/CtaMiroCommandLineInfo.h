#pragma once

#include "modules/app/CCommandLineInfo.h"

#include <functional>
#include <stdexcept>

// The program's command line: keeps every file name in order (the base keeps only the last) and
// the program's own hidden-start switch "/HS".
class CtaMiroCommandLineInfo : public CCommandLineInfo {
public:
    void ParseParam(const std::string& param, bool isFlag, bool isLast) override;

    int GetFileCount() const { return static_cast<int>(m_files.size()); }
    // Throws std::invalid_argument outside 0 .. count - 1.
    const std::string& GetFileName(int index) const;
    bool IsHiddenStart() const { return m_hiddenStart; }

    // Where "/HS" goes besides this object: the settings object's hidden-start flag, when it exists.
    std::function<void()> m_onHiddenStart;

private:
    std::vector<std::string> m_files;
    bool m_hiddenStart = false;
};
