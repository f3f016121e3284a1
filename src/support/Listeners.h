#pragma once
// An event that several parts of the program hear: each adds its own listener, and nobody has
// to wrap the handler that was there before. Assigning one handler replaces them all, as
// assigning a std::function would.

#include <functional>
#include <vector>

template <typename... Args> class Listeners {
public:
    using Listener = std::function<void(Args...)>;

    /// Hears the event after the listeners added before it.
    void add(Listener listener) {
        if (listener)
            listeners_.push_back(std::move(listener));
    }
    /// Makes `listener` the only one (none when it is empty).
    Listeners& operator=(Listener listener) {
        listeners_.clear();
        add(std::move(listener));
        return *this;
    }
    explicit operator bool() const { return !listeners_.empty(); }

    /// Tells every listener, in the order they were added. A listener added meanwhile hears
    /// the next event, not this one.
    void operator()(Args... args) const {
        const std::vector<Listener> now = listeners_;
        for (const Listener& listener : now)
            listener(args...);
    }

private:
    std::vector<Listener> listeners_;
};
