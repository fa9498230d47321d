/*
 * Trims a player's name, counts its code points and refuses one that is empty or outside the
 * allowed length, which is measured only after trimming.
 */
#include "server/cloud/PlayerName.h"

#include "server/cloud/ApiError.h"

namespace wd::cloud {

namespace {
// The spaces a name may be typed with at its ends: ASCII space, no-break space, ideographic space.
size_t spaceAt(const std::string& s, size_t at) {
    if (s.compare(at, 1, " ") == 0) return 1;
    if (s.compare(at, 2, "\xC2\xA0") == 0) return 2;
    if (s.compare(at, 3, "\xE3\x80\x80") == 0) return 3;
    return 0;
}
size_t spaceEndingAt(const std::string& s, size_t end) {
    // The length found must equal the length tried: in "a b" a one-byte space stands two bytes
    // before the end, and as 1 is not 2 the b is kept.
    for (size_t n : {size_t(1), size_t(2), size_t(3)})
        if (end >= n && spaceAt(s, end - n) == n) return n;
    return 0;
}
} // namespace

std::string PlayerName::trimmed(const std::string& name) {
    size_t begin = 0, end = name.size();
    while (begin < end)
        if (size_t n = spaceAt(name, begin)) begin += n;
        else break;
    while (end > begin)
        if (size_t n = spaceEndingAt(name, end)) end -= n;
        else break;
    return name.substr(begin, end - begin);
}

size_t PlayerName::characters(const std::string& utf8) {
    size_t count = 0;
    // Bytes of the form 10xxxxxx continue a character and are skipped, so the two bytes of "é"
    // count as one.
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

std::string PlayerName::require(const std::string& name) {
    std::string t = trimmed(name);
    size_t n = characters(t);
    if (n == 0) throw ApiError(400, "Your name can't be empty");
    if (n < kMinCharacters || n > kMaxCharacters) throw ApiError(400, "A name has 3 to 20 characters");
    return t;
}

} // namespace wd::cloud
