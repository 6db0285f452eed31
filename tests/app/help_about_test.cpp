// The Help and About dialogs through the real dialog manager: centred above other windows,
// Esc closing neither, Enter and the buttons closing them, the manual's launch, and the
// technical text of the generator that draws.
#include "app/help_about.h"
#include "generator/engines/random_source.h"
#include "platform/core_test_hooks.h"
#include "platform/dialog.h"
#include "platform/exec.h"
#include "platform/manual_window.h"
#include "platform/message.h"
#include "platform/paint.h"
#include "platform/test_hook.h"
#include "platform/window.h"
#include "shell/shell_state.h"
#include "tests/app/shell_fixture.h"

#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>

namespace {

using shell_testing::MainWindowTest;

struct Seen {
    bool opened = false;
    bool topmost = false;
    bool centred = false;
    bool openAfterEsc = false;
    bool endedInTime = true;
};

// Runs the template; once it is open, checks its placement and types Esc; a little later,
// from the dialog's own loop, looks whether it is still open and calls `finish`.
Seen runDialog(const char* name, DLGPROC proc, const std::function<void(HWND)>& finish) {
    Seen seen;
    HWND dialog = 0;
    // Timers of this scope, so that none fires once the test has moved on.
    QTimer afterEsc;
    afterEsc.setSingleShot(true);
    QObject::connect(&afterEsc, &QTimer::timeout, &afterEsc, [&] {
        seen.openAfterEsc = IsWindow(dialog) != 0;
        if (seen.openAfterEsc) {
            finish(dialog);
        }
    });
    // A dialog that does not end is ended here, so that the test fails instead of hanging.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &watchdog, [&] {
        if (IsWindow(dialog)) {
            seen.endedInTime = false;
            EndDialog(dialog, 0);
        }
    });
    platform::setOpenedHook([&](const platform::OpenedWindow& w) {
        if (w.name == nullptr) {
            return;
        }
        dialog = w.window;
        seen.opened = true;
        seen.topmost = platform::isTopmost(dialog);
        RECT r{};
        GetWindowRect(dialog, &r);
        const int16_t width = static_cast<int16_t>(r.right - r.left);
        const int16_t height = static_cast<int16_t>(r.bottom - r.top);
        seen.centred = r.left == (screenWidth - width) / 2 && r.top == (screenHeight - height) / 2;
        // A picture of the dialog as it opened, for looking at.
        const std::string pictures =
            std::string(std::getenv("QUORREL_BIN_DIR")) + "/../screenshots";
        std::filesystem::create_directories(pictures);
        platform::saveWindowImage(dialog, (pictures + "/dialog-" + name + ".png").c_str());
        shell_testing::dialogEscape(dialog, 1);
        afterEsc.start(50);
        watchdog.start(3000);
    });
    runModalDialog(name, proc);
    platform::setOpenedHook(nullptr);
    return seen;
}

void click(HWND dialog, int16_t id) {
    shell_testing::clickButton(dialog, id);
}

class HelpAboutTest : public MainWindowTest {
  protected:
    void TearDown() override {
        unsetenv("QUORREL_VIEWER");
        platform::closeManualWindow();
        if (!path_.empty()) {
            setenv("PATH", path_.c_str(), 1);
        }
        MainWindowTest::TearDown();
    }
    // A desktop whose xdg-mime answers `answer` about Write documents.
    void desktopAnswers(const std::string& answer) {
        const std::string bin = directory_->hostPath() + "/desktop-bin";
        std::filesystem::create_directories(bin);
        std::ofstream(bin + "/xdg-mime") << "#!/bin/sh\nprintf '" << answer << "'\n";
        chmod((bin + "/xdg-mime").c_str(), 0755);
        if (path_.empty()) {
            path_ = std::getenv("PATH");
        }
        setenv("PATH", (bin + ":" + path_).c_str(), 1);
    }
    void placeManual() {
        std::filesystem::copy_file(std::string(std::getenv("QUORREL_SOURCE_DIR")) +
                                       "/resources/manual/tarvelin.wri",
                                   directory_->hostPath() + "/tarvelin.wri",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::string path_;
};

TEST_F(HelpAboutTest, EscClosesNeitherDialogButTheirButtonsDo) {
    struct Case {
        const char* name;
        DLGPROC proc;
        std::function<void(HWND)> finish;
    };
    const Case cases[] = {
        {"HELP", PROCHJELP, [](HWND d) { click(d, 1); }},
        {"HELP", PROCHJELP, [](HWND d) { shell_testing::dialogEnter(d, 1); }},
        {"ABOUT", PROCOK, [](HWND d) { click(d, 1); }},
        {"ABOUT", PROCOK, [](HWND d) { shell_testing::dialogEnter(d, 1); }},
    };
    for (const Case& c : cases) {
        const Seen seen = runDialog(c.name, c.proc, c.finish);
        EXPECT_TRUE(seen.opened) << c.name;
        EXPECT_TRUE(seen.topmost) << c.name;
        EXPECT_TRUE(seen.centred) << c.name;
        EXPECT_TRUE(seen.openAfterEsc) << c.name;
        EXPECT_TRUE(seen.endedInTime) << c.name;
        EXPECT_EQ(dialogActive, 0);
    }
    EXPECT_TRUE(boxes_->boxes().empty());
}

// The texts of the dialog's controls in template order, as the program left them.
std::vector<std::string> textsOf(HWND dialog) {
    std::vector<std::string> texts;
    for (HWND c = GetWindow(dialog, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
        char text[256] = {};
        GetWindowText(c, text, sizeof text);
        texts.emplace_back(text);
    }
    return texts;
}

TEST_F(HelpAboutTest, TheTechnicalTextTellsTheGeneratorThatDraws) {
    const std::string classic = "Technical documentation\r\rTo reset the drawinglist the program "
                                "calls 'srand' with 'GetTickCount()'. Characters in password "
                                "draws by calling 'rand'.";
    const std::string system = "Technical documentation\r\rCharacters in password are drawn from "
                               "the system's random generator; the classic one is in the "
                               "panel's menu.";
    for (const auto& [source, expected] :
         {std::pair{RandomSource::classic, classic}, std::pair{RandomSource::system, system}}) {
        selectRandomSource(source);
        std::vector<std::string> texts;
        platform::setOpenedHook([&texts](const platform::OpenedWindow& w) {
            texts = textsOf(w.window);
            click(w.window, 1);
        });
        runModalDialog("HELP", PROCHJELP);
        platform::setOpenedHook(nullptr);
        ASSERT_EQ(texts.size(), 8u);
        EXPECT_EQ(texts[6], expected);
        // Nothing else of the dialog changes.
        EXPECT_EQ(texts[4].rfind("The Quorrel is a tool", 0), 0u);
        EXPECT_EQ(texts[7], "&User Manual");
    }
}

TEST_F(HelpAboutTest, AManualThatCannotBeOpenedIsReported) {
    setenv("QUORREL_VIEWER", (directory_->hostPath() + "/no-such-viewer").c_str(), 1);
    HWND dialog = 0;
    runDialog("HELP", PROCHJELP, [&](HWND d) {
        dialog = d;
        click(d, 3);
    });
    EXPECT_FALSE(IsWindow(dialog));
    ASSERT_EQ(boxes_->boxes().size(), 1u);
    const platform::MessageBoxRequest& box = boxes_->boxes()[0];
    EXPECT_EQ(box.text, "Error when running WRITE.EXE");
    EXPECT_EQ(box.caption, "TARVELIN v.3.1");
    EXPECT_EQ(box.flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(box.owner, mainWindow);
}

TEST_F(HelpAboutTest, TheManualOpensInTheViewer) {
    // A viewer that writes down its arguments.
    const std::string viewer = directory_->hostPath() + "/viewer.sh";
    const std::string record = directory_->hostPath() + "/viewer-args";
    std::ofstream(viewer) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record << ".tmp'\n"
                          << "mv '" << record << ".tmp' '" << record << "'\n";
    chmod(viewer.c_str(), 0755);
    setenv("QUORREL_VIEWER", viewer.c_str(), 1);
    HWND dialog = 0;
    runDialog("HELP", PROCHJELP, [&](HWND d) {
        dialog = d;
        click(d, 3);
    });
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(boxes_->boxes().empty());
    std::string args;
    for (int i = 0; i < 200 && args.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(record);
        std::stringstream s;
        s << in.rdbuf();
        args = s.str();
    }
    EXPECT_EQ(args, "1\n" + directory_->hostPath() + "/tarvelin.wri\n");
}

// Where the desktop has no program for Write documents, the manual opens in the program's own
// window, read from the same file: its title first, its headings as headings.
TEST_F(HelpAboutTest, WithoutAProgramForWriteDocumentsTheManualOpensInItsOwnWindow) {
    desktopAnswers("");
    placeManual();
    runDialog("HELP", PROCHJELP, [&](HWND d) { click(d, 3); });
    EXPECT_TRUE(boxes_->boxes().empty());
    ASSERT_TRUE(platform::manualWindowOpen());
    EXPECT_EQ(platform::manualWindowTitle(), "tarvelin.wri - Quorrel");
    EXPECT_EQ(platform::manualWindowText().rfind("Quorrel User Manual\n", 0), 0u);
    const std::vector<std::string> headings = platform::manualWindowHeadings();
    ASSERT_GE(headings.size(), 3u);
    EXPECT_EQ(headings[0], "Quorrel User Manual");
    EXPECT_EQ(headings[1], "The main window");
    EXPECT_EQ(headings[2], "Marking and copying passwords");
    const std::string pictures = std::string(std::getenv("QUORREL_BIN_DIR")) + "/../screenshots";
    std::filesystem::create_directories(pictures);
    EXPECT_TRUE(platform::saveManualWindowImage((pictures + "/manual-window.png").c_str()));

    // A second time raises the same window; the main window is still the one it was.
    runDialog("HELP", PROCHJELP, [&](HWND d) { click(d, 3); });
    EXPECT_TRUE(platform::manualWindowOpen());
    EXPECT_TRUE(IsWindow(mainWindow));
}

TEST_F(HelpAboutTest, AManualThatIsMissingOrDamagedIsStillReported) {
    desktopAnswers("");
    for (const char* content : {"", "not a Write document"}) {
        SCOPED_TRACE(content);
        std::filesystem::remove(directory_->hostPath() + "/tarvelin.wri");
        if (*content != '\0') {
            std::ofstream(directory_->hostPath() + "/tarvelin.wri") << content;
        }
        boxes_->clear();
        runDialog("HELP", PROCHJELP, [&](HWND d) { click(d, 3); });
        EXPECT_FALSE(platform::manualWindowOpen());
        ASSERT_EQ(boxes_->boxes().size(), 1u);
        EXPECT_EQ(boxes_->boxes()[0].text, "Error when running WRITE.EXE");
        EXPECT_EQ(boxes_->boxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
    }
}

// With a program for Write documents, the desktop's opener starts it, as before.
TEST_F(HelpAboutTest, WithAProgramForWriteDocumentsTheDesktopOpensIt) {
    desktopAnswers("libreoffice-writer.desktop");
    EXPECT_EQ(platform::test_hooks::documentViewer(), "xdg-open");
    desktopAnswers("");
    EXPECT_EQ(platform::test_hooks::documentViewer(), "");
    setenv("QUORREL_VIEWER", "/usr/bin/other", 1);
    EXPECT_EQ(platform::test_hooks::documentViewer(), "/usr/bin/other");
}
} // namespace
