#pragma once

#include <functional>
#include <string>

#include "modules/fileoperation/CfileOperationBaseDlg.h"

// The file-operation dialog of a translation memory: copy, move, delete, then start or edit sharing.
class CtrmOperationDlg : public CfileOperationBaseDlg {
public:
    // closed: set to 1 when the pages close the memory databases (may be null).
    CtrmOperationDlg(std::string path, std::string name, std::string comment, int* closed);
    int GetKind() const override { return 2; }
    std::string GetCaptionText() const override { return "翻訳メモリ操作"; }

protected:
    void CreatePages(std::vector<std::unique_ptr<CfileOperationPage>>& pages) override;

private:
    std::string m_strComment;
    int* m_pClosed;
};

// The file-operation dialog of a user dictionary.
class CdictOperationDlg : public CfileOperationBaseDlg {
public:
    CdictOperationDlg(bool ej, std::string path, std::string name);
    int GetKind() const override { return m_bEJ ? 0 : 1; }
    std::string GetCaptionText() const override { return "辞書操作"; }

protected:
    void CreatePages(std::vector<std::unique_ptr<CfileOperationPage>>& pages) override;

private:
    bool m_bEJ;
};

// Runs a dialog modally: the window program installs the window; tests install their own. True on
// OK. Missing: the dialog is cancelled.
struct DfileOperationRunner {
    std::function<bool(CfileOperationBaseDlg& dialog)> run;
    static DfileOperationRunner& Get();
};

// The memory library's operation dialog: runs the dialog and leaves its result in the memory
// callbacks' last-operation record. 1 (OK) or 2 (Cancel).
int RunTrmOperationDlg(const char* path, const char* name, const char* comment, int* closed);

// What the dictionary operation dialog reports after OK.
struct DfileDictOperationResult {
    bool m_bDone = false;
    // 0 copy, 1 move, 2 delete, 3 start sharing, 4 stop sharing, 5 change of administrators.
    int m_nOperation = -1;
    std::string m_strDestPath;
    std::string m_strName;
};

// The dictionary option page's operation dialog: true on OK with the operation's outcome.
bool RunDictOperationDlg(bool ej, const std::string& path, const std::string& name, DfileDictOperationResult& result);
