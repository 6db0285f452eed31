#pragma once
// What the library's tests share: a private directory seen through the DOS view and the library
// set up as the program sets it up, with every message box recorded.
#include "platform/message_box.h"
#include "platform/path.h"
#include "recvault/recvault.h"
#include "tests/support/message_box_recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace recvault_test {

using testing_support::MessageBoxRecorder;

using Bytes = std::string;

inline constexpr HWND kOwner = 0x1234;
inline constexpr const char* kCaption = "TARVELIN v.3.1";

inline void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A private host directory, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "recvault-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a temporary directory";
        }
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& host() const { return path_; }
    std::filesystem::path host(const std::string& name) const { return path_ / name; }
    // The directory as the library sees it, on drive C: or a mapped drive.
    std::string dos() const { return platform::dosPath(path_.string()); }
    std::string dos(const std::string& name) const { return dos() + "\\" + name; }

  private:
    std::filesystem::path path_;
};

// The library set up as the program does it, over a private directory.
class RecvaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        leaveForStableDirectory();
        RECVAULTINITVARIABLES(kOwner, 0, dir.dos().c_str(), kCaption);
    }
    // Moving into the private directory (as CHANGEDIR does) must not outlive it.
    void TearDown() override { leaveForStableDirectory(); }

    static void leaveForStableDirectory() {
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        platform::resetDrives();
    }

    TempDir dir;
    testing_support::MessageBoxRecorder recorder;
};

// A 44-byte index record with a name at byte 0 and a file name at byte 31.
inline Bytes indexRecord(const std::string& name, const std::string& fileName = "PW000001.QRL") {
    Bytes record(44, '\0');
    record.replace(0, name.size(), name);
    record.replace(31, fileName.size(), fileName);
    return record;
}

} // namespace recvault_test
