// A process that has forbidden core dumps has a core limit of 0 and is not dumpable.
#include "platform/core_dumps.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
TEST(CoreDumps, TheLimitIsZeroAndTheProcessNotDumpable) {
    // In a child, so that this test process keeps its own settings.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (!platform::forbidCoreDumps()) {
            _exit(1);
        }
        rlimit limit{};
        if (getrlimit(RLIMIT_CORE, &limit) != 0 || limit.rlim_cur != 0 || limit.rlim_max != 0) {
            _exit(2);
        }
        _exit(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: refused, 2: a core limit left, 3: still dumpable";
}

TEST(CoreDumps, ACrashAfterwardsLeavesNoCoreFile) {
    char directory[] = "/tmp/quorrel-core-XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (chdir(directory) != 0) {
            _exit(1);
        }
        platform::forbidCoreDumps();
        abort();
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(WCOREDUMP(status));
    rmdir(directory); // fails, and the test with it, when a core file was left inside
    EXPECT_NE(access(directory, F_OK), 0);
}
} // namespace
