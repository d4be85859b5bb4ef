// UiEvent: the click list of a button — an engine Event with the listener calls designers know.
// Listeners made with Delegate::Bind(object, &Class::Method) can be removed again.
#pragma once

#include "engine/Event.h"

namespace engine {

template <class... Args>
class UiEvent : public Event<Args...> {
public:
    using Handler = typename Event<Args...>::Handler;

    void AddListener(Handler handler) { this->Add(std::move(handler)); }
    void RemoveListener(const Handler& handler) { this->Remove(handler); }
    void RemoveAllListeners() { this->Clear(); }
    void Invoke(Args... args) const { this->Raise(args...); }
    int ListenerCount() const { return this->Count(); }
};

}  // namespace engine
