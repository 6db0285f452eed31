// The classic generator's exact figures: the 65,536 batches of the default profile, and of the
// slowest profile (createMethod 2, uniqueAll, 25 characters of 25: every password an
// arrangement of all of them, its last characters drawn again and again until they are new),
// timed as the strength report asks for them. Medians of repeated runs; --short runs each once.
#include "bench/support/harness.h"
#include "generator/rules/password_profile.h"
#include "generator/strength/classic_figures.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
struct Case {
    const char* name;
    void (*make)(PasswordProfile&);
    double limitMilliseconds;
};

void defaultProfile(PasswordProfile&) {}

void allOfTwentyFive(PasswordProfile& p) {
    p.createMethod = 2;
    p.passwordLength = 25;
    p.uniqueAll = 1;
    setProfileText(p.validChars, "ABCDEFGHIJKLMNOPQRSTUVWXY");
}
} // namespace

int main(int argc, char** argv) {
    const bench::Arguments args =
        bench::parseArguments(argc, argv, "bench_classic_figures [--short | RUNS]");
    const int runs = args.quick ? 1 : (args.runs > 0 ? args.runs : 9);
    std::printf("bench_classic_figures: the classic figures from all 65,536 seeds\n");
    const Case cases[] = {
        {"default profile", defaultProfile, 100.0},
        {"uniqueAll, 25 of 25 characters", allOfTwentyFive, 1000.0},
    };
    bool within = true;
    for (const Case& c : cases) {
        resetToDefaultProfile();
        PasswordProfile profile = passwordProfile;
        c.make(profile);
        ClassicFigures figures;
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            times.push_back(bench::microseconds([&] { figures = classicFigures(profile); }) /
                            1000.0);
        }
        const double ms = bench::median(times);
        within = within && ms <= c.limitMilliseconds;
        std::printf("%s: %.1f ms, limit %.0f ms (%s); %.2f and %.2f bits\n", c.name, ms,
                    c.limitMilliseconds, ms <= c.limitMilliseconds ? "within" : "OVER",
                    figures.shannonBits, figures.mostLikelyBits);
    }
    static_cast<void>(within); // told, not judged
    return 0;
}
