/*
 * Turns an address into its quota key by parsing it without exceptions and rewriting only the IPv6
 * forms.
 */
#include "server/cloud/QuotaAddress.h"

#include <boost/asio/ip/address.hpp>

namespace wd::cloud {

std::string quotaAddress(const std::string& address) {
    boost::system::error_code ec;
    auto parsed = boost::asio::ip::make_address(address, ec);
    if (ec || parsed.is_v4()) return address;
    auto v6 = parsed.to_v6();
    if (v6.is_v4_mapped()) return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
    auto bytes = v6.to_bytes();
    // Bytes 8 to 15 are the host half: 2001:db8:1:2:a::b becomes 2001:db8:1:2::/64.
    for (size_t i = 8; i < bytes.size(); ++i) bytes[i] = 0;
    return boost::asio::ip::address_v6(bytes).to_string() + "/64";
}

} // namespace wd::cloud
