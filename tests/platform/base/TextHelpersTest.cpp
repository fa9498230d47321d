/*
 * Pins down two text helpers with inputs and expected outputs. One reduces a name to letters,
 * digits and plain spaces, judging each UTF-16 unit by itself; the other rounds doubles to
 * integers and writes integers zero-padded or with dots between thousands.
 */
#include "platform/base/CorrectName.h"
#include "platform/base/NumberExtension.h"

#include <gtest/gtest.h>

using namespace wd;

TEST(CorrectName, KeepsLettersDigitsAndSpacesOfAnyScript) {
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"My Level 2", "My Level 2"},
        {"Stairs!?/\\..:*", "Stairs"},
        {"../../etc/passwd", "etcpasswd"},
        {"Уровень 1", "Уровень 1"},               // Cyrillic letters
        {"関卡 三", "関卡 三"},                   // CJK letters
        {"مرحلة٣", "مرحلة٣"},                     // Arabic letters and an Arabic-Indic digit
        {"tab\there\nnewline", "tabherenewline"}, // control characters go, so does the tab
        {"a\u00A0b", "ab"},                       // only U+0020 counts as space
        {"x\U0001D400y", "xy"},                   // a supplementary letter is a surrogate pair: both halves go
        {"fun😀ny", "funny"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CorrectName(std::string_view(c.input)), c.expected) << c.input;
}

TEST(CorrectName, WorksOnUtf16UnitsDirectly) {
    std::u16string lone = u"a";
    lone.push_back(char16_t(0xD800)); // an unpaired high surrogate
    lone += u"b1";
    EXPECT_EQ(CorrectName(std::u16string_view(lone)), u"ab1");
}

TEST(NumberExtension, RoundsHalvesToEven) {
    struct Case {
        double in;
        int64_t out;
    };
    // Ties go to the even neighbour, so 1.5 and 2.5 both give 2, while 2.5001 is no tie and gives
    // 3. The last case needs more than 32 bits in the result.
    const Case cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},    {3.5, 4},    {-0.5, 0},
                          {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {1e12 + 0.5, 1000000000000}};
    for (const Case& c : cases) EXPECT_EQ(NumberExtension::Round(c.in), c.out) << c.in;
}

TEST(NumberExtension, NumberTexts) {
    EXPECT_EQ(NumberExtension::Mordify000Number(7), "007");
    EXPECT_EQ(NumberExtension::Mordify000Number(42), "042");
    EXPECT_EQ(NumberExtension::Mordify000Number(123), "123");
    // Three digits are a minimum width, not a limit: longer numbers are not cut.
    EXPECT_EQ(NumberExtension::Mordify000Number(12345), "12345");
    EXPECT_EQ(NumberExtension::Mordify000Number(0), "000");
    EXPECT_EQ(NumberExtension::ToDotNumber(0), "0");
    EXPECT_EQ(NumberExtension::ToDotNumber(999), "999");
    EXPECT_EQ(NumberExtension::ToDotNumber(1000), "1.000");
    EXPECT_EQ(NumberExtension::ToDotNumber(1234567), "1.234.567");
    EXPECT_EQ(NumberExtension::ToDotNumber(-1234567), "-1.234.567");
    // The smallest value has no positive counterpart in int64_t, so negating it to get its digits
    // would overflow.
    EXPECT_EQ(NumberExtension::ToDotNumber(INT64_MIN), "-9.223.372.036.854.775.808");
}
