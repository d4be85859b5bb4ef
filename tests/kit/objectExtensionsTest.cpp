// Tagged value texts and the number conversions of loosely typed values.
#include "kit/objectExtensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

// Exercises the tagged text format, in which one leading letter names the kind and the rest is the
// value, and the looser conversions to int, double and dictionaries. Values travel as std::any,
// are written by JsonSerialize and read by JsonDeserialize, and are compared through SameValue.
// Faults are reported in two ways, an error in the log with a fallback value or a thrown
// std::invalid_argument, and the tests fix which one applies where. LogCapture objects live for
// one case, so each case sees only its own messages.
struct Gadget {};  // a record kind that has no tag

// Compares the kind and the value held by two loosely typed values.
::testing::AssertionResult SameValue(const std::any& expected, const std::any& actual) {
    if (expected.has_value() != actual.has_value() || (expected.has_value() && expected.type() != actual.type()))
        return ::testing::AssertionFailure()
               << "kinds differ: " << (expected.has_value() ? TypeExtensions::Name(expected.type()) : "none") << " vs "
               << (actual.has_value() ? TypeExtensions::Name(actual.type()) : "none");
    if (objectExtensions::ToText(expected) != objectExtensions::ToText(actual))
        return ::testing::AssertionFailure()
               << objectExtensions::ToText(expected) << " vs " << objectExtensions::ToText(actual);
    return ::testing::AssertionSuccess();
}

// One value on its way out and back. readBack is separate from written because the trip can change
// a value: 123456789.0f returns as 123456800.0f, a C string returns as std::string, and a kind
// without a tag returns as its text.
struct RoundTrip {
    const char* name;
    std::any written;
    std::string tagged;
    std::any readBack;
    std::vector<std::string> errors;  // in the order they are logged: writing, then reading
};

TEST(objectExtensionsTest, ValuesAreWrittenAndReadBack) {
    const std::string notSerialisable =
        "error: object is not a serializable type 'long', add it to the type check ifs.";
    const std::string wasNotSerialisable =
        "error: object was not a serializable type when it was serialized, check the other related error for the "
        "solution.";
    const std::vector<RoundTrip> cases = {
        {"integer", std::any(5), "i5", std::any(5), {}},
        {"negative integer", std::any(-2147483647 - 1), "i-2147483648", std::any(-2147483647 - 1), {}},
        {"float", std::any(0.5f), "f0.5", std::any(0.5f), {}},
        {"small float", std::any(1e-7f), "f1E-07", std::any(1e-7f), {}},
        {"float rounded to 7 digits", std::any(123456789.0f), "f1.234568E+08", std::any(123456800.0f), {}},
        {"double", std::any(1.5), "d1.5", std::any(1.5), {}},
        {"double with 15 digits", std::any(1.0 / 3.0), "d0.333333333333333", std::any(0.333333333333333), {}},
        {"text with the separator", std::any(std::string("x#!y")), "sx#!y", std::any(std::string("x#!y")), {}},
        {"C string", std::any("abc"), "sabc", std::any(std::string("abc")), {}},
        {"empty text", std::any(std::string()), "s", std::any(std::string()), {}},
        {"true", std::any(true), "bTrue", std::any(true), {}},
        {"false", std::any(false), "bFalse", std::any(false), {}},
        {"none", std::any(), "n", std::any(), {}},
        {"null C string", std::any(static_cast<const char*>(nullptr)), "n", std::any(), {}},
        // `long`, not std::int64_t: the message names the C++ type, and int64_t is `long long` on wasm32.
        {"long integer", std::any(7L), "e7", std::any(std::string("7")), {notSerialisable, wasNotSerialisable}},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const std::string tagged = objectExtensions::JsonSerialize(c.written);
        EXPECT_EQ(tagged, c.tagged);
        EXPECT_TRUE(SameValue(c.readBack, objectExtensions::JsonDeserialize(tagged)));
        EXPECT_EQ(log.Messages(LogLevel::Error), c.errors);
        EXPECT_EQ(log.Lines().size(), c.errors.size());
    }
}

// Kinds without a tag get the letter e and an error naming the type. The rest is the value's text
// if it has one, as with the char, and otherwise the type's name, as with Gadget.
TEST(objectExtensionsTest, OtherKindsAreWrittenWithTheirNameOrTextForm) {
    LogCapture log;
    EXPECT_EQ(objectExtensions::JsonSerialize(std::any('q')), "eq");
    EXPECT_EQ(objectExtensions::JsonSerialize(std::any(Gadget{})), "e(anonymous namespace)::Gadget");
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{
                  "error: object is not a serializable type 'char', add it to the type check ifs.",
                  "error: object is not a serializable type '(anonymous namespace)::Gadget', add it to the type check "
                  "ifs."}));
}

// A tagged text with the value it must give and the one error it may log.
struct ReadCase {
    const char* text;
    std::any value;
    std::string error;  // empty: nothing is logged
};

TEST(objectExtensionsTest, TaggedTextsThatDoNotMatchTheirTag) {
    // A number that cannot be parsed gives int 0 even under the tags f and d, so the kind changes
    // as well as the value. An unknown tag returns the whole text, letter included. An empty text
    // has no tag and comes back as an empty string without an error, and whatever follows n is
    // ignored. Spaces around numbers and booleans are accepted, as is any letter case in booleans.
    const std::vector<ReadCase> cases = {
        {"i1.5", std::any(0), "Integer value '1.5' was not recognized by the parser, returning 0."},
        {"i", std::any(0), "Integer value '' was not recognized by the parser, returning 0."},
        {"i99999999999", std::any(0), "Integer value '99999999999' was not recognized by the parser, returning 0."},
        {"fabc", std::any(0), "Float value 'abc' was not recognized by the parser, returning 0."},
        {"f1,5", std::any(0), "Float value '1,5' was not recognized by the parser, returning 0."},
        {"dx", std::any(0), "Double value 'x' was not recognized by the parser, returning 0."},
        {"q42", std::any(std::string("q42")),
         "error: object serialized type 'q' was not recongnized, did you forget to add it to the type check ifs?"},
        {"", std::any(std::string()), ""},
        {"i +12 ", std::any(12), ""},
        {"f -2.5E+3", std::any(-2500.0f), ""},
        {"d.25", std::any(0.25), ""},
        {"b  true ", std::any(true), ""},
        {"bFALSE", std::any(false), ""},
        {"nanything", std::any(), ""},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        EXPECT_TRUE(SameValue(c.value, objectExtensions::JsonDeserialize(c.text)));
        const std::vector<std::string> expected =
            c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error};
        EXPECT_EQ(log.Messages(LogLevel::Error), expected);
    }
}

// Unlike the numeric tags, which log and fall back to 0, a bad boolean throws, and so does a
// missing one.
TEST(objectExtensionsTest, ABooleanTextThatIsNeitherTrueNorFalseThrows) {
    EXPECT_THROW(objectExtensions::JsonDeserialize("bmaybe"), std::invalid_argument);
    EXPECT_THROW(objectExtensions::JsonDeserialize("b"), std::invalid_argument);
}

TEST(objectExtensionsTest, SpecialFloatsSurviveTheRoundTrip) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(objectExtensions::JsonSerialize(std::any(inf)), "fInfinity");
    EXPECT_EQ(objectExtensions::JsonSerialize(std::any(-inf)), "f-Infinity");
    EXPECT_EQ(objectExtensions::JsonSerialize(std::any(std::nanf(""))), "fNaN");
    // any_cast throws if the held kind differs, so this checks the kind along with the value.
    EXPECT_EQ(std::any_cast<float>(objectExtensions::JsonDeserialize("f-Infinity")), -inf);
    EXPECT_TRUE(std::isnan(std::any_cast<double>(objectExtensions::JsonDeserialize("dNaN"))));
}

// The conversion goes through the value's text, not its number. So 3.0f, whose text is "3", gives
// 3, while 2.5f is not rounded but logged and turned into 0, and true fails because its text is
// "True".
TEST(objectExtensionsTest, ToIntParsesTheValuesText) {
    struct Case {
        std::any value;
        int result;
        std::string error;
    };
    const std::vector<Case> cases = {
        {std::any(42), 42, ""},
        {std::any(std::string(" -7 ")), -7, ""},
        {std::any(3.0f), 3, ""},  // its text is "3"
        {std::any(std::int64_t{7}), 7, ""},
        {std::any(2.5f), 0, "Object '2.5' could not be parsed, returning 0."},
        {std::any(true), 0, "Object 'True' could not be parsed, returning 0."},
        {std::any(std::string("12abc")), 0, "Object '12abc' could not be parsed, returning 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(objectExtensions::ToText(c.value));
        LogCapture log;
        EXPECT_EQ(objectExtensions::ToInt(c.value), c.result);
        EXPECT_EQ(log.Messages(LogLevel::Error),
                  c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    }
    // None is not treated as unparsable text: it throws instead of logging and returning 0.
    EXPECT_THROW(objectExtensions::ToInt(std::any()), std::invalid_argument);
}

// Here the value itself is converted, so true is 1 and none is 0, where ToInt gives 0 with an
// error and throws. Bad text and unsupported kinds throw, and a char counts as unsupported
// although it is an integral type in C++.
TEST(objectExtensionsTest, ToDoubleConvertsNumbersBooleansTextsAndNone) {
    EXPECT_EQ(objectExtensions::ToDouble(std::any(5)), 5.0);
    EXPECT_EQ(objectExtensions::ToDouble(std::any(0.5f)), 0.5);
    // 2 to the power 40 is beyond a 32-bit int yet exact in a double, so a detour through int
    // would show.
    EXPECT_EQ(objectExtensions::ToDouble(std::any(std::uint64_t{1} << 40)), 1099511627776.0);
    EXPECT_EQ(objectExtensions::ToDouble(std::any(true)), 1.0);
    EXPECT_EQ(objectExtensions::ToDouble(std::any(false)), 0.0);
    EXPECT_EQ(objectExtensions::ToDouble(std::any(std::string(" 2.25e1 "))), 22.5);
    EXPECT_EQ(objectExtensions::ToDouble(std::any()), 0.0);
    EXPECT_THROW(objectExtensions::ToDouble(std::any(std::string("2,5"))), std::invalid_argument);
    EXPECT_THROW(objectExtensions::ToDouble(std::any(Gadget{})), std::invalid_argument);
    EXPECT_THROW(objectExtensions::ToDouble(std::any('x')), std::invalid_argument);
}

TEST(objectExtensionsTest, ToDictionaryParsesEveryEntryAndRejectsEqualKeys) {
    const std::map<std::string, std::any> source = {{"1", std::any(std::string("a"))}, {"2", std::any(7)}};
    const auto parsed = objectExtensions::ToDictionary(
        source, [](const std::string& key) { return std::stoi(key); },
        [](const std::any& value) { return objectExtensions::ToText(value); });
    EXPECT_EQ(parsed, (std::map<int, std::string>{{1, "a"}, {2, "7"}}));

    // The keys differ as strings and clash only after parsing, when "01" and "1" both become 1.
    // The call must throw, not let one entry replace the other.
    const std::map<std::string, std::any> clashing = {{"01", std::any(1)}, {"1", std::any(2)}};
    EXPECT_THROW(objectExtensions::ToDictionary(
                     clashing, [](const std::string& key) { return std::stoi(key); },
                     [](const std::any& value) { return objectExtensions::ToInt(value); }),
                 std::invalid_argument);
}

// A type of its own for the registration test, because the registration is not taken back
// afterwards and would otherwise change the text expected for Gadget.
struct Badge {
    int number = 0;
};

TEST(objectExtensionsTest, ARegisteredTextFormIsUsedForItsKind) {
    objectExtensions::RegisterText<Badge>([](const Badge& b) { return "badge " + std::to_string(b.number); });
    LogCapture log;
    EXPECT_EQ(objectExtensions::ToText(std::any(Badge{3})), "badge 3");
    // The letter stays e: registering a text form changes what follows the tag but does not give
    // the kind a tag.
    EXPECT_EQ(objectExtensions::JsonSerialize(std::any(Badge{3})), "ebadge 3");
}

}  // namespace
