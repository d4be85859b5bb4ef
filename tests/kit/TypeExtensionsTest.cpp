// Cast reflection: the built-in rules of number kinds and the operator search of registered classes.
#include "kit/TypeExtensions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <typeindex>
#include <vector>

namespace {

// Checks which casts TypeExtensions reports between types known only by their type_index. Number
// kinds and enums follow built-in rules, whereas classes depend on the bases and conversions
// registered for them. The registrations of the sample classes are namespace-scope variables, set
// up before the tests run, and the enums are registered inside the test that needs them. The
// tables go through Check(), and the last tests cover the templated form, the operator lists and
// the type names.
enum class Weekday { Monday, Tuesday };
enum Plain { PlainA };

// A name made implicitly from a text.
struct Label {
    Label(std::string t) : text(std::move(t)) {}
    std::string text;
};
// The constructor alone is invisible to a lookup by type_index, so the conversion has to be
// declared here as well.
inline const auto labelType = TypeExtensions::Register<Label>().ImplicitFrom<std::string>();

// The same conversion, needing a cast.
struct Code {
    explicit Code(std::string t) : text(std::move(t)) {}
    std::string text;
};
inline const auto codeType = TypeExtensions::Register<Code>().ExplicitFrom<std::string>();

// A hierarchy: Meters is a Length, which converts to double and is made from a Label.
struct Measurable {
    virtual ~Measurable() = default;
};
struct Length : Measurable {
    Length() = default;
    // The argument stays unnamed because only the existence of the conversion matters; value keeps
    // its 0.0.
    Length(const Label&) {}
    operator double() const { return value; }
    double value = 0.0;
};
struct Meters : Length {};
inline const auto lengthType =
    TypeExtensions::Register<Length>().Base<Measurable>().ImplicitTo<double>().ImplicitFrom<Label>();
// Declares nothing but its base, so any conversion found for Meters comes from Length.
inline const auto metersType = TypeExtensions::Register<Meters>().Base<Length>();

// Never registered, to show how a class without any declarations is treated.
struct Unrelated {};

struct Case {
    const char* name;
    std::type_index from;
    std::type_index to;
    // True asks whether the conversion works without a cast; false also admits explicit ones.
    bool implicitly;
    bool castable;
};

void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TypeExtensions::IsCastableTo(c.from, c.to, c.implicitly), c.castable);
    }
}

// A kind widens only to one of higher rank, so two different kinds of equal rank, such as int32
// and uint32, don't convert in either direction. Rank is not precision: int64 to float passes
// although large values lose digits. bool stands outside the ranking and converts only to itself.
TEST(TypeExtensionsTest, ImplicitWideningOfNumberKinds) {
    Check({
        {"int to double", typeid(int), typeid(double), true, true},
        {"double to float", typeid(double), typeid(float), true, false},
        {"int to unsigned, same rank", typeid(std::int32_t), typeid(std::uint32_t), true, false},
        {"char16 to short", typeid(char16_t), typeid(std::int16_t), true, true},
        {"short to char16", typeid(std::int16_t), typeid(char16_t), true, false},
        {"int64 to float", typeid(std::int64_t), typeid(float), true, true},
        {"byte to sbyte, same rank", typeid(std::uint8_t), typeid(std::int8_t), true, false},
        {"uint16 to int64", typeid(std::uint16_t), typeid(std::int64_t), true, true},
        {"double to long double", typeid(double), typeid(long double), true, true},
        {"int to bool", typeid(int), typeid(bool), true, false},
        {"bool to int", typeid(bool), typeid(int), true, false},
        {"same kind", typeid(float), typeid(float), true, true},
    });
}

// With a cast, numbers and enums convert freely in both directions, narrowing included, but bool
// still converts only to itself. The enums are registered first, since a bare type_index doesn't
// tell that a type is an enum.
TEST(TypeExtensionsTest, ExplicitCastsOfNumberKinds) {
    TypeExtensions::Register<Weekday>();
    TypeExtensions::Register<Plain>();
    Check({
        {"bool to int", typeid(bool), typeid(int), false, false},
        {"int to bool", typeid(int), typeid(bool), false, false},
        {"bool to bool", typeid(bool), typeid(bool), false, true},
        {"double to byte", typeid(double), typeid(std::int8_t), false, true},
        {"char to double", typeid(char), typeid(double), false, true},
        {"enum to int", typeid(Weekday), typeid(int), false, true},
        {"enum to int, implicitly", typeid(Weekday), typeid(int), true, false},
        {"int to enum", typeid(int), typeid(Weekday), false, true},
        {"int to enum, implicitly", typeid(int), typeid(Weekday), true, false},
        {"enum to another enum", typeid(Plain), typeid(Weekday), false, true},
    });
    EXPECT_TRUE(TypeExtensions::IsEnum(typeid(Weekday)));
    EXPECT_TRUE(TypeExtensions::IsPrimitive(typeid(char16_t)));
    EXPECT_FALSE(TypeExtensions::IsPrimitive(typeid(std::string)));
}

// Operators are searched on the source with its bases, but on the target alone. Meters therefore
// reaches double through Length, while Label makes a Length but not a Meters. Conversions are not
// chained either: Meters to double to float is refused even with a cast.
TEST(TypeExtensionsTest, DeclaredConversionOperators) {
    Check({
        {"implicit from text", typeid(std::string), typeid(Label), true, true},
        {"implicit from text, with a cast", typeid(std::string), typeid(Label), false, true},
        {"explicit from text, implicitly", typeid(std::string), typeid(Code), true, false},
        {"explicit from text, with a cast", typeid(std::string), typeid(Code), false, true},
        {"no operator back to text", typeid(Label), typeid(std::string), false, false},
        {"inherited operator of the source", typeid(Meters), typeid(double), true, true},
        {"an operator of the target takes a derived source", typeid(Label), typeid(Length), true, true},
        {"operators of the target's base do not count", typeid(Label), typeid(Meters), false, false},
        {"operator result is not the target", typeid(Meters), typeid(float), false, false},
        {"unrelated classes", typeid(Unrelated), typeid(Label), false, false},
    });
}

// Assignability follows the registered Base links over several levels, here from Meters through
// Length to Measurable. The way down is refused even with a cast, and a class is assignable to
// itself without being registered.
TEST(TypeExtensionsTest, AssignableTypesNeedNoOperator) {
    Check({
        {"derived to base", typeid(Meters), typeid(Length), true, true},
        {"derived to the base's base", typeid(Meters), typeid(Measurable), true, true},
        {"base to derived", typeid(Length), typeid(Meters), false, false},
        {"unregistered class to itself", typeid(Unrelated), typeid(Unrelated), true, true},
    });
}

// Fresh is local and has no registration of its own, so recognising it as an enum relies on the
// templated call.
TEST(TypeExtensionsTest, TheStaticFormRegistersItsKinds) {
    enum class Fresh { A };
    EXPECT_TRUE((TypeExtensions::IsCastableTo<Fresh, long>(false)));
    EXPECT_FALSE((TypeExtensions::IsCastableTo<Fresh, long>(true)));
    EXPECT_TRUE((TypeExtensions::IsCastableTo<std::string, Label>(true)));
}

// The flag adds the operators of the bases: Meters has none itself and lists the two of Length
// with it. Each entry holds the operator's name, source and result, in the order of registration.
TEST(TypeExtensionsTest, OperatorsAndNames) {
    using Op = TypeExtensions::ConversionOperator;
    EXPECT_EQ(TypeExtensions::Operators(typeid(Meters), false), std::vector<Op>{});
    EXPECT_EQ(TypeExtensions::Operators(typeid(Meters), true),
              (std::vector<Op>{{"op_Implicit", typeid(Length), typeid(double)},
                               {"op_Implicit", typeid(Label), typeid(Length)}}));
    EXPECT_EQ(TypeExtensions::Name(typeid(int)), "int");
    EXPECT_EQ(TypeExtensions::Name(typeid(std::string)), "std::string");
    EXPECT_EQ(TypeExtensions::Name(typeid(Meters)), "(anonymous namespace)::Meters");
}

}  // namespace
