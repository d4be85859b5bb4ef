// DictionarySerializable: the live map, its stored list of tagged texts, and the conversions between them.
#include "kit/DictionarySerializable.h"

#include <stdexcept>

#include "engine/Log.h"
#include "kit/DictionaryExtensions.h"
#include "kit/objectExtensions.h"

namespace {

// Keeps an optional live map and converts it to and from an optional list of texts. Lookups and
// Remove leave a none map as it is, while Add and the keyed Set go through Live, which creates the
// map first. The non-const index returns an Entry holding only the owner and the key, so the
// lookup or the write happens when that Entry is converted or assigned.
[[noreturn]] void ThrowMissing(const std::string& key) {
    throw std::out_of_range("DictionarySerializable: there is no entry with the key '" + key + "'");
}

}  // namespace

DictionarySerializable::Entry& DictionarySerializable::Entry::operator=(std::any value) {
    owner_.Set(key_, std::move(value));
    return *this;
}

DictionarySerializable::Entry::operator const std::any&() const {
    // The cast selects the const index operator. Without it the call would make another Entry,
    // whose conversion would land here again without end.
    return static_cast<const DictionarySerializable&>(owner_)[key_];
}

const std::any& DictionarySerializable::operator[](const std::string& key) const {
    if (!d) ThrowMissing(key);
    const auto it = d->find(key);
    if (it == d->end()) ThrowMissing(key);
    return it->second;
}

DictionarySerializable::Map& DictionarySerializable::Live() {
    if (!d) d.emplace();
    return *d;
}

void DictionarySerializable::Add(const std::string& key, std::any value) {
    // emplace does not overwrite, so after the throw the entry already present still has its old
    // value.
    if (!Live().emplace(key, std::move(value)).second)
        throw std::invalid_argument("DictionarySerializable::Add: the key '" + key + "' is already present");
}

bool DictionarySerializable::Remove(const std::string& key) { return d && d->erase(key) > 0; }

bool DictionarySerializable::ContainsKey(const std::string& key) const { return d && d->count(key) > 0; }

void DictionarySerializable::Set(const std::string& key, std::any value) { Live()[key] = std::move(value); }

void DictionarySerializable::Set(const DictionarySerializable& other) {
    // When other's map is none there is nothing to add, and a none map here stays none.
    if (!other.d || &other == this) return;
    for (const auto& [key, value] : *other.d) Set(key, value);
}

std::any DictionarySerializable::Get(const std::string& key, std::any defaultValue) const {
    if (d) {
        const auto it = d->find(key);
        if (it != d->end()) return it->second;
    }
    return defaultValue;
}

std::string DictionarySerializable::Log() const { return DictionaryExtensions::Log(d, " : "); }

void DictionarySerializable::OnBeforeSerialize() {
    if (!d) {
        dict.reset();
        return;
    }
    // The list is built aside and moved in at the end, so an exception while a value is serialized
    // leaves the previous stored list whole.
    std::vector<std::string> list;
    list.reserve(d->size());
    for (const auto& [key, value] : *d) {
        std::string entry = key;
        entry += separator;
        entry += objectExtensions::JsonSerialize(value);
        list.push_back(std::move(entry));
    }
    dict = std::move(list);
}

void DictionarySerializable::OnAfterDeserialize() {
    if (!dict) {
        d.reset();
        return;
    }
    // Filled aside as well: d is replaced only after the last entry has been accepted.
    Map map;
    for (const std::string& entry : *dict) {
        // The first separator splits the entry, so the value text may contain another, but a key
        // must not: "a#!x#!y" gives the key "a" and the value text "x#!y".
        const auto at = entry.find(separator);
        std::string key;
        std::any value;
        if (at == std::string::npos) {
            engine::Log::Error("error: error SerializableDictionary KeyValuePair '" + entry +
                               "' was not serialized correctly as it does not contain '#!'.");
            key = entry;
            value = std::string();
        } else {
            key = entry.substr(0, at);
            value = objectExtensions::JsonDeserialize(std::string_view(entry).substr(at + separator.size()));
        }
        if (!map.emplace(key, std::move(value)).second)
            throw std::invalid_argument("DictionarySerializable: the stored list holds the key '" + key + "' twice");
    }
    d = std::move(map);
}
