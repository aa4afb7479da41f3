#pragma once

#include "modules/data/CdataNDefs.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CdataNBase;
class CdataNSentList;

// The edit buffer of a pair document: a copy of one entry (three sides with attribute words and
// phrase records, the tag and the header words). Every change of an entry is made here and written
// back into the list when another entry is loaded or the document commits. Positions count every
// byte under numbering 0 and only visible bytes under any other numbering. Not thread-safe.
class CdataNSent
{
public:
    CdataNSent() = default;
    virtual ~CdataNSent() = default;
    CdataNSent(const CdataNSent&) = delete;
    CdataNSent& operator=(const CdataNSent&) = delete;

    int16_t Init(CdataNBase* doc, CdataNSentList* list);
    int16_t Recreate();
    void Release();
    void Reset();

    // Loads the entry (index, numbering) from the list; 0 for an index of 0 or less.
    int16_t Load(int32_t index, int32_t caretOffset, uint16_t caretSide, uint16_t numbering);
    void SetLoadedIndex(int32_t index, int32_t caretOffset, uint16_t caretSide, uint16_t numbering);
    // Writes the entry back and empties the buffer; on failure the buffer keeps its content.
    int16_t Flush();
    // Room for size bytes plus 16 on a side (a negative side: the tag).
    int16_t Reserve(int16_t side, int32_t size);

    // Text operations.
    int16_t SetSideText(uint16_t side, const char* text, int16_t derive);
    // The text and attribute words (len + 1 of each, the NUL's word last) that SetSideText leaves
    // on a side for these len bytes, written to text and words, which have room for 2 * len + 1
    // (normalising at most doubles a text); answers the length. quote: the original of an
    // English-to-Japanese document. normalised, when given, is told whether normalising changed
    // the text; when it did not, text holds the bytes of in.
    static int32_t DeriveSide(const char* in, int32_t len, int16_t quote, int16_t derive, uint8_t* text,
                              uint16_t* words, bool* normalised = nullptr);
    // The text DeriveSide makes with derive set, without its words, written to text as DeriveSide
    // writes it: an import stores the text alone, and its words are derived when they are read.
    static int32_t MakeEnteringText(const char* in, int32_t len, int16_t quote, uint8_t* text,
                                    bool* normalised = nullptr);
    // The len + 1 words DeriveSide gives with derive set for a text it made, written to words.
    static void DeriveEnteringAttrs(const uint8_t* text, int32_t len, uint16_t* words);
    int16_t CopyAttrs(uint16_t side, const uint16_t* words);
    int32_t DeriveAttrs(uint16_t side, uint16_t base, int16_t clearFlag);
    int32_t InsertChar(int32_t position, uint16_t side, uint8_t byte, uint16_t attr);
    int16_t InsertText(int32_t position, uint16_t side, const char* text, int32_t length, int16_t notify);
    int16_t InsertTextAttrs(int32_t position, uint16_t side, const char* text, const uint16_t* words, int32_t length,
                            uint16_t numbering, int16_t notify);
    int32_t DeleteChar(int32_t position, uint16_t side, int32_t ignored, int16_t countAll);
    int16_t DeleteChars(int32_t position, uint16_t side, int32_t count, int16_t notify);
    int16_t OverwriteChar(int32_t position, uint16_t side, uint8_t byte, uint16_t word);
    int16_t OverwriteDbcsChar(int32_t position, uint16_t side, uint16_t code);

    // Header words.
    void SetFlags(uint16_t flags, int16_t notify);
    void ClearOrigin();
    void SetPattern(uint16_t pattern, int16_t notify);
    int16_t SetTag(const char* text);
    void SetAlignMark(int32_t value, int16_t notify);
    void SetAlignNumber(int32_t value, int16_t notify);
    void SetExtraOffset(int32_t offset) { m_nExtraOffset = offset; }
    void SetBookmarkBits(uint64_t bits) { m_qwBookmarks = bits; }
    int16_t GetSentCountDelta() const;

    // Texts as the engine gets them; the answer is the length of visible text, or below 1 when none.
    int32_t GetOrgForTrans(std::string& out, int16_t collapseFlag);
    int32_t GetTrnForTrans(std::string& out, int16_t collapseFlag);
    // As GetTrnForTrans; the byte offsets of a (count, then type, start, end) list become visible positions.
    int32_t GetTrnForTransWithList(std::string& out, int16_t* list, int16_t collapseFlag);
    static int32_t VisiblePos(int32_t offset, const char* text, const uint16_t* words);

    // Phrase maintenance during text edits.
    void ShiftPhrasesForInsert(uint16_t side, int32_t offset, int32_t length);
    void ExtendPhrases(uint16_t side, int32_t offset, int32_t length);
    int16_t ShiftPhrasesForDelete(uint16_t side, int32_t offset, int32_t length, int16_t mode);
    void ClearPhrases(uint16_t side);
    int16_t DissolveCollapsedPhrases();

    // Phrase ranges of the original.
    int16_t AddPhrase(int16_t type, int16_t start, int16_t end, int16_t value1, int16_t value2, int16_t mode,
                      int16_t notify);
    int16_t AddPhraseGap(int16_t type, int16_t start, int16_t end, int16_t value1, int16_t value2);
    int16_t ChangePhraseType(int16_t type, int32_t position);
    int16_t RemovePhrase(int32_t position);
    int16_t DropGapPhrases(int16_t clearFlag);
    int16_t IsStraddlingPhrase(int32_t start, int32_t end) const;
    int16_t SetOrgPhraseList(const int16_t* list);
    int16_t SetTrnPhraseList(const int16_t* list);
    int16_t CopyPhrases(uint16_t side, const int16_t* record);

    // Reads of the buffered entry.
    const char* GetText(uint16_t side) const { return reinterpret_cast<const char*>(Side(side).text.data()); }
    const uint16_t* GetAttrs(uint16_t side) const { return Side(side).attrs.data(); }
    const int16_t* GetPhrases(uint16_t side) const { return Side(side).phrases.data(); }
    int32_t GetTextLen(uint16_t side) const { return Side(side).nLen; }
    const char* GetTag() const { return m_tag.c_str(); }
    uint16_t GetFlags() const { return m_wFlags; }
    uint16_t GetLoadedFlags() const { return m_wLoadedFlags; }
    uint16_t GetPattern() const { return m_wPattern; }
    int32_t GetExtraOffset() const { return m_nExtraOffset; }
    int32_t GetAlignMark() const { return m_nAlignMark; }
    int32_t GetAlignNumber() const { return m_nAlignNumber; }
    uint64_t GetBookmarkBits() const { return m_qwBookmarks; }
    int32_t GetLoadedIndex() const { return m_nLoaded; }
    uint16_t GetNumbering() const { return m_wNumbering; }
    int32_t GetCaretOffset() const { return m_nCaretOffset; }
    uint16_t GetCaretSide() const { return m_wCaretSide; }
    int32_t GetCapacity(uint16_t side) const { return Side(side).nCap; }
    // Sets the colour index bits of one attribute word; used by the document's word colouring.
    uint16_t* MutableAttrs(uint16_t side) { return Side(side).attrs.data(); }

private:
    struct DsideBuffer
    {
        int32_t nCap = 0;
        int32_t nLen = 0; // bytes before the NUL
        std::vector<uint8_t> text;
        std::vector<uint16_t> attrs;
        std::array<int16_t, kNPhraseRecordValues> phrases{};
    };

    DsideBuffer& Side(uint16_t side) { return m_sides[SideSlot(side)]; }
    const DsideBuffer& Side(uint16_t side) const { return m_sides[SideSlot(side)]; }
    bool CanNotify() const;
    void AdjustFlagsForChange(uint16_t side);
    void RepaintAt(int32_t position, uint16_t side);
    void RedrawByKind(int16_t mode);
    int32_t FindOffset(uint16_t side, int32_t position, bool visibleOnly) const;
    int16_t InsertBytes(uint16_t side, int32_t offset, const uint8_t* bytes, const uint16_t* words, int32_t length);
    void RemoveBytes(uint16_t side, int32_t offset, int32_t count);
    void SetVisible(uint16_t side, int32_t from, int32_t to, bool visible);
    int32_t PrepareForEngine(std::vector<uint8_t>& text, std::vector<uint16_t>& attrs, bool hideBetween,
                             std::string& out, int32_t n) const;
    int32_t InnermostPhrase(int32_t position) const;
    bool HasRangeInside(int32_t index) const;
    void CompactPhrases(uint16_t side);
    int16_t CopyGapBytes(const int16_t* item, const int16_t* range);

    CdataNBase* m_pDoc = nullptr;
    std::array<DsideBuffer, 3> m_sides;
    std::string m_tag;
    uint16_t m_wPattern = 0;
    uint16_t m_wFlags = 0;
    uint16_t m_wLoadedFlags = 0;
    int32_t m_nExtraOffset = -1;
    int32_t m_nAlignMark = 0;
    int32_t m_nAlignNumber = 0;
    uint64_t m_qwBookmarks = 0;
    CdataNSentList* m_pList = nullptr;
    int32_t m_nLoaded = 0;
    int32_t m_nCaretOffset = 0;
    uint16_t m_wCaretSide = 0;
    uint16_t m_wNumbering = 0;
    uint16_t m_wNotify = 1;
};
