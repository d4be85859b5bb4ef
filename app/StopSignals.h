// StopSignals: SIGTERM and SIGINT end a headless run the clean way — the frame under way finishes,
// the store is flushed, the summary is printed — instead of cutting it off. The exit status is then
// 128 + the signal's number, as a shell expects of a run ended by a signal.
#pragma once

namespace StopSignals {

void Install();  // from now on the two signals ask the run to stop
int Received();  // the signal that asked, or 0

}  // namespace StopSignals
