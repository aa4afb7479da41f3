/*
 * Passes option reads and writes from C callers to the engine and copies its strings into their
 * buffers. Setting or reading values needs an existing engine, though readiness is not checked
 * here, while the list of property names works without one.
 */
#include "api/EngineInterface.h"

#include "api/JEEngine.h"
#include "pipeline/EngineStatus.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kModeTextSize = 1024;

}  // namespace

int eg_setproperty(const char* key, const char* value)
{
    if (key == nullptr || value == nullptr)
        return EG_ERR_ARGUMENT;
    if (g_engine == nullptr)
        return EG_ERR_NOT_INITIALISED;
    return g_engine->SetProperty(key, value);
}

int eg_getproperty(const char* key, int size, char* out)
{
    if (g_engine == nullptr)
        return EG_ERR_NOT_INITIALISED;
    std::string value;
    if (key == nullptr || out == nullptr || !g_engine->GetProperty(key, value))
        return EG_ERR_ARGUMENT;
    // A negative size is refused before the cast, which would make it huge.
    if (size < 0 || value.size() + 1 > static_cast<std::size_t>(size))
        return EG_ERR_BUFFER_SIZE;
    std::memcpy(out, value.c_str(), value.size() + 1);
    return EG_OK;
}

int eg_getpropertylist(int size, char* out)
{
    if (out == nullptr)
        return EG_ERR_ARGUMENT;
    std::vector<std::string> keys;
    JEEngine::GetPropertyNames(keys);
    std::size_t used = 0;
    const std::size_t room = size > 0 ? static_cast<std::size_t>(size) : 0;
    for (const std::string& key : keys) {
        // The 2 covers this key's NUL and the closing one. Keys "ab" and "c" need 6 bytes: 0+2+2
        // passes, then 3+1+2 just fits.
        if (room < used + key.size() + 2)
            return EG_ERR_BUFFER_SIZE;
        std::memcpy(out + used, key.c_str(), key.size() + 1);
        used += key.size() + 1;
    }
    // Only an empty key list can get here without room; the closing NUL then needs its own check.
    if (used >= room)
        return EG_ERR_BUFFER_SIZE;
    out[used] = '\0';
    return EG_OK;
}

void eg_setmode(const char* modeText)
{
    if (g_engine != nullptr && modeText != nullptr)
        g_engine->SetMode(modeText);
}

void eg_getmode(char* out)
{
    if (g_engine == nullptr || out == nullptr)
        return;
    std::string mode;
    g_engine->GetMode(mode);
    if (mode.size() >= kModeTextSize)
        mode.resize(kModeTextSize - 1);
    std::memcpy(out, mode.c_str(), mode.size() + 1);
}

void eg_setyakumode(const char* group, const char* kind, const char* word, const char* value)
{
    if (g_engine == nullptr)
        return;
    g_engine->SetYakuMode(group != nullptr ? group : "", kind != nullptr ? kind : "", word != nullptr ? word : "",
                          value != nullptr ? value : "");
}
