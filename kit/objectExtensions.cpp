// objectExtensions: the tagged value texts and the number conversions of loosely typed values.
#include "kit/objectExtensions.h"

#include <cstdint>
#include <unordered_map>

#include "engine/Log.h"

namespace {

using TextForm = std::function<std::string(const std::any&)>;

// The key is the exact type T, so the cast inside the stored function matches whatever ToText
// looks up under that key. The cast value has static type T, which picks the ToText template over
// the std::any overload and keeps the lookup from calling itself.
template <class T>
void AddForm(std::unordered_map<std::type_index, TextForm>& forms) {
    forms[typeid(T)] = [](const std::any& o) { return objectExtensions::ToText(std::any_cast<const T&>(o)); };
}

// The table is a function-local static filled on the first call, so a registration that runs
// during static initialisation still finds the built-in forms in place.
std::unordered_map<std::type_index, TextForm>& TextForms() {
    static std::unordered_map<std::type_index, TextForm> forms = [] {
        std::unordered_map<std::type_index, TextForm> f;
        AddForm<bool>(f);
        AddForm<char>(f);
        AddForm<wchar_t>(f);
        AddForm<char8_t>(f);
        AddForm<char16_t>(f);
        AddForm<char32_t>(f);
        AddForm<signed char>(f);
        AddForm<unsigned char>(f);
        AddForm<short>(f);
        AddForm<unsigned short>(f);
        AddForm<int>(f);
        AddForm<unsigned int>(f);
        AddForm<long>(f);
        AddForm<unsigned long>(f);
        AddForm<long long>(f);
        AddForm<unsigned long long>(f);
        AddForm<float>(f);
        AddForm<double>(f);
        AddForm<long double>(f);
        AddForm<std::string>(f);
        AddForm<std::string_view>(f);
        return f;
    }();
    return forms;
}

}  // namespace

bool objectExtensions::IsNone(const std::any& o) {
    if (!o.has_value() || o.type() == typeid(std::nullptr_t)) return true;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. It matches
    // the exact type, so const char* and char* need a test each.
    if (const auto* c = std::any_cast<const char*>(&o)) return *c == nullptr;
    if (const auto* c = std::any_cast<char*>(&o)) return *c == nullptr;
    return false;
}

namespace {

// The integer 0 that every failed number read gives, whatever its tag.
std::any FailedNumber(const char* what, std::string_view rest) {
    engine::Log::Error(std::string(what) + " value '" + std::string(rest) +
                       "' was not recognized by the parser, returning 0.");
    // The result holds an int even for the f and d tags: "fabc" gives int 0, and any_cast<float>
    // on it would throw.
    return std::any(0);
}

// Matches the exact type and leaves out untouched on a mismatch, so calls can be chained with ||.
// Integers beyond 2^53 may be rounded when they become a double.
template <class T>
bool TryNumber(const std::any& o, double& out) {
    if (o.type() != typeid(T)) return false;
    out = static_cast<double>(std::any_cast<T>(o));
    return true;
}

}  // namespace

void objectExtensions::RegisterTextForm(std::type_index type, std::function<std::string(const std::any&)> text) {
    TextForms()[type] = std::move(text);
}

// On false, out keeps its old value. A null C string counts as no text here, which spares callers
// a separate null test.
bool objectExtensions::TryGetText(const std::any& o, std::string& out) {
    if (const auto* s = std::any_cast<std::string>(&o)) {
        out = *s;
        return true;
    }
    if (const auto* v = std::any_cast<std::string_view>(&o)) {
        out = std::string(*v);
        return true;
    }
    const char* c = nullptr;
    if (const auto* p = std::any_cast<const char*>(&o))
        c = *p;
    else if (const auto* q = std::any_cast<char*>(&o))
        c = *q;
    else
        return false;
    if (!c) return false;
    out = c;
    return true;
}

// The order matters: none is settled first, then texts are copied directly, so a form registered
// for a text type is not consulted. The table comes next, and the type's name is the last resort.
std::string objectExtensions::ToText(const std::any& o) {
    if (IsNone(o)) return std::string();
    std::string text;
    if (TryGetText(o, text)) return text;
    const auto& forms = TextForms();
    const auto it = forms.find(o.type());
    if (it != forms.end()) return it->second(o);
    return TypeExtensions::Name(o.type());
}

int objectExtensions::ToInt(const std::any& o) {
    // ToText turns none into "", so without this test none would reach the parser as an empty text
    // instead of throwing.
    if (IsNone(o)) throw std::invalid_argument("objectExtensions::ToInt: the value is none and has no text to parse");
    // Numbers take the detour through text too: a float 2.5 becomes "2.5", which is no integer, so
    // it logs and gives 0 rather than being cut to 2. A bool becomes "True" or "False" and ends
    // the same way.
    const std::string text = ToText(o);
    if (const auto value = KitCulture::ParseInt(text)) return *value;
    engine::Log::Error("Object '" + text + "' could not be parsed, returning 0.");
    return 0;
}

double objectExtensions::ToDouble(const std::any& o) {
    if (IsNone(o)) return 0.0;
    // bool is missing from the number chain below, so it has to be answered here.
    if (const auto* b = std::any_cast<bool>(&o)) return *b ? 1.0 : 0.0;
    std::string text;
    if (TryGetText(o, text)) {
        if (const auto value = KitCulture::ParseDouble(text)) return *value;
        // Unlike ToInt, a text that doesn't parse throws here instead of giving 0.
        throw std::invalid_argument("objectExtensions::ToDouble: the text '" + text + "' is not a number");
    }
    double out = 0.0;
    // The chain stops at the first matching type. Plain char is a type of its own beside signed
    // and unsigned char and isn't listed, so a char holding '7' falls through to the throw, as do
    // the wide characters.
    if (TryNumber<signed char>(o, out) || TryNumber<unsigned char>(o, out) || TryNumber<short>(o, out) ||
        TryNumber<unsigned short>(o, out) || TryNumber<int>(o, out) || TryNumber<unsigned int>(o, out) ||
        TryNumber<long>(o, out) || TryNumber<unsigned long>(o, out) || TryNumber<long long>(o, out) ||
        TryNumber<unsigned long long>(o, out) || TryNumber<float>(o, out) || TryNumber<double>(o, out) ||
        TryNumber<long double>(o, out))
        return out;
    throw std::invalid_argument("objectExtensions::ToDouble: a value of kind '" + TypeExtensions::Name(o.type()) +
                                "' cannot be converted to a double");
}

// The tests match exact types, with no widening between them: int 5 gives "i5", while a long long
// 5 gets no number tag and ends in the e branch.
std::string objectExtensions::JsonSerialize(const std::any& o) {
    if (IsNone(o)) return "n";
    if (const auto* i = std::any_cast<std::int32_t>(&o)) return "i" + KitCulture::Format(*i);
    if (const auto* f = std::any_cast<float>(&o)) return "f" + KitCulture::Format(*f);
    if (const auto* d = std::any_cast<double>(&o)) return "d" + KitCulture::Format(*d);
    std::string text;
    if (TryGetText(o, text)) return "s" + text;
    if (const auto* b = std::any_cast<bool>(&o)) return "b" + KitCulture::Format(*b);
    engine::Log::Error("error: object is not a serializable type '" + TypeExtensions::Name(o.type()) +
                       "', add it to the type check ifs.");
    // The type is lost on this path: a long long 7 is stored as "e7" and reads back as the text
    // "7".
    return "e" + ToText(o);
}

std::any objectExtensions::JsonDeserialize(std::string_view s) {
    // Must come before front(), which needs at least one character. The result is an empty text,
    // not none.
    if (s.empty()) return std::any(std::string());
    const char tag = s.front();
    const std::string_view rest = s.substr(1);
    switch (tag) {
        case 'n':
            // What follows the n is not looked at.
            return std::any();
        case 'i':
            if (const auto v = KitCulture::ParseInt(rest)) return std::any(*v);
            return FailedNumber("Integer", rest);
        case 'f':
            if (const auto v = KitCulture::ParseFloat(rest)) return std::any(*v);
            return FailedNumber("Float", rest);
        case 'd':
            if (const auto v = KitCulture::ParseDouble(rest)) return std::any(*v);
            return FailedNumber("Double", rest);
        case 's':
            // The text is copied, so the result doesn't depend on the buffer behind s. Values
            // stored from a string_view or C string also come back as std::string.
            return std::any(std::string(rest));
        case 'b':
            if (const auto v = KitCulture::ParseBool(rest)) return std::any(*v);
            throw std::invalid_argument("objectExtensions::JsonDeserialize: '" + std::string(rest) +
                                        "' is not a boolean (True or False)");
        case 'e':
            engine::Log::Error(
                "error: object was not a serializable type when it was serialized, check the other related error "
                "for the solution.");
            return std::any(std::string(rest));
        default:
            engine::Log::Error("error: object serialized type '" + std::string(1, tag) +
                               "' was not recongnized, did you forget to add it to the type check ifs?");
            // The first character is kept because it may be part of the text: "xyz" comes back as
            // "xyz", and serializing that gives "sxyz".
            return std::any(std::string(s));
    }
}
