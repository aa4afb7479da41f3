#pragma once

#include "modules/data/DdataWinTypes.h"

class CeditNColor;

// What the settings object needs of a pair editor window to put fonts, colours and layout into it.
// The editor window implements it; the settings object only calls it from the GUI thread.
class CdataEditView {
public:
    virtual ~CdataEditView() = default;

    // The other pane of the pair, or null.
    virtual CdataEditView* GetLinkedEditor() = 0;
    // 1 when this editor is the active one of its pair.
    virtual int GetActiveInPair() const = 0;
    // The editor's flags word; bit 0x100 marks an English-to-Japanese document.
    virtual int GetFlags() const = 0;
    // Gives the paint context the two fonts. The paint context normalises the records it is given
    // (weight 400, no italic or underline, Shift-JIS for the Japanese font).
    virtual void SetPaintFonts(LOGFONTA& japanese, LOGFONTA& european) = 0;
    // False when the editor has no display object yet.
    virtual bool HasDisplay() const = 0;
    // Sets one of the display's layout words.
    virtual void SetLayoutWord(int index, int value) = 0;
    // Redraw lock: changes while locked are painted once by the unlock.
    virtual void LockRedraw() = 0;
    virtual void UnlockRedraw() = 0;
    // The colour table of the editor's document, or null.
    virtual CeditNColor* GetColorTable() = 0;
};

// What the settings hand to the translation-memory manager when they are applied to an editor.
class CdataTrmFontTarget {
public:
    virtual ~CdataTrmFontTarget() = default;
    // Font 0 Japanese, 1 European.
    virtual void TMSetFont(int index, LOGFONTA font) = 0;
    // 0 English into Japanese, 1 Japanese into English.
    virtual void TMSetTranKind(int direction) = 0;
};
