#pragma once
#include <cstdint>
#include <string>

namespace wd {

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int64_t roundHalfEven(double x);

// The game's number texts.
class NumberExtension {
public:
    // At least three digits: 7 -> "007", 42 -> "042", 123 -> "123"; negatives keep their sign.
    static std::string Mordify000Number(int64_t n);
    // Nearest integer, halves to even.
    static int64_t Round(double x) { return roundHalfEven(x); }
    // Digits in groups of three separated by ".": 1234567 -> "1.234.567".
    static std::string ToDotNumber(int64_t n);
};

} // namespace wd
