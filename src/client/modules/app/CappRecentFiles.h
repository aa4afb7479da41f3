#pragma once

#include <string>
#include <vector>

// The recently used files, newest first, at most eight, kept in the user's registry under
// Software\<company>\<product>\Recent File List as "File1" .. "File8".
class CappRecentFiles {
public:
    static constexpr int kMax = 8;

    CappRecentFiles(std::string company, std::string product);

    void Load();
    bool Save() const;
    // To the front; a name already listed moves there; the oldest beyond eight drops off.
    void Add(const std::string& path);
    void Remove(const std::string& path);
    const std::vector<std::string>& Files() const { return m_files; }

private:
    std::string m_key;
    std::vector<std::string> m_files;
};
