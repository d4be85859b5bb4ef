// TypeExtensions: whether a value of one type converts to another, implicitly or with a cast, decided
// from a small registry of run-time type descriptions: primitive and enumeration kinds, base types, and
// each type's declared conversion operators ("op_Implicit", "op_Explicit"). The built-in kinds are
// registered from the start; a class registers itself in one statement after its definition:
//
//     inline const auto celsiusType = TypeExtensions::Register<Celsius>().Base<Unit>().ImplicitFrom<float>();
//
// Main thread only, like the rest of the toolkit.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

class TypeExtensions {
public:
    // A public static conversion operator as a type declares it.
    struct ConversionOperator {
        std::string name;  // "op_Implicit" or "op_Explicit"
        std::type_index parameter;
        std::type_index result;
        bool operator==(const ConversionOperator&) const = default;
    };

    // What a registration declares about T. Every step checks at compile time that C++ agrees.
    template <class T>
    class Registration {
    public:
        // B is a base class (or an abstract interface) of T.
        template <class B>
        Registration& Base() {
            static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>: B must be a base of T");
            Register<B>();
            AddBase(typeid(T), typeid(B));
            return *this;
        }
        // T declares an implicit conversion from P (a converting constructor, or P's conversion operator).
        template <class P>
        Registration& ImplicitFrom() {
            static_assert(std::is_convertible_v<P, T>, "ImplicitFrom<P>: P does not convert implicitly to T");
            return Declare<P, T>("op_Implicit");
        }
        // T declares an implicit conversion to R.
        template <class R>
        Registration& ImplicitTo() {
            static_assert(std::is_convertible_v<T, R>, "ImplicitTo<R>: T does not convert implicitly to R");
            return Declare<T, R>("op_Implicit");
        }
        // T declares a conversion from P that needs a cast.
        template <class P>
        Registration& ExplicitFrom() {
            static_assert(std::is_constructible_v<T, P>, "ExplicitFrom<P>: T cannot be made from P");
            return Declare<P, T>("op_Explicit");
        }
        // T declares a conversion to R that needs a cast.
        template <class R>
        Registration& ExplicitTo() {
            static_assert(std::is_constructible_v<R, T>, "ExplicitTo<R>: R cannot be made from T");
            return Declare<T, R>("op_Explicit");
        }

    private:
        template <class P, class R>
        Registration& Declare(const char* name) {
            Register<P>();
            Register<R>();
            AddOperator(typeid(T), {name, typeid(P), typeid(R)});
            return *this;
        }
    };

    // Records T's kind (primitive, enumeration or other) and name; repeating it changes nothing.
    template <class T>
    static Registration<T> Register() {
        RegisterKind(typeid(T), std::is_enum_v<T>);
        return {};
    }

    // True when to is assignable from from (the same type, or a registered base of it), otherwise when
    // the kinds' built-in rules or a declared conversion operator allow it. With implicitly set only
    // conversions that need no cast count.
    static bool IsCastableTo(std::type_index from, std::type_index to, bool implicitly);
    // The same for static types; registers both kinds first, so enumerations need no registration.
    template <class From, class To>
    static bool IsCastableTo(bool implicitly) {
        Register<From>();
        Register<To>();
        return IsCastableTo(typeid(From), typeid(To), implicitly);
    }

    // to is from itself or one of its registered bases, directly or further up.
    static bool IsAssignableFrom(std::type_index to, std::type_index from);
    // bool, the character kinds, the integer kinds and the floating kinds.
    static bool IsPrimitive(std::type_index type);
    // A registered enumeration.
    static bool IsEnum(std::type_index type);
    // The operators type declares itself, or with those of its bases (nearest first) when inherited is set.
    static std::vector<ConversionOperator> Operators(std::type_index type, bool inherited);
    // The readable full name of a type ("int", "std::string", "game::Player"), demangled.
    static std::string Name(std::type_index type);

private:
    using OperatorSide = std::function<std::type_index(const ConversionOperator&)>;

    static void RegisterKind(std::type_index type, bool isEnum);
    static void AddBase(std::type_index type, std::type_index base);
    static void AddOperator(std::type_index type, const ConversionOperator& op);

    // The operator search: first the operators to declares itself, then those from declares or inherits.
    static bool HasCastDefined(std::type_index from, std::type_index to, bool implicitly);
    // Whether type (with its bases when lookInBase is set) declares a qualifying operator for which
    // baseType(op) is assignable from derivedType(op).
    static bool IsCastDefined(std::type_index type, const OperatorSide& baseType, const OperatorSide& derivedType,
                              bool implicitly, bool lookInBase);
};
