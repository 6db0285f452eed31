// The program directory, the INI path and the manual's command line.
#include "app/help_about.h"
#include "app/main_window.h"
#include "shell/shell_state.h"
#include "platform/path.h"
#include "tests/support/temp_directory.h"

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

} // namespace
