// The generator beside its floor. First `tarvelin-gen --clock 1 --batches 125000` (1,000,000
// passwords of the default profile) against generator_floor, the same work as one plain loop
// that looks the single-precision step up in a table for each pool size, both as programs with
// their output thrown away, after checking that the two write the same bytes; then the same
// two inside this process; then the cost of one password for each way of making passwords,
// from either source. Figures are medians of repeated runs; --short runs each once. Times are
// processor time.
#include "bench/generator/floor_loop.h"
#include "generator/drawing_list.h"
#include "generator/password_batch.h"
#include "generator/password_profile.h"
#include "generator/random_source.h"
#include "platform/clock.h"
#include "tools/tarvelin-gen/batch_output.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
constexpr uint32_t kClockStart = 1;
constexpr unsigned long kBatches = 125000;
constexpr double kClassicGoal = 1.25; // the classic path beside the table-driven loop
constexpr double kSystemGoal = 1.5;   // the system's generator beside the classic path

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string binDirectory() {
    std::vector<char> path(4096);
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    std::string self(path.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
    return self.substr(0, self.rfind('/'));
}

// Runs the program with its standard output into the file; true when it ended with 0.
bool runProgram(const std::vector<std::string>& args, const char* outPath) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath, O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    int status = -1;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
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

double childMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The processor time of one run of the program, start-up included.
double programMilliseconds(const std::vector<std::string>& args) {
    const double before = childMilliseconds();
    runProgram(args, "/dev/null");
    return childMilliseconds() - before;
}

std::string readAll(const std::string& path) {
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char block[1 << 16];
        for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) {
            bytes.append(block, n);
        }
        std::fclose(f);
    }
    return bytes;
}

// The medians of the paired runs, and the median of their ratios: a busy moment of the
// machine weighs on both runs of a pair, so the ratio is steadier than either time.
void printRatio(const char* what, const std::vector<double>& engine,
                const std::vector<double>& floor, double goal) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < engine.size(); ++i) {
        ratios.push_back(engine[i] / floor[i]);
    }
    const double ratio = median(ratios);
    std::printf("  %-24s %8.1f ms   floor %6.1f ms   ratio %5.2f x (goal %.2f x: %s)\n", what,
                median(engine), median(floor), ratio, goal, ratio <= goal ? "met" : "missed");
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
    const std::string toolOut = "/tmp/bench_generator_tool_" + std::to_string(getpid());
    const std::string floorOut = "/tmp/bench_generator_floor_" + std::to_string(getpid());
    const bool ran = runProgram(tool, toolOut.c_str()) && runProgram(floor, floorOut.c_str());
    const std::string toolBytes = readAll(toolOut);
    const bool same = ran && !toolBytes.empty() && toolBytes == readAll(floorOut);
    std::remove(toolOut.c_str());
    std::remove(floorOut.c_str());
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
    BatchOutput output(out);
    for (unsigned long i = 0; i < kBatches; ++i) {
        generateBatch();
        output.add(passwordBatch);
    }
    output.flush();
    platform::setTickSource({});
    selectRandomSource(RandomSource::classic);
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
               systemBesideClassic ? kSystemGoal : kClassicGoal);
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
                median(ms) * 1e6 / (kBatchesEach * kBatchSlots);
        }
        selectRandomSource(RandomSource::classic);
        platform::setTickSource({});
        std::printf("%-26s %12.1f %12.1f %13.2f x\n", c.name, figure[0], figure[1],
                    figure[1] / figure[0]);
    }
}
} // namespace

int main(int argc, char** argv) {
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--short") == 0) {
            quick = true;
        } else {
            std::fprintf(stderr, "usage: bench_generator [--short]\n");
            return 2;
        }
    }
    const int runs = quick ? 1 : 15;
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
    perPassword(quick ? 1 : 7);
    return 0;
}
