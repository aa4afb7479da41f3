#include "api/EngineInterface.h"
#include "api/JEEngine.h"

EgProgressCallback eg_setcallback(EgProgressCallback callback)
{
    if (g_engine == nullptr)
        return nullptr;
    return g_engine->SetCallback(callback);
}
