#pragma once

#include <filesystem>
#include <vector>

// Guards that finish something when they go out of scope. Those that hold a pointer act only when
// it is not null.
namespace vesk {

// Sets the bool to true when destroyed.
class AutoTrue {
public:
    explicit AutoTrue(bool* target) : m_target(target) {}
    AutoTrue(const AutoTrue&) = delete;
    AutoTrue& operator=(const AutoTrue&) = delete;
    ~AutoTrue()
    {
        if (m_target)
            *m_target = true;
    }

private:
    bool* m_target;
};

// Sets the flag to false when destroyed; works on any flag that takes "false" (a plain or an
// atomic bool).
template <class Flag>
class AutoFalse {
public:
    explicit AutoFalse(Flag* target) : m_target(target) {}
    AutoFalse(const AutoFalse&) = delete;
    AutoFalse& operator=(const AutoFalse&) = delete;
    ~AutoFalse()
    {
        if (m_target)
            *m_target = false;
    }

private:
    Flag* m_target;
};

// Increments the counter when destroyed: the index of a loop whose body may be left early.
template <class Counter>
class AutoIncrement {
public:
    explicit AutoIncrement(Counter* target) : m_target(target) {}
    AutoIncrement(const AutoIncrement&) = delete;
    AutoIncrement& operator=(const AutoIncrement&) = delete;
    ~AutoIncrement()
    {
        if (m_target)
            ++*m_target;
    }

private:
    Counter* m_target;
};

// Work files deleted when the list is destroyed: every non-empty path that exists is removed, in
// order; failures are ignored and nothing is thrown, so the list may end a scope that an exception
// is leaving.
class AutoDeleteFiles {
public:
    AutoDeleteFiles() = default;
    AutoDeleteFiles(const AutoDeleteFiles&) = delete;
    AutoDeleteFiles& operator=(const AutoDeleteFiles&) = delete;
    ~AutoDeleteFiles() noexcept;
    void Add(std::filesystem::path path) { m_paths.push_back(std::move(path)); }

private:
    std::vector<std::filesystem::path> m_paths;
};

}  // namespace vesk
