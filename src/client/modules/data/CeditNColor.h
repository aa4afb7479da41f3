#pragma once

#include <array>
#include <cstdint>

// A colour value as the platform's colour references: 0x00BBGGRR.
using COLORREF = uint32_t;
constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}

// The desktop colours the table starts from; the window layer fills them from the desktop theme.
struct DeditNSysColors
{
    COLORREF crWindowText = RGB(0, 0, 0);
    COLORREF crGrayText = RGB(109, 109, 109);
    COLORREF crHighlightText = RGB(255, 255, 255);
    COLORREF crWindow = RGB(255, 255, 255);
    COLORREF crHighlight = RGB(0, 120, 215);
    COLORREF cr3DLight = RGB(227, 227, 227);
    COLORREF cr3DDarkShadow = RGB(105, 105, 105);
    COLORREF crMenuText = RGB(0, 0, 0);
    COLORREF crMenu = RGB(240, 240, 240);
};

// The colour table of one pair document: 161 colour slots (text palette 0..127 addressed by an
// attribute word's colour index, background palette 128..139, state palette 140..160), the colours
// of twenty pens and twenty brushes, and the table of attribute codes (dictionary identifiers) with a
// colour of their own: entry i gives its code the colour of slot 10 + i. Not thread-safe.
class CeditNColor
{
public:
    static constexpr int kSlots = 161;
    static constexpr int kTools = 20;
    static constexpr int kCodes = 118;
    static constexpr int kBackgroundBase = 128;
    static constexpr int kStateBase = 140;
    static constexpr int kSearchSlot = 148;

    // A table starts from the desktop colours known when it is made.
    CeditNColor() : m_sys(GetDesktopColors()) {}

    // The desktop colours every table made from now on starts from (the window program sets them
    // from the desktop theme at start-up; until then the built-in ones).
    static void SetDesktopColors(const DeditNSysColors& colours);
    static DeditNSysColors GetDesktopColors();

    // Builds every default; answers 0.
    int16_t Init();
    // Colour index of an attribute code: 0..2 themselves, 9 nine, 1260 eight, a code of the table
    // 10 + its entry, any other code 0.
    int16_t GetColorIndex(int16_t code) const;
    // Kind 0 sets slot `index`; kind 1 gives the code a colour. 1 on success, 0 for an index or code
    // with bit 15 (refused with the refusal signal), -1 when the code table is full.
    int16_t SetColor(uint16_t kind, uint16_t index, COLORREF colour);
    // Mode 1 empties the code table; any other mode keeps the codes. Every coded slot takes slot 0.
    void ResetCodeColors(uint16_t mode);
    void SetSchrColor(COLORREF colour);

    void SetSystemColors(const DeditNSysColors& colours) { m_sys = colours; }
    COLORREF GetSlot(int slot) const { return (slot >= 0 && slot < kSlots) ? m_slots[slot] : 0; }
    void SetSlot(int slot, COLORREF colour)
    {
        if (slot >= 0 && slot < kSlots) m_slots[slot] = colour;
    }
    // Background and state colours; black for an index beyond the palette.
    COLORREF GetBackground(int index) const { return (index >= 0 && index <= 11) ? m_slots[kBackgroundBase + index] : 0; }
    COLORREF GetState(int index) const { return (index >= 0 && index <= 20) ? m_slots[kStateBase + index] : 0; }
    COLORREF GetPenColor(int i) const { return (i >= 0 && i < kTools) ? m_pens[i] : 0; }
    COLORREF GetBrushColor(int i) const { return (i >= 0 && i < kTools) ? m_brushes[i] : 0; }
    // The 119 words the pair document file stores: the code table and its terminating 0.
    const uint16_t* GetCodeTable() const { return m_codes.data(); }
    // Takes 119 stored words back (the last is forced to 0).
    void SetCodeTable(const uint16_t* words);
    int16_t GetGreyFlag() const { return m_nGrey; }
    void SetGreyFlag(int16_t grey) { m_nGrey = grey; }

private:
    DeditNSysColors m_sys;
    std::array<COLORREF, kSlots> m_slots{};
    std::array<COLORREF, kTools> m_pens{};
    std::array<COLORREF, kTools> m_brushes{};
    std::array<uint16_t, kCodes + 1> m_codes{};
    int16_t m_nGrey = 1;
};
