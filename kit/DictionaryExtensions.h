// DictionaryExtensions: a readable dump of any map for debugging, one "key<separator>value" line per
// entry in the map's order. Stateless.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "kit/objectExtensions.h"

class DictionaryExtensions {
public:
    // "EMPTY" for a map with no entries; otherwise key + keyValueSeparator + value per entry, joined by
    // line breaks with none after the last. A value that is none (an empty std::any or optional, a null
    // pointer) reads "NULL".
    template <class Map>
    static std::string Log(const Map& d, std::string_view keyValueSeparator);
    // "NULL" when there is no map.
    template <class Map>
    static std::string Log(const Map* d, std::string_view keyValueSeparator) {
        return d ? Log(*d, keyValueSeparator) : std::string("NULL");
    }
    template <class Map>
    static std::string Log(const std::optional<Map>& d, std::string_view keyValueSeparator) {
        return d ? Log(*d, keyValueSeparator) : std::string("NULL");
    }

    // The text of one key or value: "NULL" for none, otherwise objectExtensions::ToText.
    template <class T>
    static std::string EntryText(const T& value);
};

template <class T>
std::string DictionaryExtensions::EntryText(const T& value) {
    if constexpr (std::is_same_v<T, std::any>) {
        return objectExtensions::IsNone(value) ? std::string("NULL") : objectExtensions::ToText(value);
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        return value ? std::string(value) : std::string("NULL");
    } else if constexpr (std::is_pointer_v<T>) {
        return value ? EntryText(*value) : std::string("NULL");
    } else if constexpr (requires {
                             typename T::element_type;
                             value.get();
                         }) {  // smart pointers
        return value ? EntryText(*value) : std::string("NULL");
    } else if constexpr (objectExtensionsDetail::IsOptional<T>::value) {
        return value ? EntryText(*value) : std::string("NULL");
    } else {
        return objectExtensions::ToText(value);
    }
}

template <class Map>
std::string DictionaryExtensions::Log(const Map& d, std::string_view keyValueSeparator) {
    if (d.begin() == d.end()) return "EMPTY";
    std::string out;
    for (const auto& [key, value] : d) {
        out += EntryText(key);
        out += keyValueSeparator;
        out += EntryText(value);
        out += '\n';
    }
    out.pop_back();
    return out;
}
