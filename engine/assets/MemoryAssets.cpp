// MemoryAssets: lookups in the name map.
#include "engine/assets/MemoryAssets.h"

namespace engine {

// Looks names up exactly as given, with no path handling. The map's transparent comparison takes
// the view without building a string, and Read returns a copy of the bytes.
AssetRead MemoryAssets::Read(std::string_view name) const {
    AssetRead out;
    auto it = files_.find(name);
    if (it == files_.end()) return out;
    if (it->second.size() > maxBytes) {
        out.result = AssetRead::Result::TooLarge;
        return out;
    }
    out.result = AssetRead::Result::Read;
    out.bytes = it->second;
    return out;
}

bool MemoryAssets::Exists(std::string_view name) const { return files_.find(name) != files_.end(); }

}  // namespace engine
