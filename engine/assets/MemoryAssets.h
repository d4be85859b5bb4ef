// MemoryAssets: an asset reader over names and bytes held in memory — tests give the engine exactly
// the files they mean, and a bundle read whole can be served from it.
#pragma once

#include <map>
#include <string>

#include "engine/assets/Assets.h"

namespace engine {

class MemoryAssets : public Assets {
public:
    // Adds or replaces the file of that name.
    void Add(std::string name, std::string bytes) { files_[std::move(name)] = std::move(bytes); }
    void Remove(const std::string& name) { files_.erase(name); }

    AssetRead Read(std::string_view name) const override;
    bool Exists(std::string_view name) const override;

private:
    std::map<std::string, std::string, std::less<>> files_;
};

}  // namespace engine
