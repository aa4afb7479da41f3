#pragma once

#include "modules/data/DdataSettings.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CdataAppParam;

// A font family the page setup may offer, as the desktop lists it.
struct DfilePrintFace {
    std::string name;
    bool scalable = true;
    // A fixed-size face's own sizes in points.
    std::vector<int> sizes;
};

// The page setup dialog without its window: a working copy of the settings' print record, the form
// and its sentence-number switch, header and footer item codes, the face and size lists, and the OK
// rule that writes the record only when something changed and the margins fit the page.
class CfilePrintPageSetupModel
{
public:
    // resolution: the screen's pixels per inch, for font heights. check answers as
    // CdataAppParam::CheckPrintMargins does (the settings' own check when empty).
    CfilePrintPageSetupModel(CdataAppParam& settings, int resolution, std::vector<DfilePrintFace> faces,
                             std::function<int()> check = {});

    DprintSetting& Work() { return m_work; }
    const DprintSetting& Work() const { return m_work; }

    // The form radio's control (6330 pairs, 6331 originals, 6332 translations) and choosing one.
    int FormControl() const;
    void ChooseForm(int control);
    // The sentence-number check is for the pair form only; switching it off keeps its value.
    bool SentenceNumbersEnabled() const { return m_work.TYPE == 2; }

    // The code a header (37300-37313) or footer (37320-37333) item command inserts; empty for others.
    static std::string ItemCode(unsigned command);
    // Whether the command belongs to the header's menu.
    static bool IsHeaderCommand(unsigned command) { return command >= 37300 && command <= 37313; }
    // text with the code of the command in place of [selStart, selEnd); caret goes after it.
    static std::string InsertItem(const std::string& text, size_t selStart, size_t selEnd, unsigned command,
                                  size_t& caret);

    // The face names offered: "@" faces and repeats left out.
    const std::vector<std::string>& FaceNames() const { return m_faceNames; }
    // The sizes of a face: the sixteen standard ones for a scalable face, its own for another.
    std::vector<int> SizesOf(const std::string& face) const;
    // The size the working font shows, in points; 0 when it has none.
    int SelectedSize() const;
    void ChooseFace(const std::string& face);
    void ChooseSize(int points);

    void UsePrinterSetup() { m_printerSetupUsed = true; }
    // The settings' defaults into the working copy.
    void Reset();

    enum Outcome { kClosed, kUnchanged, kFocusLeft, kFocusTop };
    // OK with what the boxes hold. kClosed: the record is written. kUnchanged: close as Cancel.
    // kFocusLeft/kFocusTop: message 40702 was shown and the dialog stays; the settings keep their
    // old margins, so a Cancel afterwards changes nothing.
    Outcome Ok(const std::string& typedFace, int typedSize);

private:
    bool differs() const;

    CdataAppParam& m_settings;
    int m_nResolution;
    std::vector<DfilePrintFace> m_faces;
    std::vector<std::string> m_faceNames;
    std::function<int()> m_check;
    DprintSetting m_work;
    bool m_printerSetupUsed = false;
};
