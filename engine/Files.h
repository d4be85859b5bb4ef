// Files: small, non-throwing file helpers for the engine and the toolkit — existence, whole-text
// reads and writes (plain and atomic), folders, and where the per-user data and the program live.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

class Files {
public:
    Files() = delete;

    static bool Exists(const std::string& path);
    static bool IsDirectory(const std::string& path);
    // The whole file, byte for byte; nothing when it is missing, a folder or unreadable.
    static std::optional<std::string> ReadText(const std::string& path);
    // Replaces the contents (creating the file); false when the file cannot be written in full.
    static bool WriteText(const std::string& path, const std::string& text);
    // Writes a temporary file beside the target and renames it over the target, so a crash leaves
    // either the old or the new contents, never a mix. False (and no temporary left) on failure.
    static bool WriteTextAtomic(const std::string& path, const std::string& text);
    // The same write, telling why it failed: empty on success, else the error of the step that failed
    // (opening, writing, syncing or renaming). The one atomic writer of the engine and the toolkit.
    static std::error_code WriteAtomic(const std::string& path, std::string_view bytes);
    // Creates the folder and its missing parents; true when it exists as a folder afterwards.
    static bool CreateDirectories(const std::string& path);

    // The per-user writable folder of the program by the desktop's rules, created when missing,
    // without a trailing slash: $XDG_DATA_HOME/org/app, else ~/.local/share/org/app. Empty when
    // none can be made. Platform::UserDataFolder asks the device first.
    static std::string UserDataFolder(const std::string& org, const std::string& app);
    // The folder holding the running program, without a trailing slash ("." when unknown), as the
    // operating system tells it. Platform::ProgramFolder asks the device first.
    static std::string ExecutableFolder();
    // The path without the slashes it ends with ("/" stays "/").
    static std::string WithoutTrailingSlash(std::string path);
    // a + "/" + b without doubling the separator; an absolute b, or an empty a, gives b.
    static std::string JoinPath(const std::string& a, const std::string& b);
};

}  // namespace engine
