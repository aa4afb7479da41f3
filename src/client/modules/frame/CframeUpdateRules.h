#pragma once

#include <functional>
#include <optional>

// The conditions the enable and check rules of the translation view read, gathered at the moment
// of one update request. The view fills it from its pane, frame and main frame; the rules read
// nothing else, so a test states a situation and reads the answers.
struct DframeCmdState {
    bool hasPane = false;           // C: the view has a current pane
    bool focusOnPane = false;       // K: the keyboard focus is on the current pane
    bool paginating = false;        // not N: a pagination for print or preview is in force
    bool trsBusy = false;           // not I: a translation run holds the pane
    bool alignMode = false;         // A (not L): the pane is in align mode
    bool engineOk = true;           // E: the active child frame's engine reports no error
    bool tmSearching = false;       // not M: a translation-memory search runs
    bool docOpening = false;        // not O: a document is being opened
    bool assignOrVerify = false;    // not S: the display runs an assign or a back translation
    unsigned runFlags = 0;          // R: the view's run-record flags word is zero
    bool xmlOrg = false;            // not X: the original is an XML file
    bool ooxmlOrg = false;          // the original is an OOXML file
    bool hasDisplay = true;         // the pane has a display
    bool hasSelection = false;      // the pane's selection kind is non-zero
    unsigned selectionFlags = 0;    // the pane's selection flags (0x10 a block selection)
    bool canPaste = false, canUndo = false, canRedo = false;
    bool numbersSentences = true;   // the pane numbers sentences
    int caretSide = 0;              // 0 original, 1 translation, 21 confirmation
    bool docEmpty = false;
    bool sentHasTag = false;        // the caret's sentence has a tag text
    bool sentHasEngineData = false; // the caret's sentence has engine translation data
    bool anyFrameBusy = false;      // some document window is translating
    bool fileRunForDirection = false; // a file translation runs for the active frame's direction
    bool hasDocParams = false;      // the active document parameters exist
    bool hasYougoDict = false;      // ... and hold a terminology dictionary
    bool searchHistoryEmpty = true; // the direction's search-string history
    bool searchBackwardOff = false; // bit 0x10 of the pane's search-option word is set
    bool grammarAvailable = true;
    int frameDirection = -1;        // the active child frame's direction: 0 EJ, 1 JE, -1 none
    int viewDirection = 0;          // the view's own direction
    bool hasTrm = false;            // T: the translation-memory access object exists
    bool orgVisibleText = false, trnVisibleText = false; // the caret sentence's sides
    bool hasChildFrame = true;      // an active child frame exists
    bool activeViewIsWeb = false;
    bool canSetPhrase[4] = {};      // CanSetPhrase(1), (2), (3) by index
    bool selOneSide = false, selBothSides = false, blocksOneSide = false, twoBlocksOneSide = false,
         oneBlockOneSide = false;
    bool workAssistCanCopy = false; // the work-assist pane is visible and its page can copy
    bool hasMainFrame = true;
    bool webKeywordEmpty = false;   // the main frame's web-search keyword box is empty
    int bookmarkCategory = -1;      // the document's current bookmark category, -1 without a document
    // The translation-memory library's answer for a command or code (0: not taken).
    std::function<int(unsigned)> tmAnswer;
};

// The answer of one update request: whether the rule sets the item at all, its enabled state and
// its check mark when the rule sets one.
struct DframeCmdUI {
    bool set = false;
    bool enabled = false;
    std::optional<bool> checked;
};

namespace CframeUpdateRules {

// The rule of a command of the translation view (EJ and JE commands included; the view's direction
// decides those). An id the view has no rule for answers set = false.
DframeCmdUI Evaluate(unsigned id, const DframeCmdState& state);

// The option-translation rule of the EJ and JE views.
bool OptionTrsEnabled(const DframeCmdState& state);

}  // namespace CframeUpdateRules
