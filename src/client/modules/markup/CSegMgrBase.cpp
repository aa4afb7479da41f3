/*
 * Turns the tokens of a language's scanner into sentence records. Segment sets up the text and
 * runs Scan, which feeds AddToken and ends with EndTokens; a break or list mark closes the pending
 * tokens, and MakeSegments splits them into leading gap, sentence and trailing gap before
 * PushSegment stores what is kept. Tokens last until their sentence closes, while records gather
 * over successive Segment calls until Clear.
 */
#include "modules/markup/CSegMgrBase.h"

#include <algorithm>

namespace {

// kListMark is two bits and kIndent shares one of them, so the whole mask is compared; an indent
// still counts as space.
bool IsSpaceToken(const CTokenPos& t) { return (t.nFlags & SegTok::kSpace) != 0 && (t.nFlags & SegTok::kListMark) != SegTok::kListMark; }

// Tag-aware mode: what may sit in the gap before a sentence (end tags, entities) and after it
// (start tags, entities).
bool IsLeadingGapTag(const CTokenPos& t) { return (t.nFlags & SegTok::kTag) && (t.nKind == 2 || t.nKind == 3); }
bool IsTrailingGapTag(const CTokenPos& t) { return (t.nFlags & SegTok::kTag) && (t.nKind == 1 || t.nKind == 3); }

}  // namespace

int32_t CSegMgrBase::ExtendForward(CSegPos& record, CSegVector<CTokenPos>& tokens, int32_t first)
{
    int32_t i = first;
    while (i < tokens.GetCount() && (IsSpaceToken(tokens[i]) || (m_bTagAware && IsLeadingGapTag(tokens[i])))) ++i;
    record = CSegPos{};
    record.nFlags = kSegAroundMark;
    if (i > first) {
        record.nStart = tokens[first].nOffset;
        // The length runs from the first gathered token to the end of the last: tokens at 10 (2
        // bytes) and 12 (3 bytes) give 12 + 3 - 10 = 5. With none gathered it stays 0 and
        // PushSegment drops the record.
        record.nLength1 = tokens[i - 1].nOffset + tokens[i - 1].nLength - record.nStart;
    }
    return i;
}

int32_t CSegMgrBase::TrimBackward(CSegPos& record, CSegVector<CTokenPos>& tokens, int32_t lowest)
{
    int32_t end = tokens.GetCount();
    while (end > lowest &&
           (IsSpaceToken(tokens[end - 1]) || (m_bTagAware && IsTrailingGapTag(tokens[end - 1])))) {
        --end;
    }
    record = CSegPos{};
    record.nFlags = kSegAroundMark;
    if (end < tokens.GetCount()) {
        record.nStart = tokens[end].nOffset;
        const CTokenPos& last = tokens[tokens.GetCount() - 1];
        record.nLength1 = last.nOffset + last.nLength - record.nStart;
    }
    return end;
}

void CSegMgrBase::PushSegment(CSegPos& record)
{
    if (record.GetLength() == 0) return;
    if ((m_nFlags & 1) && (record.nFlags & kSegAroundMark)) return;
    m_segments.Add(record);
}

void CSegMgrBase::MakeSegments(CSegVector<CTokenPos>& tokens, int32_t first, int flush)
{
    CSegPos before, after;
    const int32_t a = ExtendForward(before, tokens, first);
    // Starting from a keeps the two gaps apart: when all tokens are white space the leading gap
    // takes them and the trailing one stays empty.
    const int32_t e = TrimBackward(after, tokens, a);
    CSegPos sentence;
    bool offer = e > a;
    // In tag-aware mode a stretch of only tags, spaces and empty tokens is no sentence, so one
    // token with real text is looked for.
    if (offer && m_bTagAware) {
        offer = false;
        for (int32_t i = a; i < e && !offer; ++i) {
            offer = tokens[i].nLength > 0 && !IsSpaceToken(tokens[i]) && !(tokens[i].nFlags & SegTok::kTag);
        }
    }
    if (offer) {
        sentence.nStart = tokens[a].nOffset;
        sentence.nLength1 = tokens[e - 1].nOffset + tokens[e - 1].nLength - sentence.nStart;
        sentence.nFlags = m_nPendingFlags;
        sentence.nGroup = m_nGroup;
    }
    // Pushed in text order, so the records stay sorted by start.
    PushSegment(before);
    if (offer) PushSegment(sentence);
    PushSegment(after);
    if (flush) tokens.RemoveAll();
}

void CSegMgrBase::Clear()
{
    m_segments.RemoveAll();
    m_tokens.RemoveAll();
}

void CSegMgrBase::Segment(const char* buffer, int32_t length, int /*endFlag*/)
{
    if (buffer == nullptr || length <= 0) return;
    m_pText = reinterpret_cast<const uint8_t*>(buffer);
    m_nLength = length;
    m_bTagAware = (m_nFlags & 2) != 0;
    m_nGroup = 0;
    m_bJis = false;
    // Only the tokens are emptied; m_segments keeps its records, which SegmentAt relies on.
    m_tokens.RemoveAll();
    // Running text averages some 50 bytes a sentence or more; the room is only taken up as it is used.
    // A caller segmenting many short stretches in a row still sees the array grow by a third at least.
    const int32_t want = m_segments.GetCount() + std::min(length / 24, 1 << 22) + 8;
    // For 2400 bytes and no records yet, want is 100 + 8 = 108.
    if (want > m_segments.GetCapacity()) {
        m_segments.SetMinCapacity(std::max(want, m_segments.GetCapacity() + m_segments.GetCapacity() / 3));
    }
    Scan();
    m_pText = nullptr;
    m_nLength = 0;
}

void CSegMgrBase::SegmentAt(const char* buffer, int32_t length, int32_t offset)
{
    const int32_t from = GetCount();
    Segment(buffer, length, 1);
    // Only the records added by this call move. If the scan met JIS input, Clear has emptied the
    // vector, earlier records included, and the loop does not run.
    for (int32_t i = from; i < GetCount(); ++i) m_segments[i].nStart += offset;
}

void CSegMgrBase::AddToken(int32_t offset, int32_t length, int32_t flags, int32_t kind)
{
    CTokenPos t;
    t.nOffset = offset;
    t.nLength = length;
    t.nFlags = flags;
    t.nKind = kind;
    if ((flags & SegTok::kListMark) == SegTok::kListMark) {
        // The sentence before the mark closes with its own verdicts; the mark stands alone.
        CloseSentence(flags & ~SegTok::kListMark);
        m_tokens.Add(t);
        // Set after CloseSentence, which has just overwritten the pending flags with those of the
        // sentence before.
        m_nPendingFlags = kSegNotProse;
        MakeSegments(m_tokens, 0, 1);
        return;
    }
    if (!(flags & SegTok::kBreak)) {
        // Plain text tokens in a row only ever give the sentence its extent: the last one grows.
        constexpr int32_t kSpecial = SegTok::kBreak | SegTok::kTag | SegTok::kListMark | SegTok::kSpace;
        const int32_t n = m_tokens.GetCount();
        if (n > 0 && kind == 0 && !(flags & kSpecial)) {
            CTokenPos& last = m_tokens[n - 1];
            if (last.nKind == 0 && !(last.nFlags & kSpecial)) {
                // A token at 0 with 5 bytes followed by one at 5 with 3 becomes one of 5 + 3 - 0 =
                // 8 bytes. Spaces, tags and breaks stay separate because the gap trimming must see
                // them.
                last.nLength = offset + length - last.nOffset;
                last.nFlags |= flags;
                return;
            }
        }
        m_tokens.Add(t);
        return;
    }
    // A token that breaks before itself opens the next sentence, so the pending ones close first;
    // any other break token, white space included, ends the current one.
    const bool before = (flags & SegTok::kBreakBefore) && !(flags & SegTok::kSpace);
    if (before) {
        CloseSentence(flags);
        m_tokens.Add(t);
    } else {
        m_tokens.Add(t);
        CloseSentence(flags);
    }
}

void CSegMgrBase::CloseSentence(int32_t verdicts)
{
    // With nothing pending, as when a break comes first, no record is made.
    if (m_tokens.GetCount() == 0) return;
    m_nPendingFlags = PendingFlags(verdicts);
    MakeSegments(m_tokens, 0, 1);
}

void CSegMgrBase::EndTokens() { CloseSentence(m_nEndVerdicts); }

void CSegMgrBase::AbortForJis()
{
    m_bJis = true;
    // With the tokens gone too, a later EndTokens adds nothing.
    Clear();
}
