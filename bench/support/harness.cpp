/*
 * Gives benchmarks their command line, a stopwatch and a report line. timePaired sends the subject
 * and its floor through microseconds, reduces each series with median and returns a Paired, which
 * printRatio prints with its ratio.
 */
#include "bench/support/harness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

Arguments parseArguments(int argc, char** argv, const char* usage) {
    Arguments out;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        // A number counts only when it fills the whole word: "12x" stops at the x and ends in the
        // usage message, as do 0 and 100001.
        const long n = std::strtol(argv[i], &end, 10);
        if (std::strcmp(argv[i], "--short") == 0) {
            out.quick = true;
            out.runs = 1;
        } else if (end != argv[i] && *end == '\0' && n > 0 && n <= 100000) {
            // A number after --short replaces its single run but leaves quick set.
            out.runs = static_cast<int>(n);
        } else {
            std::fprintf(stderr, "usage: %s\n", usage);
            std::exit(2);
        }
    }
    return out;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // For an even count this is the upper of the two middle values: 1, 2, 3, 4 gives 3.
    return values[values.size() / 2];
}

double microseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

Paired timePaired(int runs, const std::function<void()>& reset,
                  const std::function<void()>& subject, const std::function<void()>& floor) {
    std::vector<double> subjects;
    std::vector<double> floors;
    // Without runs both medians are 0, and so is the ratio.
    for (int r = 0; r < runs; ++r) {
        reset();
        subjects.push_back(microseconds(subject));
        reset();
        floors.push_back(microseconds(floor));
    }
    return {median(subjects), median(floors)};
}

void printRatio(const std::string& what, const Paired& figures, const std::string& unit,
                const std::string& floorName, const std::string& goal) {
    std::printf("%-28s %10.1f %s   floor %10.1f %s (%s)   %5.2f x%s%s\n", what.c_str(),
                figures.subject, unit.c_str(), figures.floor, unit.c_str(), floorName.c_str(),
                figures.ratio(), goal.empty() ? "" : "   goal ", goal.c_str());
}

} // namespace bench
