// A program directory that others can write into: a link planted in a file's place is never
// followed, a FIFO, socket or device is refused without waiting, and each is refused with the
// operation's usual message. Open works in a directory that cannot be written, and Save of an
// entry that cannot be read says so and asks nothing.
#include "platform/profile_string.h"
#include "tests/profiles/store_fixture.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using store_test::caption;
using store_test::indexEntry;
using store_test::profileBytes;
using store_test::StoreTest;

class HostileTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        dir().write("TARVELIN.INI", "[TARVELIN]\nUnique=000003\n");
        loadFileCounter();
        writeIndex({indexEntry("alpha", "PW000001.QRL"), indexEntry("beta", "PW000002.QRL")});
        dir().write("PW000001.QRL", profileBytes(passwordProfile));
        outside.write("target", "outside bytes");
        // A saved, changed document: entry 1.
        documentState.indexRecord = 1;
        SetWindowText(mainWindow, "Quorrel - beta - *");
        documentState.isDirty = 1;
        passwordProfile.passwordLength = 12;
        boxes.clear();
    }
    void plantLink(const std::string& name, const std::string& target) const {
        std::remove(dir().file(name).c_str());
        ASSERT_EQ(::symlink(target.c_str(), dir().file(name).c_str()), 0) << name;
    }
    void plantFifo(const std::string& name) const {
        std::remove(dir().file(name).c_str());
        ASSERT_EQ(::mkfifo(dir().file(name).c_str(), 0600), 0) << name;
    }
    void expectSaveRefused(const std::string& message) {
        EXPECT_EQ(saveProfile(1), 0);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{message});
        EXPECT_EQ(documentState.isDirty, 1);
        EXPECT_EQ(caption(), "Quorrel - beta - *");
        EXPECT_FALSE(dir().exists("PW000002.TMP"));
    }
    // Opens entry n as the Open command reads it: 1 when the profile was loaded.
    int16_t openEntry(int32_t n) const {
        std::array<char, 31> name{};
        std::array<char, 13> fileName{};
        readIndexEntry(n, name.data(), fileName.data(), 0);
        return readProfileFile(fileName.data());
    }
    testing_support::TempDirectory outside;
};

TEST_F(HostileTest, SaveAsSkipsANameTakenByADanglingLink) {
    plantLink("PW000004.QRL", outside.file("made-through-the-link"));
    ASSERT_EQ(saveProfileAs("gamma"), 1);
    EXPECT_FALSE(outside.exists("made-through-the-link"));
    EXPECT_EQ(dir().read("PW000005.QRL"), profileBytes(passwordProfile));
    EXPECT_EQ(dir().read("PWINDEX.INS").substr(88), indexEntry("gamma", "PW000005.QRL"));
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(HostileTest, SaveNeitherWritesThroughNorReplacesALink) {
    plantLink("PW000002.QRL", outside.file("target"));
    expectSaveRefused("Error when creating file.");
    EXPECT_EQ(outside.read("target"), "outside bytes");
    struct stat st {};
    ASSERT_EQ(::lstat(dir().file("PW000002.QRL").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(HostileTest, ALeftoverTemporaryLinkIsRemovedNotFollowed) {
    dir().write("PW000002.QRL", "old beta");
    plantLink("PW000002.TMP", outside.file("target"));
    ASSERT_EQ(saveProfile(1), 1);
    EXPECT_EQ(outside.read("target"), "outside bytes");
    EXPECT_EQ(dir().read("PW000002.QRL"), profileBytes(passwordProfile));
    EXPECT_FALSE(dir().exists("PW000002.TMP"));
}

TEST_F(HostileTest, OpenDoesNotReadThroughALink) {
    outside.write("target", profileBytes(passwordProfile));
    plantLink("PW000002.QRL", outside.file("target"));
    const PasswordProfile before = passwordProfile;
    EXPECT_EQ(openEntry(1), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when opening file!?"});
    EXPECT_EQ(profileBytes(passwordProfile), profileBytes(before));
}

TEST_F(HostileTest, AnIndexLinkIsNeitherReadNorMarked) {
    outside.write("index", indexEntry("outside", "PW000009.QRL"));
    plantLink("PWINDEX.INS", outside.file("index"));
    std::array<char, 31> name{};
    std::array<char, 13> fileName{};
    readIndexEntry(0, name.data(), fileName.data(), 1);
    EXPECT_STREQ(name.data(), "");
    EXPECT_EQ(outside.read("index"), indexEntry("outside", "PW000009.QRL"));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when opening file!?"});
}

TEST_F(HostileTest, TheCounterIsNotWrittenThroughAnIniLink) {
    outside.write("ini", "[TARVELIN]\nUnique=000041\n");
    plantLink("TARVELIN.INI", outside.file("ini"));
    loadFileCounter();
    EXPECT_EQ(profileFileCounter, 0); // the link is not read
    ASSERT_EQ(saveProfileAs("gamma"), 1);
    EXPECT_EQ(outside.read("ini"), "[TARVELIN]\nUnique=000041\n");
}

TEST_F(HostileTest, SpecialFilesAreRefusedWithoutWaiting) {
    // Each would block an ordinary open for as long as no one writes to it.
    plantFifo("PW000002.QRL");
    EXPECT_EQ(openEntry(1), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when opening file!?"});
    boxes.clear();
    expectSaveRefused("Error when creating file.");

    boxes.clear();
    plantFifo("TARVELIN.INI");
    loadFileCounter();
    EXPECT_EQ(profileFileCounter, 0);

    boxes.clear();
    plantFifo("PWINDEX.INS");
    std::array<char, 31> name{};
    std::array<char, 13> fileName{};
    readIndexEntry(0, name.data(), fileName.data(), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when opening file!?"});
    boxes.clear();
    EXPECT_EQ(rv::REORGINDEXFILE(), -1);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when opening file!?"});
}

TEST_F(HostileTest, ASocketOrDeviceIsRefused) {
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir().file("PW000002.QRL");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(openEntry(1), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when opening file!?"});
    ::close(sock);
    boxes.clear();
    plantLink("PW000002.QRL", "/dev/zero"); // a link to a device: not followed either
    EXPECT_EQ(openEntry(1), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when opening file!?"});
}

TEST_F(HostileTest, SaveOfAnEntryThatCannotBeReadAsksNothing) {
    struct {
        const char* name;
        int32_t entry;
        bool removeIndex;
        const char* message;
    } cases[] = {
        {"entry past the end", 5, false, "Error when reading file."},
        {"no index", 1, true, "Error when opening file!?"},
    };
    for (const auto& c : cases) {
        if (c.removeIndex) {
            std::remove(dir().file("PWINDEX.INS").c_str());
        }
        boxes.clear();
        EXPECT_EQ(saveProfile(c.entry), 0) << c.name;
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(documentState.isDirty, 1) << c.name;
        EXPECT_EQ(caption(), "Quorrel - beta - *") << c.name;
    }
}

// Sets or clears the immutable flag, which refuses writing even to root; false where the file
// system or the process cannot set it.
bool setImmutable(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

TEST_F(HostileTest, OpenWorksInADirectoryThatCannotBeWritten) {
    resetToDefaultProfile();
    PasswordProfile saved = passwordProfile;
    saved.reseedPolicy = 2;
    dir().write("PW000002.QRL", profileBytes(saved));
    const std::string index = dir().file("PWINDEX.INS");
    if (geteuid() != 0) {
        ASSERT_EQ(::chmod(index.c_str(), 0444), 0);
        ASSERT_EQ(::chmod(dir().path().c_str(), 0555), 0);
    } else if (!setImmutable(index, true) || !setImmutable(dir().path(), true)) {
        setImmutable(index, false);
        GTEST_SKIP() << "this file system cannot refuse writing to root";
    }
    const int16_t opened = openEntry(1);
    const int fd = ::open(index.c_str(), O_WRONLY | O_CLOEXEC);
    const bool writable = fd >= 0;
    if (fd >= 0) {
        ::close(fd);
    }
    setImmutable(dir().path(), false);
    setImmutable(index, false);
    ::chmod(dir().path().c_str(), 0700);
    ::chmod(index.c_str(), 0600);
    ASSERT_FALSE(writable) << "the index could still be written";
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(passwordProfile.reseedPolicy, 2);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
}

} // namespace
