// NumberText: floating-point numbers to text and back, the same on every standard library we build
// with (the browser's has no floating-point to_chars/from_chars). Text comes from {fmt}'s shortest
// round-trip digits, reading from fast_float; integers keep using <charconv>, which every library has.
#pragma once

#include <charconv>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

// Reads a number the way std::from_chars does: no leading "+", no blanks, "inf"/"nan" allowed, the
// general format. A value that overflows to infinity or underflows to zero from non-zero digits is
// result_out_of_range, with ptr still past the number.
std::from_chars_result ParseFloating(const char* first, const char* last, float& value);
std::from_chars_result ParseFloating(const char* first, const char* last, double& value);

// One from_chars for every number type: floating point through ParseFloating, integers as they are.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T>)
        return ParseFloating(first, last, value);
    else
        return std::from_chars(first, last, value);
}

// The fewest digits that read back as the same value, in fixed notation (never an exponent):
// 0.1f -> "0.1", 1e20f -> "100000000000000000000", -2.5 -> "-2.5". "inf", "-inf" and "nan" as such.
std::string ShortestFixed(float value);
std::string ShortestFixed(double value);

}  // namespace engine
