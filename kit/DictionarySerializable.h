// DictionarySerializable: a storable text-keyed map of loosely typed values. The live map d is what code
// reads and writes; dict, the stored form, holds one text per entry: key + "#!" + the tagged value text.
// Whoever stores the record calls OnBeforeSerialize first and OnAfterDeserialize after reading it back.
// Either side may be none (no map, no list): that survives a store and a load as none.
#pragma once

#include <any>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DictionarySerializable {
public:
    // Entries in key order, so the stored list and the debug dump are the same on every platform.
    using Map = std::map<std::string, std::any>;

    static constexpr std::string_view separator = "#!";

    // Persistent: the stored form; empty for a new record, none when the live map was none.
    std::optional<std::vector<std::string>> dict = std::vector<std::string>();

    DictionarySerializable() = default;
    // A copy of source's stored list and of its live map's entries.
    DictionarySerializable(const DictionarySerializable& source) = default;
    DictionarySerializable& operator=(const DictionarySerializable& source) = default;
    DictionarySerializable(DictionarySerializable&&) noexcept = default;
    DictionarySerializable& operator=(DictionarySerializable&&) noexcept = default;

    // The live map (none only after SetDict(std::nullopt) or loading a none list).
    const std::optional<Map>& Dict() const { return d; }
    std::optional<Map>& Dict() { return d; }
    void SetDict(std::optional<Map> map) { d = std::move(map); }

    // Number of entries; 0 when the map is none. The operations below treat a none map as empty, and
    // the ones that add make a map first.
    int Count() const { return d ? static_cast<int>(d->size()) : 0; }

    // Reading a missing key throws std::out_of_range; writing adds or replaces:
    //     record["speed"] = 2.5f;   float speed = std::any_cast<float>(record["speed"]);
    class Entry {
    public:
        Entry& operator=(std::any value);
        Entry& operator=(const Entry& other) { return *this = std::any(static_cast<const std::any&>(other)); }
        operator const std::any&() const;  // throws std::out_of_range for a missing key
    private:
        friend class DictionarySerializable;
        Entry(DictionarySerializable& owner, std::string key) : owner_(owner), key_(std::move(key)) {}
        DictionarySerializable& owner_;
        std::string key_;
    };
    Entry operator[](const std::string& key) { return Entry(*this, key); }
    const std::any& operator[](const std::string& key) const;

    // Throws std::invalid_argument when the key is present.
    void Add(const std::string& key, std::any value);
    // True when the key was present.
    bool Remove(const std::string& key);
    bool ContainsKey(const std::string& key) const;
    // Replaces the value when the key is present, else adds it.
    void Set(const std::string& key, std::any value);
    // Set(key, value) for every entry of other's map, in its order.
    void Set(const DictionarySerializable& other);
    // The value when the key is present, else defaultValue.
    std::any Get(const std::string& key, std::any defaultValue) const;

    // DictionaryExtensions::Log(d, " : ").
    std::string Log() const;

    // Live map -> stored list, in the map's order.
    void OnBeforeSerialize();
    // Stored list -> live map. An entry without "#!" logs an error and is kept whole as a key with the
    // empty text as value. Throws std::invalid_argument when a key occurs twice; the live map is then
    // left as it was.
    void OnAfterDeserialize();

private:
    Map& Live();
    std::optional<Map> d = Map();
};
