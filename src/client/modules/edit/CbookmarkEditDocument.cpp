/*
 * Answers the bookmark windows from the document the edit control holds at that moment, and from
 * the control itself for selection, caret and painting. The document is fetched anew on each call;
 * without one, the document queries give zero, false, -1 or an empty result, and changes do
 * nothing. Sentences count from 1, categories from 0. Changes to marks or to the category list
 * flag the document as modified here, while choosing the current category does not.
 */
#include "modules/edit/CbookmarkEditDocument.h"

#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/edit/CtaMiroEdit.h"

int32_t CbookmarkEditDocument::GetSentCount()
{
    CdataNBase* doc = m_edit.GetDocument();
    return doc ? doc->GetSentCount() : 0;
}

bool CbookmarkEditDocument::IsMarked(int32_t sentence)
{
    CdataNBase* doc = m_edit.GetDocument();
    // The mark belongs to the current category, so the answer for a sentence can change after
    // SetCurCategory.
    return doc && sentence >= 1 && sentence <= doc->GetSentCount() && doc->IsInCurCategory(sentence, kNNumberSent);
}

std::string CbookmarkEditDocument::GetOriginal(int32_t sentence)
{
    CdataNBase* doc = m_edit.GetDocument();
    if (!doc || sentence < 1 || sentence > doc->GetSentCount()) return {};
    const char* text = doc->GetText(sentence, kNSideOrg, kNNumberSent);
    // A std::string must not be built from a null pointer, so missing text becomes an empty
    // string.
    return text ? text : "";
}

bool CbookmarkEditDocument::HasOriginal(int32_t sentence)
{
    CdataNBase* doc = m_edit.GetDocument();
    if (!doc || sentence < 1 || sentence > doc->GetSentCount()) return false;
    const char* text = doc->GetText(sentence, kNSideOrg, kNNumberSent);
    return text && *text;
}

void CbookmarkEditDocument::SetMarks(int32_t first, int32_t last, bool on)
{
    CdataNBase* doc = m_edit.GetDocument();
    if (!doc || first > last) return;
    doc->SetCurCategoryRange(first, last, on ? 1 : 0);
    m_edit.SetDocModified();
}

std::vector<DbookmarkCategory> CbookmarkEditDocument::GetCategories()
{
    // The document's order is kept, so a position in this list is the index SetCurCategory and
    // ChangeCategory take.
    std::vector<DbookmarkCategory> list;
    if (CdataNBase* doc = m_edit.GetDocument())
        for (const DdataNCategory& c : doc->GetCategories()) list.push_back({c.strName, c.crValue});
    return list;
}

int32_t CbookmarkEditDocument::GetCurCategory()
{
    CdataNBase* doc = m_edit.GetDocument();
    return doc ? static_cast<int32_t>(doc->GetCurBookmarkCategory()) : -1;
}

void CbookmarkEditDocument::SetCurCategory(int32_t index)
{
    if (CdataNBase* doc = m_edit.GetDocument(); doc && index >= 0) doc->SetCurBookmarkCategory(static_cast<uint32_t>(index));
}

bool CbookmarkEditDocument::AddCategory(const std::string& name, uint32_t colour)
{
    CdataNBase* doc = m_edit.GetDocument();
    if (!doc || doc->AddBookmarkCategory(name, colour) == 0) return false;
    m_edit.SetDocModified();
    return true;
}

void CbookmarkEditDocument::ChangeCategory(int32_t index, const std::string& name, uint32_t colour)
{
    CdataNBase* doc = m_edit.GetDocument();
    if (!doc || index < 0 || static_cast<size_t>(index) >= doc->GetCategories().size()) return;
    // The rename can be refused, so it comes before the colour; a refusal then leaves the category
    // and the modified flag as they were.
    if (doc->RenameBookmarkCategory(static_cast<uint32_t>(index), name) == 0) return;
    doc->GetCategories()[static_cast<size_t>(index)].crValue = colour;
    m_edit.SetDocModified();
}

void CbookmarkEditDocument::GetSelection(int32_t& first, int32_t& last)
{
    const uint16_t mode = m_edit.GetSelSentRange(first, last, 1);
    // In these two modes the range is replaced by the caret's sentence: with the caret in sentence
    // 7, first and last both become 7.
    if (mode == 0 || mode == 0x20) {
        int32_t offset = 0, sub = 0;
        int16_t side = 0;
        m_edit.GetCaretPos(first, offset, sub, side);
        last = first;
    }
}

void CbookmarkEditDocument::JumpTo(int32_t sentence, bool focus)
{
    if (sentence < 1 || sentence > GetSentCount()) return;
    int32_t caret = 0, offset = 0, sub = 0;
    int16_t side = 0;
    // Only the side is used from the old caret position, so the jump stays in the same column; a
    // negative side becomes 0.
    m_edit.GetCaretPos(caret, offset, sub, side);
    m_edit.ScrollToSent(sentence);
    m_edit.SetCaretTo(sentence, 0, side < 0 ? int16_t{0} : side);
    if (focus) m_edit.Activate();
}

void CbookmarkEditDocument::Repaint() { m_edit.Redraw(int16_t{0}, 1, -1, int16_t{6}); }

void CbookmarkEditDocument::Activate() { m_edit.Activate(); }
