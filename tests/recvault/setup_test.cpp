// Set-up: the state every message uses, bounded copies of the texts, WEP.
#include "recvault_fixture.h"

namespace recvault_test {
namespace {

// Makes the library fail once and returns the box it showed.
platform::MessageBoxRequest oneFailure(MessageBoxRecorder& recorder) {
    recorder.clear();
    EXPECT_EQ(DELETEFILE("C:\\quorrel-no-such-directory\\x"), -1);
    EXPECT_EQ(recorder.boxes().size(), 1u);
    return recorder.boxes().empty() ? platform::MessageBoxRequest{} : recorder.boxes().back();
}

// Runs first in its own process: before the set-up call a message has no owner and no caption.
TEST(Setup, MessagesBeforeTheSetUpCallHaveNoOwnerAndAnEmptyCaption) {
    MessageBoxRecorder recorder;
    const platform::MessageBoxRequest box = oneFailure(recorder);
    EXPECT_EQ(box.owner, 0);
    EXPECT_EQ(box.caption, "");
    EXPECT_EQ(box.text, "Error when deleting file.");
}

TEST(Setup, MessagesCarryTheOwnerAndCaptionOfTheLastSetUpCall) {
    MessageBoxRecorder recorder;
    RECVAULTINITVARIABLES(7, 0, "C:\\", "first");
    RECVAULTINITVARIABLES(kOwner, 5, "C:\\", kCaption);
    const platform::MessageBoxRequest box = oneFailure(recorder);
    EXPECT_EQ(box.owner, kOwner);
    EXPECT_EQ(box.caption, kCaption);
}

TEST(Setup, TextsAreCopiedAndCutTo255Characters) {
    MessageBoxRecorder recorder;
    struct Case {
        std::size_t length;
        std::size_t kept;
    };
    for (const Case c : {Case{254, 254}, Case{255, 255}, Case{256, 255}, Case{1000, 255}}) {
        SCOPED_TRACE(c.length);
        std::string caption(c.length, 'c');
        RECVAULTINITVARIABLES(kOwner, 0, "C:\\", caption.c_str());
        caption.assign(c.length, 'x'); // the library keeps its own copy
        EXPECT_EQ(oneFailure(recorder).caption, std::string(c.kept, 'c'));
    }
}

TEST(Setup, TheIndexDirectoryIsCutTo255Characters) {
    // A directory of 256 characters whose first 255 name an existing directory: compaction
    // works in the cut name, so it finds no index there rather than reading past the buffer.
    MessageBoxRecorder recorder;
    TempDir dir;
    std::string directory = dir.dos() + "\\";
    directory.resize(255, '\\');
    RECVAULTINITVARIABLES(kOwner, 0, (directory + "missing").c_str(), kCaption);
    EXPECT_EQ(REORGINDEXFILE(), -1);
    EXPECT_EQ(recorder.texts(), std::vector<std::string>{"Error when opening file!?"});
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    platform::resetDrives();
}

TEST(Setup, WepReturnsOneForEveryExitCode) {
    for (const int16_t code : {0, 1, -1, 255, 32767, -32768}) {
        EXPECT_EQ(WEP(code), 1) << code;
    }
}

} // namespace
} // namespace recvault_test
