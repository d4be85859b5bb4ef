// Application: the process-wide settings store.
#include "engine/Application.h"

#include "engine/Services.h"

namespace engine {
namespace {

// The initialisers are what the getters return until a setter runs. Being local to this file, the
// type can only be reached through the functions below.
struct AppState {
    int targetFrameRate = -1;
    int vSyncCount = 1;
    std::string streamingDataPath = ".";
    std::string persistentDataPath = ".";
    bool headless = false;
    bool focused = true;
    bool quit = false;
};

AppState& State() { return ProcessServices::Get().State<AppState>(); }

}  // namespace

int Application::TargetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
int Application::VSyncCount() { return State().vSyncCount; }
// Negative counts become 0, so -3 is stored as 0 while 2 stays 2; there is no upper limit. The
// frame rate above is stored as given, negatives included.
void Application::SetVSyncCount(int count) { State().vSyncCount = count < 0 ? 0 : count; }
// Returns a reference into the store, so a later set shows through it; copy the string to keep the
// old path.
const std::string& Application::StreamingDataPath() { return State().streamingDataPath; }
void Application::SetStreamingDataPath(const std::string& path) { State().streamingDataPath = path; }
const std::string& Application::PersistentDataPath() { return State().persistentDataPath; }
void Application::SetPersistentDataPath(const std::string& path) { State().persistentDataPath = path; }
bool Application::IsHeadless() { return State().headless; }
void Application::SetHeadless(bool headless) { State().headless = headless; }
bool Application::IsFocused() { return State().focused; }
void Application::SetFocused(bool focused) { State().focused = focused; }
// Only raises a flag, which stays up until ClearQuit; whoever runs the loop has to poll
// QuitRequested. Repeated calls count as one.
void Application::Quit() { State().quit = true; }
bool Application::QuitRequested() { return State().quit; }
void Application::ClearQuit() { State().quit = false; }

}  // namespace engine
