/*
 * Turns bytes into padded base64 text and back, four characters for three bytes. Both directions
 * pack a group into one 24-bit number and cut it up again. Decoding uses a table built at compile
 * time from the encoding alphabet, so the two cannot disagree.
 */
#include "platform/base/Base64.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace wd {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> reverseAlphabet() {
    std::array<int8_t, 256> table{};
    // -1 marks a byte outside the alphabet. '=' keeps it too, so padding in a wrong place fails
    // the lookup.
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[uint8_t(kAlphabet[i])] = int8_t(i);
    return table;
}
constexpr std::array<int8_t, 256> kReverse = reverseAlphabet();
} // namespace

std::string Base64::encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (n > 1) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (n > 2) v |= uint32_t(uint8_t(bytes[i + 2]));
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        // A single leftover byte "f" (0x66) gives the digits 25 and 32 and then two pads: "Zg==".
        out += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        out += n > 2 ? kAlphabet[v & 63] : '=';
    }
    return out;
}

std::optional<std::string> Base64::decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Only the last group may be padded: "Zg==" gives 2, "Zm8=" gives 1, while "Zg=x" gives 0
        // and is then refused at its '='.
        const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            const int digit = k >= size_t(4 - pad) ? 0 : kReverse[uint8_t(text[i + k])];
            if (digit < 0) return std::nullopt;
            v = v << 6 | uint32_t(digit);
        }
        out += char(v >> 16);
        if (pad < 2) out += char(v >> 8 & 255);
        if (pad < 1) out += char(v & 255);
    }
    return out;
}

} // namespace wd
