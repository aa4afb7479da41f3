#pragma once

#include "modules/data/CdataNDefs.h"
#include "modules/data/CdataNHeader.h"
#include "modules/data/CdataNServices.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CdataAppParam;
class CdataNClip;
class CdataNEditLink;
class CdataNSent;
class CdataNSentList;
class CdataNUndo;
class CdataNWio;
class CeditNColor;
struct DdataNEntryBatch;

// A bookmark category: a name and a colour reference.
struct DdataNCategory
{
    std::string strName;
    uint32_t crValue = 0;
};

// Fills the header of a new entry; the sentence number is assigned by the header table.
DdataNHeaderEntry MakeEntryHeader(uint16_t flags, uint16_t pattern, uint32_t bitsLow, uint32_t bitsHigh,
                                  int32_t alignMark, int32_t extraOffset);

// The pair document: the model behind the two panes of a translation view. It owns the sentence list,
// the one-entry edit buffer through which every change passes, the undo and redo history, the work
// file of engine data and the colour table. Every operation that names an entry takes an index and a
// numbering (1: sentence number, any other value: line index); sides are 0 original, 21 confirmation
// translation, any other value the translation, and a side with bit 0x8000 stands for the side that
// the entry's flag 0x01 chooses. Results are 16-bit status values (bit 0x8000 set: failure).
// Reads see pending changes of the buffer. Not thread-safe: GUI thread only.
class CdataNBase
{
public:
    explicit CdataNBase(DdataNServices services = {});
    virtual ~CdataNBase();
    CdataNBase(const CdataNBase&) = delete;
    CdataNBase& operator=(const CdataNBase&) = delete;

    // Life cycle.
    int16_t Init(CdataNEditLink* owner, uint16_t flags, const char* dataFolder, const char* workFolder,
                 int32_t number);
    int16_t CreateLists();
    void DeleteLists();
    int16_t Reset(int16_t repaint, int16_t relayout);
    void RecreateXmlDoc();
    void DeleteXmlDoc();
    int16_t SetPaneMode(uint16_t code);
    uint16_t GetPaneMode() const { return m_wPaneMode; }
    int16_t IsEJ() const { return (m_wFlags & 0x100) ? 1 : 0; }
    int16_t SetModified();
    void ClearModified();
    int16_t IsModified() const { return m_nModified; }

    CdataNEditLink* GetEditor() const { return m_pOwnerEditor; }
    // The editor that took the focus last among those showing the document: the one the clipboard,
    // the document's caret placement and undo (which gives it the focus back) work with. A document
    // made without an owner (a translation document's) takes it as its owner window too. Null is
    // ignored.
    void SetActiveEditor(CdataNEditLink* editor)
    {
        if (!editor) return;
        if (m_pOwnerWnd == nullptr || m_pOwnerWnd == m_pOwnerEditor) m_pOwnerWnd = editor;
        m_pOwnerEditor = editor;
    }
    CeditNColor* GetColorTable() const { return m_pColor.get(); }
    CdataNWio* GetWorkFile() const { return m_pWio.get(); }
    CdataNIoLink* GetIo() const { return m_pIo.get(); }
    // The clipboard companion, made by Init.
    CdataNClip* GetClip() const { return m_pClip.get(); }
    CdataXMLDocLink* GetXmlDoc() const { return m_pXmlDoc.get(); }
    CdataNSent* GetCurSent() const { return m_pCurSent.get(); }
    CdataNSentList* GetSentList() const { return m_pSentList.get(); }
    std::vector<std::string>& GetPartNames() { return m_partNames; }
    std::vector<DdataNCategory>& GetCategories() { return m_categories; }

    // Addressing and the edit buffer.
    int32_t SentToLine(int32_t sentence);
    int32_t LineToSent(int32_t line, int16_t exact);
    bool IsCurSent(int32_t index, uint16_t numbering);
    int16_t LoadCurSent(int32_t index, int32_t caretPos, uint16_t side, uint16_t numbering, int16_t notify);
    int16_t LoadCurSentQuiet(int32_t index, int32_t caretPos, uint16_t side, uint16_t numbering, int16_t notify);
    int16_t FlushCurSent();
    void ClearCurSent();
    uint16_t GetFlagSide(int32_t index, uint16_t numbering);

    // Reads.
    const char* GetText(int32_t index, uint16_t side, uint16_t numbering);
    const uint16_t* GetAttrs(int32_t index, uint16_t side, uint16_t numbering);
    // GetAttrs for a walk over many entries (a save, a search): words that are derived from the
    // text when read go to scratch, valid until its next use, instead of being kept by the list.
    const uint16_t* ReadAttrs(int32_t index, uint16_t side, uint16_t numbering, std::vector<uint16_t>& scratch);
    const int16_t* GetPhraseRanges(int32_t index, uint16_t side, uint16_t numbering);
    uint16_t GetSentFlags(int32_t index, uint16_t numbering);
    int16_t IsUnnumbered(int32_t index, uint16_t numbering);
    int16_t GetLockState(int32_t index, uint16_t numbering);
    uint16_t GetSentPattern(int32_t index, uint16_t numbering);
    const char* GetSentTag(int32_t index, uint16_t numbering);
    int32_t GetExtraOffset(int32_t index, uint16_t numbering);
    uint64_t GetBookmarkBits(int32_t index, uint16_t numbering);
    int32_t GetAlignMark(int32_t index, uint16_t numbering);
    int32_t GetAlignNumber(int32_t index, uint16_t numbering);
    int32_t GetLineCount() const;
    int32_t GetSentCount() const;
    int32_t GetSentCountNoSep();
    bool IsEmpty();
    bool IsXmlOrg() const;

    // Lengths and positions. Counting modes: 0 every position byte of a line, 1 visible ones of a
    // sentence, 2 every one of a sentence, 3 visible ones of a line.
    int32_t GetTextLength(int32_t index, uint16_t side, int16_t mode, int16_t lineBreakFlag);
    int32_t GetVisibleText(int32_t index, uint16_t side, char* buffer, int32_t size, uint16_t numbering);
    int32_t ByteToCharPos(int32_t index, uint16_t side, int32_t offset, uint16_t numbering);
    // The characters before a position, a double-byte character counted once: the column a person
    // counts. A position past the end counts every character.
    int32_t CountCharsBefore(int32_t index, uint16_t side, int32_t position, uint16_t numbering);
    // Snap: 0 forward over trailing hidden bytes, 1 backward over leading ones, 2 to the start of a
    // collapsed gap phrase, any other value none.
    int32_t CharToBytePos(int32_t index, uint16_t side, int32_t position, uint16_t numbering, int16_t snap);
    int32_t GetCharAt(int32_t index, int32_t position, uint16_t side, uint8_t* outChar, uint16_t* outAttr,
                      int16_t mode);
    uint16_t GetDbcsCharAt(int32_t index, int32_t position, uint16_t side, int16_t mode);
    int32_t FindWordBoundary(int32_t index, uint16_t side, int32_t start, uint16_t direction, int16_t mode,
                             int16_t quoteFlag, int16_t skipFlag);
    int32_t FindWordEdge(int32_t index, uint16_t side, int32_t start, uint16_t direction, int16_t mode);
    std::string GetDispText(int32_t index, uint16_t side, uint16_t numbering, int16_t dispMode);
    std::string GetRawDispText(int32_t index, uint16_t side, uint16_t numbering, int16_t dispMode);
    std::string FormatDispText(int32_t index, uint16_t side, uint16_t numbering, const std::string& text,
                               int16_t dispMode);
    std::string GetOoxmlPartText(int32_t line);
    int32_t CountPartMarkPhrases(int32_t line, uint16_t side);
    int32_t GetTextCrLf(int32_t index, uint16_t side, std::string& out, uint16_t numbering);
    int32_t GetOrgForTrans(int32_t index, std::string& out, uint16_t numbering);
    int32_t GetOrgForTransQuiet(int32_t index, std::string& out, uint16_t numbering);
    int32_t GetTrnForTrans(int32_t index, std::string& out, uint16_t numbering);

    // Setters: each loads the entry into the edit buffer and changes the buffer's copy.
    int16_t PutSentFlags(int32_t index, uint16_t flags, uint16_t numbering, int16_t notify);
    int16_t SetTranslatedFlag(int32_t index, int16_t on, uint16_t numbering, int16_t notify);
    int16_t SetUnnumbered(int32_t index, int16_t on, uint16_t numbering, int16_t notify);
    int16_t SetLockState(int32_t index, uint16_t state, uint16_t numbering, int16_t notify);
    int16_t SetLockStateRange(int32_t first, int32_t last, uint16_t state, uint16_t numbering);
    int16_t SetSentPattern(int32_t index, uint16_t pattern, uint16_t numbering, int16_t notify);
    int16_t SetSentTag(int32_t index, const char* tag, uint16_t numbering, int16_t notify);
    int16_t SetAlignMark(int32_t index, int32_t value, uint16_t numbering, int16_t notify);
    int16_t SetAlignNumber(int32_t index, int32_t value, uint16_t numbering, int16_t notify);
    int16_t SetBookmarkBits(int32_t index, uint32_t low, uint32_t high, uint16_t numbering, int16_t notify);
    int16_t SetExtraOffset(int32_t index, int32_t offset, uint16_t numbering, int16_t notify);
    int16_t SetText(int32_t index, uint16_t side, const char* text, uint16_t numbering, int16_t derive, int16_t notify);
    int16_t SetTextAndSide(int32_t index, uint16_t side, const char* text, uint16_t numbering, int16_t notify);
    int16_t SetAttrs(int32_t index, uint16_t side, const uint16_t* attrs, uint16_t numbering, int16_t notify);
    int16_t SetPhraseRanges(int32_t index, uint16_t side, uint16_t numbering, const int16_t* ranges, int16_t notify);
    int16_t SetOrgPhraseList(int32_t index, uint16_t numbering, const int16_t* list, int16_t notify);
    int16_t SetTrnPhraseList(int32_t index, uint16_t numbering, const int16_t* list, int16_t notify);
    int16_t OverwriteChar(int32_t index, int32_t position, uint16_t side, uint8_t ch, uint16_t attr,
                          uint16_t numbering);
    int16_t OverwriteDbcsChar(int32_t index, int32_t position, uint16_t side, uint16_t numbering, uint16_t code,
                              int16_t notify);
    void SetImportTypeName(const char* name);
    void SetOrgFormat(uint16_t code);

    // Entries and phrase lists used by the history and the engine data.
    int16_t InsertSent(int32_t after, const char* org, const char* trn, const DdataNHeaderEntry& header,
                       const char* tag, uint16_t numbering, int16_t derive);
    // One new entry of InsertSents; the tag text is the original as given when bTagIsOrg is set.
    struct DnewSent
    {
        std::string strOrg;
        std::string strTrn;
        DdataNHeaderEntry header;
        std::string strTag;
        bool bTagIsOrg = false;
    };
    // Inserts the entries in order after the line `after` (numbering as for InsertSent): the same
    // document as one InsertSent per entry, built in one pass over the sentence list.
    int16_t InsertSents(int32_t after, const std::vector<DnewSent>& sents, uint16_t numbering, int16_t derive);
    // Inserts a batch of new entries in order after the line `after` (numbering as for InsertSent):
    // the same document as one InsertSent per entry, written straight into the sentence list.
    int16_t InsertBatch(int32_t after, const DdataNEntryBatch& batch, uint16_t numbering, int16_t derive);
    // Room for entries more entries with about that many bytes of original, translation and tag
    // text; a large import asks first so that the document grows once.
    int16_t ReserveEntries(int32_t entries, int32_t orgBytes, int32_t trnBytes, int32_t tagBytes);
    int16_t DeleteSent(int32_t index, uint16_t numbering);
    // Inserts an entry as a file stored it, after the line `after`: both sides with their stored
    // attribute words (one a text byte and its NUL) and phrase records (null: none), the engine data
    // (length 0: none) written to the work file. Bypasses the edit buffer; for the file reader.
    int16_t InsertStoredEntry(int32_t after, const DdataNHeaderEntry& header, const char* tag, const char* org,
                              const uint16_t* orgAttrs, const int16_t* orgPhrases, const char* trn,
                              const uint16_t* trnAttrs, const int16_t* trnPhrases, const uint8_t* extra,
                              int32_t extraLength);
    int16_t CopyEntriesTo(int32_t first, int32_t last, CdataNSentList* target);
    int16_t InsertEntriesFrom(int32_t after, CdataNSentList* source);
    int16_t ClearPhrases(int32_t index, uint16_t side, uint16_t numbering, int16_t notify);
    // Fills list (room for 1 + 3 * 32 values): count, then external type, start and end positions.
    int16_t GetPhraseList(int32_t index, uint16_t side, uint16_t numbering, int16_t* list);
    int16_t GetPhraseMix(int32_t index, uint16_t side, uint16_t numbering);

    // Extra data of an entry in the work file, and the word colours it carries.
    int32_t GetExtraData(int32_t index, uint16_t numbering, int32_t* length, uint8_t* buffer, int32_t capacity,
                         int16_t* orgList, int16_t* trnList);
    // Answers the work file's error (-2002 to -2004) when the data cannot be written; the entry then
    // keeps its old data and phrases.
    int16_t SetExtraData(int32_t index, uint16_t numbering, int32_t length, const uint8_t* data, int16_t keepOrgPhrases,
                         const int16_t* trnPhrases, int16_t colourFlag);
    int16_t PrepareSentForTrans(int32_t index, uint16_t numbering);
    void ColourWords(int32_t index, uint16_t numbering, const uint8_t* data, int32_t length, const int16_t* spanList);

    // Undo and redo history.
    void BeginUndo();
    int16_t RecordUndo(uint16_t kind, int32_t first, int32_t last, int32_t caretIndex, int32_t caretPos,
                       uint16_t caretSide, uint16_t caretNumbering);
    int16_t RecordUndoTyping(uint16_t secondKind, int32_t first, int32_t last, int32_t caretIndex, int32_t caretPos,
                             uint16_t caretSide, uint16_t caretNumbering);
    int16_t StepUndoBack();
    int16_t StepUndoForward();
    int16_t Undo();
    int16_t Redo();
    uint16_t GetUndoKind() const;
    uint16_t GetRedoKind() const;
    // Whether the undo and redo commands have a step to take (and an editor to take it in).
    bool CanUndo() const { return GetUndoKind() != 0; }
    bool CanRedo() const { return GetRedoKind() != 0; }
    int16_t ClearUndoHistory();
    // Makes the current step one with the step before it: undo and redo take both.
    void JoinUndoWithPrevious();
    // Undoes the current step without messages and forgets it (a failed operation's own step).
    int16_t RollBackStep();

    // Editing (CdataNBaseEdit.cpp). Positions are visible positions under sentence numbering and byte
    // offsets under line numbering; the operations with "Undo" in their names, the selection, split,
    // join, one-side and pair operations each make one undo step.
    int16_t DeleteChars(int32_t index, int32_t position, uint16_t side, int32_t count, uint16_t numbering,
                        int16_t notify);
    int16_t DeleteCharAt(int32_t index, int32_t position, uint16_t side, uint16_t numbering);
    int16_t InsertChars(int32_t index, int32_t position, uint16_t side, uint16_t chars, uint16_t attr,
                        uint16_t numbering);
    int16_t InsertText(int32_t index, int32_t position, uint16_t side, const char* text, int32_t length,
                       uint16_t numbering, int16_t notify);
    int16_t InsertTextAttrs(int32_t index, int32_t position, uint16_t side, const char* text, const uint16_t* attrs,
                            int32_t length, uint16_t numbering, int16_t notify);
    int16_t InsertSpace(int32_t line, int32_t offset, uint16_t side);
    // Inserts a text with its attribute words at a byte offset of a line; a space goes between two
    // single-byte characters at the seam (*outSpace 1), and the source line's original ranges can
    // follow, shifted.
    int16_t AppendSideText(int32_t receivingLength, const uint16_t* receivingAttrs, int32_t appendedLength,
                           const uint16_t* appendedAttrs, const char* text, const uint16_t* attrs, int32_t length,
                           int16_t checkReceiving, int32_t line, int32_t position, uint16_t side, int32_t sourceLine,
                           int16_t movePhrases, int16_t* outSpace);
    int16_t ReplaceText(int32_t index, int32_t position, uint16_t side, int32_t count, const char* text,
                        int32_t length, uint16_t numbering, int16_t notify);
    int16_t DropGapPhrases(int32_t index, uint16_t numbering, int16_t notify, int16_t clearFlag);
    int16_t InsertPartMark(int32_t after, const std::string& partName, uint16_t flags, uint16_t pattern,
                           uint16_t numbering, int16_t derive, uint32_t bitsLow, uint32_t bitsHigh);
    int16_t InsertCharUndo(int32_t index, int32_t position, uint16_t side, uint16_t chars, uint16_t attr,
                           uint16_t numbering);
    int16_t DeleteCharUndo(int32_t index, int32_t position, uint16_t side, uint16_t numbering, int16_t continued,
                           int16_t notify);
    int16_t ReplaceTextUndo(int32_t index, int32_t position, uint16_t side, int32_t count, const char* text,
                            int32_t length, uint16_t numbering, int16_t notify);
    int16_t SetLockStateUndo(int32_t index, uint16_t state, uint16_t numbering, int16_t notify);
    int16_t SetLockRange(int32_t first, int32_t last, uint16_t state, uint16_t numbering);
    int16_t SetSentFlags(int32_t index, uint16_t flags, uint16_t numbering, int16_t notify);
    int16_t DeleteSelection(int32_t start, int32_t startPos, uint16_t firstSide, int32_t end, int32_t endPos,
                            uint16_t lastSide, uint16_t numbering, int16_t deleteEntries);
    int16_t ReplaceSelectionChars(int32_t start, int32_t startPos, uint16_t firstSide, int32_t end, int32_t endPos,
                                  uint16_t lastSide, uint16_t chars, uint16_t attr, uint16_t numbering,
                                  int16_t deleteEntries);
    int16_t ReplaceSelectionText(int32_t start, int32_t startPos, uint16_t firstSide, int32_t end, int32_t endPos,
                                 uint16_t lastSide, const char* text, const uint16_t* attrs, int32_t length,
                                 uint16_t numbering, int16_t deleteEntries);
    int16_t SplitSent(int32_t line, int32_t offset, uint16_t side, uint16_t numbering);
    int16_t SplitSentUndo(int32_t index, int32_t position, uint16_t side, uint16_t numbering);
    int16_t SplitLongSent(int32_t index, int32_t limit, uint16_t numbering);
    int16_t JoinLines(int32_t first, int32_t last);
    int16_t JoinWithPrevUndo(int32_t index, uint16_t side, uint16_t numbering);
    int16_t JoinSideLines(uint16_t side, int32_t first, int32_t last);
    int16_t OneSideLineInsert(int32_t sentence, int32_t position, uint16_t side);
    int16_t OneSideLineInsertUndo(int32_t sentence, int32_t position, uint16_t side);
    int16_t OneSideJoin(int32_t sentence, uint16_t side, int16_t direction);
    int16_t OneSideJoinUndo(int32_t sentence, uint16_t side, int16_t direction);
    int16_t JoinPairTexts(int32_t first, int32_t second, uint16_t side, uint16_t numbering);
    int16_t SwapSideTexts(int32_t first, int32_t second, uint16_t side, uint16_t numbering);
    // Pastes text: into the entry, or (paste mode 3 with several sentences, or any mode but 3 and -1)
    // as new entries through the importer's loaders (0, 1 lines; 2 pair text; others running text).
    int16_t PasteSentences(int32_t index, int32_t position, uint16_t side, const char* text, int32_t length,
                           int16_t mode, uint16_t numbering, int16_t segmentation);
    int16_t CanPasteAt(int32_t index, int32_t position, uint16_t side, const char* text, int32_t length, int16_t mode,
                       uint16_t numbering, int16_t segmentation);
    // Permission tests: 1 when the edit is allowed.
    int16_t CanEditRange(int32_t start, int32_t startPos, uint16_t firstSide, int32_t end, int32_t endPos,
                         uint16_t lastSide, uint16_t numbering);
    int16_t CanEditSent(int32_t index, int32_t position, uint16_t side, uint16_t numbering);
    int16_t CanJoinWithPrev(int32_t index, uint16_t side, uint16_t numbering);

    // Phrase ranges of the original (CdataNBasePhrase.cpp). Types are external ones unless said.
    int16_t SetPhrase(int32_t index, int32_t start, int32_t end, uint16_t side, uint16_t numbering, int16_t type,
                      int16_t noSnap, int32_t caretPos, int16_t notify, int16_t internalType);
    int16_t SetPhraseUndo(int32_t index, int32_t start, int32_t end, uint16_t side, uint16_t numbering, int16_t type,
                          int16_t noSnap, int32_t caretPos, int16_t notify, int16_t internalType);
    int16_t AddPhraseAt(int32_t index, int32_t startByte, int32_t endByte, uint16_t numbering, int16_t internalType,
                        int16_t notify);
    int16_t AddPhraseAtUndo(int32_t index, int32_t startByte, int32_t endByte, uint16_t numbering,
                            int16_t internalType, int16_t notify, int32_t caretPos);
    int16_t SetPhraseGap(int32_t index, int32_t start, int32_t end, int16_t value1, int16_t value2, uint16_t numbering,
                         int16_t internalType, int32_t caretPos);
    int16_t SetPhraseGapUndo(int32_t index, int32_t start, int32_t end, int16_t value1, int16_t value2,
                             uint16_t numbering, int16_t internalType, int32_t caretPos);
    int16_t ChangePhraseType(int32_t index, int32_t position, uint16_t side, uint16_t numbering, int16_t type,
                             int16_t notify);
    int16_t ChangePhraseUndo(int32_t index, int32_t position, uint16_t side, uint16_t numbering, int16_t type,
                             int16_t notify);
    int16_t RemovePhrase(int32_t index, int32_t position, uint16_t side, uint16_t numbering, int16_t notify);
    int16_t RemovePhraseUndo(int32_t index, int32_t position, uint16_t side, uint16_t numbering, int16_t notify);
    int16_t GetOrgPhraseList(int32_t index, uint16_t numbering, int16_t* list);
    // Ranges covering a position: their external types, 1-based indexes and bits 0xF00; 0 (first type
    // 0) when one is a part-mark range.
    int16_t GetPhrasesAt(int32_t index, int32_t position, uint16_t side, uint16_t numbering, int16_t* types,
                         int16_t* indexes, int16_t* families);
    int16_t HasPhrases(int32_t index, uint16_t side, uint16_t numbering);
    int16_t IsEditablePos(int32_t index, int32_t& position, uint16_t side, uint16_t numbering);
    // The translation as engine input for a back translation, its phrase list (types of the other
    // direction) in positions of that text; 0 when the translation shows nothing. Changes nothing.
    int32_t SetTrnWithPhrases(int32_t index, std::string& out, int16_t* list, uint16_t numbering);

    // Bookmark categories: at most 32, index n owns bit n of every entry's bookmark mask.
    // The category text holds, per category, its name, a line feed, "red,green,blue" and a line feed.
    void LoadBookmarkCategories(const CdataAppParam* settings);
    void SetBookmarkCategories(const std::vector<DdataNCategory>& list);
    void SetBookmarkCategoryText(const std::string& text);
    void GetBookmarkCategoryText(std::string& out) const;
    void GetBookmarkCategoryNames(std::vector<std::string>& out) const;
    std::string GetBookmarkCategoryName(uint32_t index) const;
    uint32_t GetCurBookmarkCategory() const { return m_nCurCategory; }
    uint32_t GetCurCategoryValue() const;
    int16_t SetCurBookmarkCategory(uint32_t index);
    int16_t AddBookmarkCategory(const std::string& name, uint32_t colour);
    int16_t RemoveBookmarkCategory(uint32_t index);
    int16_t RenameBookmarkCategory(uint32_t index, const std::string& name);
    bool IsInCurCategory(int32_t index, uint16_t numbering);
    int16_t SetInCurCategory(int32_t index, int16_t on, uint16_t numbering, int16_t notify);
    int16_t SetCurCategoryRange(int32_t first, int32_t last, int16_t on);
    void ClearAllBookmarkBits();
    // Text search of one side from (index, position): flags 0x02 forwards, 0x04 match case, 0x10 a
    // regular expression (forwards only). Answers the match length in bytes for a regular expression,
    // 1 for a plain match, 0 when nothing was found (index and position then name the end searched to),
    // -1000 without memory. See CdataNBaseFind.cpp.
    int32_t FindText(int32_t& index, int32_t& position, uint16_t side, uint16_t numbering, const std::string& pattern,
                     uint16_t flags);
    // 1 when the expression is usable on the text, 0 when empty or invalid (the message was shown).
    int16_t CheckRegExp(const std::string& pattern, const std::string& text, uint16_t flags);

    // The snapshot: copies of the numbered entries that a re-import puts back by sentence number.
    int16_t SaveSnapshot();
    int16_t RestoreSnapshot();

private:
    struct DentryView
    {
        const char* text = nullptr;
        const uint16_t* attrs = nullptr;
        const int16_t* phrases = nullptr;
    };

    uint16_t ResolveSide(int32_t index, uint16_t side, uint16_t numbering);
    // The entry's text, words (unless words is false: words left to be derived are derived when
    // read) and phrase ranges.
    DentryView View(int32_t index, uint16_t side, uint16_t numbering, bool words = true);
    const DdataNHeaderEntry* ListEntry(int32_t index, uint16_t numbering);
    int16_t LoadInto(int32_t index, int32_t caretPos, uint16_t side, uint16_t numbering);
    void Repaint(int32_t index, uint16_t side);
    int32_t CountedOffset(int32_t index, uint16_t side, int32_t position, int16_t mode);
    void ColourFromEngineData(const uint8_t* data, int32_t length);
    void ColourWithoutEngineData(const int16_t* spanList);
    void ColourSpan(uint16_t side, int32_t start, int32_t length, uint16_t colour);

    int16_t UndoStep(bool quiet);
    std::unique_ptr<CdataNUndo> NewUndoRecord();
    void EmptyRecord(CdataNUndo& record);
    int16_t DeleteLines(int32_t first, int32_t last);
    void PlaceCaret(const CdataNUndo& record);
    int16_t RestoreSaved(CdataNUndo& record);
    int16_t UndoSplit(CdataNUndo& record);
    int16_t UndoJoin(CdataNUndo& record);
    int16_t RestoreReplaced(CdataNUndo& record);
    int16_t RestoreTyping(CdataNUndo& record);
    int16_t PushRedoRecord();
    int16_t PrepareRedo(CdataNUndo& undo, CdataNUndo& redo);
    void PopRedoRecord();
    int16_t RedoLines(CdataNUndo& redo);
    void RefreshBookmarks(int32_t sentence);
    int16_t RecordLines(uint16_t kind, int32_t first, int32_t last, int32_t caretIndex, int32_t caretPos,
                        uint16_t caretSide, uint16_t caretNumbering);
    int16_t FailStep(int16_t status);
    bool LineLocked(int32_t line);
    int32_t LineOf(int32_t index, uint16_t numbering);
    int16_t AppendSide(int32_t target, uint16_t side, int32_t source, bool movePhrases);
    int16_t ClearMovedSentence(int32_t sentence);
    bool AskAboutEngineData(int32_t from, int32_t to, const char* question);

    DdataNServices m_services;
    CdataNEditLink* m_pOwnerWnd = nullptr;
    CdataNEditLink* m_pOwnerEditor = nullptr;
    uint16_t m_wPaneMode = 1;
    std::unique_ptr<CdataNIoLink> m_pIo;
    std::unique_ptr<CdataNClip> m_pClip;
    std::unique_ptr<CdataNWio> m_pWio;
    std::unique_ptr<CeditNColor> m_pColor;
    uint16_t m_wFlags = 0;
    std::unique_ptr<CdataNSentList> m_pSentList;
    std::unique_ptr<CdataNSent> m_pCurSent;
    int16_t m_nModified = 0;
    std::unique_ptr<CdataNSentList> m_pScratch1;
    std::unique_ptr<CdataNSentList> m_pScratch2;
    // Undo history: records in step order, the first an empty base that is never undone.
    std::list<std::unique_ptr<CdataNUndo>> m_undoList;
    std::list<std::unique_ptr<CdataNUndo>>::iterator m_undoPos;
    bool m_bUndoPosSet = false;
    CdataNUndo* m_pCurUndo = nullptr;
    // Redo stack: the current record is the last; an empty one means nothing to redo.
    std::vector<std::unique_ptr<CdataNUndo>> m_redoList;
    uint32_t m_nCurCategory = 0;
    std::vector<DdataNCategory> m_categories;
    std::vector<std::string> m_partNames;
    std::unique_ptr<CdataXMLDocLink> m_pXmlDoc;
    std::unique_ptr<CdataNSentList> m_pSnapshot;
};
