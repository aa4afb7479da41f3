/*
 * Connects an XML document to an outline tree and to the editor. SetXmlDoc comes first: it empties
 * the tree, then lets a loaded document fill it. SelectNextItem steps through the elements that
 * bear text, and OnSelChanged carries a selection over to the editor's sentence.
 */
#include "modules/edit/CeditXMLTreePaneModel.h"

#include "modules/dataxml/CdataXMLDoc.h"

CeditXMLTreePaneModel::CeditXMLTreePaneModel(IdataXMLTree& tree, std::function<void()> clear)
    : m_tree(tree), m_clear(std::move(clear))
{
}

void CeditXMLTreePaneModel::SetXmlDoc(CdataXMLDoc* doc)
{
    m_pDoc = doc;
    // The step restarts because items of the emptied tree no longer count.
    m_lastNext = 0;
    if (m_clear)
        m_clear();
    if (m_pDoc && m_pDoc->IsLoaded()) {
        m_pDoc->SetTreeCtrl(&m_tree);
        m_pDoc->RefreshMarks();
        m_pDoc->SelectXPath("");
    }
    m_selected = m_tree.GetSelection();
}

bool CeditXMLTreePaneModel::ButtonsEnabled() const { return m_pDoc && m_pDoc->IsLoaded(); }

IdataXMLTree::Item CeditXMLTreePaneModel::SelectNextItem()
{
    if (!ButtonsEnabled())
        return 0;
    const IdataXMLTree::Item root = m_tree.GetRootItem();
    bool passed = m_lastNext == 0;
    IdataXMLTree::Item next = m_pDoc->FindNextTextItem(root, m_lastNext, passed);
    // Nothing after the last element reached: search once more from the root with passed already
    // true, which wraps to the first.
    if (!next) {
        passed = true;
        next = m_pDoc->FindNextTextItem(root, 0, passed);
    }
    if (!next)
        return 0;
    // The step keeps its own place; OnSelChanged does not move it.
    m_lastNext = next;
    m_tree.SelectItem(next);
    return next;
}

void CeditXMLTreePaneModel::OnSelChanged(IdataXMLTree::Item item, const Editor* editor)
{
    if (!m_pDoc)
        return;
    m_selected = item;
    m_pDoc->RememberItemXPath(item);
    const CdataXMLInfo* record = m_pDoc->GetItemRecord(item);
    if (!record || !editor)
        return;
    const int32_t sentence = record->firstLine;
    if (sentence <= 0)
        return;
    const std::string text = editor->original ? editor->original(sentence) : std::string();
    // A prefix test: an empty text, or one starting with "(empty)", has nothing to select and is
    // jumped to instead.
    const auto length = static_cast<int32_t>(text.rfind("(empty)", 0) == 0 ? 0 : text.size());
    if (length == 0) {
        if (editor->jumpTo)
            editor->jumpTo(sentence);
    } else if (editor->select) {
        editor->select(sentence, length);
    }
}
