/*
 * Splits one side's text into lines no wider than a given width, using widths measured by the
 * paint object. Init must come before Wrap; GetBreak and GetLineCount then give the result until
 * the next Wrap or Clear. While scanning, Wrap remembers the last allowed break and the width up
 * to it, so the part carried to the next line need not be measured again.
 */
#include "modules/edit/CeditNWrap.h"

#include "modules/edit/CeditNPaint.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint16_t kVisible = 0x800;
constexpr uint16_t kClass = 0xF000;
constexpr uint16_t kLead = 0x1000;
constexpr uint16_t kSpace = 0x4000;

int32_t Advance(const int32_t* cumulative, int32_t i)
{
    // Turns cumulative widths into a single one: with 8, 24, 24, entry 1 gives 16 and entry 2
    // gives 0.
    return cumulative[i] - (i > 0 ? cumulative[i - 1] : 0);
}
}  // namespace

bool EditIsDelimiter(uint8_t c)
{
    if (c >= 9 && c <= 13) return true;
    // Zero is excluded first because strchr would match the string's terminator.
    return c != 0 && std::strchr(" !&()*+,-./:;<=>?\\[]{}", c) != nullptr;
}

int32_t EditByteWidth(int16_t mode, int32_t i, const uint16_t* attrs, const int32_t* european,
                      const int32_t* japanese)
{
    const uint16_t a = attrs[i];
    if (!(a & kVisible)) return 0;
    switch (a & kClass) {
    case 0:
    case kSpace:
        // On a mode 1 side even one-byte characters take their width from the second table.
        return Advance(mode == 1 ? japanese : european, i);
    case kLead:
        return Advance(japanese, i);
    default:
        return 0;
    }
}

int16_t CeditNWrap::Init(CeditNPaint* paint)
{
    if (!paint) return -1;
    m_paint = paint;
    m_breaks.assign(100, 0);
    m_lines = 0;
    return 0;
}

void CeditNWrap::Clear()
{
    m_lines = 0;
    std::fill(m_breaks.begin(), m_breaks.end(), 0);
}

int32_t CeditNWrap::GetBreak(int32_t line) const
{
    // `line` may equal the line count, since that entry holds the end of the last line.
    if (line < 0 || line > m_lines || line >= static_cast<int32_t>(m_breaks.size())) return 0;
    return m_breaks[static_cast<size_t>(line)];
}

int16_t CeditNWrap::Grow(int32_t needed)
{
    // Keeps ten entries spare: at size 100, a request for 91 grows the list to 200. One step is
    // enough because Wrap asks for one more line at a time.
    if (static_cast<int32_t>(m_breaks.size()) < needed + 10) m_breaks.resize(m_breaks.size() + 100, 0);
    return 0;
}

int32_t CeditNWrap::Wrap(int16_t mode, int32_t width, const char* text, const uint16_t* attrs)
{
    if (!m_paint) return 0;
    const int16_t opened = m_paint->OpenDC();
    struct Closer {
        CeditNPaint* p;
        int16_t opened;
        ~Closer()
        {
            // Runs on every return path, but closes only if OpenDC answered 1.
            if (opened == 1) p->CloseDC();
        }
    } closer{m_paint, opened};

    Clear();
    if (m_breaks.empty()) m_breaks.assign(100, 0);
    m_breaks[0] = 0;
    int32_t n = 1;
    if (!text || !attrs) return 1;
    const auto length = static_cast<int32_t>(std::strlen(text));
    if (length == 0) {
        m_breaks[1] = 0;
        m_lines = 1;
        return 1;
    }
    const int32_t* european = nullptr;
    const int32_t* japanese = nullptr;
    m_paint->MeasureWidths(text, length, &european, &japanese);

    int32_t w = 0, c = 0, wc = 0;
    bool prevDouble = false;
    for (int32_t i = 0; i < length && text[i] != 0; ++i) {
        const uint16_t a = attrs[i];
        if (!(a & kVisible)) continue;
        const bool lead = (a & kClass) == kLead;
        // A change between one-byte and two-byte text is itself a place to break.
        if (prevDouble != lead && i > 0) {
            c = i;
            wc = w;
        }
        const int32_t wi = EditByteWidth(mode, i, attrs, european, japanese);
        // With width 40 and 8 per character, "ab cdef" overflows at "e": the break goes to 3,
        // after the blank, and w drops from 40 to 16, the width of "cd". Without a remembered
        // place the line is cut just before the current character.
        if (width < w + wi) {
            Grow(n + 1);
            if (c > 0) {
                m_breaks[static_cast<size_t>(n)] = c;
                w -= wc;
            } else {
                if (i == 0) {
                    m_lines = 0;
                    return n;
                }
                m_breaks[static_cast<size_t>(n)] = i;
                w = 0;
            }
            c = 0;
            ++n;
        }
        w += wi;
        if (lead) {
            // A line may break after any two-byte character; the limit covers a lead byte that
            // ends the text.
            c = std::min(i + 2, length);
            wc = w;
            prevDouble = true;
            ++i;
        } else {
            if (EditIsDelimiter(static_cast<uint8_t>(text[i]))) {
                c = i + 1;
                wc = w;
            }
            prevDouble = false;
        }
    }
    Grow(n + 1);
    m_breaks[static_cast<size_t>(n)] = length;
    m_lines = n;
    return n;
}
