// Event: a multicast list of delegates, called synchronously in subscription order.
// A raise works on the list as it stood when the raise began: handlers added or removed meanwhile
// take effect from the next raise. Assigning replaces the whole list. Raising allocates nothing.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Delegate.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    Event() = default;
    Event(Handler handler) { Add(std::move(handler)); }

    void Add(Handler handler) {
        auto next = std::make_shared<List>(list_ ? *list_ : List{});
        next->push_back(std::move(handler));
        list_ = std::move(next);
    }

    // Removes the last subscription equal to the handler; nothing when there is none.
    void Remove(const Handler& handler) {
        if (!list_) return;
        auto it = std::find(list_->rbegin(), list_->rend(), handler);
        if (it == list_->rend()) return;
        auto next = std::make_shared<List>(*list_);
        next->erase(next->begin() + (std::distance(it, list_->rend()) - 1));
        list_ = next->empty() ? nullptr : std::move(next);
    }

    // Replaces the whole list with one handler (or empties it for a null handler).
    void Set(Handler handler) {
        if (!handler) {
            list_.reset();
            return;
        }
        list_ = std::make_shared<List>(List{std::move(handler)});
    }
    void Clear() { list_.reset(); }

    Event& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }
    Event& operator=(Handler handler) {
        Set(std::move(handler));
        return *this;
    }

    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = list_;  // keeps this raise's list alive and unchanged
        if (!snapshot) return;
        for (const Handler& handler : *snapshot) handler(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    int Count() const { return list_ ? static_cast<int>(list_->size()) : 0; }
    bool Empty() const { return Count() == 0; }
    bool Contains(const Handler& handler) const {
        return list_ && std::find(list_->begin(), list_->end(), handler) != list_->end();
    }

private:
    using List = std::vector<Handler>;
    std::shared_ptr<const List> list_;
};

}  // namespace engine
