// The generator beside its floor. First `tarvelin-gen --clock 1 --batches 125000` (1,000,000
// passwords of the default profile) against generator_floor, the same work as one plain loop
// that looks the single-precision step up in a table for each pool size, both as programs with
// their output thrown away, after checking that the two write the same bytes; then the same
// two inside this process; then the cost of one password for each way of making passwords,
// from either source; and the classic generator on the real clock, whose waits sleep. Figures are
// medians of repeated runs; --short runs each once. Times are processor time, the waits' wall
// time beside it.
#include "bench/generator/floor_loop.h"
#include "bench/support/child_process.h"
#include "bench/support/harness.h"
#include "generator/batch/password_batch.h"
#include "generator/engines/drawing_list.h"
#include "generator/engines/random_source.h"
#include "generator/rules/password_profile.h"
#include "platform/clock.h"
#include "platform/random_bytes.h"
#include "tools/tarvelin-gen/batch_output.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {
constexpr uint32_t kClockStart = 1;
constexpr unsigned long kBatches = 125000;
constexpr double kClassicGoal = 1.25;          // the classic path beside the table-driven loop
constexpr double kClassicInProcessGoal = 1.20; // and the classic engine's loop in this process
constexpr double kSystemGoal = 1.5;            // the system's generator beside the classic path

std::string binDirectory() {
    return bench::ownFolder().string();
}

// Processor time, user and system, rather than wall time: other work on a busy machine then
// weighs less on the figures.
double cpuMilliseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double millisecondsOf(const std::function<void()>& work) {
    const double start = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    work();
    return cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - start;
}

// The processor time of one run of the program, start-up included.
double programMilliseconds(const std::vector<std::string>& args) {
    return bench::runCommand(args, ".", {}).cpuMs;
}

// The medians of the paired runs, and the median of their ratios: a busy moment of the
// machine weighs on both runs of a pair, so the ratio is steadier than either time.
void printRatio(const char* what, const std::vector<double>& engine,
                const std::vector<double>& floor, double goal) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < engine.size(); ++i) {
        ratios.push_back(engine[i] / floor[i]);
    }
    const double ratio = bench::median(ratios);
    std::printf("  %-24s %8.1f ms   floor %6.1f ms   ratio %5.2f x (goal %.2f x: %s)\n", what,
                bench::median(engine), bench::median(floor), ratio, goal,
                ratio <= goal ? "met" : "missed");
}

std::vector<std::string> classicTool() {
    return {binDirectory() + "/tarvelin-gen", "--clock", std::to_string(kClockStart), "--batches",
            std::to_string(kBatches)};
}

// The same number of passwords from the system's generator.
std::vector<std::string> systemTool() {
    return {binDirectory() + "/tarvelin-gen", "--random", "system", "-n",
            std::to_string(kBatches * kBatchSlots)};
}

// Paired runs of two programs, so that a busy moment weighs on both.
void pairedPrograms(const char* what, const std::vector<std::string>& engine,
                    const std::vector<std::string>& floor, int runs, double goal) {
    std::vector<double> engineMs;
    std::vector<double> floorMs;
    for (int i = 0; i < runs; ++i) {
        engineMs.push_back(programMilliseconds(engine));
        floorMs.push_back(programMilliseconds(floor));
    }
    printRatio(what, engineMs, floorMs, goal);
}

bool programs(int runs) {
    const std::vector<std::string> tool = classicTool();
    const std::vector<std::string> floor = {binDirectory() + "/generator_floor",
                                            std::to_string(kClockStart), std::to_string(kBatches)};
    const bench::ChildRun toolRun = bench::runCommand(tool, ".", {});
    const bench::ChildRun floorRun = bench::runCommand(floor, ".", {});
    const bool same =
        toolRun.ok && floorRun.ok && !toolRun.output.empty() && toolRun.output == floorRun.output;
    if (!same) {
        std::fputs("bench_generator: tarvelin-gen and generator_floor do not write the same "
                   "passwords\n",
                   stderr);
        return false;
    }
    pairedPrograms("as programs", tool, floor, runs, kClassicGoal);
    return true;
}

// The tool's loop inside this process: draw and write every batch.
void engineBatches(std::FILE* out, RandomSource source) {
    resetToDefaultProfile();
    lastSeed = 0;
    selectRandomSource(source);
    platform::setTickSource(platform::steppingClock(kClockStart));
    OutputBuffer buffer(fileno(out));
    BatchOutput output(buffer);
    BatchSeries series;
    output.expectLength(static_cast<std::size_t>(series.drawnLength()));
    for (unsigned long i = 0; i < kBatches; ++i) {
        series.next();
        output.add(passwordBatch);
    }
    output.flush();
    platform::setTickSource({});
    selectRandomSource(RandomSource::classic);
}

// What the kernel's random generator alone costs for the bytes one run of the system's
// generator takes, read as it reads them, 65,536 bytes a call: the share of the system's path
// that no work of its own can take away.
void kernelShare(int runs, double classicMs) {
    std::FILE* devNull = std::fopen("/dev/null", "wb");
    const unsigned long long before = platform::systemRandomBytesGiven();
    engineBatches(devNull, RandomSource::system);
    const unsigned long long bytes = platform::systemRandomBytesGiven() - before;
    std::fclose(devNull);
    static std::array<unsigned char, 65536> block;
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        ms.push_back(millisecondsOf([&] {
            for (unsigned long long read = 0; read < bytes; read += block.size()) {
                platform::systemRandomBytes(block.data(), block.size());
            }
        }));
    }
    const double kernelMs = bench::median(ms);
    std::printf("  %-24s %8.1f ms   for %.1f MB (%.1f bits a password): %.2f x the classic path\n",
                "the kernel's bytes alone", kernelMs, static_cast<double>(bytes) / 1e6,
                static_cast<double>(bytes) * 8.0 / static_cast<double>(kBatches * kBatchSlots),
                kernelMs / classicMs);
}

// The engine beside the floor loop, or the system's generator beside the classic one.
void inProcess(int runs, bool systemBesideClassic) {
    std::FILE* devNull = std::fopen("/dev/null", "wb");
    std::vector<double> engineMs;
    std::vector<double> floorMs;
    for (int i = 0; i < runs; ++i) {
        if (systemBesideClassic) {
            engineMs.push_back(
                millisecondsOf([&] { engineBatches(devNull, RandomSource::system); }));
            floorMs.push_back(
                millisecondsOf([&] { engineBatches(devNull, RandomSource::classic); }));
        } else {
            engineMs.push_back(
                millisecondsOf([&] { engineBatches(devNull, RandomSource::classic); }));
            floorMs.push_back(
                millisecondsOf([&] { floor_loop::run(kClockStart, kBatches, devNull); }));
        }
    }
    std::fclose(devNull);
    printRatio("in this process", engineMs, floorMs,
               systemBesideClassic ? kSystemGoal : kClassicInProcessGoal);
    if (systemBesideClassic) {
        kernelShare(runs, bench::median(floorMs));
    }
}

// tarvelin-gen --random classic -n 8000: 1,000 batches, each reseeded from the real clock,
// which freshSeed waits for by sleeping to the counter's next value: about a millisecond of wall
// time a batch, almost none of the processor's.
constexpr unsigned long kClockWaitPasswords = 8000;
constexpr double kClockWaitGoalMs = 100.0; // processor time of the whole run

void clockWaits(int runs) {
    const std::vector<std::string> tool = {binDirectory() + "/tarvelin-gen", "--random", "classic",
                                           "-n", std::to_string(kClockWaitPasswords)};
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < runs; ++i) {
        const bench::ChildRun run = bench::runCommand(tool, ".", {});
        wall.push_back(run.wallMs);
        cpu.push_back(run.cpuMs);
    }
    const double cpuMs = bench::median(cpu);
    std::printf("  %-24s %8.1f ms wall, %6.1f ms processor (goal under %.0f ms: %s)\n",
                "waits for the clock", bench::median(wall), cpuMs, kClockWaitGoalMs,
                cpuMs < kClockWaitGoalMs ? "met" : "missed");
}

struct Case {
    const char* name;
    std::function<void(PasswordProfile&)> set;
};

// Under uniqueness every class holds at least as many characters as it has positions (the
// mask has 12 consonants, 4 vowels, 5 digits and 4 other characters).
void unique25(PasswordProfile& p, int16_t method) {
    p.createMethod = method;
    p.uniqueAll = 1;
    p.passwordLength = 25;
    setProfileText(p.validChars, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890");
    setProfileText(p.passwordMask, "CVCVCODCVCVCODCDCDCOCDCOC");
}

void perPassword(int runs) {
    const Case cases[] = {
        {"default profile", [](PasswordProfile&) {}},
        {"random lengths, unique", [](PasswordProfile& p) { unique25(p, 1); }},
        {"fixed length 25, unique", [](PasswordProfile& p) { unique25(p, 2); }},
        {"mask of 25, unique", [](PasswordProfile& p) { unique25(p, 3); }},
    };
    constexpr int kBatchesEach = 20000;
    std::printf("%-26s %12s %12s %15s\n", "ns per password", "classic", "system", "system/classic");
    for (const Case& c : cases) {
        double figure[2] = {};
        for (const RandomSource source : {RandomSource::classic, RandomSource::system}) {
            resetToDefaultProfile();
            c.set(passwordProfile);
            selectRandomSource(source);
            platform::setTickSource(platform::steppingClock(1000));
            std::vector<double> ms;
            for (int i = 0; i < runs; ++i) {
                ms.push_back(millisecondsOf([] {
                    for (int b = 0; b < kBatchesEach; ++b) {
                        generateBatch();
                    }
                }));
            }
            figure[source == RandomSource::system ? 1 : 0] =
                bench::median(ms) * 1e6 / (kBatchesEach * kBatchSlots);
        }
        selectRandomSource(RandomSource::classic);
        platform::setTickSource({});
        std::printf("%-26s %12.1f %12.1f %13.2f x\n", c.name, figure[0], figure[1],
                    figure[1] / figure[0]);
    }
}
} // namespace

int main(int argc, char** argv) {
    const bench::Arguments arguments =
        bench::parseArguments(argc, argv, "bench_generator [--short | RUNS]");
    const bool quick = arguments.quick;
    const int runs = arguments.runs > 0 ? arguments.runs : quick ? 1 : 15;
    std::printf(
        "The classic path: tarvelin-gen --clock %u --batches %lu, 1,000,000 passwords of the\n"
        "default profile; floor: generator_floor, one plain loop with a table from\n"
        "generator value to index for each pool size, writing the same bytes\n",
        kClockStart, kBatches);
    if (!programs(runs)) {
        return 1;
    }
    inProcess(runs, false);
    std::printf("The system's generator: tarvelin-gen --random system -n %lu; floor: the classic\n"
                "path above, tarvelin-gen --clock %u --batches %lu\n",
                kBatches * kBatchSlots, kClockStart, kBatches);
    pairedPrograms("as programs", systemTool(), classicTool(), runs, kSystemGoal);
    inProcess(runs, true);
    std::printf("The classic generator on the real clock: tarvelin-gen --random classic -n %lu\n"
                "(%lu batches); medians of %d runs, each a second long\n",
                kClockWaitPasswords, kClockWaitPasswords / kBatchSlots, std::min(runs, 5));
    clockWaits(std::min(runs, 5));
    perPassword(quick ? 1 : 7);
    return 0;
}
