// The storable map: live operations, and the stored list of tagged texts in both directions.
#include "kit/DictionarySerializable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "kit/objectExtensions.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using Strings = std::vector<std::string>;

// The tests drive a map of std::any values through live edits and through its stored form, an
// optional list of texts in dict. OnBeforeSerialize writes the map into the list and
// OnAfterDeserialize builds the map from it, so a test calls the first before reading the list and
// the second before reading the map. A stored text is the key, the separator "#!", one type letter
// and the value.
TEST(DictionarySerializableTest, ANewRecordIsEmpty) {
    DictionarySerializable record;
    EXPECT_EQ(record.Count(), 0);
    ASSERT_TRUE(record.dict.has_value());
    EXPECT_TRUE(record.dict->empty());
    ASSERT_TRUE(record.Dict().has_value());
    EXPECT_EQ(record.Log(), "EMPTY");
}

TEST(DictionarySerializableTest, LiveOperations) {
    DictionarySerializable record;
    record.Add("speed", 2.5f);
    // Add refuses a key that is already there and leaves its value alone, unlike Set and an
    // indexed write, which replace it.
    EXPECT_THROW(record.Add("speed", 3.0f), std::invalid_argument);
    EXPECT_EQ(std::any_cast<float>(record["speed"]), 2.5f);

    record["name"] = std::string("Anna");  // indexed write adds...
    record["speed"] = 4.0f;                // ...or replaces
    EXPECT_EQ(record.Count(), 2);
    EXPECT_EQ(std::any_cast<float>(record["speed"]), 4.0f);
    // Unlike std::map, reading a missing key through the index throws and inserts nothing, even on
    // a record that is not const.
    EXPECT_THROW(static_cast<void>(std::any_cast<int>(record["missing"])), std::out_of_range);
    const DictionarySerializable& constRecord = record;
    EXPECT_THROW(static_cast<void>(constRecord["missing"]), std::out_of_range);
    EXPECT_FALSE(record.ContainsKey("missing"));  // reading did not add it

    // The value changes from float to int along with its type. std::any_cast needs the exact type
    // held, so the key must be read as int from here on.
    record.Set("speed", 5);
    record.Set("level", 3);
    EXPECT_EQ(std::any_cast<int>(record.Get("speed", 0)), 5);
    EXPECT_EQ(std::any_cast<int>(record.Get("absent", 9)), 9);

    EXPECT_TRUE(record.Remove("level"));
    EXPECT_FALSE(record.Remove("level"));
    EXPECT_EQ(record.Count(), 2);
    // The entries come out in key order, not in the order of adding: "speed" was added first.
    EXPECT_EQ(record.Log(), "name : Anna\nspeed : 5");
}

TEST(DictionarySerializableTest, SetFromAnotherRecordAddsAndReplaces) {
    DictionarySerializable target, other;
    target.Add("a", 1);
    target.Add("b", 2);
    other.Add("b", 20);
    other.Add("c", 30);
    // The key "b" is in both records and takes the other's 20, "a" keeps its 1 and "c" is new.
    target.Set(other);
    EXPECT_EQ(target.Log(), "a : 1\nb : 20\nc : 30");
    EXPECT_EQ(other.Count(), 2);
}

TEST(DictionarySerializableTest, ACopyOwnsItsOwnMapAndList) {
    DictionarySerializable source;
    source.Add("x", 1);
    // Fills the source's list too, so that the copy has both a map and a list that could wrongly
    // be shared.
    source.OnBeforeSerialize();
    DictionarySerializable copy(source);
    copy.Set("x", 2);
    copy.dict->push_back("y#!i3");
    EXPECT_EQ(std::any_cast<int>(source["x"]), 1);
    EXPECT_EQ(*source.dict, Strings{"x#!i1"});
}

TEST(DictionarySerializableTest, StoringWritesOneTaggedTextPerEntry) {
    DictionarySerializable record;
    record.Add("gold", 150);
    record.Add("ratio", 0.75f);
    // The value contains the separator itself. It is stored unescaped and still comes back whole,
    // because loading splits only at the first "#!": "title" and then "sa#!b".
    record.Add("title", std::string("a#!b"));
    record.Add("done", true);
    record.Add("nothing", std::any());
    record.OnBeforeSerialize();
    EXPECT_EQ(*record.dict, (Strings{"done#!bTrue", "gold#!i150", "nothing#!n", "ratio#!f0.75", "title#!sa#!b"}));

    DictionarySerializable loaded;
    loaded.dict = record.dict;
    LogCapture log;
    loaded.OnAfterDeserialize();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(loaded.Count(), 5);
    EXPECT_EQ(std::any_cast<int>(loaded["gold"]), 150);
    EXPECT_EQ(std::any_cast<float>(loaded["ratio"]), 0.75f);
    EXPECT_EQ(std::any_cast<std::string>(loaded["title"]), "a#!b");
    EXPECT_TRUE(std::any_cast<bool>(loaded["done"]));
    // An entry without a value differs from a missing one: the key is present and holds an empty
    // std::any, where a missing key would throw.
    EXPECT_FALSE(static_cast<const std::any&>(loaded["nothing"]).has_value());
}

TEST(DictionarySerializableTest, LoadingSplitsEachEntryAtItsFirstSeparator) {
    struct Case {
        const char* entry;
        const char* key;
        std::string valueText;  // the value's text form
        std::string error;
    };
    // Every entry keeps its key, even a damaged one. "x#!y#!i5" splits into "x" and "y#!i5"; 'y'
    // is no known type letter, so the whole rest is kept as text with an error. "lonely" has no
    // separator and gets an empty value with an error, while "k#!" has one and passes silently.
    const std::vector<Case> cases = {
        {"k#!i5", "k", "5", ""},
        {"x#!y#!i5", "x", "y#!i5",
         "error: object serialized type 'y' was not recongnized, did you forget to add it to "
         "the type check ifs?"},
        {"#!s", "", "", ""},
        {"lonely", "lonely", "",
         "error: error SerializableDictionary KeyValuePair 'lonely' was not serialized correctly as it does not "
         "contain '#!'."},
        {"k#!", "k", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        DictionarySerializable record;
        record.dict = Strings{c.entry};
        LogCapture log;
        record.OnAfterDeserialize();
        ASSERT_TRUE(record.ContainsKey(c.key));
        EXPECT_EQ(objectExtensions::ToText(std::as_const(record)[c.key]), c.valueText);
        EXPECT_EQ(log.Messages(LogLevel::Error), c.error.empty() ? Strings{} : Strings{c.error});
    }
}

TEST(DictionarySerializableTest, AKeyStoredTwiceFailsAndKeepsTheLiveMap) {
    DictionarySerializable record;
    record.Add("kept", 1);
    record.dict = Strings{"a#!i1", "b#!i2", "a#!i3"};
    // "b" is valid and is read before the repeated "a", yet it does not appear in the map
    // afterwards: the live map is replaced only once the whole list has been read.
    EXPECT_THROW(record.OnAfterDeserialize(), std::invalid_argument);
    EXPECT_EQ(record.Log(), "kept : 1");
}

TEST(DictionarySerializableTest, NoneSurvivesStoringAndLoading) {
    DictionarySerializable record;
    // None is a state of its own, apart from an empty map: it stores as no list at all and logs as
    // "NULL" instead of "EMPTY".
    record.SetDict(std::nullopt);
    record.OnBeforeSerialize();
    EXPECT_FALSE(record.dict.has_value());
    record.OnAfterDeserialize();
    EXPECT_FALSE(record.Dict().has_value());
    EXPECT_EQ(record.Log(), "NULL");
    // A none map reads as empty and is made again by the first write.
    EXPECT_EQ(record.Count(), 0);
    EXPECT_FALSE(record.ContainsKey("a"));
    EXPECT_FALSE(record.Remove("a"));
    EXPECT_EQ(std::any_cast<int>(record.Get("a", 4)), 4);
    record["a"] = 1;
    EXPECT_EQ(record.Count(), 1);
}

}  // namespace
