#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Carries word positions of a text over to an edited copy of it: both texts are split into tokens,
// the token sequences are aligned by a weighted edit distance that keeps the cheapest two ways into
// every cell, the alignment is cut into hunks of equal and changed tokens, and spans of the old text
// are mapped into the new one. Offsets and lengths are bytes; costs and offsets are 32-bit, so a
// long text never wraps. Not thread-safe: each instance keeps the tokens and hunks of its last run.
class SpanAligner {
public:
    enum class Tokenizer { kEnglish, kJapanese };

    // Kinds of a mapping record.
    static constexpr std::int32_t kKept = 0;      // the span lies in one equal hunk
    static constexpr std::int32_t kGone = 1;      // nothing of the span is left
    static constexpr std::int32_t kChanged = 2;   // the span touches a changed hunk
    static constexpr std::int32_t kInserted = 3;  // new text before a changed span

    // Kinds of a hunk side.
    static constexpr std::int32_t kHunkEqual = 0;
    static constexpr std::int32_t kHunkChanged = 1;
    static constexpr std::int32_t kHunkEmpty = -1;

    // A text yields at most this many tokens; from kTokenCut tokens on the rest is one token.
    static constexpr std::size_t kMaxTokens = 9999;
    static constexpr std::size_t kTokenCut = 9996;
    // The largest alignment matrix (old tokens + 1 times new tokens + 1 cells) a run allocates;
    // beyond it the run answers -1.
    static constexpr std::size_t kMaxMatrixCells = std::size_t{1} << 22;

    struct Token {
        std::int32_t start = 0;
        std::int32_t length = 0;
        std::int32_t hunk = 0;
        std::int32_t indexInHunk = 0;
        bool tag = false;  // begins with "<$"
    };
    struct Hunk {
        std::int32_t start = 0;
        std::int32_t length = 0;
        std::int32_t kind = kHunkEqual;
        std::int32_t firstToken = 0;
    };

    explicit SpanAligner(Tokenizer tokenizer) : m_tokenizer(tokenizer) {}
    SpanAligner(const SpanAligner&) = delete;
    SpanAligner& operator=(const SpanAligner&) = delete;

    // Clears out, aligns oldText with newText and appends four integers per record for each span
    // (offset, length) of the old text: old offset, kind, new offset, new length; a span whose start
    // falls in a changed hunk after new text that no earlier record covers is preceded by a kInserted
    // record for that text. Answers the number of changed hunks (0 for two empty texts), or -1 when
    // the matrix would pass kMaxMatrixCells or the trace-back fails (out is then empty).
    std::int32_t Map(const std::string& oldText, const std::string& newText,
                     const std::vector<std::pair<std::int32_t, std::int32_t>>& spans, std::vector<std::int32_t>& out);

    // Splits text into tokens the way this instance does (for callers and tests that show them).
    void Tokenize(const std::string& text, std::vector<Token>& tokens) const;

    // The state of the last run.
    const std::vector<Token>& OldTokens() const { return m_old; }
    const std::vector<Token>& NewTokens() const { return m_new; }
    const std::vector<Hunk>& OldHunks() const { return m_oldHunks; }
    const std::vector<Hunk>& NewHunks() const { return m_newHunks; }
    std::int32_t ChangedHunkCount() const { return m_changed; }

private:
    enum Step : std::uint8_t { kStepEqual = 0, kStepDrop = 1, kStepAdd = 2 };
    // Answers false when the matrix is over budget or the trace-back leaves it.
    bool Align(const std::string& oldText, const std::string& newText, std::vector<Step>& path);
    void BuildHunks(const std::vector<Step>& path);
    // The byte of the new text that byte of the old text maps to; gone when its hunk has no new side.
    std::int32_t MapByte(std::int32_t byte, bool endMode, std::int32_t newSize, bool& gone, std::int32_t& hunk) const;

    Tokenizer m_tokenizer;
    std::vector<Token> m_old;
    std::vector<Token> m_new;
    std::vector<Hunk> m_oldHunks;
    std::vector<Hunk> m_newHunks;
    std::int32_t m_changed = 0;
};

// The aligners of the engine's job queries, one instance each: the Japanese source text and the
// English translation. Same contract as SpanAligner::Map.
std::int32_t AlignSourceSpans(const std::string& oldText, const std::string& newText,
                              const std::vector<std::pair<std::int32_t, std::int32_t>>& spans,
                              std::vector<std::int32_t>& out);
std::int32_t AlignTargetSpans(const std::string& oldText, const std::string& newText,
                              const std::vector<std::pair<std::int32_t, std::int32_t>>& spans,
                              std::vector<std::int32_t>& out);
