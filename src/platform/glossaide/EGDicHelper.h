#pragma once

#include <string>

// Dictionary descriptions for the shared-file registration, and the counts of a user dictionary. A dictionary's description is the
// display name it is registered under; until dictionary files carry one this helper reads, the
// description is the name the caller proposes (the file's last path element).
class EGDicHelper {
public:
    // systemFolder: the direction's system folder; workFolder: the user's work folder.
    EGDicHelper(std::string systemFolder, std::string workFolder)
        : m_strSystemFolder(std::move(systemFolder)), m_strWorkFolder(std::move(workFolder)) {}

    // The description of the dictionary at path (without extension) of the direction (0 EJ, 1 JE);
    // fallback when the dictionary has none.
    std::string GetDesc(int direction, const std::string& path, const std::string& fallback) const;

    // The headword and translation counts of the user dictionary at path (its extension may be
    // left off) of a Japanese-to-English dictionary (je true): 0 with the counts, or the
    // dictionary library's error code. English-to-Japanese dictionaries have no such counts: -1.
    int GetProperty(bool je, const std::string& path, int& headwords, int& translations) const;

    // Creates an empty compiled user dictionary at path (without extension) of a Japanese-to-English
    // dictionary (je true) and gives it the description: 0, or the dictionary library's error code,
    // in which case no dictionary files are left behind. English-to-Japanese dictionaries cannot be
    // made here: -1.
    int Create(bool je, const std::string& path, const std::string& description) const;

private:
    std::string m_strSystemFolder;
    std::string m_strWorkFolder;
};
