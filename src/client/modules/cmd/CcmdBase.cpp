/*
 * Routes command ids to factories and gives commands their surroundings. CcmdFactoryOf picks the
 * factory by id range; CcmdFactory then checks the parameter block, makes a command, calls it and
 * destroys it. The command's accessors climb from frame to view to edit control, each passing on a
 * null from the step before, so a command has to test what it gets.
 */
#include "modules/cmd/CcmdBase.h"

#include <algorithm>
#include <iterator>

#include "modules/cmd/CcmdTrsState.h"
#include "notifex/CmsgApi.h"

namespace {

// Null until Install is called; accessors that need the application then answer null or -1. The
// pointer is not owned.
CcmdAppLink* g_app = nullptr;

// Both ends belong to the range, so a single id is written twice.
struct DidRange {
    int first;
    int last;
    EcmdFactory factory;
};

// Which factory serves which command ids; 36071 is served by none.
constexpr DidRange kServed[] = {
    {36002, 36003, EcmdFactory::Edit}, {36041, 36041, EcmdFactory::Edit}, {36050, 36052, EcmdFactory::Edit},
    {36107, 36108, EcmdFactory::Edit}, {36116, 36116, EcmdFactory::Edit}, {36125, 36125, EcmdFactory::Edit},
    {36157, 36157, EcmdFactory::Edit}, {36166, 36166, EcmdFactory::Edit}, {36181, 36184, EcmdFactory::Edit},
    {36225, 36226, EcmdFactory::Edit}, {36228, 36236, EcmdFactory::Edit}, {36241, 36241, EcmdFactory::Edit},
    {36250, 36280, EcmdFactory::Edit}, {37000, 37000, EcmdFactory::Edit}, {37100, 37100, EcmdFactory::Edit},
    {57634, 57635, EcmdFactory::Edit}, {57637, 57637, EcmdFactory::Edit}, {57642, 57644, EcmdFactory::Edit},

    {36004, 36007, EcmdFactory::Find}, {36053, 36053, EcmdFactory::Find}, {36129, 36129, EcmdFactory::Find},
    {36155, 36155, EcmdFactory::Find}, {36211, 36211, EcmdFactory::Find},

    {36021, 36032, EcmdFactory::Trs}, {36042, 36042, EcmdFactory::Trs}, {36056, 36060, EcmdFactory::Trs},
    {36109, 36113, EcmdFactory::Trs}, {36139, 36154, EcmdFactory::Trs}, {36158, 36158, EcmdFactory::Trs},
    {36167, 36167, EcmdFactory::Trs}, {36170, 36171, EcmdFactory::Trs}, {36179, 36180, EcmdFactory::Trs},
    {36189, 36190, EcmdFactory::Trs}, {37253, 37256, EcmdFactory::Trs}, {38050, 38051, EcmdFactory::Trs},

    {36062, 36070, EcmdFactory::Attr}, {36072, 36081, EcmdFactory::Attr}, {36199, 36199, EcmdFactory::Attr},

    {36033, 36033, EcmdFactory::Trm}, {36091, 36091, EcmdFactory::Trm}, {36130, 36130, EcmdFactory::Trm},
    {36172, 36172, EcmdFactory::Trm},

    {36034, 36035, EcmdFactory::Tdic}, {36092, 36094, EcmdFactory::Tdic}, {36159, 36159, EcmdFactory::Tdic},
    {36168, 36168, EcmdFactory::Tdic},

    {36037, 36037, EcmdFactory::Tool}, {36096, 36099, EcmdFactory::Tool}, {36103, 36104, EcmdFactory::Tool},

    {57600, 57601, EcmdFactory::File}, {57604, 57605, EcmdFactory::File}, {38030, 38030, EcmdFactory::File},
    {38166, 38166, EcmdFactory::File}, {38210, 38210, EcmdFactory::File}, {36000, 36001, EcmdFactory::File},
    {36101, 36102, EcmdFactory::File}, {36163, 36165, EcmdFactory::File}, {36203, 36203, EcmdFactory::File},
};

struct DparamWords {
    int id;
    size_t words;
};

// Commands that read words of the block: the highest word read, plus one.
constexpr DparamWords kParamWords[] = {
    {36139, 3}, {36158, 3}, {36170, 3}, {36171, 4}, {36179, 3}, {36180, 3}, {37255, 4},
};

}  // namespace

CcmdAppLink* CcmdAppLink::Get() { return g_app; }
void CcmdAppLink::Install(CcmdAppLink* app) { g_app = app; }

// The first range holding the id wins: 36074 falls in 36072-36081 and gives Attr. On false,
// factory is left untouched.
bool CcmdFactoryOf(int id, EcmdFactory& factory)
{
    for (const DidRange& range : kServed)
        if (id >= range.first && id <= range.last) {
            factory = range.factory;
            return true;
        }
    return false;
}

// Keep this in step with the words the commands read, since CcmdFactory::Execute relies on it to
// refuse short blocks.
size_t CcmdParamWordsNeeded(int id)
{
    // The edit commands with an argument: the hover position, the pane switch, the index words.
    if (id == 36157)
        return 4;
    if ((id >= 36229 && id <= 36236) || (id >= 36250 && id <= 36280) || id == 37000 || id == 37100)
        return 3;
    for (const DparamWords& entry : kParamWords)
        if (entry.id == id)
            return entry.words;
    return 0;
}

// Id 36171 needs 4 words, so a block of 3 is dropped without making a command. A null block passes
// the check and reaches the command, which must handle it.
void CcmdFactory::Execute(int id, DcmdParam* param)
{
    if (param && param->count < CcmdParamWordsNeeded(id))
        return;
    if (std::unique_ptr<CcmdBase> command = Create())
        command->Execute(id, param);
}

// Answers 0 when the factory makes no command.
int CcmdFactory::Query(int id)
{
    std::unique_ptr<CcmdBase> command = Create();
    return command ? command->Query(id) : 0;
}

int CcmdBase::Query(int) { return 1; }

// Nothing is cached: without a given frame, two calls can answer different frames if the active
// child changes in between.
CcmdFrameLink* CcmdBase::GetFrame() const
{
    if (m_pFrame)
        return m_pFrame;
    CcmdAppLink* app = CcmdAppLink::Get();
    return app ? app->GetActiveChildFrame() : nullptr;
}

CcmdViewLink* CcmdBase::GetView() const
{
    CcmdFrameLink* frame = GetFrame();
    return frame ? frame->GetActiveView() : nullptr;
}

// The command's own edit control is used only when there is no view at all. A view whose current
// edit is null, as in a print preview, gives null and does not fall back to it.
CcmdEditLink* CcmdBase::GetEdit() const
{
    CcmdViewLink* view = GetView();
    return view ? view->GetCurrentEdit() : m_pOwnEdit;
}

CengineAccessBase* CcmdBase::GetEngineAccess() const
{
    CcmdFrameLink* frame = GetFrame();
    return frame ? frame->GetEngineAccess() : nullptr;
}

// Comes from the application, so it works without a frame.
CmsgApi* CcmdBase::GetMsgApi() const
{
    CcmdAppLink* app = CcmdAppLink::Get();
    return app ? app->GetMsgApi() : nullptr;
}

// The record belongs to the view; the pointer must not outlive it.
DtrsRunInfo* CcmdBase::GetTrsRunRecord() const
{
    CcmdViewLink* view = GetView();
    return view ? &view->GetTrsRunRecord() : nullptr;
}

// Callers that only compare with 1 treat the -1 of a missing frame like EJ.
int CcmdBase::GetTranKind() const
{
    CcmdFrameLink* frame = GetFrame();
    return frame ? frame->GetTranKind() : -1;
}

// A plain pointer out of the frame's holder; the caller does not own it and should ask again after
// SetTrsState.
CcmdTrsState* CcmdBase::GetTrsState() const
{
    CcmdFrameLink* frame = GetFrame();
    return frame ? frame->GetTrsStateHolder().Get() : nullptr;
}

// Takes over the state in any case: without a frame it is destroyed when this returns.
void CcmdBase::SetTrsState(std::unique_ptr<CcmdTrsState> state) const
{
    if (CcmdFrameLink* frame = GetFrame())
        frame->GetTrsStateHolder().Set(std::move(state));
}
