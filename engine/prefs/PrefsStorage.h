// PrefsStorage: where the preference store keeps its values between runs. The store (engine/Prefs.h)
// holds every value in memory; a storage only loads them all once and writes batches of changes.
// SqliteStorage keeps them in an SQLite file, MemoryStorage in memory (tests, and stores that are
// never saved); a browser build may add its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PrefsType { Int, Float, String };

struct PrefsEntry {
    std::string key;
    PrefsType type = PrefsType::Int;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

// One change of a batch: a key's new value, or its removal. The views point into the store's memory
// and are valid only during the Write call.
struct PrefsChange {
    std::string_view key;
    bool removed = false;
    PrefsType type = PrefsType::Int;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string_view stringValue;
};

struct PrefsBatch {
    bool removeAllFirst = false;  // every stored key goes before the changes are written
    std::vector<PrefsChange> changes;
};

class PrefsStorage {
public:
    // What Load leaves usable. ReadOnly: the values read (if any) are all there is, and nothing the
    // game changes will be saved this run. A storage reports its own problems with "[PREFS] ".
    enum class Access { ReadWrite, ReadOnly };

    virtual ~PrefsStorage() = default;

    // Reads every stored entry, in any order, into `out` (which starts empty).
    virtual Access Load(std::vector<PrefsEntry>& out) = 0;
    // Writes the batch in one transaction: all of it or nothing. On false, `error` says why.
    virtual bool Write(const PrefsBatch& batch, std::string& error) = 0;
    // Lets go of the file or connection; nothing is written after this.
    virtual void Close() = 0;
    // Where the values live, for log lines.
    virtual std::string Location() const = 0;
    // Keeps a copy of what is stored now beside the store, its name marked with `label` and the date.
    // Returns where the copy went, or nothing with `error` set.
    virtual std::string KeepCopy(std::string_view label, std::string& error) = 0;
};

}  // namespace engine
