// Bytes as text and back, for formats that carry a file inside a text.
#include <gtest/gtest.h>

#include "platform/base/Base64.h"

namespace {

TEST(Base64, EncodesAndDecodesTheStandardExamplesAndEveryByte) {
    // One leftover byte ends in "==", two end in "=", and a multiple of three needs no padding.
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(wd::Base64::encode(c.bytes), c.text);
        EXPECT_EQ(wd::Base64::decode(c.text), std::string(c.bytes));
    }
    std::string all;
    // The values include zero, so the result has to be carried by length and not by a terminator.
    for (int i = 0; i < 256; ++i) all += char(i);
    EXPECT_EQ(wd::Base64::decode(wd::Base64::encode(all)), all);
}

TEST(Base64, RefusesWhatIsNotSuchAText) {
    // Wrong length, misplaced padding, text after padding, a foreign character and a space.
    for (const char* bad : {"Zg=", "Z===", "=Zm9", "Zg==Zm9v", "Zm9v!A==", "Zm 9"}) EXPECT_FALSE(wd::Base64::decode(bad)) << bad;
}

} // namespace
