#pragma once
#include <string>
#include <string_view>

namespace wd {

// Keeps the UTF-16 units of `name` that are Unicode letters, decimal digits or the space U+0020
// and drops every other unit (so both halves of a surrogate pair go). Input and output are UTF-8;
// used for the file names of custom levels and replays.
std::string CorrectName(std::string_view name);

// The same on UTF-16 text.
std::u16string CorrectName(std::u16string_view name);

} // namespace wd
