#pragma once
#include <string>

namespace wd::cloud {

// The address a daily quota counts for. An IPv4 address stands for itself; an IPv6 address for
// its /64 network ("2001:db8:1:2::/64"), which one subscriber gets whole and may spread its
// requests over; an IPv4 address written as IPv6 ("::ffff:192.0.2.7") for the IPv4 one. Text that
// is no address is kept as it is.
std::string quotaAddress(const std::string& address);

} // namespace wd::cloud
