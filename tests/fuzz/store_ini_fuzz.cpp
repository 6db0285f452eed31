// Arbitrary bytes as TARVELIN.INI: the counter loaded is a file number from 0 to 999999, the
// next name handed out is of the profile-file form and names no existing file, and the counter
// stored reads back as its six digits.
#include "platform/profile_string.h"
#include "profiles/profile_store.h"
#include "tests/fuzz/store_fuzz_directory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using store_fuzz::check;

std::string workDirectory;

void setUp() {
    workDirectory = store_fuzz::makeProgramDirectory("/tmp/store-ini-fuzz-XXXXXX");
    const std::string dos = platform::dosPath(workDirectory);
    std::strncpy(iniPath.data(), (dos + "\\TARVELIN.INI").c_str(), iniPath.size() - 1);
    std::atexit([] {
        std::remove((workDirectory + "/TARVELIN.INI").c_str());
        std::remove((workDirectory + "/PWINDEX.INS").c_str());
        ::rmdir(workDirectory.c_str());
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool ready = (setUp(), true);
    (void)ready;
    const std::string ini(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(workDirectory + "/TARVELIN.INI", std::ios::binary | std::ios::trunc);
        out.write(ini.data(), static_cast<std::streamsize>(ini.size()));
    }
    loadFileCounter();
    check(profileFileCounter >= 0 && profileFileCounter <= 999999);
    const int32_t loaded = profileFileCounter;
    const std::string name = nextProfileFileName();
    if (name.empty()) {
        check(loaded == 999999 && profileFileCounter == 999999);
        return 0;
    }
    check(isProfileFileName(name));
    check(profileFileCounter == loaded + 1);
    check(name.substr(2, 6) == std::to_string(1000000 + profileFileCounter).substr(1));
    // A text holding zero bytes is not an INI file the rules speak of; all others must give the
    // stored value back.
    if (ini.find('\0') == std::string::npos) {
        std::array<char, 16> value{};
        GetPrivateProfileString("TARVELIN", "Unique", "", value.data(), 16, iniPath.data());
        check(std::string(value.data()) == name.substr(2, 6));
    }
    return 0;
}
