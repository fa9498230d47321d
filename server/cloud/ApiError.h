#pragma once
#include <stdexcept>
#include <string>

namespace wd::cloud {

// A refused or failed request: the HTTP status and the message the client sees.
class ApiError : public std::runtime_error {
public:
    ApiError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

} // namespace wd::cloud
