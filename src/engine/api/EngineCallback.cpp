#include "api/EngineInterface.h"
#include "api/JEEngine.h"

EgProgressCallback eg_setcallback(EgProgressCallback callback)
{
    if (g_engine == nullptr)
        return nullptr;
    return g_engine->SetCallback(callback);
}

namespace {

// The caller's converter for private-use characters: kept for the caller, never called here.
void* g_privateCharConverter = nullptr;

}  // namespace

void* eg_setcb_privcharconverter(void* converter)
{
    void* previous = g_privateCharConverter;
    g_privateCharConverter = converter;
    return previous;
}

int eg_getencoding(int encoding)
{
    return encoding >= 1 && encoding <= 3 ? 1 : 0;
}
