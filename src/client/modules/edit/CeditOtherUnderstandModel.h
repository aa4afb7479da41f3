#pragma once

#include <functional>
#include <string>
#include <vector>

// The alternative-interpretation dialog without its window: the candidate texts, the caption and
// the item measure. Candidates come as texts that follow one another, each ended by a NUL; only
// what lies inside the buffer is read, and a count above the texts present lists only those.
class CeditOtherUnderstandModel {
public:
    // count texts from a buffer of size bytes; a last text without its NUL ends at the buffer's end.
    CeditOtherUnderstandModel(const char* candidates, size_t size, int count);
    explicit CeditOtherUnderstandModel(std::vector<std::string> texts) : m_texts(std::move(texts)) {}

    const std::vector<std::string>& GetTexts() const { return m_texts; }
    int GetCount() const { return static_cast<int>(m_texts.size()); }
    // "別解釈" without candidates, else "別解釈 (selected + 1 / count)".
    std::string Caption(int selected) const;
    // OK with the list's selection: false when nothing is selected (the dialog shows the refusal and
    // stays); else chosen is the index.
    bool Ok(int selection, int& chosen) const;

    // A text's lines when wrapped at width pixels: breaks after a blank where the line has one,
    // else between characters (a Shift-JIS pair stays whole); measure gives a piece's width.
    static std::vector<std::string> Wrap(const std::string& text, int width,
                                         const std::function<int(const std::string&)>& measure);
    // An item's height from its wrapped text's height: 8 pixels of margin, at most 255.
    static int ItemHeight(int textHeight);

private:
    std::vector<std::string> m_texts;
};
