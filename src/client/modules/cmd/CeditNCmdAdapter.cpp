/*
 * Joins the edit control's command slots to the command layer, in both directions. On the way in,
 * a factory maker fills a slot, and the adapter there copies the control's parameter block, runs
 * the layer's factory and hands one result word back. On the way out, the running command reaches
 * document, caret and selection through a CcmdEditLink. CommandLayerFactories uses a link that its
 * caller supplies, while OwnEditCommands builds one around the control that asks. Links and
 * lambdas hold plain references or pointers, so the control and a supplied link must outlive the
 * factories made from them.
 */
#include "modules/cmd/CeditNCmdAdapter.h"

#include "modules/cmd/CcmdAttr.h"
#include "modules/cmd/CcmdEdit.h"
#include "modules/cmd/CcmdFind.h"
#include "modules/cmd/CcmdTdic.h"
#include "modules/cmd/CcmdTrm.h"
#include "modules/cmd/CcmdTrs.h"
#include "modules/data/CdataNBase.h"

#include <algorithm>

// The count is the full kWords even when the source has fewer words; words past the source's end
// keep the value a new DcmdParam gives them.
DcmdParam ToCmdParam(const DeditNCmdParam& param)
{
    DcmdParam out;
    for (size_t i = 0; i < DcmdParam::kWords && i < param.words.size(); ++i) out.words[i] = param.words[i];
    out.count = DcmdParam::kWords;
    return out;
}

// Stops at the smallest of the count, kWords and the target's size, so a count that is too large
// reads nothing past the block. The cast keeps the low 32 bits: -1 stays -1, but a 64-bit pointer
// in a word is cut.
DeditNCmdParam FromCmdParam(const DcmdParam& param)
{
    DeditNCmdParam out;
    const size_t n = std::min(param.count, DcmdParam::kWords);
    for (size_t i = 0; i < n && i < out.words.size(); ++i) out.words[i] = static_cast<int32_t>(param.words[i]);
    return out;
}

EcmdFactory ToCmdFactory(EeditNFactory which)
{
    switch (which) {
    case EeditNFactory::kEdit: return EcmdFactory::Edit;
    case EeditNFactory::kFind: return EcmdFactory::Find;
    case EeditNFactory::kTrs: return EcmdFactory::Trs;
    case EeditNFactory::kAttr: return EcmdFactory::Attr;
    case EeditNFactory::kTrm: return EcmdFactory::Trm;
    case EeditNFactory::kTdic: return EcmdFactory::Tdic;
    }
    // Reached by a value that has no case above. Without a default label the compiler can warn
    // when an enumerator is added and its case forgotten.
    return EcmdFactory::Edit;
}

int32_t CeditNCmdFactoryAdapter::Execute(int32_t id, const DeditNCmdParam* param)
{
    if (!param) {
        m_factory->Execute(id, nullptr);
        return 0;
    }
    // The command works on this local copy, so what it writes does not reach param, and the block
    // is gone once Execute returns.
    DcmdParam block = ToCmdParam(*param);
    m_factory->Execute(id, &block);
    // If the command leaves word 11 alone, the caller gets back the value it passed there itself.
    // A wider value is cut to 32 bits.
    return static_cast<int32_t>(block.words[11]);
}

std::unique_ptr<CcmdFactory> MakeCmdFactory(EcmdFactory which, CcmdEditLink* edit)
{
    // The others stay stand-ins until their commands are there.
    switch (which) {
    case EcmdFactory::Trs: return std::make_unique<CcmdTrsFactory>(edit);
    case EcmdFactory::Find: return std::make_unique<CcmdFindFactory>(edit);
    case EcmdFactory::Attr: return std::make_unique<CcmdAttrFactory>(edit);
    case EcmdFactory::Edit: return std::make_unique<CcmdEditFactory>(edit);
    case EcmdFactory::Trm: return std::make_unique<CcmdTrmFactory>(edit);
    case EcmdFactory::Tdic: return std::make_unique<CcmdTdicFactory>(edit);
    default: return nullptr;
    }
}

// The returned maker ignores the control it is called with: the commands work through the captured
// edit, which may be null.
CtaMiroEdit::FactoryMaker CommandLayerFactories(CcmdEditLink* edit, CeditNCmdMaker make)
{
    return [edit, make = std::move(make)](EeditNFactory which, CtaMiroEdit&) -> std::unique_ptr<IeditNCmdFactory> {
        // Calling an empty std::function throws, hence the test. An empty make and a make that
        // answers null both end in the recording factory below.
        std::unique_ptr<CcmdFactory> factory = make ? make(ToCmdFactory(which), edit) : nullptr;
        if (!factory) return std::make_unique<CeditNRecordingFactory>();
        return std::make_unique<CeditNCmdFactoryAdapter>(std::move(factory));
    };
}

void CeditNControlLink::GetSelection(int32_t& first, int32_t& last, uint32_t& flags)
{
    flags = m_edit.GetSelSentRange(first, last, 1);
}

// The caret's sub position is dropped here and SetCaret writes 0 for it, so reading and restoring
// a caret does not keep it. The side passes through the casts unchanged: -1 becomes 0xFFFF here
// and -1 again in SetCaret.
void CeditNControlLink::GetCaret(int32_t& sentence, int32_t& offset, uint16_t& side)
{
    int32_t sub = 0;
    int16_t s = 0;
    m_edit.GetCaretPos(sentence, offset, sub, s);
    side = static_cast<uint16_t>(s);
}

void CeditNControlLink::SetCaret(int32_t sentence, int32_t offset, uint16_t side)
{
    m_edit.SetCaretPos(sentence, offset, 0, static_cast<int16_t>(side), int16_t{1}, int16_t{0});
}

// A control without a document answers 0.
int32_t CeditNControlLink::GetLastSentence() { return m_edit.GetDocument() ? m_edit.GetDocument()->GetSentCount() : 0; }

void CeditNControlLink::SelectRange(int32_t first, int32_t last) { m_edit.SelectSentRange(first, last, 1); }

void CeditNControlLink::RedrawRange(int32_t first, int32_t last) { m_edit.Redraw(int16_t{0}, first, last, int16_t{6}); }

void CeditNControlLink::ClearMarks() { m_edit.ClearMarks(1); }

void CeditNControlLink::ClearTempMark() { m_edit.ClearTempMark(1); }

void CeditNControlLink::SetTempMark(int32_t sentence) { m_edit.SetTempMark(sentence); }

void CeditNControlLink::SetTrsCurSent(int32_t sentence) { m_edit.SetTrsCurSent(sentence); }

bool CeditNControlLink::ScrollToSent(int32_t sentence)
{
    m_edit.ScrollToSent(sentence);
    return true;
}

void CeditNControlLink::RepaintSent(int32_t sentence) { m_edit.Redraw(int16_t{0}, sentence, sentence, int16_t{6}); }

void CeditNControlLink::ScrollToCaret() { m_edit.ScrollToCaret(); }

bool CeditNControlLink::IsOrgEnglish() const { return m_edit.IsEJ(); }

// Just the id reaches the control; the parameter block is not passed on.
void CeditNControlLink::SendCommand(unsigned id, DcmdParam*) { m_edit.OnCommand(static_cast<int32_t>(id)); }

CeditNEditBase* CeditNControlLink::GetPairEditor() { return &m_edit; }

namespace {

// Records a call and then runs it on the control. The adapter's factory holds the address of
// m_link, so an object of this class must stay where it was built.
class CeditNOwnEditFactory : public CeditNRecordingFactory
{
public:
    explicit CeditNOwnEditFactory(CtaMiroEdit& edit)
        : m_link(edit), m_adapter(std::make_unique<CcmdEditFactory>(&m_link))
    {
    }
    int32_t Execute(int32_t id, const DeditNCmdParam* param) override
    {
        // The recording comes first, so the call is noted before the command changes anything; its
        // answer is dropped in favour of the adapter's.
        CeditNRecordingFactory::Execute(id, param);
        return m_adapter.Execute(id, param);
    }

private:
    // Must stay declared before m_adapter: members are built in this order and destroyed in
    // reverse, so the link exists as long as the factory that points to it.
    CeditNControlLink m_link;
    CeditNCmdFactoryAdapter m_adapter;
};

}  // namespace

std::unique_ptr<IeditNCmdFactory> MakeOwnEditFactory(CtaMiroEdit& edit)
{
    return std::make_unique<CeditNOwnEditFactory>(edit);
}

CtaMiroEdit::FactoryMaker OwnEditCommands()
{
    return [](EeditNFactory which, CtaMiroEdit& edit) -> std::unique_ptr<IeditNCmdFactory> {
        // The control comes from the call and not from a capture, so one maker can serve several
        // controls.
        return which == EeditNFactory::kEdit ? MakeOwnEditFactory(edit) : nullptr;
    };
}
