#pragma once

#include <chrono>
#include <string>

namespace orlo {

// "Sun, 06 Nov 1994 08:49:37 GMT", the form public web servers put in their "date" header.
// Day and month names are fixed English, whatever the process locale says.
std::string HttpDate(std::chrono::system_clock::time_point when);

// "2024-03-01T12:30:05.250Z", the form the service uses for created_at and the order times.
std::string IsoTimestamp(std::chrono::system_clock::time_point when);

} // namespace orlo
