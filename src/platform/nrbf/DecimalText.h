#pragma once
#include <string>
#include <string_view>

namespace wd::nrbf {

// A Decimal is stored as its text, and other copies of the game read it back as an invariant
// number: white space, one sign before or after, digits with "," between groups, one "." and
// digits, no exponent; its value, rounded to 29 digits, at most 79228162514264337593543950335 in
// magnitude. Empty when `text` is such a number, else why not.
std::string decimalTextProblem(std::string_view text);

} // namespace wd::nrbf
