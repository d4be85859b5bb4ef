// FileLoader: the toolkit's store of whole UTF-8 text files under the streaming data folder — data files
// that ship with the game in "Database/" and saved files in "Saves/", all ending in ".json". Names given
// by callers carry no folder and no extension. Static; main thread only.
#pragma once

#include <string>
#include <string_view>

class FileLoader {
public:
    static constexpr std::string_view jsonPath = "Database/";
    static constexpr std::string_view savePath = "Saves/";
    static constexpr std::string_view jsonExt = ".json";

    // The streaming data folder followed by "/", taken from the application when first used.
    static const std::string& Resources();
    // resources + fileName + extension, joined as they are.
    static std::string Path(std::string_view fileName, std::string_view extension);

    static std::string LoadJson(std::string_view fileName);
    static void SaveJson(std::string_view fileName, std::string_view file);
    static bool JsonExists(std::string_view fileName);
    static bool SaveExists(std::string_view fileName);
    static std::string LoadSave(std::string_view fileName);
    static void SaveSave(std::string_view fileName, std::string_view file);

    // The file's whole text, logged as loaded; the empty text, with an error in the log, when there is no
    // file at the path or it cannot be read.
    static std::string LoadFile(std::string_view fileName, std::string_view extension);
    // Replaces the file's whole content by file, creating the file when needed; folders are never created.
    // The old content stays intact until the new one is complete. Throws std::filesystem::filesystem_error
    // when the file cannot be written (a missing folder, no permission, a full disk).
    static void WriteFile(std::string_view fileName, std::string_view file, std::string_view extension);

    // Forgets the cached resources folder, so the next use reads the application's folder again.
    static void ResetForTests();
};
