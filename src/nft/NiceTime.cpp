#include "nft/NiceTime.hpp"

#include <cstdlib>

namespace Vantor {

namespace {

// "D2": at least two digits, a minus sign in front of them.
std::string D2(int value) {
    std::string digits = std::to_string(std::abs(value));
    if (digits.size() < 2) digits.insert(0, "0");
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

std::string NiceTime::HoursMinutes(platform::TimeSpan span) {
    return std::to_string(span.Hours()) + "h:" + D2(span.Minutes()) + "m";
}

std::string NiceTime::HoursMinutesSeconds(platform::TimeSpan span) {
    return std::to_string(span.Hours()) + "h:" + D2(span.Minutes()) + "m:" + D2(span.Seconds()) +
           "s";
}

}  // namespace Vantor
