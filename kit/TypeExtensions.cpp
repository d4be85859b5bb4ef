// TypeExtensions: the registry of type descriptions and the cast rules read from it.
#include "kit/TypeExtensions.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace {

// Keeps one registry keyed by std::type_index and answers conversion questions from it.
// Registration writes entries through RegisterKind, AddBase and AddOperator, and the queries read
// them, so bases and operators count only once their registration has run. IsCastableTo tries the
// base chain first, then HasCastDefined, which applies the rank rules when both sides are
// primitive or enumeration kinds and otherwise searches the declared operators. That search
// collects candidates with Operators and matches them with IsAssignableFrom, so registered bases
// matter there too.
enum class Kind { Other, Primitive, Enum };

struct TypeDescription {
    Kind kind = Kind::Other;
    int rank = 0;  // widening rank of a number or character kind; 0 when it has none (bool, others)
    std::vector<std::type_index> bases;
    std::vector<TypeExtensions::ConversionOperator> operators;
};

// Implicit widening goes from a lower rank to a higher one only. 8-bit numbers and characters of up to
// 16 bits, then 16-bit, 32-bit and 64-bit integers (32-bit characters count as 32-bit), then float,
// double and long double.
template <class T>
int RankOf() {
    if constexpr (std::is_same_v<T, bool>)
        return 0;
    else if constexpr (std::is_floating_point_v<T>)
        return std::is_same_v<T, float> ? 5 : std::is_same_v<T, double> ? 6 : 7;
    else if constexpr (sizeof(T) <= 1)
        return 1;
    else if constexpr (sizeof(T) == 2)
        return std::is_same_v<T, char16_t> || std::is_same_v<T, wchar_t> ? 1 : 2;
    else if constexpr (sizeof(T) == 4)
        return 3;
    else
        return 4;
}

struct Registry {
    std::unordered_map<std::type_index, TypeDescription> types;

    template <class T>
    void AddPrimitive() {
        TypeDescription& d = types[typeid(T)];
        d.kind = Kind::Primitive;
        d.rank = RankOf<T>();
    }

    // These entries are the only source of Kind::Primitive, since RegisterKind sets nothing but
    // Enum.
    Registry() {
        AddPrimitive<bool>();
        AddPrimitive<char>();
        AddPrimitive<signed char>();
        AddPrimitive<unsigned char>();
        AddPrimitive<char8_t>();
        AddPrimitive<char16_t>();
        AddPrimitive<char32_t>();
        AddPrimitive<wchar_t>();
        AddPrimitive<short>();
        AddPrimitive<unsigned short>();
        AddPrimitive<int>();
        AddPrimitive<unsigned int>();
        AddPrimitive<long>();
        AddPrimitive<unsigned long>();
        AddPrimitive<long long>();
        AddPrimitive<unsigned long long>();
        AddPrimitive<float>();
        AddPrimitive<double>();
        AddPrimitive<long double>();
    }

    const TypeDescription* Find(std::type_index type) const {
        const auto it = types.find(type);
        return it == types.end() ? nullptr : &it->second;
    }
};

// Built on first use, so registrations run by namespace-scope objects find it ready whatever order
// the translation units initialise in.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

bool IsPrimitiveOrEnum(std::type_index type) {
    const TypeDescription* d = TheRegistry().Find(type);
    return d && d->kind != Kind::Other;
}

// A request for an explicit cast accepts both operator names; an implicit one accepts op_Implicit
// only.
bool Qualifies(const TypeExtensions::ConversionOperator& op, bool implicitly) {
    return op.name == "op_Implicit" || (!implicitly && op.name == "op_Explicit");
}

// Both types must be registered, because the results of Find are dereferenced untested;
// HasCastDefined ensures this by calling IsPrimitiveOrEnum on each first.
bool BuiltInCast(std::type_index from, std::type_index to, bool implicitly) {
    const TypeDescription& f = *TheRegistry().Find(from);
    const TypeDescription& t = *TheRegistry().Find(to);
    if (!implicitly) {
        if (from == to) return true;
        const std::type_index boolean = typeid(bool);
        // With a cast, numbers, characters and enumerations convert freely among themselves, but
        // bool converts to and from none of them.
        return from != boolean && to != boolean;
    }
    // Enumerations and bool have no rank: nothing widens into them, and they widen into nothing.
    if (t.rank == 0 || f.kind != Kind::Primitive || f.rank == 0) return false;
    // Strictly lower, so int to double passes (3 < 6), while int to unsigned int fails (3 < 3) and
    // needs a cast.
    return f.rank < t.rank;
}

}  // namespace

// Indexing creates the entry if it is absent. A false isEnum leaves the kind alone, so
// Register<int>() keeps int Primitive.
void TypeExtensions::RegisterKind(std::type_index type, bool isEnum) {
    TypeDescription& d = TheRegistry().types[type];
    if (isEnum) d.kind = Kind::Enum;
}

void TypeExtensions::AddBase(std::type_index type, std::type_index base) {
    auto& bases = TheRegistry().types[type].bases;
    // Repeated registrations add nothing, and first-declared order is kept, which Operators
    // follows when it visits the bases.
    if (std::find(bases.begin(), bases.end(), base) == bases.end()) bases.push_back(base);
}

void TypeExtensions::AddOperator(std::type_index type, const ConversionOperator& op) {
    auto& ops = TheRegistry().types[type].operators;
    if (std::find(ops.begin(), ops.end(), op) == ops.end()) ops.push_back(op);
}

// Climbs from the source type towards its bases. An unregistered source is assignable only to
// itself.
bool TypeExtensions::IsAssignableFrom(std::type_index to, std::type_index from) {
    if (to == from) return true;
    const TypeDescription* d = TheRegistry().Find(from);
    if (!d) return false;
    // Base chains are acyclic (each step is checked against std::is_base_of), so plain recursion ends.
    return std::any_of(d->bases.begin(), d->bases.end(),
                       [&](std::type_index base) { return IsAssignableFrom(to, base); });
}

bool TypeExtensions::IsPrimitive(std::type_index type) {
    const TypeDescription* d = TheRegistry().Find(type);
    return d && d->kind == Kind::Primitive;
}

bool TypeExtensions::IsEnum(std::type_index type) {
    const TypeDescription* d = TheRegistry().Find(type);
    return d && d->kind == Kind::Enum;
}

// Breadth-first walk up the bases, which puts nearer declarations first. If D has bases B and C,
// both derived from A, the visit order is D, B, C, A, and the second A is skipped through seen, so
// its operators are listed once.
std::vector<TypeExtensions::ConversionOperator> TypeExtensions::Operators(std::type_index type, bool inherited) {
    std::vector<ConversionOperator> out;
    std::vector<std::type_index> pending{type};
    std::vector<std::type_index> seen;
    while (!pending.empty()) {
        const std::type_index current = pending.front();
        pending.erase(pending.begin());
        if (std::find(seen.begin(), seen.end(), current) != seen.end()) continue;
        seen.push_back(current);
        const TypeDescription* d = TheRegistry().Find(current);
        if (!d) continue;
        out.insert(out.end(), d->operators.begin(), d->operators.end());
        if (inherited) pending.insert(pending.end(), d->bases.begin(), d->bases.end());
    }
    return out;
}

bool TypeExtensions::IsCastDefined(std::type_index type, const OperatorSide& baseType, const OperatorSide& derivedType,
                                   bool implicitly, bool lookInBase) {
    const auto ops = Operators(type, lookInBase);
    return std::any_of(ops.begin(), ops.end(), [&](const ConversionOperator& op) {
        return Qualifies(op, implicitly) && IsAssignableFrom(baseType(op), derivedType(op));
    });
}

bool TypeExtensions::HasCastDefined(std::type_index from, std::type_index to, bool implicitly) {
    // One side outside the built-in kinds is enough to search operators. Steps are not chained: if
    // a class declares only ImplicitFrom<float>, float converts to it but int does not, as float
    // is not assignable from int.
    if (!IsPrimitiveOrEnum(from) || !IsPrimitiveOrEnum(to)) {
        // An operator declared by the target that takes the source (or one of its bases)...
        if (IsCastDefined(
                to, [](const ConversionOperator& op) { return op.parameter; },
                [from](const ConversionOperator&) { return from; }, implicitly, false))
            return true;
        // ...or one the source declares or inherits whose result the target accepts.
        return IsCastDefined(
            from, [to](const ConversionOperator&) { return to; },
            [](const ConversionOperator& op) { return op.result; }, implicitly, true);
    }
    return BuiltInCast(from, to, implicitly);
}

bool TypeExtensions::IsCastableTo(std::type_index from, std::type_index to, bool implicitly) {
    // This also settles identical types, so bool to bool succeeds implicitly although rank 0 would
    // be refused by BuiltInCast.
    if (IsAssignableFrom(to, from)) return true;
    return HasCastDefined(from, to, implicitly);
}

std::string TypeExtensions::Name(std::type_index type) {
    if (type == std::type_index(typeid(std::string))) return "std::string";
    if (type == std::type_index(typeid(std::string_view))) return "std::string_view";
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}
