// Assets: the reader in use and where the data folder is.
#include "engine/assets/Assets.h"

#include <memory>

#include "engine/Files.h"
#include "engine/assets/FolderAssets.h"

namespace engine {
namespace {

const Assets* current = nullptr;

}  // namespace

std::string Assets::DataFolderOf(const std::string& programFolder) {
    std::string beside = Files::JoinPath(programFolder, "data");
    if (Files::IsDirectory(beside)) return beside;
#ifdef GP_BUILD_DATA_DIR
    return GP_BUILD_DATA_DIR;
#else
    return beside;
#endif
}

const Assets& Assets::Current() {
    if (current) return *current;
    // Made on first use and kept: a program or test that installs none still finds its fonts.
    static const FolderAssets fallback(DataFolderOf(Files::ExecutableFolder()));
    return fallback;
}

void Assets::SetCurrent(const Assets* assets) { current = assets; }

}  // namespace engine
