#pragma once
// The benchmarks' one harness: their command line, timing, medians of runs taken by turns with
// their floors, and the line that prints a figure beside its floor and the ratio.
#include <functional>
#include <string>
#include <vector>

namespace bench {

// `--short` (one run of each figure, for CI) or a number of runs; anything else prints the
// usage on standard error and ends the process with 2.
struct Arguments {
    bool quick = false;
    int runs = 0; // 0 when none was given: the benchmark's own number
};
Arguments parseArguments(int argc, char** argv, const char* usage);

double median(std::vector<double> values);

// The wall-clock time that `work` takes, in microseconds.
double microseconds(const std::function<void()>& work);

struct Paired {
    double subject = 0;
    double floor = 0;
    double ratio() const { return floor > 0 ? subject / floor : 0; }
};
// Times `subject` and `floor` by turns, each after `reset` (not timed), so that a change in
// the machine's load meets both alike; the medians, in microseconds.
Paired timePaired(int runs, const std::function<void()>& reset,
                  const std::function<void()>& subject, const std::function<void()>& floor);

// One figure beside its floor: "<what> <subject> <unit>   floor <floor> <unit> (<floor's
// name>)   <ratio> x", with the goal when one is given.
void printRatio(const std::string& what, const Paired& figures, const std::string& unit,
                const std::string& floorName, const std::string& goal = {});

} // namespace bench
