// Haptics: the pulse counter and the backend slot.
#include "engine/Haptics.h"

#include <utility>

#include "engine/Services.h"

namespace engine {
namespace {

// Counts each pulse and passes it on to a replaceable callback, with both the count and the
// callback kept in one process-wide object.
struct HapticsState {
    int count = 0;
    std::function<void()> backend;
};

HapticsState& State() { return ProcessServices::Get().State<HapticsState>(); }

}  // namespace

void Haptics::Pulse() {
    HapticsState& state = State();
    ++state.count;
    // Calling an empty std::function throws, so the test comes first.
    if (state.backend) state.backend();
}

int Haptics::PulseCount() { return State().count; }
void Haptics::ResetCount() { State().count = 0; }
void Haptics::SetBackend(std::function<void()> backend) { State().backend = std::move(backend); }
bool Haptics::HasBackend() { return static_cast<bool>(State().backend); }

}  // namespace engine
