// Services: the places of a world's services, and the process's shared part.
#include "engine/Services.h"

#include "engine/Prefs.h"
#include "engine/World.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

ProcessServices& ProcessServices::Get() {
    static ProcessServices process;
    return process;
}

// Defined here because destroying the unique_ptr members needs AudioDevice and Prefs complete, and
// the header only forward-declares them.
ProcessServices::ProcessServices() = default;
ProcessServices::~ProcessServices() = default;

// State<T>() calls this once per type, through its static index; the count never rewinds, so
// indices stay valid after ResetForTests().
std::size_t ProcessServices::NewStateIndex() {
    static std::size_t count = 0;
    return count++;
}

AudioDevice& ProcessServices::Audio() {
    if (!audio_) audio_.reset(new AudioDevice());
    return *audio_;
}

Prefs& ProcessServices::DefaultStore() {
    if (!defaultStore_) defaultStore_ = std::make_unique<Prefs>();
    return *defaultStore_;
}

void ProcessServices::ResetForTests() {
    if (audio_) audio_->Reset();
    // A slot can be null: if making state 0 asks for state 1, kept_ grows to two while slot 0 is
    // still empty.
    for (auto& kept : kept_)
        if (kept) kept->Reset();
}

WorldSystem** Services::Slot(SystemRole role) {
    switch (role) {
        case SystemRole::Platform:
            return &platform_;
        case SystemRole::Ui:
            return &ui_;
        case SystemRole::Render:
            return &renderer_;
        case SystemRole::Audio:
            return &audio_;
        case SystemRole::Program:
            break;
    }
    return nullptr;
}

WorldSystem* Services::Service(SystemRole role) const {
    // Slot() is non-const because it hands out a writable address; this only reads through it.
    WorldSystem** slot = const_cast<Services*>(this)->Slot(role);
    return slot ? *slot : nullptr;
}

}  // namespace engine
