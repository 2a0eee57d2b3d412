#pragma once

#include <stdexcept>
#include <string>

namespace orlo {

// A refusal with the HTTP status the service answers it with; the routes turn it into a JSON
// error body.
class ApiError : public std::runtime_error {
public:
    ApiError(int status, const std::string& message) : std::runtime_error(message), _status(status) {}
    int Status() const { return _status; }

private:
    int _status;
};

} // namespace orlo
