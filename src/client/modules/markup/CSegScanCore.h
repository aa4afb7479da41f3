#pragma once

#include <cstdint>

class CSegMgrBase;

// Running average of line lengths.
struct DlineModel
{
    double dCount;
    double dTotal;
    double dAverage;

    void Add(int32_t length)
    {
        dCount += 1;
        dTotal += length;
        dAverage = dTotal / dCount;
    }
};

// The hand-written scanner of both segmenters: line-start checks, the main state of the language,
// the statistics verdicts, the bracket rule and the line-length models. It feeds tokens to its
// segmenter. One object serves one scan; every scan starts from fresh statistics and models.
class CSegScanCore
{
public:
    CSegScanCore(CSegMgrBase& owner, bool english);
    void Run();

private:
    struct Dsentence
    {
        int32_t tokens = 0, words = 0, capWords = 0, numbers = 0, puncts = 0, japanese = 0, listMarks = 0;
        int32_t letters = 0, digits = 0, others = 0;
        bool singleNumber = false;
    };
    struct Dline
    {
        int32_t tokens = 0, capWords = 0, numbers = 0, longLower = 0, longWords = 0, upper = 0, chars = 0;
        bool firstSeen = false, firstLower = false, tabRow = false;
    };

    // Input.
    bool AtEnd() const { return m_nPos >= m_nLength; }
    int At(int32_t i) const { return i < m_nLength ? m_pText[i] : -1; }
    // The double-byte code at i, or 0 when no whole double-byte character starts there.
    unsigned Dbcs(int32_t i) const
    {
        if (i + 1 >= m_nLength) return 0;
        const unsigned a = m_pText[i], b = m_pText[i + 1];
        if (!((a >= 0x81 && a <= 0x9F) || (a >= 0xE0 && a <= 0xFC)) || b < 0x40 || b > 0xFC || b == 0x7F) return 0;
        return (a << 8) | b;
    }
    int32_t CharLen(int32_t i) const { return Dbcs(i) ? 2 : 1; }
    int32_t LineEnd(int32_t from) const;
    int32_t LineEndFindingTab(int32_t from, int32_t& tab);
    bool IsLineEnd(int32_t i) const { return i >= m_nLength || m_pText[i] == '\n' || m_pText[i] == '\r'; }
    int32_t SkipBlanks(int32_t i) const;

    // Tokens and statistics. The functions called once a token or more are inlined into the scanning
    // loops; the scanner is used by this one file.
    [[gnu::always_inline]] inline void Emit(int32_t start, int32_t length, int32_t flags, int32_t kind = 0);
    void EmitSpecial(int32_t start, int32_t length, int32_t flags, int32_t kind);
    // Hands the pending run of plain tokens to the segmenter as one token.
    void FlushPlain();
    [[gnu::always_inline]] inline void CountToken(int32_t start, int32_t length, int32_t flags);
    void CountWord(int32_t start, int32_t length);
    void BreakBefore(bool atLine);
    void AfterBreak(int32_t flags);
    int32_t Verdicts(bool lineEnd) const;
    bool IsShortLine(int32_t length) const;
    bool HasTokens() const { return m_sent.tokens > 0; }

    // States.
    void LineStart();
    bool CheckIndentation();
    bool CheckLetterMarks();
    bool CheckListMark();
    bool AcceptMark() const;
    void LineBreak();
    void Tab(int32_t length);
    bool JisEscape();
    void MainEnglish();
    void MainJapanese();
    void DoubleByteJapanese(unsigned code);
    void WordEnglish();
    bool QuickWords();
    [[gnu::always_inline]] inline void WordJapanese();
    [[gnu::always_inline]] inline int32_t JapaneseRunEnd(int32_t s) const;
    void QuickJapanese();
    [[gnu::always_inline]] inline void WordAsciiInJapanese();
    bool Number();
    void Terminator(bool japaneseStrong);
    void Backslash();
    bool Markup();
    void OpenOrClose(int32_t start, int32_t length, int delta);
    [[gnu::always_inline]] static inline int DepthChange(unsigned code);

    CSegMgrBase& m_owner;
    const bool m_bEnglish;
    const uint8_t* m_pText;
    int32_t m_nLength;
    int32_t m_nPos = 0;
    bool m_bTagAware;
    bool m_bLineBreakMode;

    Dsentence m_sent;
    Dline m_line;
    bool m_bPrevTabRow = false;
    int32_t m_nIndent = 0, m_nPrevIndent = 0;
    int32_t m_nLineStart = 0;
    int32_t m_nNextCr = -1, m_nNextTab = -1; // the next of each at or after the last line start
    int32_t m_nDepth = 0, m_nCountdown = 0;
    bool m_bStartedAtLine = true;
    bool m_bBreakAtTab = false;
    bool m_bBreakAfterNextTag = false;
    bool m_bStop = false;
    // Plain tokens in a row (words, numbers, punctuation that breaks nothing) only give the sentence
    // its extent: the segmenter would merge them into one token, so they are merged here, at no call each.
    int32_t m_nPlainStart = 0, m_nPlainLength = 0, m_nPlainFlags = 0;
    bool m_bPlain = false;
    // The classes of 64 bytes of English text from base on (see QuickWords), and the start of the
    // last word it left to the full rules.
    struct Dwindow
    {
        uint64_t alnum = 0, letter = 0, capital = 0, blank = 0;
        int32_t base = 0;
        bool valid = false;
    };
    Dwindow m_window;
    int32_t m_nFullRulesAt = -1;
    DlineModel m_all{10, 700, 70.0};
    DlineModel m_short{5, 100, 20.0};
};
