/*
 * Checks loading modules by name, binding by ordinal, unloading and stale handles, first inside
 * the test process and then through a probe program run from a temporary tree. The in-process
 * tests load the same sample module, so a test that passes releases every load it made; a load
 * left over would keep the module in use and upset the counts a later test relies on.
 */
#include "platform/module.h"
#include "tests/support/temp_directory.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using WatchExit = void (*)(int*, int16_t*);
using Twice = int16_t (*)(int16_t);

// Taken from the running executable and not from the working directory, so the tests can be
// started from anywhere.
std::string binDirectory() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

TEST(ModuleTest, LoadsBesideTheProgramAndBindsByOrdinal) {
    HMODULE module = LoadLibrary("QUORRELSAMPLE");
    ASSERT_GE(module, 32);
    auto twice = reinterpret_cast<Twice>(GetProcAddress(module, 7));
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice(21), 42);
    // 0 and 65535 are the ends of the 16-bit range; 3 and 8 follow directly on ordinals 2 and 7,
    // which do exist, so a lookup that is off by one shows up.
    for (uint16_t missing : {0, 3, 8, 65535})
        EXPECT_EQ(GetProcAddress(module, missing), nullptr) << missing;
    FreeLibrary(module);
    EXPECT_EQ(GetProcAddress(module, 7), nullptr);
}

TEST(ModuleTest, UnloadingCallsTheExitProcedureOnceWithZero) {
    int calls = 0;
    // Starts at -1 so that a call with 0 can be told from no call at all.
    int16_t code = -1;
    HMODULE first = LoadLibrary("quorrelsample.dll");
    HMODULE second = LoadLibrary("QuorrelSample");
    ASSERT_GE(first, 32);
    EXPECT_EQ(second, first); // one module, used twice
    // Ordinal 2 gives the module the addresses of these two locals, so the module has to be
    // unloaded before they go out of scope.
    reinterpret_cast<WatchExit>(GetProcAddress(first, 2))(&calls, &code);
    // Two loads need two releases: the count goes from 2 to 1 here without the exit procedure, and
    // the next release takes it to 0 and runs it.
    FreeLibrary(second);
    EXPECT_EQ(calls, 0);
    FreeLibrary(first);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(code, 0);
    FreeLibrary(first); // no longer loaded: nothing happens
    EXPECT_EQ(calls, 1);
}

TEST(ModuleTest, AnUnloadedModulesHandleNamesNoModuleLoadedLater) {
    for (int round = 0; round < 100; ++round) {
        const HMODULE module = LoadLibrary("QUORRELSAMPLE");
        ASSERT_GE(module, 32);
        FreeLibrary(module);
        const HMODULE again = LoadLibrary("QUORRELSAMPLE");
        ASSERT_GE(again, 32) << round;
        // Were the number handed out again at once, the stale handle would reach the newly loaded
        // module.
        EXPECT_NE(again, module) << round;
        EXPECT_EQ(GetProcAddress(module, 7), nullptr) << round;
        EXPECT_NE(GetProcAddress(again, 7), nullptr) << round;
        FreeLibrary(again);
    }
}

TEST(ModuleTest, NamesThatAreNoModule) {
    for (const char* name :
         {"", "NOSUCHMODULE", "../quorrelsample", "/tmp/x", "QUORRELBARE", "quorrel sample"})
        EXPECT_LT(LoadLibrary(name), 32) << name;
    EXPECT_LT(LoadLibrary(nullptr), 32);
    EXPECT_EQ(GetProcAddress(0, 1), nullptr);
    // 31 is the highest value that still means failure, so a failed LoadLibrary result can be
    // passed on and just yields null.
    EXPECT_EQ(GetProcAddress(31, 1), nullptr);
}

// A tree laid out as an installed one: the program in bin/, libplatform.so and the module in
// the private library folder. The loader finds the module there from the program's own place,
// with nothing set in the environment, and finds nothing when the module is not there.
TEST(ModuleTest, FoundInThePrivateLibraryFolderOfAnInstalledTree) {
    namespace fs = std::filesystem;
    testing_support::TempDirectory tree;
    const fs::path bin = fs::path(tree.path()) / "bin";
    const fs::path libs = bin / QUORREL_MODULE_DIR_FROM_PROGRAM;
    // The library folder is given relative to bin, so bin has to exist before a path that climbs
    // out of it can be resolved.
    fs::create_directories(bin);
    fs::create_directories(libs);
    fs::copy_file(binDirectory() + "/module_probe", bin / "module_probe");
    fs::copy_file(binDirectory() + "/libplatform.so", libs / "libplatform.so");
    // With the variable removed, a library path set for the test run cannot lead the probe to the
    // module. The probe's error output is read along with its answer, so a stray message fails the
    // exact comparison.
    const std::string probe = "env -u LD_LIBRARY_PATH " + (bin / "module_probe").string();
    const auto run = [&probe](const std::string& args) {
        std::string out;
        if (FILE* pipe = popen((probe + " " + args + " 2>&1").c_str(), "r")) {
            char buffer[256];
            while (fgets(buffer, sizeof buffer, pipe) != nullptr)
                out += buffer;
            pclose(pipe);
        }
        return out;
    };
    EXPECT_LT(LoadLibrary("QUORRELELSEWHERE"), 32); // no such module near this test program
    EXPECT_EQ(run("QUORRELELSEWHERE 5"), "not found\n");
    // The copy has a name that exists only in this tree, so the probe can have found it nowhere
    // else; 5 doubled gives 10.
    fs::copy_file(binDirectory() + "/libquorrelsample.so", libs / "libquorrelelsewhere.so");
    EXPECT_EQ(run("QUORRELELSEWHERE 5"), "10\n");
}

} // namespace
