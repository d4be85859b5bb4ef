// objectExtensions: conversions of loosely typed values (std::any: integer, float, double, text, boolean
// or none) to numbers and to the short tagged texts that stored records keep ("i5", "f0.5", "sabc", "n"),
// and back. Numbers always use KitCulture's invariant format. An empty std::any, a nullptr and a null C
// string all count as none. Stateless apart from the text-form registry.
#pragma once

#include "engine/Utf8.h"

#include <any>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include <fmt/format.h>

#include "kit/KitCulture.h"
#include "kit/TypeExtensions.h"

class objectExtensions {
public:
    // The value's text parsed as an integer (optional sign and blanks, no decimal point). A text that is
    // no such integer logs "Object '<text>' could not be parsed, returning 0." and gives 0.
    // Throws std::invalid_argument for none, which has no text to parse.
    static int ToInt(const std::any& o);
    // Numbers by value, booleans as 1 or 0, texts parsed as invariant numbers, none as 0.
    // Throws std::invalid_argument for a text that is no number and for any other kind of value.
    static double ToDouble(const std::any& o);

    // The tagged value text: "n" for none, "i"/"f"/"d"/"s"/"b" + the text of an int, float, double, text
    // or bool, and "e" + the value's text (with an error in the log) for a kind that has no tag.
    static std::string JsonSerialize(const std::any& o);
    // The value read back from a tagged value text (int, float, double, std::string, bool or none).
    // Bad numbers log an error and give the integer 0; an unknown tag logs an error and gives s itself.
    // Throws std::invalid_argument for a "b" text that is neither "True" nor "False".
    static std::any JsonDeserialize(std::string_view s);

    // A new map of keyParser(key) -> valueParser(value) for each entry of o, in o's order.
    // Throws std::invalid_argument when two keys parse to equal keys.
    template <class Map, class KeyParser, class ValueParser>
    static auto ToDictionary(const Map& o, KeyParser keyParser, ValueParser valueParser);

    // The text form of a value, as the log and the "e" tag show it: numbers in the invariant format,
    // "True"/"False", texts as they are, characters as themselves, "" for none, a registered text form,
    // and otherwise the kind's full name.
    static std::string ToText(const std::any& o);
    // The same for a value of static type: also reads a Log() member (Int2) and {fmt}-formattable kinds.
    template <class T>
    static std::string ToText(const T& value);

    // Lets std::any values of kind T show their own text form (by default ToText of the static type).
    template <class T>
    static void RegisterText(std::function<std::string(const T&)> text = [](const T& v) { return ToText(v); });

    // No value, a nullptr, or a null C string.
    static bool IsNone(const std::any& o);
    // Whether o holds a text (std::string, std::string_view or a non-null C string); copies it to out when it does.
    static bool TryGetText(const std::any& o, std::string& out);

private:
    static void RegisterTextForm(std::type_index type, std::function<std::string(const std::any&)> text);
};

namespace objectExtensionsDetail {
template <class T>
concept HasLog = requires(const T& v) {
    { v.Log() } -> std::convertible_to<std::string>;
};
template <class T>
concept Formattable = fmt::is_formattable<T>::value;
template <class T>
concept WideCharacter = std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t> || std::is_same_v<T, char16_t> ||
    std::is_same_v<T, char32_t>;
// One code point as UTF-8; a value that is no code point (a lone surrogate, beyond U+10FFFF) gives U+FFFD.
inline std::string Utf8(char32_t c) {
    std::string out;
    engine::AppendUtf8(out, c);
    return out;
}
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace objectExtensionsDetail

template <class T>
std::string objectExtensions::ToText(const T& value) {
    using namespace objectExtensionsDetail;
    if constexpr (std::is_same_v<T, std::any>)
        return ToText(static_cast<const std::any&>(value));
    else if constexpr (std::is_same_v<T, bool>)
        return KitCulture::Format(value);
    else if constexpr (std::is_same_v<T, char>)
        return std::string(1, value);
    else if constexpr (WideCharacter<T>)
        return Utf8(static_cast<char32_t>(value));
    else if constexpr (KitInteger<T>)
        return KitCulture::Format(value);
    else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
        return KitCulture::Format(value);
    else if constexpr (std::is_same_v<T, long double>)
        return KitCulture::Format(static_cast<double>(value));
    else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>)
        return value ? std::string(value) : std::string();
    else if constexpr (std::is_convertible_v<const T&, std::string_view>)
        return std::string(std::string_view(value));
    else if constexpr (std::is_enum_v<T>)
        return KitCulture::Format(static_cast<std::underlying_type_t<T>>(value));
    else if constexpr (IsOptional<T>::value)
        return value ? ToText(*value) : std::string();
    else if constexpr (HasLog<T>)
        return std::string(value.Log());
    else if constexpr (Formattable<T>)
        return fmt::format("{}", value);
    else
        return TypeExtensions::Name(typeid(T));
}

template <class T>
void objectExtensions::RegisterText(std::function<std::string(const T&)> text) {
    RegisterTextForm(typeid(T),
                     [text = std::move(text)](const std::any& o) { return text(std::any_cast<const T&>(o)); });
}

template <class Map, class KeyParser, class ValueParser>
auto objectExtensions::ToDictionary(const Map& o, KeyParser keyParser, ValueParser valueParser) {
    using Key = std::decay_t<std::invoke_result_t<KeyParser&, const std::string&>>;
    using Value = std::decay_t<std::invoke_result_t<ValueParser&, const typename Map::mapped_type&>>;
    std::map<Key, Value> result;
    for (const auto& [key, value] : o) {
        if (!result.emplace(keyParser(key), valueParser(value)).second)
            throw std::invalid_argument("objectExtensions::ToDictionary: the key '" + std::string(key) +
                                        "' parses to a key that is already in the map");
    }
    return result;
}
