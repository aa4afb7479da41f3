/*
 * Gives each distinct name a number for the life of the process. A map finds the number of a name,
 * a vector the name of a number, and one mutex guards both. Names are never removed, so numbers
 * stay valid.
 */
#include "modules/settings/RegisteredMessages.h"

#include <map>
#include <mutex>
#include <vector>

namespace RegisteredMessage {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, unsigned, std::less<>> numbers;
    std::vector<std::string> names;
};

Registry& registry()
{
    static Registry r;
    return r;
}

}  // namespace

unsigned Register(std::string_view name)
{
    if (name.empty())
        return 0;
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.numbers.find(name); it != r.numbers.end())
        return it->second;
    // Taken before the name is appended, so number minus kFirstRegistered is its index: the third
    // name gets 0xC002.
    const unsigned number = kFirstRegistered + static_cast<unsigned>(r.names.size());
    r.names.emplace_back(name);
    r.numbers.emplace(std::string(name), number);
    return number;
}

std::string NameOf(unsigned number)
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    if (number < kFirstRegistered || number - kFirstRegistered >= r.names.size())
        return {};
    return r.names[number - kFirstRegistered];
}

}  // namespace RegisteredMessage
