// Arbitrary bytes as a profile file, read as Open reads it: either the profile is taken whole
// and passes every check a saved profile passes, or it is refused with one message and the
// profile in memory stays exactly as it was.
#include "generator/batch/password_batch.h"
#include "options/option_rules.h"
#include "options/options_values_from_profile.h"
#include "platform/clock.h"
#include "profiles/profile_store.h"
#include "tests/fuzz/store_fuzz_directory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using store_fuzz::boxesShown;
using store_fuzz::check;

std::string workDirectory;

std::string encoded(const PasswordProfile& profile) {
    const ProfileFileBytes bytes = encodeProfileFile(profile);
    return std::string(bytes.data(), bytes.size());
}

template <std::size_t N> bool terminated(const std::array<char, N>& field) {
    return std::memchr(field.data(), 0, N) != nullptr;
}

void setUp() {
    workDirectory = store_fuzz::makeProgramDirectory("/tmp/store-profile-fuzz-XXXXXX");
    // Reseeding waits for the clock to move; a stepping clock never keeps it waiting.
    platform::setTickSource(platform::steppingClock(1));
    std::atexit([] {
        std::remove((workDirectory + "/PW000001.QRL").c_str());
        ::rmdir(workDirectory.c_str());
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool ready = (setUp(), true);
    (void)ready;
    {
        std::ofstream out(workDirectory + "/PW000001.QRL", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    resetToDefaultProfile();
    const std::string before = encoded(passwordProfile);
    boxesShown = 0;
    const int16_t result = readProfileFile("PW000001.QRL");
    if (result != 1) {
        check(result == 0);
        check(boxesShown == 1);
        check(encoded(passwordProfile) == before);
        return 0;
    }
    check(boxesShown == 0);
    const PasswordProfile& p = passwordProfile;
    check(terminated(p.validChars) && terminated(p.passwordMask) && terminated(p.consonants) &&
          terminated(p.vowels) && terminated(p.digits) && terminated(p.otherChars));
    check(p.createMethod >= 1 && p.createMethod <= 3);
    check(!validateOptions(optionsDialogValuesFromProfile(p)).has_value());
    // Every way of making passwords can use what was taken: a batch ends (no endless redraw),
    // under the one reseed policy that asks the user nothing.
    const PasswordProfile taken = p;
    passwordProfile.reseedPolicy = 1;
    generateBatch();
    passwordProfile = taken;
    // What was taken is written back the same and reads back the same.
    PasswordProfile again{};
    check(decodeProfileFile(encodeProfileFile(p), again));
    check(encoded(again) == encoded(p));
    return 0;
}
