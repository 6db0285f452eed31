// Save as when the index cannot be closed after its entry went in: the entry may be live, so
// the profile file it names stays, and the save is not shown as one. The test takes the place
// of the C library's close to make it fail, which a test that runs as root cannot arrange.
#include "tests/profiles/store_fixture.h"

#include <cerrno>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

bool failIndexClose = false;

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

extern "C" int close(int fd) {
    using CloseFn = int (*)(int);
    static const auto real = reinterpret_cast<CloseFn>(dlsym(RTLD_NEXT, "close"));
    const bool fail = failIndexClose && namesTheIndex(fd);
    const int result = real(fd); // the descriptor is released all the same, as the kernel does
    if (fail) {
        errno = EIO;
        return -1;
    }
    return result;
}

namespace {

using store_test::caption;
using store_test::indexEntry;
using store_test::profileBytes;
using store_test::StoreTest;

class CloseTest : public StoreTest {
  protected:
    void TearDown() override { failIndexClose = false; }
};

TEST_F(CloseTest, AnEntryWrittenBeforeAFailedCloseKeepsItsProfileFile) {
    ASSERT_EQ(ensureProfileIndex(), 1);
    setTitleNew(newProfileCaption);
    markDirty();
    failIndexClose = true;
    EXPECT_EQ(saveProfileAs("Kept"), 0);
    failIndexClose = false;
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when closing file."});
    // The entry went in and names a file that is there.
    EXPECT_EQ(dir().read("PWINDEX.INS"), indexEntry("Kept", "PW000001.QRL"));
    EXPECT_EQ(dir().read("PW000001.QRL"), profileBytes(passwordProfile));
    EXPECT_EQ(documentState.isNew, 1);
    EXPECT_EQ(documentState.isDirty, 1);
    EXPECT_EQ(caption(), std::string(newProfileCaption) + " - *");
}

} // namespace
