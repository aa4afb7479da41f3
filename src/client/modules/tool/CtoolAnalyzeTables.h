#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class IeditNSurface;

// One word of an analysed sentence: its bytes in the first text (the sentence), in the second text
// (its translation; -1, -1 when none), its part-of-speech code (-1 for none) and its laid-out width
// in pixels (-1 until laid out). A gap entry stands for unanalysed text: no translation, no label.
struct DtoolAnalyzeWord {
    int32_t start = -1;
    int32_t length = -1;
    int32_t start2 = -1;
    int32_t length2 = -1;
    int32_t label = -1;
    int32_t width = -1;
    bool operator==(const DtoolAnalyzeWord&) const = default;
};

// One phrase: its nesting height (1 when all its children are words), its range in the first text
// as bytes (as pixels after layout) and its category code.
struct DtoolAnalyzePhrase {
    int32_t height = 0;
    int32_t start = 0;
    int32_t length = 0;
    int32_t label = -1;
    bool operator==(const DtoolAnalyzePhrase&) const = default;
};

// The analysis of one sentence as the analysis window shows it: the engine's analysis record
// decoded, the word table and the phrase list built from its nodes, their layout in pixels, the
// horizontal scroll state and the painting. Every offset, count, node field and span of the record
// is checked against the decoded form before it is used: a damaged record gives fewer words or
// phrases, never a read outside it. Not thread-safe.
class CtoolAnalyzeTables {
public:
    static constexpr size_t kRecordBytes = 26640;
    static constexpr size_t kMaxWords = 1024;
    static constexpr size_t kMaxPhrases = 1500;
    static constexpr int kNoAnalysisMark = 4095;

    // Decodes the raw record with the decoder of the engine type (0: the EJ engine's, else the
    // engine data's) and builds the tables. False when there are no tables: a record that does not
    // decode, or one of engine type 1 marked as having no analysis (IsNoAnalysis).
    bool Load(const uint8_t* data, size_t size, int engineType);
    bool HasTables() const { return m_bTables; }
    bool IsNoAnalysis() const { return m_bNoAnalysis; }
    int GetEngineType() const { return m_nEngineType; }

    const std::string& GetFirst() const { return m_first; }
    const std::string& GetSecond() const { return m_second; }
    const std::vector<DtoolAnalyzeWord>& GetWords() const { return m_words; }
    const std::vector<DtoolAnalyzePhrase>& GetPhrases() const { return m_phrases; }
    int GetGreatestHeight() const { return m_nGreatestHeight; }

    // The label of a part-of-speech code: the first two bytes of its name (empty when it has none).
    static std::string LabelOf(int code, int engineType);

    // Layout on the surface's font 0 for a client width: word widths, the total width, the phrases
    // in pixels and the scroll range (position 0).
    void Layout(IeditNSurface& surface, int clientWidth);
    bool IsMeasured() const { return m_nTextHeight >= 0; }
    int GetTotalWidth() const { return m_nTotalWidth; }
    int GetTextHeight() const { return m_nTextHeight; }
    int GetAverageCharWidth() const { return m_nAveCharWidth; }
    int GetLabelWidth() const { return m_nLabelWidth; }

    // Horizontal scrolling: the scroll-bar request codes (0 line left, 1 line right, 2 page left,
    // 3 page right, 4 and 5 to thumb, 6 and 7 by one character left and right); the position stays
    // within 0 .. the scroll maximum. Returns the new position.
    int Scroll(int code, int thumb = 0);
    // The client width changed: the range follows it and the position stays within it.
    void Resize(int clientWidth);
    int GetScrollPos() const { return m_nScrollPos; }
    int GetScrollMax() const { return m_nScrollMax; }

    // Paints the client area: white, the words with their translations and labels, then the
    // phrases row by row under them (the whole-sentence phrases are not drawn). Nothing before Layout.
    void Draw(IeditNSurface& surface, int clientWidth, int clientHeight) const;

private:
    void clear();
    bool buildWords(const uint8_t* record, size_t textEnd);
    void buildGaps();
    void buildPhrases(const uint8_t* record, size_t textEnd);
    int extent(IeditNSurface& surface, const std::string& text, int start, int length) const;

    bool m_bTables = false;
    bool m_bNoAnalysis = false;
    int m_nEngineType = 0;
    std::string m_first;
    std::string m_second;
    std::vector<DtoolAnalyzeWord> m_words;
    std::vector<DtoolAnalyzePhrase> m_phrases;
    int m_nGreatestHeight = 0;

    int m_nTextHeight = -1;
    int m_nAveCharWidth = -1;
    int m_nLabelWidth = 0;
    int m_nBracketWidth = 0;
    int m_nTotalWidth = 0;
    int m_nClientWidth = 0;
    int m_nScrollPos = 0;
    int m_nScrollMax = 1;
};
