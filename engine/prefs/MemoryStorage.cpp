// MemoryStorage: the batch applied to a map.
#include "engine/prefs/MemoryStorage.h"

#include <string>

namespace engine {

// Answers the storage calls from a shared Contents object, which Load copies out, Write changes
// and KeepCopy snapshots, so whoever else holds it can set its flags or read its values even after
// the storage is gone.
MemoryStorage::MemoryStorage(std::shared_ptr<Contents> contents) : contents_(std::move(contents)) {}

PrefsStorage::Access MemoryStorage::Load(std::vector<PrefsEntry>& out) {
    for (const auto& [key, entry] : contents_->entries) out.push_back(entry);
    return contents_->readOnly ? Access::ReadOnly : Access::ReadWrite;
}

bool MemoryStorage::Write(const PrefsBatch& batch, std::string& error) {
    // Tested before anything changes, so a refused batch leaves the entries untouched, as a
    // rolled-back transaction would.
    if (contents_->failWrites || contents_->readOnly) {
        error = "writes fail";
        return false;
    }
    auto& entries = contents_->entries;
    if (batch.removeAllFirst) entries.clear();
    for (const PrefsChange& change : batch.changes) {
        if (change.removed) {
            // Removing a key that is not there is no error.
            if (auto it = entries.find(change.key); it != entries.end()) entries.erase(it);
            continue;
        }
        // The batch's views end with this call, so the texts are copied into strings.
        PrefsEntry entry{std::string(change.key), change.type, change.intValue, change.floatValue,
                         std::string(change.stringValue)};
        entries.insert_or_assign(entry.key, entry);
    }
    ++contents_->writes;
    return true;
}

std::string MemoryStorage::KeepCopy(std::string_view label, std::string& error) {
    contents_->copies.push_back(contents_->entries);
    return "memory copy " + std::to_string(contents_->copies.size()) + " (" + std::string(label) + ")";
}

}  // namespace engine
