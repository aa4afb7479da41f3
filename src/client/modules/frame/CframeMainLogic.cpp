/*
 * Holds main-frame decisions that reach windows and settings only through hooks or an interface. A
 * setup broadcast may re-apply the active style, a memory-search notice is turned into engine
 * requests, searches and replies, and the pane visibility is kept between hiding and restoring.
 */
#include "modules/frame/CframeMainLogic.h"

#include "notifex/CtraceApi.h"

#include <utility>

namespace CframeBroadcast {

bool SameStyleName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto c = static_cast<unsigned char>(a[i]);
        const auto d = static_cast<unsigned char>(b[i]);
        // These are the lead-byte ranges of Shift_JIS. The second byte can equal an ASCII letter,
        // so folding its case would make different characters match: 83 41 and 83 61 must stay
        // distinct.
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        if (lead) {
            // A lead byte with nothing after it counts as a mismatch.
            if (c != d || i + 1 >= a.size() || a[i + 1] != b[i + 1])
                return false;
            ++i;
            continue;
        }
        auto lower = [](unsigned char x) { return (x >= 'A' && x <= 'Z') ? static_cast<unsigned char>(x + 32) : x; };
        if (lower(c) != lower(d))
            return false;
    }
    return true;
}

int OnTranSetupChanged(const void* sender, const void* self, const SetupHooks& hooks)
{
    if (sender == self)
        return kOwnBroadcast;
    // An unset hook counts like one that has no value.
    const auto reloaded = hooks.reloadStyleName ? hooks.reloadStyleName() : std::nullopt;
    if (!reloaded)
        return kOwnBroadcast;
    const auto active = hooks.activeStyleName ? hooks.activeStyleName() : std::nullopt;
    if (!active)
        return kOwnBroadcast;
    if (!reloaded->empty() && !active->empty() && SameStyleName(*reloaded, *active)) {
        // The style is selected first, because its answer decides whether changeTranStyle
        // broadcasts. Different or empty names change nothing, yet the handler still answers 0.
        const bool changed = hooks.selectStyle && hooks.selectStyle(*reloaded);
        if (hooks.changeTranStyle)
            hooks.changeTranStyle(*reloaded, changed);
    }
    return 0;
}

}  // namespace CframeBroadcast

namespace CframeTmemNotify {

int Handle(const DframeTmemNotice& notice, IframeTmemTargets& targets)
{
    CtraceApi::TraceInfo("CframeMainLogic.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroMainFrame::OnTmemSearchNotify Code = %d\n", notice.kind);
    // Serves kinds 3, 5 and 7, each replying with its own number plus one. A missing request or a
    // dead client gets neither work nor a reply.
    auto engineJob = [&](int code, int reply) {
        auto* request = notice.request.get();
        if (!request || !targets.IsLiveWindow(request->client))
            return;
        if (request->carriesEngine) {
            // The job runs between lock (3) and unlock (4); only the job's own answer goes into
            // resultCode.
            targets.EngineRequest(3, *request);
            request->resultCode = targets.EngineRequest(code, *request);
            targets.EngineRequest(4, *request);
        } else if (code == 9) {
            targets.RunTrsCommand(36158, *request);
        } else {
            request->resultCode = kNoEngine;
        }
        targets.Reply(request->client, reply);
    };
    switch (notice.kind) {
    case 1:
    case 2:
        if (targets.IsLiveWindow(notice.window)) {
            targets.SetSearching(notice.kind == 1);
            targets.UpdateCmdUI();
        }
        break;
    case 3: engineJob(9, 4); break;
    case 5: engineJob(37, 6); break;
    case 7: engineJob(35, 8); break;
    case 10:
        if (targets.IsLiveWindow(notice.window)) {
            switch (notice.subKind) {
            case 0: targets.StartSearch(36016); break;
            case 1:
            case 3: targets.StartSearch(36018); break;
            case 4: targets.StartSearch(36020); break;
            default: break;
            }
            targets.UpdateCmdUI();
        }
        break;
    default: break;
    }
    // Reached for every kind, including unknown ones and notices from dead windows.
    targets.InvalidateFrame();
    return 0;
}

}  // namespace CframeTmemNotify

std::vector<bool> CframeHidePanes::Hide(const std::vector<bool>& visible)
{
    // A second Hide would see the panes already hidden; returning here keeps the first saved
    // state.
    if (m_maximized)
        return {};
    m_saved = visible;
    m_maximized = true;
    return visible;
}

std::vector<bool> CframeHidePanes::Restore()
{
    if (!m_maximized)
        return {};
    m_maximized = false;
    // Hands the saved state over and leaves it empty for the next Hide.
    return std::exchange(m_saved, {});
}
