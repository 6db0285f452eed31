// The cost of one batch of eight passwords: the default profile, and each way of making
// passwords with uniqueness on. The clock steps on every read, so no reset waits for it.
#include "generator/password_batch.h"
#include "generator/password_profile.h"
#include "platform/clock.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {
void setUp(int16_t method) {
    resetToDefaultProfile();
    PasswordProfile& p = passwordProfile;
    if (method == 0) {
        return; // the default profile as it is
    }
    p.createMethod = method;
    p.uniqueAll = 1;
    p.passwordLength = 25;
    // Under uniqueness every class holds at least as many characters as it has positions
    // (the mask has 12 consonants, 4 vowels, 5 digits and 4 other characters).
    setProfileText(p.validChars, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890");
    setProfileText(p.passwordMask, "CVCVCODCVCVCODCDCDCOCDCOC");
}

void batch(benchmark::State& state) {
    setUp(static_cast<int16_t>(state.range(0)));
    platform::setTickSource(platform::steppingClock(1000));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        generateBatch();
        benchmark::DoNotOptimize(passwordBatch);
    }
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    platform::setTickSource({});
    // Nanoseconds of wall time per batch and per password.
    state.counters["ns_per_batch"] =
        benchmark::Counter(elapsed.count(), benchmark::Counter::kAvgIterations);
    state.counters["ns_per_password"] =
        benchmark::Counter(elapsed.count() / kBatchSlots, benchmark::Counter::kAvgIterations);
}
} // namespace

// 0: the default profile; 1 to 3: the create method, with uniqueAll and 25 positions.
BENCHMARK(batch)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->ArgName("method");
BENCHMARK_MAIN();
