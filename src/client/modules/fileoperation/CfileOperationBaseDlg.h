#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CdataAppParam;
class CfileOperationPage;
class CsharedFileMgr;
class CsharedIniFile;

// What a file-operation dialog did, read by its caller after OK.
struct DfileOperationResult {
    // -1 none, 0 copy, 1 move, 2 delete, 3 start sharing, 4 stop sharing, 5 administrators changed.
    int m_nOperation = -1;
    int m_nMoved = 0;  // 1 for a move and for start sharing
    std::string m_strSource;
    std::string m_strDestination;
    std::string m_strDownload;
    std::string m_strName;
    std::string m_strComment;
    int m_nDone = 0;  // 1 once an operation has succeeded

    void Reset() { *this = DfileOperationResult(); }
};

// Roots of the folder chooser.
enum class EfileBrowseRoot { Desktop, Network };

// The file-operation dialog of one memory or user dictionary: a copy, move and delete page and a
// sharing page under two tabs, a run button and a close button. This is the dialog's logic; its
// window shows the pages and forwards the user's actions here. Messages go through the shared
// message object.
class CfileOperationBaseDlg {
public:
    // path: the file's path without extension; name: its display name.
    CfileOperationBaseDlg(std::string path, std::string name);
    virtual ~CfileOperationBaseDlg();
    CfileOperationBaseDlg(const CfileOperationBaseDlg&) = delete;
    CfileOperationBaseDlg& operator=(const CfileOperationBaseDlg&) = delete;

    // The shared-file kind: 0 EJ dictionary, 1 JE dictionary, 2 memory.
    virtual int GetKind() const = 0;
    // The kind's title ("翻訳メモリ操作", "辞書操作").
    virtual std::string GetCaptionText() const { return {}; }

    // Opening: makes the pages, lets each open and adapt to the kind, shows the selected one.
    void Initialize();
    std::string GetCaption() const;
    // The file with its first extension, shown in the header.
    std::string GetLocation() const;
    static std::vector<std::string> GetTabTexts() { return {"ファイル操作", "共有操作"}; }

    const std::vector<std::unique_ptr<CfileOperationPage>>& GetPages() const { return m_pages; }
    int GetSelectedPage() const { return m_nSelected; }
    void SelectPage(int index);
    CfileOperationPage* GetSelected() const;

    bool IsRunEnabled() const { return m_bRunEnabled; }
    void EnableRun(bool on) { m_bRunEnabled = on; }
    // The run button: true when the selected page's operation succeeded and the dialog ends with OK
    // (every page has saved its choices).
    bool Run();
    // Close or Esc: every page saves its choices; the dialog ends with Cancel.
    void Close();

    DfileOperationResult& GetResult() { return m_result; }
    const std::string& GetPath() const { return m_strPath; }
    const std::string& GetName() const { return m_strName; }

    // The administrator file held open while the dialog lives.
    void HoldAdminFile(std::unique_ptr<CsharedIniFile> file);
    bool IsHoldingAdminFile() const { return m_pAdminFile != nullptr; }
    // Closes it; the file stays.
    void CloseAdminFile();
    // After a move, a delete or a stop of sharing: closes and removes the held file.
    void DropAdminFile();

    // Where remembered choices live (null: defaults, nothing stored).
    void SetSettings(CdataAppParam* settings) { m_pSettings = settings; }
    CdataAppParam* GetSettings() const { return m_pSettings; }
    // The program and work folders (dictionary renames) and the folders a share may not lead into.
    std::vector<std::string> m_protectedFolders;
    std::string m_strProgramFolder;
    std::string m_strWorkFolder;

    // The folder chooser of the window (tests install their own): true with the chosen folder.
    std::function<bool(std::string& folder, const std::string& title, EfileBrowseRoot root, bool restrict)> m_browse;
    // The window of the dialog, for messages (may be null).
    const void* m_pOwnerWindow = nullptr;

protected:
    virtual void CreatePages(std::vector<std::unique_ptr<CfileOperationPage>>& pages) = 0;

private:
    std::string m_strPath;
    std::string m_strName;
    DfileOperationResult m_result;
    std::vector<std::unique_ptr<CfileOperationPage>> m_pages;
    std::unique_ptr<CsharedIniFile> m_pAdminFile;
    int m_nSelected = 0;
    bool m_bRunEnabled = false;
    CdataAppParam* m_pSettings = nullptr;
};

// One page of the dialog.
class CfileOperationPage {
public:
    CfileOperationPage(std::string path, std::string name) : m_strPath(std::move(path)), m_strName(std::move(name)) {}
    virtual ~CfileOperationPage() = default;

    // Runs the page's operation: 0 lets the dialog close.
    virtual int Execute() { return 0; }
    void CreatePage(CfileOperationBaseDlg& owner) { m_pOwner = &owner; }
    // The page's opening, once its owner is set.
    virtual void OnInitDialog() {}
    virtual void UpdateRunButton() {}
    virtual void LoadProfile() {}
    virtual void SaveProfile() {}
    virtual void UpdateCaption() {}
    virtual void ShowSuccessMessage(int operation);
    virtual void ShowErrorMessage(int operation, int code);
    // The folder chooser rooted at root, starting at folder when it is not empty; true with the choice.
    bool BrowseFolder(std::string& folder, const std::string& title, EfileBrowseRoot root, bool restrict);

    CfileOperationBaseDlg* GetOwner() const { return m_pOwner; }
    const std::string& GetPath() const { return m_strPath; }
    const std::string& GetName() const { return m_strName; }
    int GetKind() const { return m_pOwner ? m_pOwner->GetKind() : -1; }

protected:
    // Messages of the page: a box (information or error icon) and a yes/no question (true: Yes).
    void Notice(const std::string& text) const;
    void Error(const std::string& text) const;
    bool AskYesNo(const std::string& text) const;
    int GetProfileInt(const char* dialog, const char* key, int defaultValue) const;
    std::string GetProfileString(const char* dialog, const char* key) const;
    void SetProfileInt(const char* dialog, const char* key, int value) const;
    void SetProfileString(const char* dialog, const char* key, const std::string& value) const;
    static CsharedFileMgr* Shared();
    static std::string SuccessText(int operation);

    CfileOperationBaseDlg* m_pOwner = nullptr;
    std::string m_strPath;
    std::string m_strName;
    std::string m_strDestPath;
};
