/*
 * Gives the memory commands sentence-level access to a pair edit control and its document behind
 * the CcmdTrmDoc interface.
 */
#pragma once

#include "modules/cmd/CcmdTrmLinks.h"

class CcmdEditLink;
class CdataNBase;

// The memory commands' view of a pair edit control and its document (sentence numbering).
class CcmdTrmEditDoc : public CcmdTrmDoc {
public:
    explicit CcmdTrmEditDoc(CcmdEditLink& edit);

    int32_t GetCaretSent() override;
    void GetSelection(int32_t& first, int32_t& last, uint32_t& flags) override;
    int32_t GetSentCount() override;
    std::string GetSide(int32_t sentence, int side) override;
    uint16_t GetStatus(int32_t sentence) override;
    uint64_t GetBookmarkMask(int32_t sentence) override;
    std::vector<std::string> GetCategoryNames() override;
    void SetSide(int32_t sentence, int side, const std::string& text) override;
    void SetStatus(int32_t sentence, uint16_t status) override;
    void FinishConfirm(int32_t sentence) override;

private:
    // Held by reference, so the edit control must outlive this object.
    CcmdEditLink& m_edit;
    // A plain pointer; the class declares no destructor that would free the document.
    CdataNBase* m_pDoc;
};
