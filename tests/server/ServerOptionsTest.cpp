// The operator's options land in the settings they name, in the units they say.
#include "server/cloud/ServerOptions.h"

#include <gtest/gtest.h>

namespace wd::cloud::test {

TEST(ServerOptionsTest, QuotaOptionsSetTheirOwnQuotaInTheirUnits) {
    std::string error;
    // Each option gets a different number, so a value stored in the wrong setting would show.
    auto o = ServerOptions::parse({"--upload-mib-per-device", "3", "--upload-mib-per-address", "5", "--stored-mib-per-device",
                                   "7", "--signups-per-address", "9", "--upload-reservation-minutes", "2"},
                                  nullptr, &error);
    ASSERT_TRUE(o) << error;
    // Shifting by 20 turns MiB into bytes: 3 becomes 3145728.
    EXPECT_EQ(o->uploadBytesPerDevice, 3LL << 20);
    EXPECT_EQ(o->uploadBytesPerAddress, 5LL << 20);
    EXPECT_EQ(o->storedBytesPerDevice, 7LL << 20);
    EXPECT_EQ(o->signupsPerAddress, 9);
    EXPECT_EQ(o->uploadReservationSeconds, 120);

    for (const char* option : {"--upload-mib-per-device", "--upload-mib-per-address", "--stored-mib-per-device",
                               "--signups-per-address", "--upload-reservation-minutes"}) {
        // Zero is refused like a negative number or a word, so it cannot be used to switch a quota
        // off.
        for (const char* value : {"0", "-1", "lots"})
            EXPECT_FALSE(ServerOptions::parse({option, value}, nullptr, &error)) << option << " " << value;
        // The option is the last argument and has no value after it.
        EXPECT_FALSE(ServerOptions::parse({option}, nullptr, &error)) << option;
    }
}

TEST(ServerOptionsTest, TheSeasonClockRunsOnTheMachinesUnlessAnOffsetIsGiven) {
    std::string error;
    EXPECT_EQ(ServerOptions::parse({}, nullptr, &error)->clockOffsetSeconds, 0);
    // 691200 seconds is eight days ahead; a negative offset is valid and sets the clock back.
    for (auto [value, seconds] : {std::pair{"691200", int64_t(691200)}, std::pair{"-3600", int64_t(-3600)}}) {
        auto o = ServerOptions::parse({"--clock-offset-seconds", value}, nullptr, &error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->clockOffsetSeconds, seconds);
    }
    // A word, a fraction and an offset of more than twelve years are refused, so the range is
    // limited as well as the format.
    for (const char* value : {"soon", "1.5", "400000000"})
        EXPECT_FALSE(ServerOptions::parse({"--clock-offset-seconds", value}, nullptr, &error)) << value;
    EXPECT_FALSE(ServerOptions::parse({"--clock-offset-seconds"}, nullptr, &error));
}

} // namespace wd::cloud::test
