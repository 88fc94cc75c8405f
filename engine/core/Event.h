#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// A multicast event. Subscribing returns a token for unsubscribing; invoking calls a snapshot of
/// the handlers in subscription order, so handlers may subscribe or unsubscribe while it runs.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = int;

    Token Subscribe(Handler h) {
        if (!h) return 0;
        Token t = next_++;
        subs_.push_back({t, std::move(h)});
        return t;
    }
    void Unsubscribe(Token t) {
        for (auto it = subs_.begin(); it != subs_.end(); ++it)
            if (it->token == t) {
                subs_.erase(it);
                return;
            }
    }
    /// Listener-list spelling of Subscribe, for UI events.
    Token AddListener(Handler h) { return Subscribe(std::move(h)); }
    void RemoveListener(Token t) { Unsubscribe(t); }
    void RemoveAllListeners() { subs_.clear(); }

    void Invoke(Args... args) const {
        auto snapshot = subs_;
        for (auto& s : snapshot) s.fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }
    bool hasSubscribers() const { return !subs_.empty(); }
    int subscriberCount() const { return static_cast<int>(subs_.size()); }

private:
    struct Sub {
        Token token;
        Handler fn;
    };
    std::vector<Sub> subs_;
    Token next_ = 1;
};

}  // namespace engine
