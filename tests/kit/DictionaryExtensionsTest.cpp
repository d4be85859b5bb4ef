// The debug dump of maps.
#include "kit/DictionaryExtensions.h"

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "kit/Int2.h"

namespace {

// Formats maps of several key and value types into text and compares the whole string. Entries are
// joined by line breaks with none after the last, and the caller chooses the separator between key
// and value. A missing map and an empty one give different words.
TEST(DictionaryExtensionsTest, OneLinePerEntryWithNoneShownAsNull) {
    const std::map<std::string, std::any> d = {{"a", std::any(1)}, {"b", std::any()}};
    EXPECT_EQ(DictionaryExtensions::Log(d, " : "), "a : 1\nb : NULL");
}

TEST(DictionaryExtensionsTest, EmptyAndMissingMaps) {
    const std::map<std::string, std::any> empty;
    const std::map<std::string, std::any>* missing = nullptr;
    const std::optional<std::map<std::string, std::any>> none;
    EXPECT_EQ(DictionaryExtensions::Log(empty, " : "), "EMPTY");
    EXPECT_EQ(DictionaryExtensions::Log(missing, " : "), "NULL");
    EXPECT_EQ(DictionaryExtensions::Log(none, " : "), "NULL");
    // A pointer to a map is followed, so only a null pointer counts as missing.
    EXPECT_EQ(DictionaryExtensions::Log(&empty, " : "), "EMPTY");
}

TEST(DictionaryExtensionsTest, AnyKeyAndValueKinds) {
    const std::map<int, float> numbers = {{1, 0.5f}, {2, 1e-7f}};
    // Very small floats switch to an exponent with a capital E and two digits.
    EXPECT_EQ(DictionaryExtensions::Log(numbers, "="), "1=0.5\n2=1E-07");

    // A single entry, because an unordered map promises no order to compare against.
    const std::unordered_map<std::string, Int2> cells = {{"home", Int2(3, -4)}};
    EXPECT_EQ(DictionaryExtensions::Log(cells, " -> "), "home -> (3, -4)");

    const int seven = 7;
    const std::map<std::string, const int*> pointers = {{"p", &seven}, {"q", nullptr}};
    // Pointers print what they point at, never an address.
    EXPECT_EQ(DictionaryExtensions::Log(pointers, ": "), "p: 7\nq: NULL");

    std::map<std::string, std::shared_ptr<std::string>> shared;
    shared["s"] = std::make_shared<std::string>("text");
    shared["t"] = nullptr;
    EXPECT_EQ(DictionaryExtensions::Log(shared, ":"), "s:text\nt:NULL");

    const std::map<bool, std::optional<double>> optionals = {{false, std::nullopt}, {true, 2.5}};
    // Booleans are capitalised, and false sorts before true in the map.
    EXPECT_EQ(DictionaryExtensions::Log(optionals, " "), "False NULL\nTrue 2.5");
}

}  // namespace
