// StopSignals: a handler that only notes the signal; the frame loop looks at it between frames.
#include "app/StopSignals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void NoteSignal(int signal) { received = signal; }

}  // namespace

namespace StopSignals {

void Install() {
    std::signal(SIGTERM, NoteSignal);
    std::signal(SIGINT, NoteSignal);
}

int Received() { return received; }

}  // namespace StopSignals
