/*
 * Compares the library's currency formatter with a plain reference version on the same amounts.
 * The amounts are generated once and walked in a circle, so both benchmarks see identical input. A
 * third run keeps to small, common magnitudes.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ui/Utilities.hpp"

namespace {

// Coin amounts from below 1 up to the top of the double range, evenly spread in magnitude.
const std::vector<double>& Amounts() {
    // Built on the first call, which each benchmark makes before its timed loop. The fixed seed
    // repeats the same amounts in every run.
    static const std::vector<double> amounts = [] {
        std::mt19937_64 gen(42);
        std::uniform_real_distribution<double> exponent(-1.0, 308.0);
        std::vector<double> values(4096);
        for (double& v : values) v = std::pow(10.0, exponent(gen));
        return values;
    }();
    return amounts;
}

// The straightforward way: scan the table from the top, parse the divisor, snprintf, then put in
// the digit group commas.
std::string NaiveCurrencyFormat(double value) {
    const auto& pairs = Utilities::SuffixPairList();
    // From 1e16 up a double has no fraction left, so rounding to hundredths is skipped.
    double rounded = std::fabs(value) < 1e16 ? std::nearbyint(value * 100.0) / 100.0 : value;
    double magnitude = std::log10(value);
    for (const auto& pair : pairs) {
        // The negated test also skips when magnitude is NaN, so a negative value falls through to
        // "0".
        if (!(pair.DecimalValue <= magnitude)) continue;
        // Exactly 1000 still prints as a plain integer without a suffix.
        if (!(rounded > 1000.0)) return std::to_string(static_cast<int>(std::nearbyint(rounded)));
        double divisor = std::strtod(("1e" + std::to_string(pair.DecimalValue)).c_str(), nullptr);
        char buffer[64];
        int length = std::snprintf(buffer, sizeof buffer, "%.2f", rounded / divisor);
        std::string digits(buffer, static_cast<std::size_t>(length));
        std::size_t point = digits.find('.');
        // Works leftwards from the decimal point: 1234567.00 becomes 1234,567.00, then
        // 1,234,567.00. Three digits or fewer get no comma.
        for (std::size_t i = point; i > 3; i -= 3) digits.insert(i - 3, ",");
        return digits + " " + pair.SuffixName;
    }
    return "0";
}

void BM_NiceCurrencyFormat(benchmark::State& state) {
    const auto& amounts = Amounts();
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index and relies on there being exactly 4096 amounts.
        std::string text = Utilities::NiceCurrencyFormat(amounts[i++ & 4095], 2);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_NiceCurrencyFormat);

void BM_NaiveCurrencyFormat(benchmark::State& state) {
    const auto& amounts = Amounts();
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = NaiveCurrencyFormat(amounts[i++ & 4095]);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_NaiveCurrencyFormat);

// The coin label's everyday range: thousands to trillions.
void BM_NiceCurrencyFormatEveryday(benchmark::State& state) {
    std::vector<double> amounts;
    // Gives twelve amounts, from about 1234.57 to 1.23e14.
    for (int p = 3; p < 15; ++p) amounts.push_back(1.2345678 * std::pow(10.0, p));
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = Utilities::NiceCurrencyFormat(amounts[i++ % amounts.size()], 2);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_NiceCurrencyFormatEveryday);

}  // namespace

BENCHMARK_MAIN();
