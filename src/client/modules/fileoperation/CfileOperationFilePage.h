#pragma once

#include <functional>
#include <string>

#include "modules/fileoperation/CfileOperationBaseDlg.h"

// What the memory pages need of the memory manager; by default the running manager's library.
// Tests install their own.
struct DfileOperationTmAccess {
    // Whether a memory manager runs.
    std::function<bool()> available;
    // Closes every memory database of this program.
    std::function<void()> closeAll;
    // Gives the memory at path its name and comment: 0 or a failure.
    std::function<int(const std::string& path, const std::string& name, const std::string& comment)> setName;

    static DfileOperationTmAccess& Get();
    // Back to the running manager.
    static void Reset();
};

// The copy, move and delete page of the file-operation dialog.
class CfileOperationFilePage : public CfileOperationPage {
public:
    using CfileOperationPage::CfileOperationPage;

    void OnInitDialog() override;
    int Execute() override;
    void UpdateRunButton() override;
    void LoadProfile() override;
    void SaveProfile() override;
    void UpdateCaption() override;
    void ShowSuccessMessage(int operation) override;

    virtual int CopyOrMove(bool move);
    virtual int Delete();
    virtual std::string GetNameLabel() const { return "辞書名(&N)："; }
    // The notice line for a denied write permission.
    static std::string NoticeFor(int code);

    // The page's controls as the window shows them.
    enum { kCopy = 0, kMove = 1, kDelete = 2, kNone = -1 };
    int m_nOperation = kCopy;
    bool m_bMoveEnabled = true;
    bool m_bDeleteEnabled = true;
    std::string m_strNotice;
    std::string m_strFolder;
    std::string m_strEditName;
    std::string m_strComment;
    std::string m_strInfoCaption = "辞書情報";
    bool m_bCommentShown = true;
    // The destination and information groups: off while Delete is checked.
    bool IsDetailEnabled() const { return m_nOperation != kDelete; }
    // The user's choices: the radio buttons, the browse button.
    void SelectOperation(int operation);
    void Browse();
    const std::string& GetDownloadPath() const { return m_strDownloadPath; }

protected:
    virtual int PreCopyMove() { return 0; }
    virtual int PostCopyMove() { return 0; }
    virtual int PreDelete() { return 0; }
    virtual bool HasPreCopyMove() const { return false; }
    virtual bool HasPostCopyMove() const { return false; }
    virtual bool HasPreDelete() const { return false; }
    bool IsMoveToNetwork() const { return m_bMoving && !m_strDownloadPath.empty(); }
    const std::string& GetDestPath() const { return m_strDestPath; }
    // The shared checks of the pre-callbacks: another client using the file refuses (-7957).
    int CheckNobodyElseUses(const std::string& name);

private:
    void cleanMovedSource(int kind);
    static int preCopyMoveCallback(void* context);
    static int postCopyMoveCallback(void* context);
    static int preDeleteCallback(void* context);

    std::string m_strDownloadPath;
    bool m_bMoving = false;
};

// The memory's page: asks before a move or a delete, closes the memory databases before they go.
class CtrmOperationFilePage : public CfileOperationFilePage {
public:
    CtrmOperationFilePage(std::string path, std::string name, std::string comment, int* closed);
    int CopyOrMove(bool move) override;
    int Delete() override;
    std::string GetNameLabel() const override { return "名称(&N)："; }
    void UpdateCaption() override;

protected:
    int PreCopyMove() override;
    int PostCopyMove() override;
    int PreDelete() override { return PreCopyMove(); }
    bool HasPreCopyMove() const override { return true; }
    bool HasPostCopyMove() const override { return true; }
    bool HasPreDelete() const override { return true; }

private:
    int* m_pClosed;
};

// The user dictionary's page: asks before a move or a delete, has the program's copies closed first,
// and gives the moved or copied dictionary its name.
class CdictOperationFilePage : public CfileOperationFilePage {
public:
    CdictOperationFilePage(std::string path, std::string name);
    int CopyOrMove(bool move) override;
    int Delete() override;
    void UpdateCaption() override;

protected:
    int PreCopyMove() override;
    int PostCopyMove() override;
    int PreDelete() override { return PreCopyMove(); }
    bool HasPreCopyMove() const override { return true; }
    bool HasPostCopyMove() const override { return true; }
    bool HasPreDelete() const override { return true; }
};
