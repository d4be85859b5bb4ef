// Prefs: the preference store — integers, floats and texts under text keys. Every value lives in
// memory, where the game reads and writes it each frame; behind it a storage (engine/prefs/) keeps
// them between runs. Changes wait as pending and Flush() hands them to the storage as one batch (the
// frame loop flushes at the end of every frame and at exit). Owned by main().
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefsStorage.h"

namespace engine {

// A bad, missing or unwritable file never stops the game: the storage reports it with "[PREFS] ",
// and the store goes on in memory. Values in memory are never dropped by a failure.
class Prefs {
public:
    using Type = PrefsType;
    using Entry = PrefsEntry;

    Prefs();   // an empty store in memory, saved nowhere
    ~Prefs();  // flushes and closes
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Drops what is in memory and loads the storage's values. Returns whether changes will now be
    // saved to it; on false the store keeps working in memory (the storage said why in the log).
    bool Attach(std::unique_ptr<PrefsStorage> storage);
    // Attaches an SQLite file (engine/prefs/SqliteStorage.h), created when missing.
    bool Open(const std::string& filePath);
    // Flushes and lets go of the storage; the values stay readable in memory.
    void Close();
    bool IsPersistent() const { return storage_ != nullptr; }
    const std::string& Location() const { return location_; }  // the last storage's; empty when none

    // A missing key, or one stored with another type, gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, const std::string& defaultValue = "") const;
    // The value of a key as a number whatever its type: an integer, a float, or a text that is wholly
    // a finite number. Nothing for a missing key or any other text.
    std::optional<double> GetNumber(std::string_view key) const;
    // Setting a key of another type replaces it with the new type. An unchanged value stays clean.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the pending changes in one transaction. Nothing pending: returns at once, allocates
    // nothing. After a failed write the next attempts are spaced out (once about every second at
    // 60 calls a second, then less often); Close() always tries.
    void Flush();
    bool HasPendingChanges() const { return pendingCount_ > 0 || wipePending_; }

    // Saves what is pending, then has the storage keep a copy of its contents beside it, marked with
    // `label` and the date. Returns where the copy went, or nothing with `error` set.
    std::string KeepCopy(std::string_view label, std::string& error);

    // Every key with its value, sorted by key (for --print-prefs and tests).
    std::vector<Entry> Entries() const;
    static const char* TypeName(Type type);  // "int", "float", "string"

    // The store the game reads and writes: an in-memory default until main() sets an opened one.
    static Prefs& Current();
    static void SetCurrent(Prefs* prefs);  // nullptr goes back to the default; not owned

private:
    struct Slot {
        Type type = Type::Int;
        int intValue = 0;
        float floatValue = 0.0f;
        std::string stringValue;
        bool dirty = false;    // differs from the storage
        bool deleted = false;  // removed; kept until flushed so the storage learns of it
    };
    using Map = std::map<std::string, Slot, std::less<>>;

    const Slot* Find(std::string_view key) const;
    Slot& Prepare(std::string_view key, Type type);  // the slot to write, created when missing
    void MarkDirty(Slot& slot);
    bool WritePending();

    Map values_;
    int pendingCount_ = 0;      // dirty slots
    bool wipePending_ = false;  // DeleteAll not yet written
    std::unique_ptr<PrefsStorage> storage_;
    std::string location_;
    PrefsBatch batch_;  // reused from flush to flush

    bool writeFailing_ = false;  // the last write failed; reported once until it works again
    int retryWait_ = 0;          // Flush calls to skip before the next attempt
    int retrySpacing_ = 0;
};

}  // namespace engine
