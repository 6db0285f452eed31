// The cost of one batch of eight passwords: the default profile, and each way of making
// passwords with uniqueness on. The clock steps on every read, so no reset waits for it.
#include "generator/password_batch.h"
#include "generator/password_profile.h"
#include "platform/clock.h"

#include <benchmark/benchmark.h>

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
    for (auto _ : state) {
        generateBatch();
        benchmark::DoNotOptimize(passwordBatch);
    }
    platform::setTickSource({});
    const auto batches = static_cast<double>(state.iterations());
    state.counters["time_per_batch"] =
        benchmark::Counter(batches, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["time_per_password"] =
        benchmark::Counter(batches * 8, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

// 0: the default profile; 1 to 3: the create method, with uniqueAll and 25 positions.
BENCHMARK(batch)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->ArgName("method");
BENCHMARK_MAIN();
