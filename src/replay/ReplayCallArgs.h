#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The argument of a recorded call that takes a name and some numbers (an effect at a place, a
// sound at a volume), written as one text "name|1.5|-2|0" so any copy of the game reads it.
namespace ReplayCallArgs {

std::string join(const std::string& name, std::initializer_list<float> numbers);
struct Parsed {
    std::string name;
    std::vector<float> numbers;
};
// Nothing when the text is not such an argument or has fewer than `count` numbers.
std::optional<Parsed> split(std::string_view text, size_t count);

} // namespace ReplayCallArgs
