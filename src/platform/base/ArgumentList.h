#pragma once
#include <climits>
#include <string>
#include <vector>

namespace wd {

// Walks the arguments of a command line for the programs' option parsers:
//   for (ArgumentList args(list); args.next();) { if (args.current() == "--x" && args.value(v)) ... }
class ArgumentList {
public:
    explicit ArgumentList(const std::vector<std::string>& args) : args_(args) {}

    // Moves to the next argument; false past the last one.
    bool next() { return ++index_ < args_.size(); }
    const std::string& current() const { return args_[index_]; }
    // Takes the argument after the current option as its value; false when there is none.
    bool value(std::string& out) {
        if (index_ + 1 >= args_.size()) return false;
        out = args_[++index_];
        return true;
    }
    // Takes the next argument as an optional value, unless it is another option.
    bool optionalValue(std::string& out) {
        if (index_ + 1 >= args_.size() || args_[index_ + 1].rfind("--", 0) == 0) return false;
        return value(out);
    }

    // A whole decimal number within [lo, hi], nothing else in the text.
    static bool parseInt(const std::string& text, int& out, int lo = INT_MIN, int hi = INT_MAX);

private:
    const std::vector<std::string>& args_;
    size_t index_ = size_t(-1);
};

} // namespace wd
