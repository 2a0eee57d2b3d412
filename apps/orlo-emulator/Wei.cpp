/*
 * Converts between decimal ETH text and whole wei in integer arithmetic, so no digit is rounded.
 * Parsing refuses what it cannot represent; formatting accepts any 64-bit amount.
 */
#include "Wei.hpp"

namespace orlo {

std::optional<std::int64_t> ParseEthToWei(std::string_view text) {
    if (text.empty() || text.size() > 64) {
        return std::nullopt;
    }
    const size_t point = text.find('.');
    // Without a point, find gives npos and substr takes the entire text as the whole part.
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if ((whole.empty() && fraction.empty()) || fraction.size() > static_cast<size_t>(kEthDecimals) ||
        fraction.find('.') != std::string_view::npos) {
        return std::nullopt;
    }
    std::int64_t wei = 0;
    auto addDigit = [&wei](char c) {
        if (c < '0' || c > '9') {
            return false;
        }
        return !__builtin_mul_overflow(wei, 10, &wei) && !__builtin_add_overflow(wei, c - '0', &wei);
    };
    for (char c : whole) {
        if (!addDigit(c)) {
            return std::nullopt;
        }
    }
    for (char c : fraction) {
        if (!addDigit(c)) {
            return std::nullopt;
        }
    }
    // Scales up for the decimals not given: "0.5" has left 5 in wei, and 17 more factors of ten
    // make it 500000000000000000. "10" overflows here, as 64 bits end near 9.22 ETH.
    for (size_t i = fraction.size(); i < static_cast<size_t>(kEthDecimals); ++i) {
        if (__builtin_mul_overflow(wei, 10, &wei)) {
            return std::nullopt;
        }
    }
    return wei;
}

std::string WeiToEthText(std::int64_t wei) {
    const bool negative = wei < 0;
    // Negated as unsigned, since the lowest int64 has no positive counterpart.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(wei) : static_cast<std::uint64_t>(wei);
    const std::uint64_t perEth = static_cast<std::uint64_t>(kWeiPerEth);
    std::string text = std::to_string(magnitude / perEth);
    std::string fraction = std::to_string(magnitude % perEth);
    // Restores the leading zeros to_string drops: 430000000000000 has 15 digits and needs three
    // more, or it would read as 0.43.
    fraction.insert(0, static_cast<size_t>(kEthDecimals) - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    if (!fraction.empty()) {
        text += "." + fraction;
    }
    return negative ? "-" + text : text;
}

} // namespace orlo
