/*
 * Rounds a bit count to the two decimals the user sees, then derives both the verdict and the
 * guessing time from that rounded value, so the words and the printed figure agree. verdictLines
 * ties the steps together: bitsAsPrinted first, then verdictOf and guessingTime on its result. No
 * state is kept between calls.
 */
#include "generator/strength/strength_verdict.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {
constexpr double kSecondsPerYear = 365.25 * 86400.0;

// "N unit" or "N units".
std::string counted(double amount, const char* unit) {
    // Rounding comes before the singular test, so 1.4 gives "1 minute" and 1.5 gives "2 minutes".
    const double n = std::round(amount);
    char text[48];
    std::snprintf(text, sizeof text, "%.0f %s%s", n, unit, n == 1.0 ? "" : "s");
    return text;
}
} // namespace

double bitsAsPrinted(double bits) {
    // The shortest text that rounds as "%.2f" does, read back; no locale's decimal comma.
    std::array<char, 32> text{};
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), bits, std::chars_format::fixed, 2);
    double printed = 0.0;
    std::from_chars(text.data(), written.ptr, printed);
    return printed;
}

Verdict verdictOf(double bits) {
    // 39.996 prints as 40.00, so it is judged weak, not poor; comparing the raw bits would
    // contradict the printed figure.
    const double w = bitsAsPrinted(bits);
    if (w < kWeakBits) {
        return Verdict::poor;
    }
    if (w < kGoodBits) {
        return Verdict::weak;
    }
    return w < kExcellentBits ? Verdict::good : Verdict::excellent;
}

const char* verdictWord(Verdict verdict) {
    switch (verdict) {
    case Verdict::poor:
        return "poor";
    case Verdict::weak:
        return "weak";
    case Verdict::good:
        return "good";
    case Verdict::excellent:
        return "excellent";
    }
    return "poor";
}

std::string guessingTime(double seconds) {
    if (seconds < 1.0) {
        return "under a second";
    }
    if (seconds < 60.0) {
        return counted(seconds, "second");
    }
    if (seconds < 3600.0) {
        return counted(seconds / 60.0, "minute");
    }
    if (seconds < 86400.0) {
        return counted(seconds / 3600.0, "hour");
    }
    // 365 days is already 0.9993 of the longer year used below, which rounds to 1, so "0 years"
    // cannot appear.
    if (seconds < 365.0 * 86400.0) {
        return counted(seconds / 86400.0, "day");
    }
    const double years = seconds / kSecondsPerYear;
    if (years < 1e6) {
        return counted(years, "year");
    }
    char text[48];
    std::snprintf(text, sizeof text, "%.1e years", years);
    return text;
}

std::string verdictLines(double mostLikelyBits) {
    const double w = bitsAsPrinted(mostLikelyBits);
    char text[160];
    // For w = 40, 2^40 / 10^10 is about 110 seconds, which reads "2 minutes".
    std::snprintf(text, sizeof text,
                  "verdict: %s\noffline guessing: 2^%.2f guesses take %s at 10^10 a second\n",
                  verdictWord(verdictOf(w)), w,
                  guessingTime(std::exp2(w) / kGuessesPerSecond).c_str());
    return text;
}
