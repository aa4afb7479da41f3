/*
 * Fills the colour slots, pens and brushes of a table and ties attribute codes to slots. An
 * entry's position in the code table fixes its slot, so finding a code and colouring it both
 * search that table. Init builds the defaults from the table's own copy of the desktop colours and
 * its grey flag, so a change to either shows only after another Init.
 */
#include "modules/data/CeditNColor.h"

#include "notifex/CmsgApi.h"

#include <algorithm>

namespace {

// A stored word has the code in its low 12 bits and a flag above them: code 300 (0x12C) is stored
// as 0x112C. A word of 0 marks a free entry.
constexpr uint16_t kCodeMask = 0x0FFF;
constexpr uint16_t kCodeSet = 0x1000;
constexpr uint16_t kRefused = 0x8000;
// The last entry, 117, lands on slot 127, just below the background palette.
constexpr int kFirstCodedSlot = 10;

struct DtoolColours
{
    COLORREF pen;
    COLORREF brush;
};

// Pens and brushes 3 to 19; 0 follows the search colour, 1, 2, 5 and 6 take desktop colours.
constexpr std::array<DtoolColours, 17> kFixedTools = {{
    {RGB(0, 0, 128), RGB(0, 0, 128)},       {RGB(255, 255, 255), RGB(255, 255, 255)},
    {0, RGB(160, 160, 160)},                {0, RGB(255, 255, 255)},
    {RGB(60, 60, 60), RGB(100, 100, 100)},  {RGB(255, 255, 255), RGB(0, 240, 0)},
    {RGB(100, 100, 100), RGB(255, 0, 0)},   {RGB(0, 0, 0), RGB(0, 0, 0)},
    {RGB(100, 100, 200), RGB(225, 225, 255)}, {RGB(200, 0, 0), RGB(250, 0, 0)},
    {RGB(0, 0, 200), RGB(0, 0, 240)},       {RGB(200, 200, 0), RGB(250, 250, 0)},
    {RGB(0, 200, 0), RGB(0, 240, 0)},       {RGB(100, 0, 200), RGB(120, 0, 240)},
    {RGB(0, 200, 200), RGB(0, 240, 240)},   {RGB(120, 0, 0), RGB(150, 0, 0)},
    {RGB(10, 10, 10), RGB(20, 20, 20)},
}};

} // namespace

// Keeps the code table but overwrites the colours of its slots, so they must be set again
// afterwards.
int16_t CeditNColor::Init()
{
    // Background and state palettes with the tools.
    const COLORREF backgrounds[12] = {m_sys.crWindow,     RGB(255, 255, 128), RGB(128, 255, 128), RGB(128, 255, 255),
                                      RGB(0, 128, 255),   m_sys.cr3DLight,    m_sys.crWindowText, m_sys.crHighlight,
                                      RGB(240, 240, 240), RGB(160, 160, 160), RGB(255, 255, 128), RGB(216, 221, 254)};
    std::copy(std::begin(backgrounds), std::end(backgrounds), m_slots.begin() + kBackgroundBase);
    const COLORREF states[21] = {RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(128, 0, 255),
                                 RGB(255, 160, 2),   RGB(220, 114, 56),  RGB(15, 139, 240),  RGB(255, 0, 0),
                                 RGB(192, 192, 192), m_sys.crMenuText,   m_sys.crMenu,       m_sys.crWindow,
                                 m_sys.crWindowText, RGB(0, 128, 255),   RGB(255, 0, 128),   RGB(128, 255, 255),
                                 RGB(255, 192, 255), m_sys.crWindow,     m_sys.crWindow,     RGB(255, 255, 128),
                                 RGB(216, 221, 254)};
    std::copy(std::begin(states), std::end(states), m_slots.begin() + kStateBase);
    m_pens[1] = m_brushes[1] = m_sys.crHighlightText;
    m_pens[2] = m_brushes[2] = m_sys.crWindow;
    for (size_t i = 0; i < kFixedTools.size(); ++i) {
        m_pens[i + 3] = kFixedTools[i].pen;
        m_brushes[i + 3] = kFixedTools[i].brush;
    }
    // Must follow the loop, which has just written the table's 0 to pens 5 and 6.
    m_pens[5] = m_sys.cr3DDarkShadow;
    m_pens[6] = m_sys.crGrayText;

    // Text palette.
    std::fill(m_slots.begin(), m_slots.begin() + kBackgroundBase, RGB(0, 0, 0));
    m_slots[0] = RGB(0, 0, 255);
    m_slots[1] = m_sys.crWindowText;
    m_slots[2] = m_slots[9] = RGB(128, 0, 0);
    m_slots[3] = m_slots[7] = RGB(255, 0, 0);
    m_slots[4] = m_sys.crGrayText;
    m_slots[5] = RGB(255, 255, 255);
    m_slots[6] = m_sys.crHighlightText;
    m_slots[127] = RGB(0, 128, 128);

    // The search colour follows the display's grey levels.
    SetSchrColor(m_nGrey ? RGB(192, 192, 192) : RGB(128, 128, 128));
    return 0;
}

int16_t CeditNColor::GetColorIndex(int16_t code) const
{
    if (code < 0) return 0;
    // Fixed codes are answered before the table is searched, so an entry for one of them has no
    // effect here.
    if (code <= 2 || code == 9) return code;
    if (code == 1260) return 8;
    for (int i = 0; i < kCodes; ++i) {
        // Code 300 in entry 4 gives index 14.
        if (m_codes[i] != 0 && (m_codes[i] & kCodeMask) == code) return static_cast<int16_t>(kFirstCodedSlot + i);
    }
    return 0;
}

int16_t CeditNColor::SetColor(uint16_t kind, uint16_t index, COLORREF colour)
{
    if (index & kRefused) {
        CmsgApi::Shared().Display(CmsgType::kBeep, 0u);
        return 0;
    }
    if (kind == 0) {
        if (index >= kSlots) return 0;
        m_slots[index] = colour;
        // A new colour for slot 2 or 9 also sets every coded slot back to slot 0's colour, while
        // the codes stay listed.
        if (index == 2 || index == 9) ResetCodeColors(0);
        return 1;
    }
    for (int i = 0; i < kCodes; ++i) {
        // Takes the first entry that is free or holds the code, so setting a code again recolours
        // its slot. This relies on used entries lying before free ones.
        if (m_codes[i] == 0 || (m_codes[i] & kCodeMask) == index) {
            m_codes[i] = static_cast<uint16_t>((index & kCodeMask) | kCodeSet);
            m_slots[kFirstCodedSlot + i] = colour;
            return 1;
        }
    }
    return -1;
}

void CeditNColor::ResetCodeColors(uint16_t mode)
{
    for (int i = 0; i < kCodes; ++i) {
        // Outside mode 1 only the flag bits are dropped, so the codes can still be found.
        m_codes[i] = mode == 1 ? 0 : (m_codes[i] & kCodeMask);
        // Copies the present colour; a later change of slot 0 does not carry over.
        m_slots[kFirstCodedSlot + i] = m_slots[0];
    }
}

void CeditNColor::SetSchrColor(COLORREF colour)
{
    // This slot is also state colour 8 (140 + 8), so Init calls this after copying the state
    // palette.
    m_slots[kSearchSlot] = colour;
    m_pens[0] = colour;
    m_brushes[0] = colour;
}

void CeditNColor::SetCodeTable(const uint16_t* words)
{
    if (words == nullptr) return;
    // The caller must supply at least 118 words; the terminator is written here, not read.
    std::copy(words, words + kCodes, m_codes.begin());
    m_codes[kCodes] = 0;
}

namespace {

DeditNSysColors& desktopColors()
{
    // Built on first use, so a table made during static initialisation still finds valid colours.
    static DeditNSysColors colours;
    return colours;
}

}  // namespace

void CeditNColor::SetDesktopColors(const DeditNSysColors& colours)
{
    // Existing tables keep the copy they took when they were made.
    desktopColors() = colours;
}

DeditNSysColors CeditNColor::GetDesktopColors()
{
    return desktopColors();
}
