#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orlo {

// ETH amounts are kept in wei (10^-18 ETH), the smallest unit the balances report.
constexpr int kEthDecimals = 18;
constexpr std::int64_t kWeiPerEth = 1'000'000'000'000'000'000;

// Reads a decimal ETH text ("0.5", "12", ".25") into wei. Only digits and one "." are accepted
// (a decimal comma is refused), at most 18 decimals, and the amount must fit in 64 bits.
std::optional<std::int64_t> ParseEthToWei(std::string_view text);

// "0.00043" for 430000000000000 wei: no trailing zeros, "0" for nothing.
std::string WeiToEthText(std::int64_t wei);

} // namespace orlo
