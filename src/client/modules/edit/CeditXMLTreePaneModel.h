#pragma once

#include "modules/dataxml/IdataXMLTree.h"

#include <cstdint>
#include <functional>
#include <string>

class CdataXMLDoc;

// The XML outline pane without its window: the outline of the active document's element tree,
// the step to the next sentence-bearing element and what selecting an element does in the editor.
// GUI thread only.
class CeditXMLTreePaneModel {
public:
    // The active view's edit control as the outline reaches it.
    struct Editor {
        // The stored original of a sentence (sentence numbering).
        std::function<std::string(int32_t)> original;
        // Makes the sentence the saved jump position and posts the jump (36155).
        std::function<void(int32_t)> jumpTo;
        // Selects bytes 0 .. length of the sentence's original and shows them.
        std::function<void(int32_t, int32_t)> select;
    };

    // clear empties the tree before it is filled again.
    CeditXMLTreePaneModel(IdataXMLTree& tree, std::function<void()> clear);

    // Shows the document's outline (null or an unloaded document: an empty tree) and selects again
    // the element selected before a rebuild.
    void SetXmlDoc(CdataXMLDoc* doc);
    CdataXMLDoc* GetXmlDoc() const { return m_pDoc; }
    // Both buttons work only over a loaded document.
    bool ButtonsEnabled() const;
    // The next sentence-bearing element after the one last reached, wrapping to the first; selects
    // it and answers it (0 when the outline has none).
    IdataXMLTree::Item SelectNextItem();
    // The selection moved to item: the document remembers its place and the editor (null: no view
    // that takes part) selects the element's sentence, or jumps to it when it is "(empty)".
    void OnSelChanged(IdataXMLTree::Item item, const Editor* editor);

private:
    IdataXMLTree& m_tree;
    std::function<void()> m_clear;
    CdataXMLDoc* m_pDoc = nullptr;
    IdataXMLTree::Item m_lastNext = 0;
    IdataXMLTree::Item m_selected = 0;
};
