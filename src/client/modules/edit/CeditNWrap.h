#pragma once

#include <cstdint>
#include <vector>

class CeditNPaint;

// Line breaks of one text side of the sentence being laid out. Entry 0 is 0; entry i (1 <= i <=
// line count) is the byte offset at which line i ends.
class CeditNWrap
{
public:
    virtual ~CeditNWrap() = default;

    // 0, or -1 without a paint context.
    int16_t Init(CeditNPaint* paint);
    void Clear();
    int32_t GetBreak(int32_t line) const;
    int32_t GetLineCount() const { return m_lines; }
    int16_t Grow(int32_t needed);
    // Mode 1 for a Japanese side, 0 for an English one. Returns the line count, 0 on failure.
    int32_t Wrap(int16_t mode, int32_t width, const char* text, const uint16_t* attrs);

private:
    CeditNPaint* m_paint = nullptr;
    std::vector<int32_t> m_breaks;
    int32_t m_lines = 0;
};

// Byte widths of a side measured once: the width of a visible byte by the wrap rule.
int32_t EditByteWidth(int16_t mode, int32_t i, const uint16_t* attrs, const int32_t* european,
                      const int32_t* japanese);
bool EditIsDelimiter(uint8_t c);
