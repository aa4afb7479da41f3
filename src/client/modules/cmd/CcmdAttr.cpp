/*
 * Turns phrase command ids into calls on the active pair editor. Execute looks up the editor
 * first, handles the dialog and the release by their own ids, and gets a kind code from the table
 * for the rest.
 */
#include "modules/cmd/CcmdAttr.h"

#include "modules/edit/CeditNEditBase.h"

namespace {

struct DattrKindRow {
    int id;
    int ej;
    int je;
};

// The kind code each set (36062-36070) and change (36072-36080) command passes, EJ and JE.
constexpr DattrKindRow kKinds[] = {
    {36062, 5, 5},  {36063, 4, 12}, {36064, 6, 8},  {36065, 7, 10}, {36066, 8, 0},  {36067, 9, 11},
    {36068, 10, 0}, {36069, 11, 9}, {36070, 12, 0}, {36072, 4, 12}, {36073, 5, 5},  {36074, 6, 8},
    {36075, 7, 10}, {36076, 8, 0},  {36077, 9, 11}, {36078, 10, 0}, {36079, 11, 9}, {36080, 12, 0},
};
constexpr int kLastSet = 36070;
constexpr int kRelease = 36081;
constexpr int kCollect = 36199;

}  // namespace

std::unique_ptr<CcmdBase> CcmdAttrFactory::Create()
{
    return std::make_unique<CcmdAttr>(m_pEdit ? m_pEdit->GetFrame() : nullptr);
}

// Id 36064 gives 6 in EJ and 8 in JE. A direction of -1, without a frame, reads the EJ column.
int CcmdAttr::KindOf(int id, int direction)
{
    for (const DattrKindRow& row : kKinds)
        if (row.id == id)
            return direction == 1 ? row.je : row.ej;
    return -1;
}

// The editor is required even for the dialog command, so a print preview stops here.
void CcmdAttr::Execute(int id, DcmdParam*)
{
    CcmdEditLink* link = GetEdit();
    CeditNEditBase* edit = link ? link->GetPairEditor() : nullptr;
    if (!edit)
        return;
    if (id == kCollect) {
        if (CcmdViewLink* view = GetView())
            view->RunPhraseCollectDialog(GetTranKind());
        return;
    }
    if (id == kRelease) {
        edit->ReleasePhraseAtCaret();
        return;
    }
    const int kind = KindOf(id, GetTranKind());
    if (kind < 0)
        return;
    // The table holds the set ids below the change ids, so one comparison separates them.
    if (id <= kLastSet)
        edit->SetPhraseAtSel(static_cast<int16_t>(kind));
    else
        edit->ChangePhraseAtCaret(static_cast<int16_t>(kind));
}
