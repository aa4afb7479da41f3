/*
 * Lists a word's conjugations from the current engine's word-form dictionary, once engine and
 * buffer arguments pass their checks.
 */
#include "api/EngineInterface.h"
#include "api/JEEngine.h"
#include "dict/JDDictSet.h"
#include "generate/InflectionRules.h"
#include "pipeline/EngineStatus.h"

int tr_get_conj_list(const char* partOfSpeech, const char* word, int* size, char* buffer)
{
    if (g_engine == nullptr || !g_engine->IsReady())
        return EG_ERR_NOT_INITIALISED;
    if (size == nullptr || buffer == nullptr || *size < 0)
        return EG_ERR_ARGUMENT;
    try {
        // Null when the set is of another type; the listing then still runs, with a null
        // dictionary.
        const auto* set = dynamic_cast<const JDDictSet*>(g_engine->Stages().dictionaries.get());
        return GetConjugationList(set != nullptr ? set->WordFormDict() : nullptr, partOfSpeech, word, *size, buffer);
    } catch (...) {
        // Exceptions of every type end here as this one code.
        return EG_ERR_MEMORY;
    }
}
