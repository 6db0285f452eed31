#include "tests/support/temp_directory.h"

#include "platform/path.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

bool preferMemoryBackedTemp() {
    constexpr long memoryFileSystem = 0x01021994; // tmpfs
    const char* base = std::getenv("TMPDIR");
    if (base != nullptr && *base != '\0') {
        return false;
    }
    struct statfs info {};
    if (statfs("/dev/shm", &info) != 0 || static_cast<long>(info.f_type) != memoryFileSystem ||
        access("/dev/shm", W_OK | X_OK) != 0) {
        return false;
    }
    return setenv("TMPDIR", "/dev/shm", 1) == 0;
}

TempDirectory::TempDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quorrel-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary directory");
    // The canonical form, so that it matches what the working directory reports.
    path_ = std::filesystem::canonical(name.data()).string();
}

TempDirectory::~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempDirectory::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file(name));
}

std::string TempDirectory::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDirectory::exists(const std::string& name) const {
    struct stat st {};
    return ::stat(file(name).c_str(), &st) == 0;
}

void TempDirectory::makeDirectory(const std::string& name) const {
    std::filesystem::create_directories(file(name));
}

DosDirectory::DosDirectory() : previousCwd_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(dir_.path());
    platform::resetDrives();
}

DosDirectory::~DosDirectory() {
    for (int i = 0; i < 26; ++i) {
        if (drives_[i])
            platform::mapDrive(static_cast<char>('A' + i), "");
    }
    std::error_code ignored;
    std::filesystem::current_path(previousCwd_, ignored);
    platform::resetDrives();
}

std::string DosDirectory::dosPath() const {
    return platform::dosPath(dir_.path());
}

const TempDirectory& DosDirectory::mapDrive(char letter) {
    int index = (letter | 0x20) - 'a';
    if (index < 0 || index >= 26 || index == 2)
        throw std::invalid_argument("drive C: cannot be mapped");
    drives_[index] = std::make_unique<TempDirectory>();
    platform::mapDrive(letter, drives_[index]->path());
    return *drives_[index];
}

} // namespace testing_support
