// FolderAssets: the desktop's asset reader — files on disk, relative names under one folder.
#pragma once

#include <string>

#include "engine/assets/Assets.h"

namespace engine {

class FolderAssets : public Assets {
public:
    explicit FolderAssets(std::string folder);

    AssetRead Read(std::string_view name) const override;
    bool Exists(std::string_view name) const override;

    const std::string& Folder() const { return folder_; }
    // Where a name is read from: the name itself when absolute, else under the folder.
    std::string PathOf(std::string_view name) const;

private:
    std::string folder_;
};

}  // namespace engine
