#pragma once

#include "modules/cmd/CcmdBase.h"
#include "modules/cmd/CcmdLinks.h"
#include "modules/edit/CtaMiroEdit.h"

#include <functional>
#include <memory>

// The edit control reaches the command layer's factories through these adapters: its 32-bit
// parameter block becomes the layer's pointer-wide block (signed words stay signed, so -1 stays -1)
// and back.
DcmdParam ToCmdParam(const DeditNCmdParam& param);
DeditNCmdParam FromCmdParam(const DcmdParam& param);

// The command layer's factory that serves the edit control's factory slot.
EcmdFactory ToCmdFactory(EeditNFactory which);

// One of the command layer's factories as the edit control's: each Execute passes a fresh block
// (or none), Query passes through. Execute answers word 11 of the block, where a command leaves a
// result, or 0.
class CeditNCmdFactoryAdapter : public IeditNCmdFactory
{
public:
    explicit CeditNCmdFactoryAdapter(std::unique_ptr<CcmdFactory> factory) : m_factory(std::move(factory)) {}
    int32_t Execute(int32_t id, const DeditNCmdParam* param) override;
    int32_t Query(int32_t id) override { return m_factory->Query(id); }
    CcmdFactory& Factory() const { return *m_factory; }

private:
    std::unique_ptr<CcmdFactory> m_factory;
};

// Makes the command layer's factory of a kind for an edit control (edit may be null: the commands
// then work on the active child frame); null where the layer has none yet.
using CeditNCmdMaker = std::function<std::unique_ptr<CcmdFactory>(EcmdFactory, CcmdEditLink*)>;
std::unique_ptr<CcmdFactory> MakeCmdFactory(EcmdFactory which, CcmdEditLink* edit);

// The factory maker of a CtaMiroEdit whose commands go to the command layer: each slot gets the
// layer's factory through an adapter, and a stand-in where make answers null (the edit slot's
// serves the bookmark commands the control can do itself, the others only record).
CtaMiroEdit::FactoryMaker CommandLayerFactories(CcmdEditLink* edit, CeditNCmdMaker make = MakeCmdFactory);

// The control as the edit commands see it when no frame routes them: its document, caret and
// selection; the rest does nothing.
class CeditNControlLink : public CcmdEditLink
{
public:
    explicit CeditNControlLink(CtaMiroEdit& edit) : m_edit(edit) {}
    CcmdFrameLink* GetFrame() override { return nullptr; }
    CdataNBase* GetDoc() override { return m_edit.GetDocument(); }
    uint16_t GetNumbering() const override { return m_edit.GetIndexKind() == 1 ? 1 : 0; }
    void GetSelection(int32_t& first, int32_t& last, uint32_t& flags) override;
    void GetCaret(int32_t& sentence, int32_t& offset, uint16_t& side) override;
    void SetCaret(int32_t sentence, int32_t offset, uint16_t side) override;
    int32_t GetLastSentence() override;
    unsigned GetLastCommandId() const override { return 0; }
    void SelectRange(int32_t first, int32_t last) override;
    void RedrawRange(int32_t first, int32_t last) override;
    void ClearMarks() override;
    void ClearTempMark() override;
    void SetTempMark(int32_t sentence) override;
    void SetTrsCurSent(int32_t sentence) override;
    bool ScrollToSent(int32_t sentence) override;
    void RepaintSent(int32_t sentence) override;
    void ScrollToCaret() override;
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void RefreshPanes() override {}
    void RefreshDisplayState() override {}
    bool IsOrgEnglish() const override;
    void SendCommand(unsigned id, DcmdParam* param) override;
    CeditNEditBase* GetPairEditor() override;

protected:
    CtaMiroEdit& m_edit;
};

// The edit slot of a control whose factory maker leaves it empty: it remembers each call like the
// other slots and runs it through the command layer's edit commands on the control itself.
std::unique_ptr<IeditNCmdFactory> MakeOwnEditFactory(CtaMiroEdit& edit);

// The factory maker of a control that no frame routes: the edit slot runs the edit commands on the
// control itself (MakeOwnEditFactory); the other slots record.
CtaMiroEdit::FactoryMaker OwnEditCommands();
