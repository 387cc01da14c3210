#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A multicast event (like a C# event): listeners subscribe and unsubscribe; raising calls every
// listener present when the raise began, in subscription order. Listeners that unsubscribe during
// a raise are not called afterwards.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Subscribe(Listener fn, const void* owner = nullptr) {
        Token t = ++lastToken_;
        listeners_.push_back({t, owner, std::move(fn)});
        return t;
    }
    void Unsubscribe(Token t) {
        for (auto& l : listeners_)
            if (l.token == t) l.token = 0;
        compact();
    }
    // Removes every listener subscribed with this owner.
    void UnsubscribeOwner(const void* owner) {
        for (auto& l : listeners_)
            if (l.owner == owner) l.token = 0;
        compact();
    }
    bool hasListeners() const {
        for (auto& l : listeners_)
            if (l.token) return true;
        return false;
    }
    size_t listenerCount() const {
        size_t n = 0;
        for (auto& l : listeners_) n += l.token != 0;
        return n;
    }
    void Invoke(Args... args) {
        ++raising_;
        size_t n = listeners_.size();
        for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
            if (!listeners_[i].token) continue;
            Listener fn = listeners_[i].fn;  // a listener may unsubscribe itself
            fn(args...);
        }
        --raising_;
        compact();
    }
    void Clear() {
        for (auto& l : listeners_) l.token = 0;
        compact();
    }

private:
    struct Entry {
        Token token;
        const void* owner;
        Listener fn;
    };
    void compact() {
        if (raising_) return;
        std::erase_if(listeners_, [](const Entry& e) { return e.token == 0; });
    }
    std::vector<Entry> listeners_;
    Token lastToken_ = 0;
    int raising_ = 0;
};

}  // namespace engine
