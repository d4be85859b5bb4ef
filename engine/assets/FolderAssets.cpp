// FolderAssets: reading whole files, refusing folders and oversized files.
#include "engine/assets/FolderAssets.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/Files.h"

namespace engine {

// Serves assets from disk: PathOf resolves each name, and Read checks the kind and size of the
// file before loading it, so each refusal gets its own result. Nothing is cached, so each call
// asks the disk again.
FolderAssets::FolderAssets(std::string folder) : folder_(std::move(folder)) {}

std::string FolderAssets::PathOf(std::string_view name) const { return Files::JoinPath(folder_, std::string(name)); }

bool FolderAssets::Exists(std::string_view name) const {
    std::error_code ec;
    // With an error code the query answers false on failure instead of throwing.
    return std::filesystem::is_regular_file(PathOf(name), ec);
}

AssetRead FolderAssets::Read(std::string_view name) const {
    namespace fs = std::filesystem;
    AssetRead out;
    const std::string path = PathOf(name);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A failed query, such as one inside a folder that may not be entered, also counts as Missing.
    if (ec || !fs::exists(status)) return out;  // Missing
    if (!fs::is_regular_file(status)) {
        out.result = AssetRead::Result::NotAFile;
        return out;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    // A file of exactly maxBytes still passes.
    if (!ec && size > maxBytes) {
        out.result = AssetRead::Result::TooLarge;
        return out;
    }
    std::optional<std::string> bytes = Files::ReadText(path);
    if (!bytes) {
        out.result = AssetRead::Result::Unreadable;
        return out;
    }
    out.bytes = std::move(*bytes);
    out.result = AssetRead::Result::Read;
    return out;
}

}  // namespace engine
