#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace vesk {

// An owned text buffer: assigning a text of length n keeps n + 1 elements with the terminating
// zero. The buffer keeps its address until an assignment of another length, so a pointer to it may
// be handed to a control as its item text until the next assignment.
template <class T>
class SmartHeapPtrT {
public:
    SmartHeapPtrT() = default;
    SmartHeapPtrT(const SmartHeapPtrT&) = delete;
    SmartHeapPtrT& operator=(const SmartHeapPtrT&) = delete;

    const T* Assign(std::basic_string_view<T> text)
    {
        const size_t size = text.size() + 1;
        if (!m_buffer || m_size != size) {
            m_buffer = std::make_unique<T[]>(size);
            m_size = size;
        }
        std::memcpy(m_buffer.get(), text.data(), text.size() * sizeof(T));
        m_buffer[text.size()] = T();
        return m_buffer.get();
    }
    // Null until the first assignment.
    const T* Get() const { return m_buffer.get(); }
    size_t Size() const { return m_size; }

private:
    std::unique_ptr<T[]> m_buffer;
    size_t m_size = 0;
};

}  // namespace vesk
