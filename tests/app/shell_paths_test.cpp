// The program directory, the INI path and the manual's command line.
#include "app/entry.h"
#include "app/help_about.h"
#include "app/main_window.h"
#include "platform/path.h"
#include "platform/window.h"
#include "shell/shell_state.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_directory.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

TEST(ShellPaths, FileNamesJoinTheDirectoryByTheRootRule) {
    struct Case {
        const char* directory;
        const char* file;
        const char* path;
    };
    const Case cases[] = {
        {"C:\\", "TARVELIN.INI", "C:\\TARVELIN.INI"},
        {"C:\\TOOLS", "TARVELIN.INI", "C:\\TOOLS\\TARVELIN.INI"},
        {"C:\\", "tarvelin.wri", "C:\\tarvelin.wri"},
        {"D:\\home\\ann\\keys", "tarvelin.wri", "D:\\home\\ann\\keys\\tarvelin.wri"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pathInDirectory(c.directory, c.file), c.path);
    }
}

TEST(ShellPaths, ManualCommandLineHasItsClosingSpace) {
    const std::string tools = "C:\\TOOLS";
    std::copy_n(tools.c_str(), tools.size() + 1, programDirectory.begin());
    EXPECT_EQ(manualCommandLine(), "write.exe C:\\TOOLS\\tarvelin.wri");
    programDirectory = {'C', ':', '\\', 0};
    EXPECT_EQ(manualCommandLine(), "write.exe C:\\tarvelin.wri");
}

TEST(ShellPaths, ProgramDirectoryIsTheWorkingDirectoryInDosForm) {
    testing_support::DosDirectory directory;
    takeProgramDirectory();
    EXPECT_EQ(programDirectory.data(), directory.dosPath());
    EXPECT_EQ(iniPath.data(), directory.dosPath() + "\\TARVELIN.INI");

    ASSERT_EQ(chdir("/"), 0);
    platform::resetDrives();
    takeProgramDirectory();
    EXPECT_STREQ(programDirectory.data(), "C:\\");
    EXPECT_STREQ(iniPath.data(), "C:\\TARVELIN.INI");
}

// Works in a directory under the fixture's, with the DOS view following it.
void enter(const std::string& host) {
    ASSERT_EQ(chdir(host.c_str()), 0) << host;
    platform::resetDrives();
}

// A directory under `base` whose DOS form is exactly `length` bytes long.
std::string directoryOfDosLength(const testing_support::DosDirectory& base, std::size_t length) {
    const std::size_t baseLength = base.dosPath().size();
    std::string host = base.hostPath();
    std::size_t dos = baseLength;
    while (dos < length) {
        const std::size_t name = std::min<std::size_t>(length - dos - 1, 200);
        host += "/" + std::string(name == 0 ? 1 : name, 'd');
        dos += 1 + (name == 0 ? 1 : name);
        std::filesystem::create_directory(host);
    }
    EXPECT_EQ(dos, length);
    return host;
}

TEST(ProgramDirectory, OnlyADirectoryTheProgramCanHoldIsTaken) {
    testing_support::DosDirectory base;
    struct Case {
        const char* name;
        std::function<std::string()> make; // the host directory to start in
        bool usable;
    };
    const Case cases[] = {
        {"254 bytes", [&] { return directoryOfDosLength(base, 254); }, true},
        {"255 bytes, the most that fits", [&] { return directoryOfDosLength(base, 255); }, true},
        {"256 bytes", [&] { return directoryOfDosLength(base, 256); }, false},
        {"far longer", [&] { return directoryOfDosLength(base, 900); }, false},
        {"a backslash in a name",
         [&] {
             const std::string host = base.hostPath() + "/two\\parts";
             std::filesystem::create_directory(host);
             return host;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter(c.make());
        EXPECT_EQ(programDirectoryRefusal() == nullptr, c.usable);
        enter(base.hostPath());
    }
}

TEST(ProgramDirectory, ARemovedDirectoryIsRefused) {
    testing_support::DosDirectory base;
    const std::string gone = base.hostPath() + "/gone";
    std::filesystem::create_directory(gone);
    enter(gone);
    ASSERT_EQ(rmdir(gone.c_str()), 0);
    platform::resetDrives();
    const char* refusal = programDirectoryRefusal();
    ASSERT_NE(refusal, nullptr);
    EXPECT_NE(std::string(refusal).find("cannot be read"), std::string::npos) << refusal;
}

TEST(ProgramDirectory, ATooLongDirectoryStopsTheStartWithItsMessage) {
    testing_support::DosDirectory base;
    enter(directoryOfDosLength(base, 300));
    testing_support::MessageBoxRecorder boxes;
    testing::internal::CaptureStderr();
    const int16_t code = WinMain(1, 0, "", SW_SHOWNORMAL);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const platform::MessageBoxRequest& box = boxes.boxes()[0];
    EXPECT_EQ(box.text, programDirectoryRefusal());
    EXPECT_NE(box.text.find("longer than 255 characters"), std::string::npos) << box.text;
    EXPECT_EQ(box.caption, "TARVELIN v.3.1");
    EXPECT_EQ(box.flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(said, "tarvelin: " + box.text + "\n");
    // Nothing was made: no class, no window.
    WNDCLASS wc{};
    EXPECT_EQ(GetClassInfo(1, "TARVELIN", &wc), FALSE);
    enter(base.hostPath());
}

} // namespace
