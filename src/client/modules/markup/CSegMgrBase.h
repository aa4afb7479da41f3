#pragma once

#include "modules/markup/CSpVector.h"

#include <cstdint>

// One sentence found by a segmenter: byte offset and length in the input, sentence flags
// (0x10 heading, 0x8000 not prose: a line of symbols and numbers, or a list mark) and the letter of
// the inline group in which it ends (0 outside groups).
struct CSegPos
{
    int32_t nSelector = 1; // non-zero: nLength1 is the length, else nLength2
    int32_t nLength1 = 0;
    int32_t nLength2 = 0;
    int32_t nReserved1 = 0;
    int32_t nStart = 0;
    int32_t nFlags = 0;
    int32_t nReserved2 = 0;
    int32_t nGroup = 0;

    int32_t GetLength() const { return nSelector ? nLength1 : nLength2; }
    int32_t GetEnd() const { return nStart + GetLength(); }
};

// One scanner token: offset, length, the scanner's flags and the tag kind (1 start tag, 2 end tag,
// 3 entity or other markup, 0 otherwise).
struct CTokenPos
{
    int32_t nReserved = 0;
    int32_t nOffset = 0;
    int32_t nLength = 0;
    int32_t nFlags = 0;
    int32_t nKind = 0;
};

// Token flags of the scanners.
namespace SegTok {
constexpr int32_t kBreakBefore = 0x01;
constexpr int32_t kLineBreak = 0x06;
constexpr int32_t kSpace = 0x04;
constexpr int32_t kPunct = 0x08;
constexpr int32_t kWord = 0x10;
constexpr int32_t kNumber = 0x20;
constexpr int32_t kTag = 0x40;
constexpr int32_t kJapanese = 0x80;
constexpr int32_t kIndent = 0x104;
constexpr int32_t kHeading = 0x400;
constexpr int32_t kHasListMark = 0x200;
constexpr int32_t kListMark = 0x300;
constexpr int32_t kBreak = 0x800;
constexpr int32_t kForced = 0x1000;
constexpr int32_t kNotProse = 0x8000;
}  // namespace SegTok

// Sentence flags.
constexpr int32_t kSegHeading = 0x10;
constexpr int32_t kSegNotProse = 0x8000;
// Mark of the white-space records around a sentence; such records are never kept.
constexpr int32_t kSegAroundMark = 0x80;

// Base of the sentence segmenters: runs the language's scanner over one text, keeps its tokens and
// builds sentence records from them. A segmenter is built for one text, read and deleted; it never
// changes the text. Not thread-safe.
class CSegMgrBase
{
    friend class CSegScanCore;

public:
    CSegMgrBase() = default;
    CSegMgrBase(const CSegMgrBase&) = delete;
    CSegMgrBase& operator=(const CSegMgrBase&) = delete;
    virtual ~CSegMgrBase() = default;

    // Gathers the leading white space (in tag-aware mode also end tags and entities) from index first
    // into record; answers the first index not absorbed.
    virtual int32_t ExtendForward(CSegPos& record, CSegVector<CTokenPos>& tokens, int32_t first);
    // Gathers the trailing white space (in tag-aware mode also start tags and entities) down to index
    // lowest into record; answers the new end index.
    virtual int32_t TrimBackward(CSegPos& record, CSegVector<CTokenPos>& tokens, int32_t lowest);
    // Appends a record of non-zero length; with flags bit 0 records marked kSegAroundMark are dropped.
    virtual void PushSegment(CSegPos& record);
    // Turns tokens from first on into sentence records; flush also empties the token vector.
    virtual void MakeSegments(CSegVector<CTokenPos>& tokens, int32_t first, int flush);
    // Empties both vectors.
    virtual void Clear();
    // Callers pass an index below GetCount().
    virtual CSegPos& GetSegment(int32_t index) { return m_segments[index]; }
    virtual const CSegPos& GetSegmentAt(int32_t index) const { return m_segments[index]; }

    // Segments the text; does nothing for a null buffer or a length of 0. endFlag is kept for the
    // callers that segment a text in stretches.
    void Segment(const char* buffer, int32_t length, int endFlag = 1);
    // Segments a stretch by itself and moves the sentences it gave by offset.
    void SegmentAt(const char* buffer, int32_t length, int32_t offset);
    int32_t GetCount() const { return m_segments.GetCount(); }

    // Bit 0: every caller sets it; bit 1: tag-aware mode.
    void SetFlags(uint32_t flags) { m_nFlags = flags; }
    uint32_t GetFlags() const { return m_nFlags; }
    // Non-zero: every line break ends a sentence.
    void SetLineBreakMode(uint8_t mode) { m_byLineBreakMode = mode; }
    // True after a scan that met JIS-encoded input (and so gave no sentence).
    bool SawJisInput() const { return m_bJis; }

protected:
    // The language's scan over m_pText .. m_pText + m_nLength; calls AddToken and EndTokens.
    virtual void Scan() = 0;

    // Stores one token (flags per SegTok) and builds sentences at breaks.
    void AddToken(int32_t offset, int32_t length, int32_t flags, int32_t kind = 0);
    // The remaining tokens become the last sentence.
    void EndTokens();
    void SetGroupLetter(int32_t letter) { m_nGroup = letter; }
    // Verdicts the scanner computed for the text after the last break, used by EndTokens.
    int32_t m_nEndVerdicts = 0;
    void AbortForJis();
    // The sentence of one plain token alone (start, length) closed with verdicts: the record that
    // AddToken and CloseSentence would make of it, without the token vector and the virtual steps.
    // Only while m_bDirectRecords holds and no token is pending.
    void AddPlainSentence(int32_t start, int32_t length, int32_t verdicts)
    {
        m_nPendingFlags = PendingFlags(verdicts);
        if (length == 0) return;
        // Every field named: left to its defaults, the record is cleared by a slow string store.
        m_segments.Add(CSegPos{.nSelector = 1, .nLength1 = length, .nLength2 = 0, .nReserved1 = 0, .nStart = start,
                               .nFlags = m_nPendingFlags, .nReserved2 = 0, .nGroup = m_nGroup});
    }
    // Set by a segmenter whose record steps are this class's own (none overridden) and that is not
    // tag-aware: its scanner may then build a plain sentence's record directly.
    bool m_bDirectRecords = false;

    const uint8_t* m_pText = nullptr;
    int32_t m_nLength = 0;
    bool m_bTagAware = false;

private:
    void CloseSentence(int32_t verdicts);
    static int32_t PendingFlags(int32_t verdicts)
    {
        return (verdicts & SegTok::kNotProse) ? kSegNotProse : (verdicts & SegTok::kHeading) ? kSegHeading : 0;
    }

    uint8_t m_byLineBreakMode = 0;
    uint32_t m_nFlags = 0;
    CSegVector<CSegPos> m_segments;
    CSegVector<CTokenPos> m_tokens;
    int32_t m_nGroup = 0;
    int32_t m_nPendingFlags = 0;
    bool m_bJis = false;

protected:
    uint8_t LineBreakMode() const { return m_byLineBreakMode; }
    int32_t PendingTokens() const { return m_tokens.GetCount(); }
};
