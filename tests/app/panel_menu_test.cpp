// The password panel's context menu on the real main window: how it opens, what it shows, and
// its commands, with the settings of TARVELIN.INI's section "Quorrel".
#include "app/main_window.h"
#include "app/panel_commands.h"
#include "app/password_mark.h"
#include "app/quorrel_settings.h"
#include "generator/batch/password_batch.h"
#include "generator/engines/random_source.h"
#include "generator/rules/look_alikes.h"
#include "generator/rules/password_profile.h"
#include "platform/clipboard.h"
#include "platform/context_menu.h"
#include "platform/message.h"
#include "platform/profile_string.h"
#include "platform/test_hook.h"
#include "platform/window.h"
#include "profiles/document_state.h"
#include "shell/shell_state.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/file_call_layer.h"
#include "tests/support/program/program_session.h"

#include <Qt>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using shell_testing::MainWindowTest;

struct ShownItem {
    UINT id;
    std::string text;
    bool separator, enabled, checkItem, checked;
    bool operator==(const ShownItem&) const = default;
};

class PanelMenuTest : public MainWindowTest {
  protected:
    void TearDown() override {
        platform::setContextMenuShownHook(nullptr);
        MainWindowTest::TearDown();
    }
    // Opens the menu by `open`; while it is shown, records it and chooses `id` (0: leaves it).
    void useMenu(const std::function<void()>& open, UINT id) {
        shown_.clear();
        opened_ = 0;
        platform::setContextMenuShownHook([this, id] {
            ++opened_;
            for (const platform::ShownMenuItem& i : platform::openContextMenuItems()) {
                shown_.push_back({i.id, i.text, i.separator, i.enabled, i.checkItem, i.checked});
            }
            if (!screenshot_.empty()) {
                EXPECT_TRUE(platform::saveContextMenuImage(screenshot_.c_str()));
            }
            if (id == 0 || !platform::chooseContextMenuItem(id)) {
                platform::leaveContextMenu();
            }
        });
        open();
        pump();
    }
    void rightClickLine(int line, UINT id) {
        useMenu([line] { shell_testing::rightClick(mainWindow, 300, 66 + 15 * line + 5); }, id);
    }
    // Starts the program again in the same directory, with this TARVELIN.INI.
    void restartWithIni(const std::string& ini) {
        testing_support::closeProgram();
        directory_->dir().write("TARVELIN.INI", ini);
        ASSERT_EQ(initInstance(1, SW_SHOWNORMAL), 1);
        pump();
    }

    std::vector<ShownItem> shown_;
    int opened_ = 0;
    std::string screenshot_;
};

std::vector<ShownItem> expectedMenu(bool marked, bool system, bool lookAlikesLeftOut = false,
                                    bool openAtStart = false) {
    return {
        {IDM_COPY_PASSWORD, "&Copy password\tCtrl+C", false, marked, false, false},
        {IDM_COPY_ALL, "Copy &all passwords", false, true, false, false},
        {0, "", true, true, false, false},
        {IDB_NEXT, "&New passwords", false, true, false, false},
        {0, "", true, true, false, false},
        {IDM_STRENGTH, "Password &strength...", false, true, false, false},
        {IDM_PASSPHRASES, "Pass&phrases...", false, true, false, false},
        {IDM_SYSTEM_RANDOM, "Use the system's &random generator", false, true, true, system},
        {IDM_LOOK_ALIKES, "Leave out &look-alike characters", false, true, true, lookAlikesLeftOut},
        {IDM_OPEN_AT_START, "Open the last profile at s&tart", false, true, true, openAtStart},
    };
}

TEST_F(PanelMenuTest, RightClickOnALineMarksItAndShowsTheMenu) {
    rightClickLine(4, 0);
    EXPECT_EQ(opened_, 1);
    EXPECT_EQ(markedLine, 4);
    EXPECT_EQ(shown_, expectedMenu(true, true));
}

TEST_F(PanelMenuTest, WithoutAMarkCopyPasswordIsGreyed) {
    // The panel's top margin holds no line.
    useMenu([] { shell_testing::rightClick(mainWindow, 300, 55); }, IDM_COPY_PASSWORD);
    EXPECT_EQ(opened_, 1);
    EXPECT_EQ(markedLine, -1);
    EXPECT_EQ(shown_, expectedMenu(false, true));
    EXPECT_FALSE(platform::clipboardHoldsCopy());
}

TEST_F(PanelMenuTest, RightClicksOutsideThePanelOpenNothing) {
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{80, 120}, {200, 20}, {183, 100}}) {
        useMenu([x = x, y = y] { shell_testing::rightClick(mainWindow, x, y); }, 0);
        EXPECT_EQ(opened_, 0) << x << "," << y;
    }
}

TEST_F(PanelMenuTest, TheMenuKeyAndShiftF10OpenItForTheMarkedLine) {
    shell_testing::mouse(mainWindow, shell_testing::Mouse::Press, 300, 66 + 15 * 2 + 5);
    shell_testing::mouse(mainWindow, shell_testing::Mouse::Release, 300, 66 + 15 * 2 + 5);
    pump();
    useMenu([] { shell_testing::keyPress(mainWindow, Qt::Key_Menu); }, IDM_COPY_PASSWORD);
    EXPECT_EQ(opened_, 1);
    EXPECT_EQ(platform::clipboardText(), std::string(passwordBatch[2].data()));
    useMenu([] { shell_testing::keyPress(mainWindow, Qt::Key_F10, false, true); }, 0);
    EXPECT_EQ(opened_, 1);
    EXPECT_EQ(shown_, expectedMenu(true, true));
    // F10 alone and Ctrl+Shift+F10 are not the menu's keys.
    useMenu([] { shell_testing::keyPress(mainWindow, Qt::Key_F10); }, 0);
    useMenu([] { shell_testing::keyPress(mainWindow, Qt::Key_F10, true, true); }, 0);
    EXPECT_EQ(opened_, 0);
}

TEST_F(PanelMenuTest, CopyAllPasswordsCopiesTheEightLines) {
    rightClickLine(0, IDM_COPY_ALL);
    std::string all;
    for (int i = 0; i < kBatchSlots; ++i) {
        all += std::string(passwordBatch[static_cast<std::size_t>(i)].data()) + (i < 7 ? "\n" : "");
    }
    EXPECT_EQ(platform::clipboardText(), all);
}

TEST_F(PanelMenuTest, NewPasswordsDrawsAFreshBatchAndDropsTheMark) {
    const PasswordBatch before = passwordBatch;
    rightClickLine(3, IDB_NEXT);
    EXPECT_NE(passwordBatch, before);
    EXPECT_EQ(markedLine, -1);
}

TEST_F(PanelMenuTest, PasswordStrengthOpensTheStrengthDialogOverEitherGenerator) {
    for (const RandomSource source : {RandomSource::classic, RandomSource::system}) {
        selectRandomSource(source);
        shell_testing::OpenedDialogs opened;
        rightClickLine(0, IDM_STRENGTH);
        EXPECT_EQ(opened.names, std::vector<std::string>{"STRENGTH"});
        EXPECT_TRUE(boxes_->boxes().empty());
    }
}

TEST_F(PanelMenuTest, TheCheckItemSwitchesTheGeneratorAndWritesRandomOnlyWhenChanged) {
    EXPECT_EQ(shell_testing::quorrelKey("Random"), "(none)") << "start-up writes nothing";
    EXPECT_EQ(currentRandomSource(), RandomSource::system) << "a fresh folder draws strong";
    rightClickLine(0, 0);
    EXPECT_EQ(shown_, expectedMenu(true, true));
    rightClickLine(0, IDM_SYSTEM_RANDOM);
    EXPECT_EQ(currentRandomSource(), RandomSource::classic);
    EXPECT_EQ(shell_testing::quorrelKey("Random"), "classic");
    rightClickLine(0, 0);
    EXPECT_EQ(shown_, expectedMenu(true, false));
    rightClickLine(0, IDM_SYSTEM_RANDOM);
    EXPECT_EQ(currentRandomSource(), RandomSource::system);
    EXPECT_EQ(shell_testing::quorrelKey("Random"), "system");
    // The other keys of the file stay.
    EXPECT_NE(directory_->dir().read("TARVELIN.INI").find("[Quorrel]"), std::string::npos);
}

TEST_F(PanelMenuTest, ASwitchOfGeneratorDrawsANewBatchAndLeavesTheDocumentAlone) {
    // The new, unsaved document of the start.
    const std::string caption = shell_testing::windowCaption();
    const DocumentState document = documentState;
    for (int toggle = 0; toggle < 2; ++toggle) {
        const PasswordBatch before = passwordBatch;
        rightClickLine(5, IDM_SYSTEM_RANDOM);
        EXPECT_NE(passwordBatch, before) << toggle;
        EXPECT_EQ(markedLine, -1) << toggle;
        EXPECT_EQ(shell_testing::windowCaption(), caption) << toggle;
        EXPECT_EQ(documentState.isDirty, document.isDirty) << toggle;
        EXPECT_EQ(documentState.isNew, document.isNew) << toggle;
    }
}

TEST_F(PanelMenuTest, TheLookAlikeItemLeavesThemOutDrawsAgainAndWritesOnlyWhenChanged) {
    EXPECT_FALSE(lookAlikesLeftOut());
    const PasswordProfile profile = passwordProfile;
    const PasswordBatch before = passwordBatch;
    rightClickLine(2, IDM_LOOK_ALIKES);
    EXPECT_TRUE(lookAlikesLeftOut());
    EXPECT_EQ(shell_testing::quorrelKey("LookAlikes"), "leave-out");
    EXPECT_EQ(shell_testing::quorrelKey("Random"), "(none)");
    EXPECT_NE(passwordBatch, before);
    EXPECT_EQ(markedLine, -1);
    for (int i = 0; i < 50; ++i) {
        for (const auto& slot : passwordBatch) {
            EXPECT_EQ(std::string(slot.data()).find_first_of("0Oo1Il|"), std::string::npos)
                << slot.data();
        }
        rightClickLine(0, IDB_NEXT);
    }
    rightClickLine(0, 0);
    EXPECT_EQ(shown_, expectedMenu(true, true, true));
    rightClickLine(0, IDM_LOOK_ALIKES);
    EXPECT_FALSE(lookAlikesLeftOut());
    EXPECT_EQ(shell_testing::quorrelKey("LookAlikes"), "keep");
    EXPECT_EQ(std::memcmp(&passwordProfile, &profile, sizeof profile), 0)
        << "the profile is never changed";
}

TEST_F(PanelMenuTest, StartUpReadsTheSection) {
    struct Case {
        const char* ini;
        RandomSource source;
        uint32_t seconds;
    };
    const Case cases[] = {
        {"", RandomSource::system, 30},
        {"[Quorrel]\nRandom=system\nClipboardSeconds=5\n", RandomSource::system, 5},
        {"[quorrel]\n random = System \nClipboardSeconds=0\n", RandomSource::system, 0},
        {"[Quorrel]\nRandom=classic\nClipboardSeconds=soon\n", RandomSource::classic, 30},
        {"[quorrel]\n random = Classic \n", RandomSource::classic, 30},
        {"[Quorrel]\nRandom=other\nClipboardSeconds=1234567\n", RandomSource::system, 30},
        {"[Quorrel]\nRandom=\n", RandomSource::system, 30},
        {"[TARVELIN]\nRandom=classic\nClipboardSeconds=5\n", RandomSource::system, 30},
    };
    for (const Case& c : cases) {
        restartWithIni(c.ini);
        EXPECT_EQ(currentRandomSource(), c.source) << c.ini;
        EXPECT_FALSE(lookAlikesLeftOut()) << c.ini;
        EXPECT_EQ(clipboardSeconds, c.seconds) << c.ini;
        const std::string written = directory_->dir().read("TARVELIN.INI");
        EXPECT_EQ(written, c.ini) << "start-up changes nothing in the file";
    }
    for (const auto& [ini, leftOut] :
         std::vector<std::pair<std::string, bool>>{{"[Quorrel]\nLookAlikes=leave-out\n", true},
                                                   {"[quorrel]\n lookalikes = Leave-Out \n", true},
                                                   {"[Quorrel]\nLookAlikes=keep\n", false},
                                                   {"[Quorrel]\nLookAlikes=leave\n", false},
                                                   {"[TARVELIN]\nLookAlikes=leave-out\n", false}}) {
        restartWithIni(ini);
        EXPECT_EQ(lookAlikesLeftOut(), leftOut) << ini;
        EXPECT_EQ(directory_->dir().read("TARVELIN.INI"), ini);
    }
    // The copy is cleared after the seconds read.
    restartWithIni("[Quorrel]\nClipboardSeconds=7\n");
    rightClickLine(1, IDM_COPY_PASSWORD);
    EXPECT_EQ(platform::clipboardClearSeconds(), 7u);
}

TEST_F(PanelMenuTest, ScreenshotOfTheMenu) {
    const std::string dir = std::string(std::getenv("QUORREL_BIN_DIR")) + "/../screenshots";
    std::filesystem::create_directories(dir);
    screenshot_ = dir + "/panel-context-menu.png";
    rightClickLine(2, 0);
    EXPECT_TRUE(std::filesystem::exists(screenshot_));
}

} // namespace

namespace {

TEST_F(PanelMenuTest, ASettingThatCannotBeWrittenIsToldOnceForEachCommandThatWritesIt) {
    using testing_support::FileCall;
    const std::string before = "[TARVELIN]\r\nUnique=000000\r\n";
    directory_->dir().write("TARVELIN.INI", before);
    // Each kind of failure of the INI writer: reading the file, making, writing, flushing and
    // closing the new one, renaming it into place, flushing the directory.
    const std::pair<FileCall, unsigned long> failures[] = {
        {FileCall::open, 1},  {FileCall::open, 2},  {FileCall::write, 1},
        {FileCall::flush, 1}, {FileCall::close, 2}, {FileCall::rename, 1},
    };
    for (const UINT command : {IDM_SYSTEM_RANDOM, IDM_LOOK_ALIKES}) {
        for (const auto& [kind, n] : failures) {
            const std::string where =
                std::to_string(command) + " " + nameOf(kind) + " " + std::to_string(n);
            const RandomSource source = currentRandomSource();
            const bool leftOut = lookAlikesLeftOut();
            boxes_->clear();
            {
                testing_support::FileCallLayer layer;
                layer.fail(kind, n, EIO);
                rightClickLine(0, command);
                EXPECT_TRUE(layer.tripped()) << where;
            }
            ASSERT_EQ(boxes_->boxes().size(), 1u) << where;
            const platform::MessageBoxRequest& box = boxes_->boxes()[0];
            EXPECT_EQ(box.text, "Error when writing file.") << where;
            EXPECT_EQ(box.caption, "TARVELIN v.3.1") << where;
            EXPECT_EQ(box.flags, MB_OK | MB_ICONEXCLAMATION) << where;
            EXPECT_EQ(box.owner, mainWindow) << where;
            // The switch holds for this run all the same; the file is as it was.
            EXPECT_TRUE(currentRandomSource() != source || lookAlikesLeftOut() != leftOut) << where;
            EXPECT_EQ(directory_->dir().read("TARVELIN.INI"), before) << where;
        }
    }
    // Once the disk takes it again, the setting is written and nothing is told.
    boxes_->clear();
    rightClickLine(0, IDM_LOOK_ALIKES);
    EXPECT_TRUE(boxes_->boxes().empty());
    EXPECT_EQ(shell_testing::quorrelKey("LookAlikes"), lookAlikesLeftOut() ? "leave-out" : "keep");
}

} // namespace
