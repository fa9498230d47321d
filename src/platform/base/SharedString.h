#pragma once
#include <compare>
#include <concepts>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace wd {

// Immutable text whose copies share one buffer. A file may refer to one string from a million
// places; each place keeps a handle to the one text instead of its own copy. The empty text holds
// no buffer at all. A file's null string is `null()`: it reads as "" but stays null when written.
class SharedString {
public:
    SharedString() = default;
    static SharedString null() {
        SharedString s;
        s.text_ = nullText();
        return s;
    }
    bool isNull() const { return text_ == nullText(); }
    SharedString(std::string text) : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
    SharedString(const char* text) : SharedString(std::string(text)) {}
    explicit SharedString(std::string_view text) : SharedString(std::string(text)) {}

    const std::string& str() const { return text_ ? *text_ : emptyText(); }
    operator const std::string&() const { return str(); }
    std::string_view view() const { return str(); }
    const char* c_str() const { return str().c_str(); }
    size_t size() const { return str().size(); }
    bool empty() const { return str().empty(); }
    // True when both handles hold the very same buffer.
    bool sharesWith(const SharedString& other) const { return text_ == other.text_; }

    friend bool operator==(const SharedString& a, const SharedString& b) {
        return a.text_ == b.text_ || (a.isNull() == b.isNull() && a.str() == b.str());
    }
    friend std::strong_ordering operator<=>(const SharedString& a, const SharedString& b) { return a.str() <=> b.str(); }
    template <class T>
    requires(std::convertible_to<const T&, std::string_view> && !std::same_as<T, SharedString>) friend bool
    operator==(const SharedString& a, const T& b) {
        return a.view() == std::string_view(b);
    }
    friend std::ostream& operator<<(std::ostream& out, const SharedString& s) { return out << s.str(); }

private:
    static const std::string& emptyText() {
        static const std::string empty;
        return empty;
    }
    static const std::shared_ptr<const std::string>& nullText() {
        static const auto null = std::make_shared<const std::string>();
        return null;
    }
    std::shared_ptr<const std::string> text_;
};

} // namespace wd
