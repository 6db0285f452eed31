#pragma once
// A chi-square test of counts against the shares expected of them, for the tests of the
// system's random draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

// The chi-square statistic of the counts against a uniform spread over n outcomes, and the
// value it passes only once in about a million trials (Wilson and Hilferty's approximation
// with z = 4.75).
struct ChiSquare {
    double statistic;
    double limit;
};

// The same against shares of the whole (summing to 1); outcomes with no share are left out.
inline ChiSquare chiSquare(const std::vector<uint64_t>& counts, const std::vector<double>& shares) {
    uint64_t total = 0;
    for (const uint64_t c : counts) {
        total += c;
    }
    double statistic = 0;
    std::size_t outcomes = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (shares[i] == 0) {
            EXPECT_EQ(counts[i], 0u) << "outcome " << i;
            continue;
        }
        const double expected = shares[i] * static_cast<double>(total);
        const double d = static_cast<double>(counts[i]) - expected;
        statistic += d * d / expected;
        ++outcomes;
    }
    const double df = static_cast<double>(outcomes - 1);
    const double h = 2.0 / (9.0 * df);
    return {statistic, df * std::pow(1.0 - h + 4.75 * std::sqrt(h), 3.0)};
}

inline ChiSquare chiSquare(const std::vector<uint64_t>& counts) {
    return chiSquare(counts, std::vector<double>(counts.size(), 1.0 / counts.size()));
}
