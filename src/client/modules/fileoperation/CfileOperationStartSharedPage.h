#pragma once

#include <string>

#include "modules/fileoperation/CfileOperationBaseDlg.h"

// The start-sharing page: publishes the files in a network folder, optionally with the user as their
// administrator, and registers the network copy with the local file as its download copy.
class CfileOperationStartSharedPage : public CfileOperationPage {
public:
    using CfileOperationPage::CfileOperationPage;

    void OnInitDialog() override { LoadProfile(); }
    int Execute() override;
    void UpdateRunButton() override;
    void LoadProfile() override;
    void SaveProfile() override;
    void Browse();

    std::string m_strFolder;
    bool m_bBecomeAdmin = true;

protected:
    virtual int PostCopy() { return 0; }
    virtual bool HasPostCopy() const { return false; }

private:
    static int postCopyCallback(void* context);
};

// The memory's start-sharing page: the published memory takes its name and comment.
class CtrmOperationStartSharedPage : public CfileOperationStartSharedPage {
public:
    CtrmOperationStartSharedPage(std::string path, std::string name, std::string comment, int* closed)
        : CfileOperationStartSharedPage(std::move(path), std::move(name)), m_strComment(std::move(comment)), m_pClosed(closed)
    {
    }

protected:
    int PostCopy() override;
    bool HasPostCopy() const override { return true; }

private:
    std::string m_strComment;
    int* m_pClosed;
};
