/*
 * Chooses how a window's activation affects its engine connection and records the choice for the
 * caller. A window that does not take part returns early with its engine unchanged; otherwise a
 * busy translation decides between marking and connecting or disconnecting.
 */
#include "modules/frame/CframeActivation.h"

#include "notifex/CtraceApi.h"

#include <cstdint>

namespace CframeActivation {

DframeActivationResult OnMDIActivate(IdocEngineAccess& access, int direction, bool activate, const void* frame,
                                     const DframeActivationView& view, int timeoutMs, CengineAccessBase* engine)
{
    DframeActivationResult result;
    result.engine = engine;
    if (!view.hasView || view.printPreview || !view.hasEdit)
        return result;
    result.tookPart = true;
    if (activate) {
        if (view.trsBusy) {
            CtraceApi::TraceInfo("CframeActivation.cpp", __LINE__, 8);
            CtraceApi::TraceFile("CtaMiroChildFrame::onMDIActivate() 翻訳中(%p)\n", reinterpret_cast<std::uintptr_t>(engine));
            access.SetActivate(direction, frame, true);
            result.markedOnly = true;
        } else {
            CtraceApi::TraceInfo("CframeActivation.cpp", __LINE__, 8);
            CtraceApi::TraceFile("CtaMiroChildFrame::onMDIActivate() 翻訳中でない->エンジンへ接続\n");
            // A timeout of zero or less falls back to 60000.
            result.engine = access.Connect(direction, frame, timeoutMs > 0 ? timeoutMs : kDefaultTimeout);
            CtraceApi::TraceInfo("CframeActivation.cpp", __LINE__, 8);
            CtraceApi::TraceFile("CtaMiroChildFrame::onMDIActivate() 接続されたエンジン(%p)\n",
                reinterpret_cast<std::uintptr_t>(result.engine));
            // Says that Connect was called, not that it gave an engine; the engine pointer itself
            // tells that.
            result.connected = true;
            result.applyParams = true;
        }
        // Set for both ways of entering, during a run and outside it, but not on leaving.
        result.initTrsState = true;
    } else if (view.trsBusy) {
        access.SetActivate(0, frame, false);
        result.markedOnly = true;
    } else {
        // The result still carries the engine pointer passed in, even after this call.
        access.DisConnect(frame);
    }
    return result;
}

}  // namespace CframeActivation
