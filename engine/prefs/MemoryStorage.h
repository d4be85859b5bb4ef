// MemoryStorage: a storage that keeps its values in memory. Its contents can outlive it, so a test can
// attach a new store to what an earlier one wrote, as a restart would; writes can be made to fail.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStorage.h"

namespace engine {

class MemoryStorage : public PrefsStorage {
public:
    struct Contents {
        std::map<std::string, PrefsEntry, std::less<>> entries;
        std::vector<std::map<std::string, PrefsEntry, std::less<>>> copies;  // from KeepCopy
        bool readOnly = false;                                               // Load reports ReadOnly
        bool failWrites = false;                                             // Write fails, changing nothing
        int writes = 0;                                                      // batches written
    };

    explicit MemoryStorage(std::shared_ptr<Contents> contents = std::make_shared<Contents>());

    Access Load(std::vector<PrefsEntry>& out) override;
    bool Write(const PrefsBatch& batch, std::string& error) override;
    void Close() override {}
    std::string Location() const override { return "memory"; }
    std::string KeepCopy(std::string_view label, std::string& error) override;

    const std::shared_ptr<Contents>& Stored() const { return contents_; }

private:
    std::shared_ptr<Contents> contents_;
};

}  // namespace engine
