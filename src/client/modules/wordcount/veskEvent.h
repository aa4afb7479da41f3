#pragma once

#include <boost/signals2/signal.hpp>

#include <functional>

// An event of the word count's models: handlers take the sender and the address of an argument
// record, which is valid only while the event is being raised. Handlers run in the order they were
// connected, on the thread that raises; connecting and raising are safe from different threads.
// There is no unsubscribe: handlers live as long as the event.
namespace vesk {

template <class T>
class Event {
public:
    using Handler = std::function<void(void* sender, T* args)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    virtual ~Event() = default;

    virtual void Subscribe(const Handler& handler) { m_signal.connect(handler); }
    virtual void Raise(void* sender, T* args) { m_signal(sender, args); }

private:
    boost::signals2::signal<void(void*, T*)> m_signal;
};

}  // namespace vesk
