// Assets: the one reader of every file the engine and the game read — fonts, sounds, game data,
// saved texts, textures. Nothing else opens a file for reading; writing stays with Files and the
// toolkit's file store.
//
// A name is a path: relative names are under the program's data folder ("fonts/DejaVuSans.ttf"),
// absolute names are read where they point (a streaming folder, a file the user named). Each
// platform gives the reader that suits it:
//   FolderAssets  the desktop's: files under a folder on disk (the data folder beside the program)
//   MemoryAssets  names to bytes held in memory: tests, and bundles already loaded whole
// The program installs one with SetCurrent(); until then a FolderAssets on the data folder beside
// the running program (or the build's data folder) serves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct AssetRead {
    enum class Result { Read, Missing, NotAFile, TooLarge, Unreadable };
    Result result = Result::Missing;
    std::string bytes;  // the whole file when result is Read

    explicit operator bool() const { return result == Result::Read; }
};

class Assets {
public:
    static constexpr std::uint64_t maxBytes = 1ull << 30;  // nothing the game reads comes near

    virtual ~Assets() = default;

    // The whole file, byte for byte, or why not. Files above maxBytes are not read.
    virtual AssetRead Read(std::string_view name) const = 0;
    // True when a file (not a folder) of that name is there to read.
    virtual bool Exists(std::string_view name) const = 0;

    // The reader in use. SetCurrent(nullptr) goes back to the default one; not owned.
    static const Assets& Current();
    static void SetCurrent(const Assets* assets);

    // The data folder of a program installed in programFolder: its "data" subfolder when there is
    // one, else the data folder of the build this program came from.
    static std::string DataFolderOf(const std::string& programFolder);
};

}  // namespace engine
