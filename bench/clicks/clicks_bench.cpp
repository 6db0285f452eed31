// A click on the safe beside its floor, a plain toolkit window that draws eight new passwords
// per click and repaints the panel. Each program runs in a process of its own and is clicked
// from inside (the same driver for both): 10,000 clicks 2 ms apart for the processor time of
// a click, and 10,000 clicks in a burst (five a millisecond, faster than the classic generator
// can answer, since it waits for a new millisecond before each batch) for the growth of peak
// memory over them.
//
// bench_clicks [runs | --short]: the medians of `runs` paired runs (3 by default); --short runs
// each once with 1,000 clicks. On the offscreen platform without a display; under Xvfb with
// DISPLAY set.
#include "bench/support/child_process.h"
#include "bench/support/harness.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Clicked {
    bool ok = false;
    double cpuUsPerClick = 0;
    double peakGrowthKb = 0;
};

Clicked clickRun(const std::string& program, const bench::ProgramHome& home, long clicks,
                 long gapMicroseconds) {
    const bench::ChildRun run =
        bench::runChild(program, home.path(),
                        {{"QUORREL_CLICKS", std::to_string(clicks)},
                         {"QUORREL_CLICK_GAP_US", std::to_string(gapMicroseconds)}},
                        "clicks ");
    long done = 0;
    long batches = 0;
    long long cpuNs = 0;
    long before = 0;
    long after = 0;
    Clicked out;
    if (std::sscanf(run.output.c_str(),
                    "clicks %ld batches %ld cpu-ns-per-click %lld peak-kb-before %ld "
                    "peak-kb-after %ld",
                    &done, &batches, &cpuNs, &before, &after) != 5) {
        return out;
    }
    out.ok = run.ok && done == clicks && batches == clicks;
    out.cpuUsPerClick = static_cast<double>(cpuNs) / 1000.0;
    out.peakGrowthKb = static_cast<double>(after - before);
    return out;
}

struct Series {
    std::vector<double> cpu;
    std::vector<double> growth;
    int failures = 0;
    void add(const Clicked& c) {
        if (!c.ok) {
            ++failures;
            return;
        }
        cpu.push_back(c.cpuUsPerClick);
        growth.push_back(c.peakGrowthKb);
    }
};

} // namespace

int main(int argc, char** argv) {
    const bench::Arguments arguments =
        bench::parseArguments(argc, argv, "bench_clicks [runs | --short]");
    const int runs = arguments.runs > 0 ? arguments.runs : 3;
    const long clicks = arguments.quick ? 1000 : 10000;
    const bench::ProgramHome home("clicks");
    const std::string program = (bench::ownFolder() / "clicks_program").string();
    const std::string floor = (bench::ownFolder() / "clicks_floor").string();

    Series pacedProgram, pacedFloor, burstProgram, burstFloor;
    for (int r = 0; r < runs; ++r) {
        pacedProgram.add(clickRun(program, home, clicks, 2000));
        pacedFloor.add(clickRun(floor, home, clicks, 2000));
        burstProgram.add(clickRun(program, home, clicks, 0));
        burstFloor.add(clickRun(floor, home, clicks, 0));
    }
    std::printf("bench_clicks: platform %s; %ld clicks on the safe a run, medians of %d run(s)\n",
                bench::platformName().c_str(), clicks, runs);
    const std::string floorName = "a plain window drawing eight new passwords per click";
    bench::printRatio("CPU per click, 2 ms apart",
                      {bench::median(pacedProgram.cpu), bench::median(pacedFloor.cpu)}, "us",
                      floorName, "<= 1.50 x");
    bench::printRatio("CPU per click, in a burst",
                      {bench::median(burstProgram.cpu), bench::median(burstFloor.cpu)}, "us",
                      floorName, "none (a new millisecond for each batch)");
    const double growth = bench::median(burstProgram.growth);
    const double floorGrowth = bench::median(burstFloor.growth);
    std::printf("%-28s %10.0f kB   floor %10.0f kB (%s)   %+6.0f kB   goal: growth <= 1024 kB\n",
                "peak memory over the burst", growth, floorGrowth, floorName.c_str(),
                growth - floorGrowth);
    const int failures =
        pacedProgram.failures + pacedFloor.failures + burstProgram.failures + burstFloor.failures;
    if (failures > 0) {
        std::printf("failed runs: %d (a run that ended early or drew no batch for a click)\n",
                    failures);
    }
    return failures == 0 ? 0 : 1;
}
