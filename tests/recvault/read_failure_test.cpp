// Compaction when reading the index fails, in its first block or a later one: the failure is
// told once, the index stays as it was and no copy is left. The test takes the place of the C
// library's read to make it fail, which permissions cannot do for a test that runs as root.
#include "recvault_fixture.h"

#include <array>
#include <cerrno>
#include <dlfcn.h>
#include <unistd.h>

namespace {

int failingRead = 0; // the read of the index that fails, counted from 1; 0: none
int indexReads = 0;

bool namesTheIndex(int fd) {
    std::array<char, 4096> target{};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), target.data(), target.size() - 1);
    const std::string path(target.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
    const std::string tail = "/PWINDEX.INS";
    return path.size() >= tail.size() &&
           path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
    using ReadFn = ssize_t (*)(int, void*, size_t);
    static const auto real = reinterpret_cast<ReadFn>(dlsym(RTLD_NEXT, "read"));
    if (failingRead > 0 && namesTheIndex(fd) && ++indexReads == failingRead) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, count);
}

namespace recvault_test {
namespace {

namespace fs = std::filesystem;

class ReadFailureTest : public RecvaultTest {
  protected:
    void TearDown() override {
        failingRead = 0;
        RecvaultTest::TearDown();
    }
};

TEST_F(ReadFailureTest, AFailedReadInAnyBlockKeepsTheIndex) {
    // Enough entries for several blocks, one in three marked.
    Bytes original;
    for (int i = 0; i < 12000; ++i) {
        Bytes record = indexRecord("Profile " + std::to_string(i));
        if (i % 3 == 1) {
            record[0] = '\0';
        }
        original += record;
    }
    writeBytes(dir.host("PWINDEX.INS"), original);
    for (const int failing : {1, 2, 3}) {
        recorder.clear();
        indexReads = 0;
        failingRead = failing;
        EXPECT_EQ(REORGINDEXFILE(), -1) << failing;
        failingRead = 0;
        EXPECT_EQ(recorder.texts(), std::vector<std::string>{"Error when reading file."})
            << failing;
        EXPECT_EQ(readBytes(dir.host("PWINDEX.INS")), original) << failing;
        EXPECT_FALSE(fs::exists(dir.host("PWTEMP.INS"))) << failing;
    }
}

} // namespace
} // namespace recvault_test
