// Finding the clipboard managers that ignore the secret hint among the user's programs, in a
// folder laid out as /proc: by their process names, on the display asked about, copyq only
// before version 8.
#include "platform/clipboard_managers.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
using testing_support::TempDirectory;

class ClipboardManagers : public ::testing::Test {
  protected:
    // A process: its name, its environment (nullptr: none to read) and its executable.
    void process(const std::string& pid, const std::string& comm, const char* display,
                 const std::string& exe = "") {
        proc_.makeDirectory(pid);
        proc_.write(pid + "/comm", comm + "\n");
        if (display != nullptr) {
            proc_.write(pid + "/environ",
                        std::string("HOME=/nowhere") + '\0' + "DISPLAY=" + display + '\0');
        }
        if (!exe.empty()) {
            ASSERT_EQ(symlink(exe.c_str(), proc_.file(pid + "/exe").c_str()), 0);
        }
    }
    // A program that answers --version as CopyQ does.
    std::string copyq(const std::string& version) {
        const std::string name = "copyq-" + version;
        programs_.write(name, "#!/bin/sh\necho \"CopyQ Clipboard Manager v" + version + "\"\n");
        chmod(programs_.file(name).c_str(), 0755);
        return programs_.file(name);
    }
    std::vector<std::string> found(const std::string& display) {
        std::vector<std::string> names =
            platform::hintIgnoringManagers("DISPLAY", display, proc_.path());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDirectory proc_;
    TempDirectory programs_;
};

TEST_F(ClipboardManagers, KnownManagersOnTheDisplayAreFound) {
    process("100", "parcellite", ":7");
    process("101", "clipit", ":7.0");
    process("102", "diodon", ":8");
    process("103", "gpaste-daemon", nullptr); // its display cannot be read: it may be ours
    process("104", "bash", ":7");
    process("self", "parcellite", ":7"); // not a process number
    EXPECT_EQ(found(":7"), (std::vector<std::string>{"clipit", "gpaste", "parcellite"}));
    EXPECT_EQ(found(":8.0"), (std::vector<std::string>{"diodon", "gpaste"}));
}

TEST_F(ClipboardManagers, AProcessWhoseFilesFailToReadIsNoFailure) {
    // A process that ends while it is looked at makes reading its files fail (ESRCH); a
    // folder in place of the file fails alike (EISDIR).
    process("400", "parcellite", nullptr);
    proc_.makeDirectory("400/environ");
    proc_.makeDirectory("401");
    proc_.makeDirectory("401/comm"); // no name to be read: no manager
    proc_.write("401/environ", std::string("DISPLAY=:7") + '\0');
    EXPECT_EQ(found(":7"), std::vector<std::string>{"parcellite"});
}

TEST_F(ClipboardManagers, CopyqCountsOnlyBeforeVersionEight) {
    process("200", "copyq", ":7", copyq("6.4.0"));
    process("201", "copyq", ":8", copyq("8.0.0"));
    process("202", "copyq", ":9", programs_.file("gone")); // no answer: it may keep copies
    EXPECT_EQ(found(":7"), std::vector<std::string>{"copyq"});
    EXPECT_TRUE(found(":8").empty());
    EXPECT_EQ(found(":9"), std::vector<std::string>{"copyq"});
    process("203", "copyq", ":10", copyq("12.1.3"));
    EXPECT_TRUE(found(":10").empty());
}

TEST_F(ClipboardManagers, AnotherUsersManagerIsNotOurs) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    process("300", "parcellite", ":7");
    ASSERT_EQ(chown(proc_.file("300").c_str(), 65534, 65534), 0);
    EXPECT_TRUE(found(":7").empty());
}
} // namespace
