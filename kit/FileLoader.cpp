// FileLoader: reading and replacing whole text files.
#include "kit/FileLoader.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/assets/Assets.h"

namespace {

// The empty optional means the folder has not been read yet. Handing out a reference lets
// Resources fill and ResetForTests empty the same static object.
std::optional<std::string>& CachedResources() {
    static std::optional<std::string> resources;
    return resources;
}

// Files are read through the engine's asset reader. The streaming folder may be relative to the
// working folder, so the reader is given the absolute path; messages keep the path as the folder reads.
std::string AssetName(const std::string& path) {
    // The error_code overload reports failure instead of throwing; the path is then passed on as
    // given, so the lookup still goes ahead.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.string();
}

// Goes through AssetName just as LoadFile does, so the existence test and the read ask the reader
// for the same name.
bool FileExists(const std::string& path) { return engine::Assets::Current().Exists(AssetName(path)); }

// The result is a temporary string that callers pass on as a view. It lives until the end of the
// calling statement, which is long enough because Path copies the characters into its own string.
std::string Join(std::string_view a, std::string_view b) {
    std::string out(a);
    out += b;
    return out;
}

// An error value of 0 would read as success inside the exception, so EIO takes its place. The
// exception carries the path, so whoever catches it can tell which file failed.
[[noreturn]] void ThrowWriteError(const std::string& what, const std::string& path, int error) {
    throw std::filesystem::filesystem_error("FileLoader: " + what, std::filesystem::path(path),
                                            std::error_code(error != 0 ? error : EIO, std::generic_category()));
}

}  // namespace

// The application is asked only while the cache is empty. The returned reference points into the
// cache, so it must not be kept across ResetForTests, which destroys the string.
const std::string& FileLoader::Resources() {
    auto& resources = CachedResources();
    if (!resources) resources = engine::Application::StreamingDataPath() + "/";
    return *resources;
}

// No separator is added between the parts: with the folder "data", the name "Saves/slot1" and
// ".json" give "data/Saves/slot1.json".
std::string FileLoader::Path(std::string_view fileName, std::string_view extension) {
    std::string path = Resources();
    path += fileName;
    path += extension;
    return path;
}

// The subfolder goes in front of the name here and the extension is added in Path, so "gameData"
// becomes "Database/gameData.json" under the streaming folder.
std::string FileLoader::LoadJson(std::string_view fileName) { return LoadFile(Join(jsonPath, fileName), jsonExt); }
void FileLoader::SaveJson(std::string_view fileName, std::string_view file) {
    WriteFile(Join(jsonPath, fileName), file, jsonExt);
}
bool FileLoader::JsonExists(std::string_view fileName) { return FileExists(Path(Join(jsonPath, fileName), jsonExt)); }
bool FileLoader::SaveExists(std::string_view fileName) { return FileExists(Path(Join(savePath, fileName), jsonExt)); }
std::string FileLoader::LoadSave(std::string_view fileName) { return LoadFile(Join(savePath, fileName), jsonExt); }
// A failed write reaches the caller as the exception from WriteFile; nothing is caught on the way.
void FileLoader::SaveSave(std::string_view fileName, std::string_view file) {
    WriteFile(Join(savePath, fileName), file, jsonExt);
}

std::string FileLoader::LoadFile(std::string_view fileName, std::string_view extension) {
    const std::string path = Path(fileName, extension);
    const std::string asset = AssetName(path);
    // Checking first lets the log tell a missing file from an unreadable one. Both return the
    // empty text, as an empty file does, so callers that care must ask JsonExists or SaveExists.
    if (!engine::Assets::Current().Exists(asset)) {
        engine::Log::Error("[FILE LOADER] ERROR: file not found at path '" + path + "', returning empty string.");
        return std::string();
    }
    engine::AssetRead file = engine::Assets::Current().Read(asset);
    if (!file) {
        engine::Log::Error("[FILE LOADER] ERROR: file at path '" + path +
                           "' could not be read, returning empty string.");
        return std::string();
    }
    std::string content = std::move(file.bytes);
    engine::Log::Info("[FILE LOADER] Loaded file at '" + path + "':\n" + content);
    return content;
}

void FileLoader::WriteFile(std::string_view fileName, std::string_view file, std::string_view extension) {
    const std::string path = Path(fileName, extension);
    // Written beside the file, synced and then moved over it, so a crash or a full disk mid-write never
    // leaves a cut-off file behind.
    if (const std::error_code error = engine::Files::WriteAtomic(path, file))
        ThrowWriteError("cannot write the file", path, error.value());
}

void FileLoader::ResetForTests() { CachedResources().reset(); }
