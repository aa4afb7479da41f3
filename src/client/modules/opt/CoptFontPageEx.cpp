/*
 * Offers the display's faces and sizes in the page's combos, turns the choices into LOGFONTA
 * records and hands these to the sample sink. kSlotTable drives nearly all of it: one index picks
 * a slot's record fields, size combo, sample text and character set. Sizes depend on the face, so
 * a new face first refills the sizes and then renews the samples. The first two slots share one
 * size and are handled together, the others one by one. On storing, faces and sizes are read back
 * from the controls, and m_work supplies a face that no combo could select.
 */
#include "modules/opt/CoptFontPageEx.h"

#include <cstdlib>

#include "modules/data/CdataDisplay.h"
#include "modules/opt/CoptUtil.h"

namespace {

constexpr const char* kJapaneseSample = "Aaあぁアァ亜宇";
constexpr uint8_t kDefaultCharset = 1;
const char* const kRubiPositions[] = {"左寄せ", "中央", "右寄せ", "均等", nullptr};

}  // namespace

// The row number is the slot: face combos are found as IDC_FONT + row, and OnCommand gets the row
// of a size combo by subtracting IDC_SIZE, so rows 2 to 5 must keep IDC_SIZE + row. Rows 0 and 1
// name the same size field and combo.
const CoptFontPageEx::Slot CoptFontPageEx::kSlotTable[kSlots] = {
    {&CoptFontDataEx::m_lfJapanese, &CoptFontDataEx::m_nPointSizeEditor, IDC_SIZE, kJapaneseSample, SHIFTJIS_CHARSET},
    {&CoptFontDataEx::m_lfEuropean, &CoptFontDataEx::m_nPointSizeEditor, IDC_SIZE, "AaBbYyZz", kDefaultCharset},
    {&CoptFontDataEx::m_lfTMList, &CoptFontDataEx::m_nPointSizeTMList, IDC_SIZE + 2, kJapaneseSample, SHIFTJIS_CHARSET},
    {&CoptFontDataEx::m_lfOrgFont, &CoptFontDataEx::m_nOrgFontSize, IDC_SIZE + 3, kJapaneseSample, SHIFTJIS_CHARSET},
    {&CoptFontDataEx::m_lfRubiFont, &CoptFontDataEx::m_nRubiFontSize, IDC_SIZE + 4, kJapaneseSample, SHIFTJIS_CHARSET},
    {&CoptFontDataEx::m_lfVerifyFont, &CoptFontDataEx::m_nVerifyFontSize, IDC_SIZE + 5, kJapaneseSample,
     SHIFTJIS_CHARSET},
};

// The combos are filled ahead of the base call because ShowPageData can only select entries that
// are already there. Until a font is worked out, each sample gets the system font.
void CoptFontPageEx::OnInitDialog()
{
    CdataDisplay& display = CdataDisplay::Get();
    for (int slot = 0; slot < kSlots; ++slot) {
        m_faces[slot] = display.ListFontFaces(kSlotTable[slot].charset);
        CoptUtil::FillComboStrings(m_pItems, IDC_FONT + slot, m_faces[slot]);
        m_samples[slot] = display.GetSystemFont();
        if (m_sample)
            m_sample(slot, m_samples[slot], kSlotTable[slot].sample);
    }
    CoptUtil::FillComboTable(m_pItems, IDC_RUBI_POS, kRubiPositions, -1);
    CoptPageBase::OnInitDialog();
}

// Text without a leading number, or no text, gives 0, which updateSamples ignores as below
// kMinSize.
int CoptFontPageEx::comboSize(int id) const
{
    std::string text;
    CoptUtil::GetItemText(m_pItems, id, text);
    return std::atoi(text.c_str());
}

LOGFONTA CoptFontPageEx::fontOf(int slot, LOGFONTA font, int size) const
{
    // A stored face this machine does not offer is selected in no combo; it stays the slot's face
    // until the user picks another, so that OK alone does not lose it.
    const std::string chosen = CoptUtil::GetComboText(m_pItems, IDC_FONT + slot);
    SetFaceName(font, chosen.empty() ? std::string((m_work.*kSlotTable[slot].font).lfFaceName) : chosen);
    // Points to pixels: 10 points at 96 pixels per inch give 13.33, rounded to 13 and stored as
    // -13. A negative height means character height, not cell height.
    font.lfHeight = -MulDiv(size, CdataDisplay::Get().GetScreenPixelsPerInchY(), 72);
    return font;
}

// Without a selected face the slot keeps its earlier size list.
void CoptFontPageEx::listSizes(int slot)
{
    const std::string face = CoptUtil::GetComboText(m_pItems, IDC_FONT + slot);
    if (face.empty())
        return;
    m_sizes[slot] = CdataDisplay::Get().ListFontSizes(face);
}

// Keeps the shown size as nearly as the new list allows: the last entry not above it is selected,
// or the first when all are larger. With 8, 9, 10, 12 offered and 11 shown, 10 is selected. This
// relies on ascending sizes.
void CoptFontPageEx::refillSizeCombo(int id, const std::vector<int>& sizes)
{
    const int shown = comboSize(id);
    std::vector<std::string> texts;
    int select = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        texts.push_back(std::to_string(sizes[i]));
        if (sizes[i] <= shown)
            select = static_cast<int>(i);
    }
    CoptUtil::FillComboStrings(m_pItems, id, texts);
    if (texts.empty())
        return;
    CoptUtil::SetComboSel(m_pItems, id, select);
    CoptUtil::SetItemText(m_pItems, id, texts[select]);
}

void CoptFontPageEx::refillEditorSizes(int changed)
{
    const int before = comboSize(IDC_SIZE);
    listSizes(0);
    listSizes(1);
    refillSizeCombo(IDC_SIZE, m_sizes[1].size() < m_sizes[0].size() ? m_sizes[1] : m_sizes[0]);
    const int after = comboSize(IDC_SIZE);
    // If the shared size survived the refill, only the slot with the new face needs a new sample;
    // otherwise both editor slots do.
    if (after == before && changed >= 0)
        updateSamples(changed, after);
    else {
        updateSamples(0, after);
        updateSamples(1, after);
    }
}

void CoptFontPageEx::updateSamples(int slot, int size)
{
    if (size < kMinSize || size > kMaxSize)
        return;
    for (int i = 0; i < kSlots; ++i) {
        if (slot >= 0 && i != slot)
            continue;
        LOGFONTA font;
        font.lfCharSet = kSlotTable[i].charset;
        m_samples[i] = fontOf(i, font, size);
        if (m_sample)
            m_sample(i, m_samples[i], kSlotTable[i].sample);
    }
}

void CoptFontPageEx::ShowPageData()
{
    if (!m_pItems)
        return;
    CoptUtil::SetItemCheck(m_pItems, IDC_CONDENSE, m_work.m_bCondenseLines);
    for (int slot = 0; slot < kSlots; ++slot)
        CoptUtil::SelectComboString(m_pItems, IDC_FONT + slot, (m_work.*kSlotTable[slot].font).lfFaceName);
    // Needs the faces selected above. The refills may change the sizes shown, so the last loop
    // puts the stored ones back.
    refillEditorSizes(-1);
    for (int slot = 2; slot < kSlots; ++slot) {
        listSizes(slot);
        refillSizeCombo(kSlotTable[slot].sizeId, m_sizes[slot]);
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        const int size = m_work.*kSlotTable[slot].size;
        const std::string text = std::to_string(size);
        // A size that is none of the entries still shows as it was stored.
        CoptUtil::SelectComboString(m_pItems, kSlotTable[slot].sizeId, text);
        CoptUtil::SetItemText(m_pItems, kSlotTable[slot].sizeId, text);
        updateSamples(slot, size);
    }
    CoptUtil::SetComboSel(m_pItems, IDC_RUBI_POS, m_work.m_nRubiPos);
}

void CoptFontPageEx::StorePageData()
{
    if (!m_pData)
        return;
    if (!m_pItems) {
        CoptPageBase::StorePageData();
        return;
    }
    m_pData->m_bCondenseLines = CoptUtil::IsItemChecked(m_pItems, IDC_CONDENSE);
    // Slots 0 and 1 write the same editor size twice, from the one combo they share.
    for (int slot = 0; slot < kSlots; ++slot) {
        const int size = comboSize(kSlotTable[slot].sizeId);
        m_pData->*kSlotTable[slot].size = size;
        m_pData->*kSlotTable[slot].font = fontOf(slot, m_work.*kSlotTable[slot].font, size);
    }
    m_pData->m_nRubiPos = CoptUtil::GetComboSel(m_pItems, IDC_RUBI_POS);
}

bool CoptFontPageEx::OnKillActive()
{
    int size = 0;
    if (!CoptUtil::CheckNumber(m_pItems, IDC_SIZE, kMinSize, kMaxSize, size, true))
        return false;
    return CoptPageBase::OnKillActive();
}

void CoptFontPageEx::OnCommand(int id)
{
    if (id == IDC_CONDENSE) {
        m_work.m_bCondenseLines = !m_work.m_bCondenseLines;
        CoptUtil::SetItemCheck(m_pItems, IDC_CONDENSE, m_work.m_bCondenseLines);
    } else if (id == IDC_FONT || id == IDC_FONT + 1) {
        refillEditorSizes(id - IDC_FONT);
    } else if (id >= IDC_FONT + 2 && id < IDC_FONT + kSlots) {
        const int slot = id - IDC_FONT;
        listSizes(slot);
        refillSizeCombo(kSlotTable[slot].sizeId, m_sizes[slot]);
        updateSamples(slot, comboSize(kSlotTable[slot].sizeId));
    } else if (id >= IDC_SIZE + 2 && id < IDC_SIZE + kSlots) {
        // Slot 1 has no size combo, so this range starts at slot 2; IDC_SIZE itself serves both
        // editor slots below.
        updateSamples(id - IDC_SIZE, comboSize(id));
    } else if (id == IDC_SIZE) {
        OnEditorSizeLeft();
    }
}

void CoptFontPageEx::OnEditorSizeLeft()
{
    const int size = comboSize(IDC_SIZE);
    if (size == 0)
        return;
    updateSamples(0, size);
    updateSamples(1, size);
}
