/*
 * Exposes look-up keys, unregistered-word search and dictionary references as C entry points over
 * the current engine. Two of them take the engine's dictionary set through one helper, while the
 * segment-key call passes on the system folder; without a ready engine these three answer the
 * not-initialised status.
 */
#include "api/EngineInterface.h"
#include "api/JEEngine.h"
#include "dict/JDDictSet.h"
#include "generate/DictionaryReference.h"
#include "generate/SegmentKeys.h"
#include "pipeline/EngineStatus.h"

namespace {

JDDictSet* EngineDictionaries()
{
    if (g_engine == nullptr || !g_engine->IsReady())
        return nullptr;
    // A stage of another type than JDDictSet gives null here, which callers report like a missing
    // engine.
    return dynamic_cast<JDDictSet*>(g_engine->Stages().dictionaries.get());
}

}  // namespace

int tr_get_seg_keys(int mode, const char* text, int* count, int* size, char* buffer)
{
    if (g_engine == nullptr || !g_engine->IsReady())
        return EG_ERR_NOT_INITIALISED;
    if (count == nullptr || size == nullptr || buffer == nullptr || *size < 0)
        return EG_ERR_ARGUMENT;
    // The struct counts what is stored, so count and size are reported even after a failure.
    SegmentKeyBuffer keys{buffer, *size, 0, 0};
    int result = EG_OK;
    try {
        result = GetSegmentKeys(g_engine->SystemFolder(), mode, text, keys);
    } catch (...) {
        result = EG_ERR_MEMORY;
    }
    *count = keys.count;
    *size = keys.used;
    return result;
}

int tr_get_seg_and_org(void)
{
    return EG_OK;
}

int eg_search_unreg(const char* text, short* position, unsigned short* length, char* key)
{
    JDDictSet* set = EngineDictionaries();
    if (set == nullptr)
        return EG_ERR_NOT_INITIALISED;
    try {
        return SearchUnregisteredWord(set, text, position, length, key);
    } catch (...) {
        return 0;
    }
}

int eg_sent_dict_ref(const char* text, char* buffer, int* size, int allDictionaries)
{
    JDDictSet* set = EngineDictionaries();
    if (set == nullptr)
        return EG_ERR_NOT_INITIALISED;
    return SentenceDictionaryReference(set, text, buffer, size, allDictionaries);
}
