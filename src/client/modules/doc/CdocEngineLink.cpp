#include "modules/doc/CdocEngineLink.h"

#include "modules/data/CdataAppParam.h"
#include "modules/doc/IdocEngineAccess.h"
#include "modules/docparam/CdataDocParam.h"

#include "notifex/CtraceApi.h"

namespace CdocEngineLink {

CengineAccessBase* Reconnect(IdocEngineAccess& access, int direction, const void* window, int timeoutMs)
{
    CengineAccessBase* engine = access.Connect(direction, window, timeoutMs);
    // DisConnect only marks the connection: the pointer stays valid and the next activation's
    // Connect hands back the same one.
    access.DisConnect(window);
    CtraceApi::TraceInfo("CdocEngineLink.cpp", __LINE__, 4);
    CtraceApi::TraceFile("CtaMiroDoc::ReconnectEngine() engine=%s\n", engine ? "yes" : "none");
    return engine;
}

void SyncStyle(CdataAppParam& settings, CdataDocParam& param, int direction, bool load, bool webSearchDoc)
{
    if (load)
        param.SelectStyle(settings.GetStyleName(direction), true);
    else if (webSearchDoc)
        settings.SetStyleName(direction, param.GetStyleName());
}

}  // namespace CdocEngineLink
