// Times a program from its start to its first painted window (it prints "first-paint" on
// standard output then) and reads its peak memory and the processor time it used (it ends right
// after that paint); tarvelin beside the toolkit's floor: a plain window with a two-item menu
// bar, one 458 x 250 picture and eight lines of the password font.
// `bench_startup [runs]` (10 by default); `--short` runs each once.
#include "bench/support/child_process.h"
#include "bench/support/harness.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Samples {
    std::vector<double> times, cpu, peak;
    int failures = 0;
    void add(const bench::ChildRun& r) {
        if (!r.ok) {
            ++failures;
            return;
        }
        times.push_back(r.markerMs);
        cpu.push_back(r.cpuMs);
        peak.push_back(static_cast<double>(r.peakKb));
    }
};

} // namespace

int main(int argc, char** argv) {
    const bench::Arguments arguments =
        bench::parseArguments(argc, argv, "bench_startup [runs | --short]");
    const int runs = arguments.runs > 0 ? arguments.runs : 10;
    const bench::ProgramHome home("startup");
    const std::string program = (bench::ownFolder() / "tarvelin").string();
    const std::string floor = (bench::ownFolder() / "startup_floor").string();
    const std::vector<std::pair<std::string, std::string>> exitAfterPaint = {
        {"QUORREL_EXIT_AFTER_FIRST_PAINT", "1"}};
    // The two programs by turns, so that a change in the machine's load meets both alike.
    Samples a;
    Samples b;
    for (int i = 0; i < runs; ++i) {
        a.add(bench::runChild(program, home.path(), exitAfterPaint, "first-paint"));
        b.add(bench::runChild(floor, home.path(), exitAfterPaint, "first-paint"));
    }
    std::printf("bench_startup: platform %s, medians of %d run(s); failures %d and %d\n",
                bench::platformName().c_str(), runs, a.failures, b.failures);
    const std::string floorName = "a plain window: two-item menu bar, 458 x 250 picture, 8 lines";
    bench::printRatio("first paint", {bench::median(a.times), bench::median(b.times)}, "ms",
                      floorName);
    bench::printRatio("CPU to the first paint", {bench::median(a.cpu), bench::median(b.cpu)}, "ms",
                      floorName, "<= 1.10 x");
    const double peak = bench::median(a.peak);
    const double floorPeak = bench::median(b.peak);
    std::printf("%-28s %10.0f kB   floor %10.0f kB (%s)   %+6.0f kB   goal <= floor + 1024 kB\n",
                "peak memory", peak, floorPeak, floorName.c_str(), peak - floorPeak);
    return a.failures == 0 && b.failures == 0 ? 0 : 1;
}
