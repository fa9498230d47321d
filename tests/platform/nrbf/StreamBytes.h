#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Writes stream records by hand, field by field as the format's record definitions lay them out,
// so tests can build arrangements our writer never makes.
namespace nrbftest {

class StreamBytes {
public:
    StreamBytes& u8(uint8_t v) {
        bytes_.push_back(char(v));
        return *this;
    }
    StreamBytes& i32(int32_t v) {
        for (int i = 0; i < 4; ++i) u8(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    StreamBytes& i64(uint64_t v) {
        for (int i = 0; i < 8; ++i) u8(uint8_t(v >> (8 * i)));
        return *this;
    }
    StreamBytes& f32(float f) {
        uint32_t b;
        static_assert(sizeof b == sizeof f);
        __builtin_memcpy(&b, &f, 4);
        return i32(int32_t(b));
    }
    StreamBytes& str(std::string_view s) { // length-prefixed string
        uint32_t n = uint32_t(s.size());
        do {
            uint8_t b = n & 0x7f;
            n >>= 7;
            u8(n ? b | 0x80 : b);
        } while (n);
        bytes_.append(s);
        return *this;
    }
    StreamBytes& raw(std::string_view s) {
        bytes_.append(s);
        return *this;
    }

    // Common records.
    StreamBytes& header(int32_t root) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    StreamBytes& library(int32_t id, std::string_view name) { return u8(12).i32(id).str(name); }
    StreamBytes& string(int32_t id, std::string_view s) { return u8(6).i32(id).str(s); }
    StreamBytes& ref(int32_t id) { return u8(9).i32(id); }
    StreamBytes& null() { return u8(10); }
    StreamBytes& nulls256(uint8_t n) { return u8(13).u8(n); }
    StreamBytes& nulls(int32_t n) { return u8(14).i32(n); }
    StreamBytes& end() { return u8(11); }
    // Member names of a class record: count then names.
    StreamBytes& members(std::initializer_list<std::string_view> names) {
        i32(int32_t(names.size()));
        for (auto n : names) str(n);
        return *this;
    }

    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

} // namespace nrbftest
