#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "modules/opt/CoptPageBase.h"

// The font page ("フォント"): six font slots, each a face combo with a live sample beside it: the
// editor's Japanese and Western fonts (one common size), the memory results, the two fonts of the
// assigned-translation display and the back-translation, each of the last four with its size. The
// faces and sizes offered are the display's (CdataDisplay). A stored font's height follows its
// own size at the screen's pixels per inch.
class CoptFontPageEx : public CoptPageBase<CoptFontDataEx> {
public:
    static constexpr int kSlots = 6;
    enum : int { IDC_FONT = 6401,  // the face combos, IDC_FONT + slot
                 IDC_SIZE = 6411,  // the size combos, IDC_SIZE + slot; slot 1 shares slot 0's
                 IDC_SAMPLE = 6421,  // the sample windows, IDC_SAMPLE + slot
                 IDC_CONDENSE = 6431, IDC_RUBI_POS = 6432 };
    static constexpr int kMinSize = 2;
    static constexpr int kMaxSize = 72;

    // A slot: its font and size in the record, its size combo, its sample text and the character
    // set its faces are listed for.
    struct Slot {
        LOGFONTA CoptFontDataEx::*font;
        int CoptFontDataEx::*size;
        int sizeId;
        const char* sample;
        uint8_t charset;
    };
    static const Slot kSlotTable[kSlots];

    // Tells a slot's sample window its font and text; the window repaints at once.
    using SampleSink = std::function<void(int slot, const LOGFONTA& font, const std::string& text)>;

    CoptFontPageEx() : CoptPageBase(EoptPage::FontEx, &CoptDataMgr::m_fontEx) {}

    void SetSampleSink(SampleSink sink) { m_sample = std::move(sink); }
    // The font a slot's sample shows now.
    const LOGFONTA& GetSampleFont(int slot) const { return m_samples.at(slot); }

    void OnInitDialog() override;
    void ShowPageData() override;
    void StorePageData() override;
    // The editor size must be a whole number from 2 to 72 (or empty) to leave the page.
    bool OnKillActive() override;
    void OnCommand(int id) override;
    // The editor size combo lost the focus: a typed size shows in both editor samples.
    void OnEditorSizeLeft();

private:
    void listSizes(int slot);
    void refillSizeCombo(int id, const std::vector<int>& sizes);
    // Refills the editor size combo from the editor slot with fewer sizes; changed is the slot
    // whose face changed (-1 none).
    void refillEditorSizes(int changed);
    // The samples of one slot (-1 every slot) at a size; a size outside 2 to 72 changes nothing.
    void updateSamples(int slot, int size);
    int comboSize(int id) const;
    LOGFONTA fontOf(int slot, LOGFONTA font, int size) const;

    std::array<std::vector<std::string>, kSlots> m_faces;
    std::array<std::vector<int>, kSlots> m_sizes;
    std::array<LOGFONTA, kSlots> m_samples{};
    SampleSink m_sample;
};
