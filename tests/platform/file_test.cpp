/*
 * Runs the file calls of the platform layer against real files and checks both what they return
 * and what is left on disk. The fixture supplies a DOS directory: a test prepares a file there by
 * its host path, works on it through handles by its DOS name, then reads the directory again to
 * see what really happened. The later tests put a layer object between those calls and the system,
 * which records calls or makes chosen ones fail. A layer acts while the object lives, so its scope
 * decides which calls it sees.
 */
#include "platform/file.h"
#include "tests/support/failing_write_layer.h"
#include "tests/support/file_call_layer.h"
#include "tests/support/file_event_layer.h"
#include "tests/support/temp_directory.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using testing_support::DosDirectory;
using testing_support::FailingWriteLayer;

// Reads and writes return an unsigned count, so their -1 arrives as the largest UINT. It must be
// compared in this form, and it differs from 0, which a read gives at the end of the file.
constexpr UINT readFailed = static_cast<UINT>(-1);

class FileTest : public ::testing::Test {
  protected:
    // Bare names such as "a.dat" are looked up in this directory. The test framework builds a new
    // fixture for each test, so names can be reused from one test to the next.
    DosDirectory dos;
};

TEST_F(FileTest, OpenNeverCreatesAndKeepsTheContents) {
    for (int16_t mode : {0, 1, 2}) {
        EXPECT_EQ(_lopen("missing.dat", mode), HFILE_ERROR) << mode;
        EXPECT_FALSE(dos.dir().exists("missing.dat"));
    }
    dos.dir().write("a.dat", "abcdef");
    HFILE file = _lopen("a.dat", 1);
    ASSERT_GE(file, 0);
    // Two bytes written at the start turn "abcdef" into "XYcdef". The surviving "cdef" proves that
    // opening for writing did not empty the file.
    EXPECT_EQ(_lwrite(file, "XY", 2), 2);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(dos.dir().read("a.dat"), "XYcdef");
}

TEST_F(FileTest, OpenModesAllowOnlyWhatTheyName) {
    dos.dir().write("a.dat", "abc");
    std::array<char, 4> buffer{};
    HFILE reader = _lopen("a.dat", 0);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(_lwrite(reader, "z", 1), readFailed);
    // The refused write must not have moved the position either: had it advanced by one, only 2 of
    // the 3 bytes would be left to read.
    EXPECT_EQ(_lread(reader, buffer.data(), 3), 3);
    _lclose(reader);
    HFILE writer = _lopen("a.dat", 1);
    EXPECT_EQ(_lread(writer, buffer.data(), 1), readFailed);
    _lclose(writer);
    // The modes 0, 1 and 2 mean read, write and both. 3 is none of them and is refused although
    // the file exists.
    EXPECT_EQ(_lopen("a.dat", 3), HFILE_ERROR);
    EXPECT_EQ(_lopen(".", 0), HFILE_ERROR); // a directory is no file
}

TEST_F(FileTest, HandlesAreNotInheritedByPrograms) {
    dos.dir().write("a.dat", "abc");
    HFILE file = _lopen("a.dat", 0);
    ASSERT_GE(file, 0);
    // The handle goes straight to fcntl, so this check relies on a handle being the number of the
    // system's own descriptor.
    EXPECT_NE(fcntl(file, F_GETFD) & FD_CLOEXEC, 0);
    _lclose(file);
}

TEST_F(FileTest, ReadsStopAtTheEndOfTheFile) {
    // 74 bytes are one record of 44 and a rest of 30, so the three reads give 44, 30 and 0. A
    // short count is not an error, and neither is the 0 at the end.
    dos.dir().write("a.dat", std::string(74, 'r'));
    HFILE file = _lopen("a.dat", 0);
    std::array<char, 44> record{};
    EXPECT_EQ(_lread(file, record.data(), 44), 44);
    EXPECT_EQ(_lread(file, record.data(), 44), 30);
    EXPECT_EQ(_lread(file, record.data(), 44), 0);
    _lclose(file);
}

TEST_F(FileTest, SeekOriginsAndLimits) {
    dos.dir().write("a.dat", std::string(100, 'x'));
    HFILE file = _lopen("a.dat", 2);
    // The rows share one handle and depend on their order: 44 from the start, then 10 on gives 54,
    // then 4 back gives 50. A target before the start is refused, as with -101 from the end of 100
    // bytes, while 500 is allowed though it lies past the end. Origins other than 0, 1 and 2 are
    // refused.
    struct Case {
        LONG offset;
        int16_t origin;
        LONG result;
    } cases[] = {
        {0, 2, 100},   {44, 0, 44},   {10, 1, 54}, {-4, 1, 50}, {-1, 0, -1},
        {-101, 2, -1}, {500, 0, 500}, {0, 3, -1},  {0, -1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(_llseek(file, c.offset, c.origin), c.result) << c.offset << "/" << c.origin;
    // Beyond the end: reading gives nothing, writing extends the file.
    ASSERT_EQ(_llseek(file, 200, 0), 200);
    std::array<char, 4> buffer{};
    EXPECT_EQ(_lread(file, buffer.data(), 4), 0);
    EXPECT_EQ(_lwrite(file, "end", 3), 3);
    // The 3 bytes went in at 200, so the end is now 203. The refused and the empty operations
    // before added nothing.
    EXPECT_EQ(_llseek(file, 0, 2), 203);
    _lclose(file);
}

TEST_F(FileTest, CreateMakesOrEmptiesAPrivateFile) {
    OFSTRUCT info{};
    HFILE file = OpenFile("new.dat", &info, OF_CREATE);
    ASSERT_GE(file, 0);
    EXPECT_EQ(info.nErrCode, 0);
    EXPECT_STREQ(info.szPathName, "new.dat");
    EXPECT_EQ(_lwrite(file, "data", 4), 4);
    _lclose(file);
    struct stat st {};
    ASSERT_EQ(stat(dos.dir().file("new.dat").c_str(), &st), 0);
    // The mask covers the rights of the group and of others, and none of them may be set.
    EXPECT_EQ(st.st_mode & 0077, 0u);

    // The same name a second time: creating over an existing file succeeds and drops the "data"
    // written above.
    file = OpenFile("new.dat", &info, OF_CREATE | OF_WRITE);
    ASSERT_GE(file, 0);
    _lclose(file);
    EXPECT_EQ(dos.dir().read("new.dat"), "");
    // Creating a file does not create its directory. The reason for the failure is left in the
    // structure, which held 0 after the success.
    EXPECT_EQ(OpenFile("nodir\\x.dat", &info, OF_CREATE), HFILE_ERROR);
    EXPECT_NE(info.nErrCode, 0);
}

TEST_F(FileTest, StaleAndForeignHandlesAreRefused) {
    dos.dir().write("a.dat", "abc");
    HFILE file = _lopen("a.dat", 0);
    ASSERT_EQ(_lclose(file), 0);
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
    std::array<char, 4> buffer{};
    EXPECT_EQ(_lread(file, buffer.data(), 1), readFailed);
    EXPECT_EQ(_llseek(file, 0, 0), -1);
    // 0, 1 and 2 are open descriptors in an ordinary process, but were not handed out by these
    // calls. Accepting them would let a stray handle write to or close the standard streams.
    for (HFILE foreign : {HFILE{-1}, HFILE{0}, HFILE{1}, HFILE{2}}) {
        EXPECT_EQ(_lwrite(foreign, "x", 1), readFailed) << foreign;
        EXPECT_EQ(_lclose(foreign), HFILE_ERROR) << foreign;
    }
    EXPECT_EQ(platform::flushFile(file), -1);
}

TEST_F(FileTest, AttributesDeleteAndRename) {
    dos.dir().write("a.dat", "old");
    dos.dir().write("b.dat", "new");
    dos.dir().makeDirectory("sub");
    // -1 has all bits set, the directory bit 0x10 included, so a caller has to rule out -1 before
    // testing that bit.
    EXPECT_EQ(platform::fileAttributes("missing"), -1);
    EXPECT_EQ(platform::fileAttributes("a.dat") & 0x10, 0);
    EXPECT_NE(platform::fileAttributes("sub") & 0x10, 0);

    EXPECT_EQ(platform::renameFile("b.dat", "a.dat"), 0); // replaces the target
    EXPECT_EQ(dos.dir().read("a.dat"), "new");
    EXPECT_FALSE(dos.dir().exists("b.dat"));
    EXPECT_EQ(platform::renameFile("b.dat", "c.dat"), -1);

    EXPECT_EQ(platform::deleteFile("a.dat"), 0);
    EXPECT_EQ(platform::deleteFile("a.dat"), -1);
    EXPECT_EQ(platform::deleteFile("sub"), -1);
    EXPECT_EQ(platform::deleteFile("Q:\\a.dat"), -1); // a drive that is not there
}

TEST_F(FileTest, LinksAreNeitherFollowedNorWrittenThrough) {
    // A second directory apart from the DOS one, so that anything done through a link shows up
    // here as a changed or new file.
    testing_support::TempDirectory outside;
    outside.write("target", "outside");
    const std::string link = dos.dir().file("link.dat");
    ASSERT_EQ(::symlink(outside.file("target").c_str(), link.c_str()), 0);
    ASSERT_EQ(::symlink(outside.file("nothing").c_str(), dos.dir().file("dangling.dat").c_str()),
              0);
    for (const int16_t mode : {OF_READ, OF_WRITE, OF_READWRITE}) {
        EXPECT_EQ(_lopen("link.dat", mode), HFILE_ERROR) << mode;
    }
    // Creation is the dangerous case: followed, the first link would empty "target" and the
    // dangling one would bring "nothing" into being.
    EXPECT_EQ(OpenFile("link.dat", nullptr, OF_CREATE), HFILE_ERROR);
    EXPECT_EQ(OpenFile("dangling.dat", nullptr, OF_CREATE), HFILE_ERROR);
    EXPECT_EQ(platform::createNewFile("dangling.dat"), HFILE_ERROR);
    EXPECT_EQ(outside.read("target"), "outside");
    EXPECT_FALSE(outside.exists("nothing"));
    // A name taken by a link is taken, and deleting it removes the link alone.
    EXPECT_NE(platform::fileAttributes("dangling.dat"), -1);
    EXPECT_FALSE(platform::isRegularFile("link.dat"));
    EXPECT_EQ(platform::deleteFile("link.dat"), 0);
    EXPECT_EQ(outside.read("target"), "outside");
}

TEST_F(FileTest, SpecialFilesAreRefusedWithoutWaiting) {
    // Nobody holds the other end of this pipe. A plain blocking open for reading or for writing
    // would wait for one and hang the test.
    ASSERT_EQ(::mkfifo(dos.dir().file("fifo.dat").c_str(), 0600), 0);
    for (const int16_t mode : {OF_READ, OF_WRITE, OF_READWRITE}) {
        EXPECT_EQ(_lopen("fifo.dat", mode), HFILE_ERROR) << mode;
    }
    EXPECT_EQ(OpenFile("fifo.dat", nullptr, OF_CREATE), HFILE_ERROR);
    EXPECT_FALSE(platform::isRegularFile("fifo.dat"));
}

TEST_F(FileTest, NewFilesAreNew) {
    dos.dir().write("old.dat", "old");
    // Unlike OF_CREATE, which empties an existing file, this call fails when the name is taken,
    // and "old" has to survive it.
    EXPECT_EQ(platform::createNewFile("old.dat"), HFILE_ERROR);
    const HFILE file = platform::createNewFile("new.dat");
    ASSERT_GE(file, 0);
    EXPECT_EQ(platform::writeBlock(file, "fresh", 5), 5);
    _lclose(file);
    struct stat st {};
    ASSERT_EQ(::stat(dos.dir().file("new.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(dos.dir().read("old.dat"), "old");
    EXPECT_EQ(dos.dir().read("new.dat"), "fresh");
}

TEST_F(FileTest, RenamesFlushTheirDirectoryThroughTheLayer) {
    dos.dir().write("a.dat", "a");
    // The first argument picks the event to fail: 0 fails none, and the 2 given further down lets
    // the rename pass and stops the flush that follows it.
    testing_support::FileEventLayer layer(0, testing_support::FileEventLayer::At::fail);
    EXPECT_EQ(platform::renameFile("a.dat", "b.dat"), 0);
    EXPECT_EQ(layer.log(), (std::vector<std::string>{"rename a.dat b.dat", "flush"}));
    // The rename took place but its directory could not be flushed: told apart from a failure.
    testing_support::FileEventLayer failingFlush(2, testing_support::FileEventLayer::At::fail);
    EXPECT_EQ(platform::renameFile("b.dat", "c.dat"), 1);
    EXPECT_EQ(dos.dir().read("c.dat"), "a");
}

TEST_F(FileTest, BlocksAreReadAndWrittenWhole) {
    // More than a 16-bit count can hold, so a length cut to 16 bits would show at once.
    const std::string bytes(300000, 'q');
    const HFILE out = platform::createNewFile("big.dat");
    ASSERT_GE(out, 0);
    EXPECT_EQ(platform::writeBlock(out, bytes.data(), bytes.size()), 300000);
    _lclose(out);
    const HFILE in = _lopen("big.dat", OF_READ);
    // The buffer is larger than the file on purpose: the first read returns the 300000 bytes there
    // are, the next returns 0, and only the closed handle gives -1.
    ASSERT_GE(in, 0);
    std::string back(400000, '\0');
    EXPECT_EQ(platform::readBlock(in, back.data(), back.size()), 300000);
    EXPECT_EQ(platform::readBlock(in, back.data(), back.size()), 0);
    _lclose(in);
    EXPECT_EQ(back.substr(0, 300000), bytes);
    EXPECT_EQ(platform::readBlock(in, back.data(), 1), -1); // a closed handle
}

TEST_F(FileTest, FilesOnAnotherDrive) {
    const auto& d = dos.mapDrive('D');
    HFILE file = OpenFile("D:\\x.dat", nullptr, OF_CREATE);
    ASSERT_GE(file, 0);
    EXPECT_EQ(_lwrite(file, "on d", 4), 4);
    EXPECT_EQ(platform::flushFile(file), 0);
    _lclose(file);
    EXPECT_EQ(d.read("x.dat"), "on d");
    EXPECT_FALSE(dos.dir().exists("x.dat"));
}

TEST_F(FileTest, FailingWritesAreReportedAndShortWritesCounted) {
    // The limit counts the bytes let through over both writes. With Fail and 15, the first write
    // takes 10; the second lands "abcde" and still reports failure, so a failed write may leave
    // part of its data. With Short and 4, the first write returns 4 and the second, with nothing
    // left to give, fails rather than returning 0.
    struct Case {
        FailingWriteLayer::Mode mode;
        unsigned long limit;
        UINT first;  // result of writing 10 bytes
        UINT second; // result of the next write of 10 bytes
        std::string left;
    } cases[] = {
        {FailingWriteLayer::Mode::Fail, 0, readFailed, readFailed, ""},
        {FailingWriteLayer::Mode::Fail, 4, readFailed, readFailed, "0123"},
        {FailingWriteLayer::Mode::Fail, 15, 10, readFailed, "0123456789abcde"},
        {FailingWriteLayer::Mode::Short, 4, 4, readFailed, "0123"},
        {FailingWriteLayer::Mode::Short, 0, readFailed, readFailed, ""},
        {FailingWriteLayer::Mode::Short, 100, 10, 10, "0123456789abcdefghij"},
    };
    for (const auto& c : cases) {
        HFILE file = OpenFile("w.dat", nullptr, OF_CREATE | OF_WRITE);
        ASSERT_GE(file, 0);
        {
            // Ends with the block, so the close below and the creation in the next row run without
            // it.
            FailingWriteLayer layer(c.limit, c.mode);
            EXPECT_EQ(_lwrite(file, "0123456789", 10), c.first) << c.limit;
            EXPECT_EQ(_lwrite(file, "abcdefghij", 10), c.second) << c.limit;
        }
        _lclose(file);
        EXPECT_EQ(dos.dir().read("w.dat"), c.left) << c.limit;
    }
}

// Two handles on one file, as two copies of the program have: one lock at a time, a wait that
// ends, and a file replaced while its lock was waited for is told apart.
TEST_F(FileTest, ALockIsHeldByOneHandleAtATime) {
    dos.dir().write("i.dat", "index");
    const HFILE first = _lopen("i.dat", OF_READWRITE);
    const HFILE second = _lopen("i.dat", OF_READ);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_EQ(platform::lockFile(first, "i.dat", 0), 0);
    // Both handles belong to one process, so the lock has to go with the open handle. A lock owned
    // by the process would let the second one in.
    EXPECT_EQ(platform::lockFile(second, "i.dat", 30), -1);
    EXPECT_EQ(_lclose(first), 0); // the close ends the lock
    EXPECT_EQ(platform::lockFile(second, "i.dat", 30), 0);
    // The name now holds another file: the lock is on the old one.
    const HFILE third = _lopen("i.dat", OF_READ);
    dos.dir().write("new.dat", "new index");
    ASSERT_EQ(platform::renameFile("new.dat", "i.dat"), 0);
    // The second handle still holds the lock on the old file, which the third also has open.
    // Without this close the third would get -1 instead of 1.
    EXPECT_EQ(_lclose(second), 0);
    EXPECT_EQ(platform::lockFile(third, "i.dat", 30), 1);
    EXPECT_EQ(_lclose(third), 0);
    EXPECT_EQ(platform::lockFile(12345, "i.dat", 0), -1); // not a handle
}

} // namespace

namespace {

using testing_support::FileCall;
using testing_support::FileCallLayer;

// Keeps the order of the calls and drops their names, so that a whole sequence can be compared at
// once.
std::vector<FileCall> kindsOf(const FileCallLayer& layer) {
    std::vector<FileCall> kinds;
    for (const auto& call : layer.calls()) {
        kinds.push_back(call.kind);
    }
    return kinds;
}

TEST_F(FileTest, EveryCallOfAHandleGoesThroughTheFileLayer) {
    FileCallLayer layer;
    const HFILE out = platform::createNewFile("a.dat");
    ASSERT_GE(out, 0);
    EXPECT_EQ(_lwrite(out, "abc", 3), 3u);
    EXPECT_EQ(platform::flushFile(out), 0);
    EXPECT_EQ(_lclose(out), 0);
    const HFILE in = _lopen("a.dat", OF_READ);
    ASSERT_GE(in, 0);
    std::array<char, 8> bytes{};
    EXPECT_EQ(_lread(in, bytes.data(), 8), 3u);
    EXPECT_EQ(platform::readBlock(in, bytes.data(), 8), 0);
    EXPECT_EQ(_lclose(in), 0);
    EXPECT_EQ(platform::renameFile("a.dat", "b.dat"), 0);
    EXPECT_EQ(platform::deleteFile("b.dat"), 0);
    // An open is followed by an fstat, and a rename by a flush of the directory. Reading 8 bytes
    // from a file of 3 takes a single read, and the block read at the end makes just one more.
    EXPECT_EQ(kindsOf(layer),
              (std::vector<FileCall>{
                  FileCall::open, FileCall::fstat, FileCall::write, FileCall::flush,
                  FileCall::close, FileCall::open, FileCall::fstat, FileCall::read, FileCall::read,
                  FileCall::close, FileCall::rename, FileCall::flushDirectory, FileCall::remove}))
        << layer.describe();
    EXPECT_EQ(layer.calls()[0].file, "a.dat");
    EXPECT_EQ(layer.calls()[10].to, "b.dat");
}

TEST_F(FileTest, AFailureOfAnyKindOfCallIsReported) {
    // Each step makes one call of the kind chosen to fail, and tells its failure.
    struct Case {
        FileCall kind;
        // Runs the step and returns true if the call under test reported the failure.
        std::function<bool()> failed;
    };
    std::array<char, 8> bytes{};
    const std::vector<Case> cases = {
        {FileCall::open, [] { return _lopen("a.dat", OF_READ) == HFILE_ERROR; }},
        {FileCall::fstat, [] { return _lopen("a.dat", OF_READ) == HFILE_ERROR; }},
        {FileCall::read,
         [&] {
             const HFILE in = _lopen("a.dat", OF_READ);
             // The result is kept before the close, so the handle is released whatever the read
             // returned.
             const bool failed = _lread(in, bytes.data(), 8) == readFailed;
             _lclose(in);
             return failed;
         }},
        {FileCall::write,
         [] {
             const HFILE out = _lopen("a.dat", OF_WRITE);
             const bool failed = _lwrite(out, "x", 1) == readFailed;
             _lclose(out);
             return failed;
         }},
        {FileCall::flush,
         [] {
             const HFILE out = _lopen("a.dat", OF_WRITE);
             const bool failed = platform::flushFile(out) == -1;
             _lclose(out);
             return failed;
         }},
        {FileCall::close, [] { return _lclose(_lopen("a.dat", OF_READ)) == HFILE_ERROR; }},
        {FileCall::rename, [] { return platform::renameFile("a.dat", "b.dat") == -1; }},
        // The rename took place, but may not survive a crash.
        {FileCall::flushDirectory, [] { return platform::renameFile("a.dat", "a.dat") == 1; }},
        {FileCall::remove, [] { return platform::deleteFile("a.dat") == -1; }},
    };
    for (const auto& c : cases) {
        // Written afresh before the layer exists, so each row starts from the same file and this
        // write is not among the calls that can fail.
        dos.dir().write("a.dat", "abc");
        FileCallLayer layer;
        layer.fail(c.kind, 1, EIO);
        EXPECT_TRUE(c.failed()) << nameOf(c.kind) << "\n" << layer.describe();
        // Guards against a step that failed for some other reason: the chosen call must really
        // have been reached.
        EXPECT_TRUE(layer.tripped()) << nameOf(c.kind);
        // Holds for each row: the failed calls change nothing, and the one rename that does take
        // place is from the name to itself.
        EXPECT_EQ(dos.dir().read("a.dat"), "abc") << nameOf(c.kind);
    }
    // A handle whose close failed is gone all the same: it is not closed twice.
    const HFILE in = _lopen("a.dat", OF_READ);
    {
        FileCallLayer layer;
        layer.fail(FileCall::close, 0, EIO);
        EXPECT_EQ(_lclose(in), HFILE_ERROR);
    }
    EXPECT_EQ(_lclose(in), HFILE_ERROR);
    // The descriptor itself is gone too, not merely forgotten. Nothing was opened since, so its
    // number cannot have been given out again.
    EXPECT_EQ(::fcntl(in, F_GETFD), -1);
}

} // namespace
