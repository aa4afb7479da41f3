#pragma once

#include <cstdint>
#include <string>

class CdataNBase;

// The system clipboard as the pair clipboard uses it: plain text (Shift-JIS here; a real clipboard
// converts it to its own text form) and the program's own format "JastivTolmeckClipFlag", one
// 16-bit word telling what the text is. Every call but Open needs an open clipboard.
class IdataNClipboard
{
public:
    virtual ~IdataNClipboard() = default;
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Empties the clipboard and takes ownership of it.
    virtual bool Empty() = 0;
    virtual bool SetText(const std::string& text) = 0;
    virtual bool SetFlag(uint16_t flag) = 0;
    // Whether plain text is offered (may be asked without opening).
    virtual bool HasText() = 0;
    // False when there is no text.
    virtual bool GetText(std::string& text) = 0;
    // False when the program's format is not on the clipboard.
    virtual bool GetFlag(uint16_t& flag) = 0;
};

// A clipboard in memory, for tests and for a program without a display. Switches make its
// operations fail.
class CdataNMemClipboard : public IdataNClipboard
{
public:
    bool Open() override;
    void Close() override { m_open = false; }
    bool Empty() override;
    bool SetText(const std::string& text) override;
    bool SetFlag(uint16_t flag) override;
    bool HasText() override { return m_hasText; }
    bool GetText(std::string& text) override;
    bool GetFlag(uint16_t& flag) override;

    // Another program put plain text there (no flag word).
    void PutForeignText(const std::string& text);
    bool m_failOpen = false, m_failText = false, m_failFlag = false;
    bool m_hasText = false, m_hasFlag = false, m_open = false;
    std::string m_text;
    uint16_t m_flag = 0;
};

// What the pair clipboard asks of the document's editor: the selection, the caret and the visible
// texts. The pair editor implements it.
class IdataNClipEditor
{
public:
    virtual ~IdataNClipEditor() = default;
    // Selection state word and its ends (sentence, visible offset, side).
    virtual uint16_t ClipSelection(int32_t& s1, int32_t& o1, int16_t& side1, int32_t& s2, int32_t& o2,
                                   int16_t& side2) = 0;
    virtual void ClipCaret(int32_t& sentence, int32_t& offset, int32_t& sub, int16_t& side) = 0;
    // The visible characters of a text, or null.
    virtual const char* ClipPlainText(int32_t sentence, int16_t side) = 0;
    // 1 sentence numbers, -1 line indexes.
    virtual int16_t ClipIndexKind() = 0;
    virtual bool ClipIsXmlOrg() = 0;
    // After a deletion or paste: the selection is gone or must be restored.
    virtual void ClipSelectionChanged(uint16_t /*mode*/, int32_t /*s1*/, int32_t /*o1*/, int16_t /*side1*/,
                                      int32_t /*s2*/, int32_t /*o2*/, int16_t /*side2*/)
    {
    }
};

// The pair document's clipboard companion: copies the editor's selection as text with a flag word
// (0 originals, 1 translations, 2 pairs, 0xFFFF a piece of one text), cuts it, tells whether a paste
// may be offered and pastes. Results are 16-bit status values: 0 done, -1 refused or failed, -1000
// without memory, or the document's own failure code. GUI thread only.
class CdataNClip
{
public:
    static constexpr const char* kFormatName = "JastivTolmeckClipFlag";

    explicit CdataNClip(IdataNClipboard* clipboard = nullptr) : m_pClipboard(clipboard) {}
    virtual ~CdataNClip() = default;

    int SetDoc(CdataNBase* doc);
    void SetClipboard(IdataNClipboard* clipboard) { m_pClipboard = clipboard; }
    int CanPaste();
    // CanPaste with the clipboard's answer to whether it holds text given (a window that must not
    // wait on the clipboard asks it ahead).
    int CanPasteKnowing(bool boardHasText);
    int16_t Copy();
    int16_t Cut();
    // flagSwitch 0: paste mode 0 whatever the clipboard says; split 1: new entries at the top.
    int16_t Paste(int16_t flagSwitch, int split);
    int16_t PasteText(const char* text);

    // The clipboard the program uses unless one is given; the window program installs the system's.
    static void SetDefaultClipboard(IdataNClipboard* clipboard);
    static IdataNClipboard* GetDefaultClipboard();

private:
    IdataNClipEditor* Editor() const;
    IdataNClipboard* Board() const;
    uint16_t Numbering() const;
    int16_t CopyText(bool& placed);
    void SplitPaste(const std::string& text);
    // Deletes the selection as its own undo step; 0, or the document's failure.
    int16_t DeleteSelected(uint16_t mode, int32_t s1, int32_t o1, int16_t side1, int32_t s2, int32_t o2, int16_t side2,
                           int16_t deleteEntries);

    CdataNBase* m_pDoc = nullptr;
    IdataNClipboard* m_pClipboard = nullptr;
};
