/*
 * Presents an edit control and its document as the sentence store the memory commands work on.
 * Caret, selection, marks and repainting go to the control; texts, status and bookmarks go to the
 * document. The document pointer is taken once at construction and may be null: document reads
 * then give zero or empty, and writes do nothing.
 */
#include "modules/cmd/CcmdTrmEditDoc.h"

#include <cstring>

#include "modules/cmd/CcmdLinks.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"

namespace {
constexpr uint16_t kBySentence = 1;
uint16_t sideOf(int side) { return side == 0 ? kNSideOrg : kNSideTrn; }
}  // namespace

CcmdTrmEditDoc::CcmdTrmEditDoc(CcmdEditLink& edit) : m_edit(edit), m_pDoc(edit.GetDoc()) {}

int32_t CcmdTrmEditDoc::GetCaretSent()
{
    int32_t sentence = 0, offset = 0;
    uint16_t side = 0;
    m_edit.GetCaret(sentence, offset, side);
    return sentence;
}

void CcmdTrmEditDoc::GetSelection(int32_t& first, int32_t& last, uint32_t& flags)
{
    m_edit.GetSelection(first, last, flags);
}

int32_t CcmdTrmEditDoc::GetSentCount() { return m_pDoc ? m_pDoc->GetSentCount() : 0; }

std::string CcmdTrmEditDoc::GetSide(int32_t sentence, int side)
{
    const char* text = m_pDoc ? m_pDoc->GetText(sentence, sideOf(side), kBySentence) : nullptr;
    // Copied at once, so the result does not depend on the document's buffer; null text becomes an
    // empty string.
    return text ? std::string(text) : std::string();
}

uint16_t CcmdTrmEditDoc::GetStatus(int32_t sentence) { return m_pDoc ? m_pDoc->GetSentFlags(sentence, kBySentence) : 0; }

uint64_t CcmdTrmEditDoc::GetBookmarkMask(int32_t sentence)
{
    return m_pDoc ? m_pDoc->GetBookmarkBits(sentence, kBySentence) : 0;
}

std::vector<std::string> CcmdTrmEditDoc::GetCategoryNames()
{
    std::vector<std::string> names;
    if (m_pDoc) m_pDoc->GetBookmarkCategoryNames(names);
    return names;
}

void CcmdTrmEditDoc::SetSide(int32_t sentence, int side, const std::string& text)
{
    if (!m_pDoc) return;
    const char* old = m_pDoc->GetText(sentence, sideOf(side), kBySentence);
    // The whole side is replaced, counted in bytes: an old text of 12 bytes gives offset 0 and
    // count 12, and a missing one gives count 0, a plain insertion.
    const int32_t count = old ? static_cast<int32_t>(std::strlen(old)) : 0;
    m_pDoc->ReplaceTextUndo(sentence, 0, sideOf(side), count, text.c_str(), static_cast<int32_t>(text.size()),
                            kBySentence, 1);
}

void CcmdTrmEditDoc::SetStatus(int32_t sentence, uint16_t status)
{
    if (m_pDoc) m_pDoc->SetSentFlags(sentence, status, kBySentence, 1);
}

void CcmdTrmEditDoc::FinishConfirm(int32_t sentence)
{
    if (!m_pDoc) return;
    m_pDoc->FlushCurSent();
    m_edit.ClearMarks();
    m_edit.SetTempMark(sentence);
    // The size is read back from the document, so the translation must be stored first; 20 bytes
    // put the caret at offset 20, its end.
    m_edit.SetCaret(sentence, static_cast<int32_t>(GetSide(sentence, 1).size()), kNSideTrn);
    m_edit.RepaintSent(sentence);
}
