// Prefs: the in-memory table and the batching of its changes into the storage behind it.
#include "engine/Prefs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Portable.h"
#include "engine/Services.h"
#include "engine/prefs/SqliteStorage.h"

namespace engine {
namespace {

// Counts of skipped Flush calls, not times. The spacing doubles from the first to the longest: 60,
// 120, 240, 480, 960, 1920, then 3600, because 3840 is capped.
constexpr int FirstRetrySpacing = 60;  // Flush calls, about a second of frames
constexpr int LongestRetrySpacing = 3600;

// Returned by reference so that SetCurrent and the destructor can assign through it. Null means no
// store was set.
Prefs*& CurrentPointer() { return ProcessServices::Get().Store(); }

Prefs& DefaultStore() { return ProcessServices::Get().DefaultStore(); }

}  // namespace

Prefs::Prefs() = default;

// Close runs first so pending changes still reach the storage. The pointer is reset only when it
// names this store; destroying another store leaves the current one in place.
Prefs::~Prefs() {
    Close();
    if (CurrentPointer() == this) CurrentPointer() = nullptr;
}

Prefs& Prefs::Current() {
    Prefs* current = CurrentPointer();
    return current ? *current : DefaultStore();
}

void Prefs::SetCurrent(Prefs* prefs) { CurrentPointer() = prefs; }

// ---- values in memory ----

const Prefs::Slot* Prefs::Find(std::string_view key) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string. A deleted slot stays in the map until it is written, so it has to be reported
    // as missing here.
    auto it = values_.find(key);
    if (it == values_.end() || it->second.deleted) return nullptr;
    return &it->second;
}

// Revives a deleted slot as well as creating a missing one. The slot is marked dirty before its
// value is set, so call this only once a real change is certain, and fill in the value right
// after.
Prefs::Slot& Prefs::Prepare(std::string_view key, Type type) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), Slot{}).first;
    Slot& slot = it->second;
    slot.type = type;
    slot.deleted = false;
    MarkDirty(slot);
    return slot;
}

void Prefs::MarkDirty(Slot& slot) {
    // Keeps pendingCount_ equal to the number of dirty slots: a key changed five times between
    // writes counts once.
    if (slot.dirty) return;
    slot.dirty = true;
    ++pendingCount_;
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    const Slot* slot = Find(key);
    return slot && slot->type == Type::Int ? slot->intValue : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    const Slot* slot = Find(key);
    return slot && slot->type == Type::Float ? slot->floatValue : defaultValue;
}

std::string Prefs::GetString(std::string_view key, const std::string& defaultValue) const {
    const Slot* slot = Find(key);
    return slot && slot->type == Type::String ? slot->stringValue : defaultValue;
}

// Text may have spaces or tabs around it and a leading plus: " +2.5 " gives 2.5. "12px" gives
// nothing because parsing stops before the end, and "inf" parses but is not finite.
std::optional<double> Prefs::GetNumber(std::string_view key) const {
    const Slot* slot = Find(key);
    if (!slot) return std::nullopt;
    switch (slot->type) {
        case Type::Int:
            return slot->intValue;
        case Type::Float:
            return slot->floatValue;
        case Type::String: {
            std::string_view text = slot->stringValue;
            while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
            while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
            // ParseFloating accepts no leading plus, so it is dropped first.
            if (!text.empty() && text.front() == '+') text.remove_prefix(1);
            double value = 0;
            auto [end, ec] = ParseFloating(text.data(), text.data() + text.size(), value);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
                return std::nullopt;
            return value;
        }
    }
    return std::nullopt;
}

void Prefs::SetInt(std::string_view key, int value) {
    // A deleted key is not found here, so setting it again to its old value still goes through
    // Prepare and cancels the removal.
    const Slot* old = Find(key);
    if (old && old->type == Type::Int && old->intValue == value) return;
    Slot& slot = Prepare(key, Type::Int);
    slot.intValue = value;
    // The fields of the other types are reset because Entries and WritePending copy all three,
    // whatever the type.
    slot.floatValue = 0.0f;
    slot.stringValue.clear();
}

void Prefs::SetFloat(std::string_view key, float value) {
    const Slot* old = Find(key);
    // Compared bit for bit: -0 differs from 0, and a stored NaN equals itself.
    if (old && old->type == Type::Float && BitCast<std::uint32_t>(old->floatValue) == BitCast<std::uint32_t>(value))
        return;
    Slot& slot = Prepare(key, Type::Float);
    slot.floatValue = value;
    slot.intValue = 0;
    slot.stringValue.clear();
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    const Slot* old = Find(key);
    if (old && old->type == Type::String && old->stringValue == value) return;
    Slot& slot = Prepare(key, Type::String);
    slot.stringValue.assign(value.data(), value.size());
    slot.intValue = 0;
    slot.floatValue = 0.0f;
}

bool Prefs::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.deleted) return;
    Slot& slot = it->second;
    // The slot stays as a marker so that WritePending can pass the removal on. Even a key set and
    // deleted between two writes goes out as a removal.
    slot.deleted = true;
    slot.stringValue.clear();
    MarkDirty(slot);
}

// No markers are needed here: wipePending_ becomes removeAllFirst in the next batch. Keys set
// afterwards get new dirty slots and travel in that same batch.
void Prefs::DeleteAll() {
    values_.clear();
    pendingCount_ = 0;
    wipePending_ = true;
}

std::vector<Prefs::Entry> Prefs::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, slot] : values_) {
        if (slot.deleted) continue;
        entries.push_back({key, slot.type, slot.intValue, slot.floatValue, slot.stringValue});
    }
    return entries;
}

const char* Prefs::TypeName(Type type) {
    switch (type) {
        case Type::Int:
            return "int";
        case Type::Float:
            return "float";
        case Type::String:
            return "string";
    }
    return "?";
}

// ---- the storage ----

bool Prefs::Attach(std::unique_ptr<PrefsStorage> storage) {
    // Must come before the clearing below, since pending changes belong to the old storage and are
    // written from values_. It also leaves storage_ null, which the return value relies on.
    Close();
    values_.clear();
    pendingCount_ = 0;
    wipePending_ = false;
    writeFailing_ = false;
    retryWait_ = 0;
    retrySpacing_ = 0;
    location_ = storage ? storage->Location() : std::string();
    if (!storage) return false;

    std::vector<PrefsEntry> loaded;
    const PrefsStorage::Access access = storage->Load(loaded);
    for (PrefsEntry& entry : loaded) {
        Slot slot;
        slot.type = entry.type;
        slot.intValue = entry.intValue;
        slot.floatValue = entry.floatValue;
        slot.stringValue = std::move(entry.stringValue);
        // Loaded slots start clean, so loading alone causes no write. If a key appears twice, the
        // later entry wins.
        values_.insert_or_assign(std::move(entry.key), std::move(slot));
    }
    if (access == PrefsStorage::Access::ReadWrite) {
        storage_ = std::move(storage);
    } else {
        // The loaded values stay readable, but with storage_ null Flush does nothing and later
        // changes live in memory only.
        storage->Close();
    }
    return storage_ != nullptr;
}

bool Prefs::Open(const std::string& filePath) { return Attach(std::make_unique<SqliteStorage>(filePath)); }

void Prefs::Flush() {
    if (!storage_ || (pendingCount_ == 0 && !wipePending_)) return;
    // The wait counts down only while something is pending. After a first failure 60 calls are
    // skipped and the 61st tries again.
    if (retryWait_ > 0) {
        --retryWait_;
        return;
    }
    WritePending();
}

// Needs a non-null storage_, which callers check. It ignores retryWait_, so KeepCopy and Close try
// at once even during a wait.
bool Prefs::WritePending() {
    batch_.removeAllFirst = wipePending_;
    batch_.changes.clear();
    for (const auto& [key, slot] : values_) {
        if (!slot.dirty) continue;
        PrefsChange change;
        change.key = key;
        change.removed = slot.deleted;
        change.type = slot.type;
        change.intValue = slot.intValue;
        change.floatValue = slot.floatValue;
        change.stringValue = slot.stringValue;
        batch_.changes.push_back(change);
    }
    std::string error;
    const bool ok = storage_->Write(batch_, error);
    batch_.changes.clear();
    // Dirty flags, pendingCount_ and wipePending_ are left untouched on failure. The next attempt
    // rebuilds the batch from the slots and so includes changes made in the meantime.
    if (!ok) {
        if (!writeFailing_) {
            Log::Error("[PREFS] Saving preferences to '" + location_ + "' failed (" + error +
                       "); the changes are kept in memory and saving will be retried.");
        }
        writeFailing_ = true;
        retrySpacing_ = retrySpacing_ == 0 ? FirstRetrySpacing : std::min(retrySpacing_ * 2, LongestRetrySpacing);
        retryWait_ = retrySpacing_;
        return false;
    }

    wipePending_ = false;
    pendingCount_ = 0;
    // Only after a successful write may deleted slots go and the rest become clean. erase returns
    // the following iterator, hence no increment on that path.
    for (auto it = values_.begin(); it != values_.end();) {
        if (it->second.deleted) {
            it = values_.erase(it);
            continue;
        }
        it->second.dirty = false;
        ++it;
    }
    if (writeFailing_) Log::Info("[PREFS] Saving preferences to '" + location_ + "' works again.");
    writeFailing_ = false;
    retrySpacing_ = 0;
    retryWait_ = 0;
    return true;
}

std::string Prefs::KeepCopy(std::string_view label, std::string& error) {
    if (!storage_) {
        error = "the preferences are not saved anywhere";
        return {};
    }
    if (HasPendingChanges()) WritePending();
    return storage_->KeepCopy(label, error);
}

// A second call returns at once, so the destructor may follow an explicit Close. Values and
// location_ remain.
void Prefs::Close() {
    if (!storage_) return;
    if (HasPendingChanges() && !WritePending()) {
        Log::Error("[PREFS] The last changes could not be saved to '" + location_ +
                   "' before closing; they are kept in memory only.");
    }
    storage_->Close();
    storage_.reset();
}

}  // namespace engine
