#pragma once

#include <memory>
#include <string>
#include <vector>

class CdataAppParam;

// Kind flags of a listed style.
constexpr int kStyleKindNoStyle = 1;
constexpr int kStyleKindSystem = 2;
constexpr int kStyleKindUser = 4;

// One listed translation style: its name (UTF-8), kind and direction (0 EJ, 1 JE).
class CdataStyleInfo {
public:
    std::string m_strName;
    int m_nKind = kStyleKindNoStyle;
    int m_nDirection = 0;

    // Takes the name from a style file name: the text before the first ".ini" (case-sensitive);
    // "#default#" becomes the no-style entry with kind 1. False when ".ini" does not occur.
    bool SetFromFileName(const std::string& fileName, int& kind);
    // The file name of the style: the name, or "#default#" for the no-style entry, and ".ini".
    std::string GetFileName() const;
};

// The known translation styles of both directions, in the order they were added; names compare
// byte for byte. A style's user copy lies in "style/" of the user's folder of its direction, the
// shipped copy of a system style in "style/" of the installation's folder of the direction. A name
// that holds a path separator never names a file: its paths are empty.
class CdataStyleInfoList {
public:
    void SetOwner(const CdataAppParam* owner) { m_pOwner = owner; }

    void AddStyle(const std::string& name, int direction, int kind);
    // Adds the style of a file name; a name without ".ini" adds nothing and answers false.
    bool AddStyleFile(const std::string& fileName, int direction, int kind);
    void RemoveStyle(const std::string& name, int direction);
    void RemoveAllStyles() { m_styles.clear(); }
    bool FindStyle(const std::string& name, int direction, int kindMask) const;
    bool FindStyleFile(const std::string& fileName, int direction) const;
    int GetStyleCount(int direction) const;
    const std::vector<std::unique_ptr<CdataStyleInfo>>& GetStyles() const { return m_styles; }

    // The user copy's path; with a non-zero mask only for a style listed with a kind of the mask.
    std::string GetStylePath(const std::string& name, int direction, int kindMask) const;
    // The shipped copy's path of a listed system style, else "".
    std::string GetSystemStylePath(const std::string& name, int direction) const;
    bool ExistStyleFile(const std::string& name, int direction) const;
    // At most 128 bytes in Shift-JIS, and usable as a file name in the styles folder.
    static bool IsValidStyleName(const std::string& name);
    // The first of base, base1 / base2 / ... (or format applied to base and the number; "" means
    // "%s%d") whose user copy does not exist; without numbering the base alone is tried first.
    std::string MakeNewStyleName(const std::string& baseName, int direction, bool numbering,
                                 const std::string& format) const;
    // Lists the new name as a user style in place of the old one and deletes the old user copy;
    // false when the names are equal. A failed deletion throws std::filesystem::filesystem_error
    // after the list has changed.
    bool RenameStyle(const std::string& oldName, const std::string& newName, int direction);
    // "システム" for a system style, "ユーザー" for a user style, else "".
    std::string GetStyleKindName(const std::string& name, int direction) const;

private:
    const CdataStyleInfo* find(const std::string& name, int direction) const;
    std::string pathIn(const std::string& folder, const std::string& name) const;

    std::vector<std::unique_ptr<CdataStyleInfo>> m_styles;
    const CdataAppParam* m_pOwner = nullptr;
};
