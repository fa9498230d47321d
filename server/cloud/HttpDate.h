#pragma once
#include <cstdint>
#include <string>

namespace wd::cloud {

// "Tue, 05 Mar 2024 14:07:09 GMT": the HTTP date form of a Unix time.
std::string formatHttpDate(int64_t unixSeconds);

} // namespace wd::cloud
