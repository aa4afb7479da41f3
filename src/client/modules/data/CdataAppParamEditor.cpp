#include "lumeport/CengineAccessDataDict.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataDocParam.h"
#include "modules/data/CdataEditView.h"
#include "modules/data/CeditNColor.h"
#include "notifex/CmsgApi.h"

namespace {

struct DeditorKey {
    const char* name;
    int32_t DeditorSetting::*field;
};

// The switches in their stored order; the display's layout words 6 to 10 take them in this order.
constexpr DeditorKey kEditorKeys[] = {
    {"DispAttr", &DeditorSetting::DispAttr},     {"DispNum", &DeditorSetting::DispNum},
    {"ZeroFormat", &DeditorSetting::ZeroFormat}, {"RuledLine", &DeditorSetting::RuledLine},
    {"DispBookmark", &DeditorSetting::DispBookmark},
};
constexpr int kFirstLayoutWord = 6;

constexpr unsigned kFullCodeTableType = 513;
constexpr unsigned kFullCodeTableMessage = 40325;

// Where each colour goes in the colour table, in the order it is put there: a plain slot, or kind 0
// of SetColor (which also resets the coded slots when it sets slot 2 or 9).
struct DcolorTarget {
    int slot;
    EfontColor color;
    bool throughSetColor;
};

constexpr DcolorTarget kColorTargets[] = {
    {129, eColorF1, false},          {130, eColorF2, false},
    {131, eColorF3, false},          {132, eColorF4, false},
    {3, eColorHTML, true},           {140, eColorNTRN, false},
    {142, eColorMTCH, false},        {143, eColorPTRN, false},
    {146, eColorAUTOPATTERN, false}, {144, eColorPARTIALPERFECT, false},
    {145, eColorPARTIALPATTERN, false}, {147, eColorFUZY, false},
    {7, eColorFUZY, false},          {141, eColorMTRN, false},
    {157, eColorEDBK1, false},       {158, eColorEDBK2, false},
    {0, eColorSTAY, true},           {2, eColorLARN, true},
    {9, eColorLARN, true},
};

// Gives each dictionary of the list its colour: identifier 1 the slot of its own, every other
// identifier an entry of the code table. When the table is full the user is told once, the table
// is emptied and the walk starts again; a table that fills up again leaves the dictionaries after
// that point uncoloured, so the walk always ends.
void applyDictColors(CeditNColor& colors, const CengineAccessDataDictList& dicts)
{
    bool restarted = false;
    auto it = dicts.begin();
    while (it != dicts.end()) {
        const CengineAccessDataDict& dict = *it;
        if (dict.GetID() == 1) {
            colors.SetColor(0, 1, dict.GetColor());
        } else if (colors.SetColor(1, static_cast<uint16_t>(dict.GetID()), dict.GetColor()) < 0 && !restarted) {
            CmsgApi::Shared().Display(kFullCodeTableType, kFullCodeTableMessage);
            colors.ResetCodeColors(1);
            restarted = true;
            it = dicts.begin();
            continue;
        }
        ++it;
    }
}

}  // namespace

void CdataAppParam::LoadEditorDefault(DeditorSetting* target)
{
    static const DeditorSetting kBuiltIn;
    DeditorSetting& editor = target ? *target : m_editor;
    for (const DeditorKey& key : kEditorKeys)
        editor.*key.field = m_defaultSettings.GetInt("EDITOR", key.name, kBuiltIn.*key.field);
}

void CdataAppParam::LoadEditorSetting(const char* settingsFile)
{
    kelmora::RegIniAccessor& accessor = chooseAccessor(eSectionEditor, settingsFile);
    for (const DeditorKey& key : kEditorKeys)
        m_editor.*key.field = accessor.GetInt(key.name, m_editor.*key.field);
}

void CdataAppParam::SaveEditorSetting(const char* settingsFile)
{
    kelmora::RegIniAccessor& accessor = chooseAccessor(eSectionEditor, settingsFile);
    for (const DeditorKey& key : kEditorKeys)
        accessor.SetInt(key.name, m_editor.*key.field);
}

int CdataAppParam::ApplyFontToView(CdataEditView* editor)
{
    if (!editor)
        return 0;
    editor->LockRedraw();
    CdataEditView* linked = editor->GetLinkedEditor();
    if (linked && editor->GetActiveInPair() == 1)
        linked->SetPaintFonts(m_font.lfJapanese, m_font.lfEuropean);
    editor->SetPaintFonts(m_font.lfJapanese, m_font.lfEuropean);

    if (m_pTrmAccessManage) {
        m_pTrmAccessManage->TMSetFont(0, m_font.lfJapanese);
        m_pTrmAccessManage->TMSetFont(1, m_font.lfEuropean);
        m_pTrmAccessManage->TMSetTranKind((editor->GetFlags() & 0x0100) ? 0 : 1);
    }

    if (CeditNColor* colors = editor->GetColorTable()) {
        for (const DcolorTarget& target : kColorTargets) {
            if (target.throughSetColor)
                colors->SetColor(0, static_cast<uint16_t>(target.slot), m_font.colors[target.color]);
            else
                colors->SetSlot(target.slot, m_font.colors[target.color]);
        }
        colors->SetSchrColor(m_font.colors[eColorSCHR]);
        colors->SetColor(0, 8, m_font.colors[eColorDFWD]);
        colors->ResetCodeColors(0);

        if (CdataDocParam* param = GetDocParam(nullptr))
            if (const CengineAccessDataDictList* dicts = param->GetDictList())
                applyDictColors(*colors, *dicts);
    }
    editor->UnlockRedraw();
    return 1;
}

int CdataAppParam::ApplyEditorToView(CdataEditView* editor)
{
    if (!editor)
        return 0;
    editor->LockRedraw();
    auto putLayout = [this](CdataEditView& view) {
        if (!view.HasDisplay())
            return;
        int word = kFirstLayoutWord;
        for (const DeditorKey& key : kEditorKeys)
            view.SetLayoutWord(word++, m_editor.*key.field);
    };
    putLayout(*editor);
    if (CdataEditView* linked = editor->GetLinkedEditor())
        putLayout(*linked);
    editor->UnlockRedraw();
    return 1;
}
