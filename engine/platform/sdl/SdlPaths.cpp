// SdlPaths: the SDL backend's folders — SDL's preference and base paths, which know the phone's and
// the desktop's conventions, with the engine's own rules where SDL gives nothing.
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include "engine/Files.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

// Takes an SDL-allocated path and gives it back as a string without the trailing slash.
std::string TakeSdlPath(char* path) {
    if (!path) return {};
    std::string result = Files::WithoutTrailingSlash(path);
    SDL_free(path);
    return result;
}

}  // namespace

std::string Platform::UserDataFolder(const std::string& org, const std::string& app) {
    std::string folder = TakeSdlPath(SDL_GetPrefPath(org.c_str(), app.c_str()));
    if (!folder.empty() && Files::IsDirectory(folder)) return folder;
    return Files::UserDataFolder(org, app);
}

std::string Platform::ProgramFolder() {
    std::string folder = TakeSdlPath(SDL_GetBasePath());
    if (!folder.empty()) return folder;
    return Files::ExecutableFolder();
}

}  // namespace engine
