#pragma once

#include "modules/bookmark/IbookmarkDocument.h"

class CtaMiroEdit;

// The bookmark windows' view of a pair edit control and its document: the editor answers what the
// bookmark pane and dialogs ask of the active document.
class CbookmarkEditDocument : public IbookmarkDocument
{
public:
    explicit CbookmarkEditDocument(CtaMiroEdit& edit) : m_edit(edit) {}

    int32_t GetSentCount() override;
    bool IsMarked(int32_t sentence) override;
    std::string GetOriginal(int32_t sentence) override;
    bool HasOriginal(int32_t sentence) override;
    void SetMarks(int32_t first, int32_t last, bool on) override;
    std::vector<DbookmarkCategory> GetCategories() override;
    int32_t GetCurCategory() override;
    void SetCurCategory(int32_t index) override;
    bool AddCategory(const std::string& name, uint32_t colour) override;
    void ChangeCategory(int32_t index, const std::string& name, uint32_t colour) override;
    void GetSelection(int32_t& first, int32_t& last) override;
    void JumpTo(int32_t sentence, bool focus) override;
    void Repaint() override;
    void Activate() override;

private:
    CtaMiroEdit& m_edit;
};
