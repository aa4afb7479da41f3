#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CoptDictData;
class CoptDictParam;
class IoptSheet;

// What OK and the browse button decide in the new-dictionary dialog "辞書の新規作成", without the
// window: the name and file-name checks, then the sheet's request that creates and registers the
// dictionary. Names are resolved against the folder; the working folder never changes.
class CoptDictCreate {
public:
    enum class Field { None, Name, File };
    struct Outcome {
        bool accepted = false;
        // The message to show (empty: none) and the edit to focus with its text selected.
        std::string message;
        Field focus = Field::None;
    };

    static constexpr const char* kCaption = "辞書の新規作成";
    static constexpr const char* kNoName = "辞書名を入力してください。";
    static constexpr const char* kDuplicateName = "すでに同じ名称の辞書があります。別の名称を入力してください。";
    static constexpr const char* kNoFile = "ファイル名を入力してください。";
    static constexpr const char* kBadFile = "ファイル名が無効です。";
    static constexpr const char* kDuplicatePath
        = "すでに同じファイル名の辞書が登録されています。別のファイル名を入力してください。";
    static constexpr const char* kFileExists = "すでにファイルが存在しています。別のファイル名を入力してください。";

    void SetFolder(const std::string& folder) { m_strFolder = folder; }
    void SetDictData(const CoptDictData* data) { m_pData = data; }
    void SetDictParam(CoptDictParam* entry) { m_pEntry = entry; }
    void SetExtension(const std::string& extension) { m_strExt = extension; }
    void SetCheckDuplicate(bool check) { m_bCheckDuplicate = check; }
    void SetNotifyWnd(IoptSheet* sheet) { m_pNotify = sheet; }

    // OK over the two edits' texts; name and file receive what the edits show afterwards (the
    // trimmed name, the full file path). Without entry, sheet or dictionary part nothing happens.
    Outcome OnOK(std::string& name, std::string& file);
    // The file name the browse dialog proposes for the file-name edit's text.
    std::string BrowseProposal(const std::string& text) const;
    // "辞書ファイル (*ext)|*ext|すべてのファイル|*||".
    std::string Filter() const;
    const std::string& GetExtension() const { return m_strExt; }

private:
    std::string m_strFolder;
    const CoptDictData* m_pData = nullptr;
    CoptDictParam* m_pEntry = nullptr;
    std::string m_strExt;
    bool m_bCheckDuplicate = false;
    IoptSheet* m_pNotify = nullptr;
};

// The record the dictionary property sheet shows; the dictionary page fills it.
struct CoptDictPropData {
    uint32_t m_crColor = 0;
    std::string m_strName;
    std::string m_strKind;
    std::string m_strColorCode;
    std::string m_strUseState;
    std::string m_strFileName;
    std::string m_strFolder;
    std::string m_strSize;
    std::string m_strCreated;
    std::string m_strModified;
    int m_nDirection = 0;
    bool m_bUserDict = false;
    std::vector<std::string> m_labels;
    std::vector<std::string> m_values;

    virtual ~CoptDictPropData() = default;

    // "(RRGGBB)" of a colour with red in the low byte.
    static std::string ColorCode(uint32_t colour);
    // The share page's access text: the administrators were (not) read, the share's ini file is
    // there, and the write-permission code. logged tells whether the case is written to the error log.
    static std::string ShareAccessText(bool known, bool adminsRead, bool iniFileExists, int permission, bool& logged);
    // The file's birth time; false where the file system keeps none.
    static bool BirthTime(const std::string& path, std::int64_t& seconds);
};
