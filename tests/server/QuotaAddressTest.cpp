// One subscriber's IPv6 network counts as one address for the daily quotas, however many
// addresses of it a client uses.
#include "server/cloud/QuotaAddress.h"

#include <gtest/gtest.h>

namespace wd::cloud::test {

TEST(QuotaAddressTest, AnIpv6NetworkCountsAsOneAddress) {
    struct Case {
        const char* address;
        const char* countsAs;
    };
    for (const Case& c : {Case{"203.0.113.9", "203.0.113.9"}, Case{"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
                          Case{"2001:db8:1:2::1", "2001:db8:1:2::/64"}, Case{"2001:DB8:1:3::1", "2001:db8:1:3::/64"},
                          Case{"::ffff:198.51.100.7", "198.51.100.7"}, Case{"::1", "::/64"}, Case{"", ""},
                          Case{"proxy said this", "proxy said this"}}) {
        EXPECT_EQ(quotaAddress(c.address), c.countsAs) << c.address;
    }
}

} // namespace wd::cloud::test
