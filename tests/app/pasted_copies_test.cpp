// Copies pasted by another program through a real X server (Xvfb of its own, xclip reading the
// clipboard): after twenty batches, each copied and pasted as UTF-8 (UTF8_STRING, text/plain),
// none of the earlier batches' passwords is left in the program's memory, the toolkit's
// included; only the batch shown and the copy on the clipboard. A paste as Latin-1 (STRING,
// TEXT, which older programs ask for) is served too, but the toolkit makes that text itself from
// the copy and frees it unwiped, where the program cannot reach (docs/secrets.md): it is left
// out of the memory's reading.
#include "app/panel_commands.h"
#include "generator/batch/password_batch.h"
#include "generator/engines/random_source.h"
#include "platform/clipboard.h"
#include "platform/message.h"
#include "platform/text.h"
#include "shell/shell_state.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/memory_scan.h"
#include "tests/support/x_server.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <Qt>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <optional>
#include <string>
#include <string_view>

namespace {

using shell_testing::MainWindowTest;
using testing_support::XServer;

[[maybe_unused]] ::testing::Environment* const theServer =
    ::testing::AddGlobalTestEnvironment(new XServer);

constexpr int kBatches = 20;

// The bytes of the text as UTF-8 (the pound sign takes two).
std::size_t utf8Size(std::string_view cp1252) {
    std::size_t size = 0;
    for (const char c : cp1252) {
        const char32_t cp = platform::cp1252ToCodePoint(static_cast<unsigned char>(c));
        size += cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
    }
    return size;
}

class PastedCopiesTest : public MainWindowTest {
  protected:
    static void SetUpTestSuite() {
        if (!XServer::display().empty()) {
            MainWindowTest::SetUpTestSuite();
        }
    }
    void SetUp() override {
        if (XServer::display().empty() || !testing_support::onPath("xclip")) {
            GTEST_SKIP() << "no Xvfb or no xclip";
        }
        MainWindowTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb");
    }
    void TearDown() override {
        if (!XServer::display().empty()) {
            platform::clearCopiedSecret();
            MainWindowTest::TearDown();
        }
    }
    // xclip pastes the clipboard as the target asks, while the program answers from its loop;
    // only the number of bytes it got comes back, so that the test keeps no copy.
    static std::size_t pasteAs(const char* target) {
        const std::string command =
            std::string("xclip -o -selection clipboard -t ") + target + " | wc -c";
        auto answer = std::async(std::launch::async, [command] {
            std::size_t bytes = 0;
            if (FILE* out = popen(("timeout 10 sh -c '" + command + "'").c_str(), "r")) {
                unsigned long n = 0;
                bytes = std::fscanf(out, "%lu", &n) == 1 ? n : 0;
                pclose(out);
            }
            return bytes;
        });
        while (answer.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) {
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        return answer.get();
    }
};

TEST_F(PastedCopiesTest, NoEarlierPasteIsLeftInMemory) {
    testing_support::MemoryScan scan;
    selectRandomSource(RandomSource::system);
    for (int batch = 0; batch < kBatches; ++batch) {
        command(IDB_NEXT);
        for (int slot = 0; slot < kBatchSlots; ++slot) {
            scan.add(shownPassword(slot),
                     "batch " + std::to_string(batch) + ", line " + std::to_string(slot));
        }
        const int line = batch % kBatchSlots;
        copyLine(line);
        EXPECT_EQ(pasteAs("UTF8_STRING"), utf8Size(shownPassword(line)));
        EXPECT_EQ(pasteAs("text/plain"), utf8Size(shownPassword(line)));
        if (batch % 5 == 0) {
            command(IDM_COPY_ALL);
            EXPECT_GT(pasteAs("UTF8_STRING"), 8 * shownPassword(0).size());
        }
    }
    expectOnlyTheBatchAndTheCopy(scan);
}

TEST_F(PastedCopiesTest, APasteAsLatinOneIsServed) {
    for (int line = 0; line < 3; ++line) {
        copyLine(line);
        EXPECT_EQ(pasteAs("STRING"), shownPassword(line).size());
        EXPECT_EQ(pasteAs("TEXT"), shownPassword(line).size());
    }
}

} // namespace
