// "Open the last profile at start" on the real main window: the check item and its keys in
// TARVELIN.INI, LastProfile following what is opened and saved, and a start that opens that
// profile as Open does, or, with the entry or its file gone or unreadable, starts as ever
// without a word.
#include "app/main_window.h"
#include "app/open_at_start.h"
#include "app/panel_commands.h"
#include "generator/batch/password_batch.h"
#include "generator/rules/password_profile.h"
#include "generator/rules/strong_profile.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/profile_string.h"
#include "platform/test_hook.h"
#include "platform/window.h"
#include "profiles/document_state.h"
#include "profiles/profile_store.h"
#include "shell/shell_state.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/program/program_session.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using shell_testing::MainWindowTest;

// Drives the real window through posted commands and judges the outcome by the caption, by the
// globals documentState and passwordProfile, and by the keys of the INI file. saveAs and openLine
// hand command a callback that works the dialog, and saveTwo lays down the two profiles the tests
// start from. A start is tested by restart, which closes the program and runs initInstance again
// in the same process, followed by expectNewStart or a check of the profile that should be open.
class OpenAtStartTest : public MainWindowTest {
  protected:
    // The hook goes first, so that a test that ends early leaves no callback behind for windows
    // opened later.
    void TearDown() override {
        platform::setOpenedHook(nullptr);
        MainWindowTest::TearDown();
    }
    // The command is posted, not sent, so its dialog runs inside pump, where the hook sees it open
    // and inDialog works its controls. Windows without a name are passed over, and a command that
    // needs no input in a dialog leaves inDialog empty.
    void command(UINT id, const std::function<void(HWND)>& inDialog = {}) {
        platform::setOpenedHook([inDialog](const platform::OpenedWindow& w) {
            if (w.name != nullptr && inDialog) {
                inDialog(w.window);
            }
        });
        PostMessage(mainWindow, WM_COMMAND, id, 0);
        pump();
        platform::setOpenedHook(nullptr);
    }
    void saveAs(const char* name) {
        command(IDM_SAVEAS, [name](HWND d) {
            SetDlgItemText(d, 101, name);
            shell_testing::clickButton(d, IDOK);
        });
    }
    // line counts from 0 in the order of the list: after saveTwo, 0 picks Alpha.
    void openLine(int line) {
        command(IDM_OPEN, [line](HWND d) {
            SendDlgItemMessage(d, 101, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
            shell_testing::clickButton(d, IDOK);
        });
    }
    // A failed ASSERT_EQ in here leaves only this helper, not the test that called it, so the
    // checks after the call still run.
    void restart() {
        testing_support::closeProgram();
        ASSERT_EQ(initInstance(1, SW_SHOWNORMAL), 1);
        pump();
    }
    // "Alpha" of 20 strong characters in PW000001.QRL, "Beta" the default in PW000002.QRL.
    void saveTwo() {
        // The strong rules go into the global profile before the first save; IDM_NEW then puts a
        // new profile in its place, so that Beta is not saved with 20 characters too.
        makeProfileStrong(passwordProfile, 20);
        saveAs("Alpha");
        command(IDM_NEW);
        saveAs("Beta");
        ASSERT_EQ(shell_testing::windowCaption(), "Quorrel - Beta");
    }
    void expectNewStart() {
        EXPECT_EQ(shell_testing::windowCaption(), std::string(newProfileCaption) + " - *");
        EXPECT_EQ(documentState.isNew, 1);
        EXPECT_EQ(passwordProfile.passwordLength, 7);
        // The message is put together only when the check fails, so boxes()[0] is not reached
        // while the list is empty.
        EXPECT_TRUE(boxes_->boxes().empty()) << boxes_->boxes()[0].text;
    }
};

TEST_F(OpenAtStartTest, OffTheStartIsTheOriginalOneAndNothingIsRecorded) {
    saveTwo();
    openLine(0);
    // quorrelKey gives "(none)" for a key that is not there, which is not the same as a key set to
    // "off".
    EXPECT_EQ(shell_testing::quorrelKey("OpenAtStart"), "(none)");
    EXPECT_EQ(shell_testing::quorrelKey("LastProfile"), "(none)");
    restart();
    expectNewStart();
}

TEST_F(OpenAtStartTest, TheCheckItemRecordsTheSavedProfileAndStartUpOpensTheLastOne) {
    saveTwo();
    command(IDM_OPEN_AT_START);
    EXPECT_EQ(shell_testing::quorrelKey("OpenAtStart"), "last");
    // The profile shown is saved: it is the last one at once.
    EXPECT_EQ(shell_testing::quorrelKey("LastProfile"), "PW000002.QRL");
    openLine(0);
    EXPECT_EQ(shell_testing::windowCaption(), "Quorrel - Alpha");
    EXPECT_EQ(shell_testing::quorrelKey("LastProfile"), "PW000001.QRL");

    restart();
    EXPECT_EQ(shell_testing::windowCaption(), "Quorrel - Alpha");
    EXPECT_EQ(documentState.isNew, 0);
    EXPECT_EQ(documentState.isDirty, 0);
    EXPECT_EQ(documentState.indexRecord, 0);
    EXPECT_STREQ(documentState.profileName.data(), "Alpha");
    EXPECT_EQ(passwordProfile.passwordLength, 20);
    // A length of 20 tells Alpha's batch from that of a new start, whose profile has 7 characters.
    for (const auto& slot : passwordBatch) {
        EXPECT_EQ(std::strlen(slot.data()), 20u) << "the batch is the opened profile's";
    }
    EXPECT_TRUE(boxes_->boxes().empty());

    // A Save as under another name makes that one the last.
    saveAs("Gamma");
    EXPECT_EQ(shell_testing::quorrelKey("LastProfile"), "PW000003.QRL");
    restart();
    EXPECT_EQ(shell_testing::windowCaption(), "Quorrel - Gamma");
    // Records count from 0 and file names from 1: record 2 is the third profile, PW000003.QRL.
    EXPECT_EQ(documentState.indexRecord, 2);

    // Switched off, the start is the original one again.
    command(IDM_OPEN_AT_START);
    EXPECT_EQ(shell_testing::quorrelKey("OpenAtStart"), "off");
    restart();
    expectNewStart();
}

TEST_F(OpenAtStartTest, AnEntryOrFileThatIsGoneOrUnreadableGivesTheOriginalStartWithoutABox) {
    saveTwo();
    command(IDM_OPEN_AT_START);
    openLine(0);
    ASSERT_EQ(shell_testing::quorrelKey("LastProfile"), "PW000001.QRL");
    const std::string index = directory_->dir().read("PWINDEX.INS");
    const std::string file = directory_->dir().read("PW000001.QRL");
    // The first byte of the index lies in record 0, Alpha's, so a zero there marks that entry. As
    // a std::string the copy keeps its full length despite the zero.
    std::string marked = index;
    marked[0] = '\0';
    const struct {
        const char* name;
        std::function<void()> spoil;
    } cases[] = {
        {"the file is gone",
         [&] { std::filesystem::remove(directory_->dir().file("PW000001.QRL")); }},
        {"the file is cut short",
         [&] { directory_->dir().write("PW000001.QRL", file.substr(0, 900)); }},
        {"the file holds settings the rules refuse",
         [&] {
             std::string bad = file;
             bad[0] = '9'; // a password length of 90
             directory_->dir().write("PW000001.QRL", bad);
         }},
        {"the entry is marked deleted", [&] { directory_->dir().write("PWINDEX.INS", marked); }},
        {"the index is gone",
         [&] { std::filesystem::remove(directory_->dir().file("PWINDEX.INS")); }},
        {"LastProfile names no profile file",
         [&] {
             WritePrivateProfileString("Quorrel", "LastProfile", "../TARVELIN.INI", iniPath.data());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins with the good index, file and key, so the damage of one does not carry
        // over into the next.
        directory_->dir().write("PWINDEX.INS", index);
        directory_->dir().write("PW000001.QRL", file);
        WritePrivateProfileString("Quorrel", "LastProfile", "PW000001.QRL", iniPath.data());
        c.spoil();
        // Emptied before the start, so that expectNewStart judges only the boxes of this one.
        boxes_->clear();
        restart();
        expectNewStart();
    }
    // Put right again, the profile opens.
    directory_->dir().write("PWINDEX.INS", index);
    directory_->dir().write("PW000001.QRL", file);
    WritePrivateProfileString("Quorrel", "LastProfile", "PW000001.QRL", iniPath.data());
    restart();
    EXPECT_EQ(shell_testing::windowCaption(), "Quorrel - Alpha");
}

TEST_F(OpenAtStartTest, TheQuietCheckFindsTheLiveEntryOfTheFile) {
    saveTwo();
    const auto alpha = findOpenableEntry("PW000001.QRL");
    ASSERT_TRUE(alpha.has_value());
    // number is the zero-based place in the index: 0 for PW000001.QRL, 1 for PW000002.QRL.
    EXPECT_EQ(alpha->number, 0);
    EXPECT_EQ(alpha->entry.name, "Alpha");
    EXPECT_EQ(alpha->entry.fileName, "PW000001.QRL");
    EXPECT_EQ(findOpenableEntry("PW000002.QRL")->number, 1);
    EXPECT_FALSE(findOpenableEntry("PW000003.QRL").has_value());
    EXPECT_FALSE(findOpenableEntry("").has_value());
    // The name has to match in case as well. An unknown, empty or lower-case name gives an empty
    // result and no box.
    EXPECT_FALSE(findOpenableEntry("pw000001.qrl").has_value());
    EXPECT_TRUE(boxes_->boxes().empty());
}

} // namespace
