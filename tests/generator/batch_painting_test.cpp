// The password panel drawn into the main window's client image, and the "VALGFRITT" dialog
// under reseed policy 3, drawn by the Qt backend on the offscreen platform.
#include "generator/batch/batch_display.h"
#include "generator/batch/password_batch.h"
#include "generator/engines/drawing_list.h"
#include "generator/panel/batch_painting.h"
#include "generator/rules/password_profile.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/paint.h"
#include "platform/qt/qt_backend.h"
#include "platform/test_hook.h"
#include "platform/window.h"
#include "resources/program_resources.h"
#include "shell/shell_state.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
constexpr COLORREF kGrey = RGB(192, 192, 192);
constexpr COLORREF kBlack = RGB(0, 0, 0);

LRESULT plainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProc(w, m, wp, lp);
}

class PanelTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (QApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "batch_painting_test";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
            platform::qt::installQtBackend();
        }
    }
    void SetUp() override {
        registerProgramResources();
        WNDCLASS wc{};
        wc.lpfnWndProc = plainProc;
        wc.lpszClassName = "PanelTestWindow";
        RegisterClass(&wc);
        mainWindow = CreateWindow("PanelTestWindow", "panel", WS_OVERLAPPED, 0, 0, 640, 480, 0, 0,
                                  0, nullptr);
        ASSERT_NE(mainWindow, 0);
        mainBitmap = LoadBitmap(0, "MAIN");
        ASSERT_NE(mainBitmap, 0);
        passwordFont = CreateFont(18, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Fixedsys");
        for (auto& s : passwordBatch) {
            s.fill('\0');
        }
    }
    void TearDown() override {
        platform::setOpenedHook({});
        platform::setTickSource({});
        DeleteObject(passwordFont);
        DeleteObject(mainBitmap);
        DestroyWindow(mainWindow);
        mainWindow = 0;
    }

    static COLORREF pixel(int16_t x, int16_t y) {
        COLORREF c = 0xFFFFFFFF;
        platform::clientPixel(mainWindow, x, y, &c);
        return c;
    }
    // Black text pixels in the text cells of one line.
    static int inkOnLine(int line) {
        int ink = 0;
        const auto top = static_cast<int16_t>(66 + 15 * line);
        for (int16_t y = top; y < top + 15; ++y) {
            for (int16_t x = 214; x < 440; ++x) {
                ink += pixel(x, y) == kBlack ? 1 : 0;
            }
        }
        return ink;
    }
};

TEST_F(PanelTest, PaintRestoresThePanelAndWritesEverySlot) {
    setProfileText(passwordBatch[0], "BAKEL!4");
    setProfileText(passwordBatch[7], "WWWWWWWWWWWWWWWWWWWWWWWWW");
    const COLORREF outside = pixel(20, 20);
    paintPasswords(mainWindow, 0);
    EXPECT_EQ(pixel(190, 55), kGrey);  // panel interior, away from the text
    EXPECT_EQ(pixel(184, 47), kBlack); // the sunken frame's top-left line
    EXPECT_EQ(pixel(20, 20), outside); // only the panel is copied from the bitmap
    EXPECT_GT(inkOnLine(0), 0);
    EXPECT_EQ(inkOnLine(1), 0); // an empty slot draws nothing
    EXPECT_GT(inkOnLine(7), 0);
    // The cells are opaque in the panel's grey: just before the text starts, still grey.
    EXPECT_EQ(pixel(212, 70), kGrey);
}

TEST_F(PanelTest, ClearErasesAndOneLineDrawsOnlyItself) {
    setProfileText(passwordBatch[0], "BAKEL!4");
    setProfileText(passwordBatch[2], "MIROD%8");
    paintPasswords(mainWindow, 0);
    clearPasswordArea(mainWindow, 0);
    EXPECT_EQ(inkOnLine(0), 0);
    EXPECT_EQ(inkOnLine(2), 0);
    paintPasswordLine(mainWindow, 0, 2);
    EXPECT_EQ(inkOnLine(0), 0);
    EXPECT_GT(inkOnLine(2), 0);
    // The same through a device context the caller holds.
    const HDC dc = GetDC(mainWindow);
    paintPasswordLine(mainWindow, dc, 0);
    ReleaseDC(mainWindow, dc);
    EXPECT_GT(inkOnLine(0), 0);
}

TEST_F(PanelTest, OptionalReseedRunsTheDialogBeforeEachPassword) {
    resetToDefaultProfile();
    passwordProfile.reseedPolicy = 3;
    setProfileText(passwordBatch[0], "OLDPASS");
    paintPasswords(mainWindow, 0);
    platform::setTickSource(platform::steppingClock(300));
    lastSeed = 0;
    screenWidth = 800;
    struct Opening {
        std::string name;
        int inkLine0;
        int filledSlots;
        RECT rect;
        bool topmost;
    };
    std::vector<Opening> openings;
    platform::setOpenedHook([&](const platform::OpenedWindow& w) {
        if (w.name == nullptr) {
            return;
        }
        Opening o{w.name, inkOnLine(0), 0, {}, platform::isTopmost(w.window)};
        for (const auto& s : passwordBatch) {
            o.filledSlots += s[0] != '\0' ? 1 : 0;
        }
        GetWindowRect(w.window, &o.rect);
        openings.push_back(o);
        SendMessage(w.window, WM_COMMAND, IDOK, 0); // the push
    });
    generateBatch();
    ASSERT_EQ(openings.size(), 8u);
    EXPECT_EQ(openings[0].name, "VALGFRITT");
    EXPECT_EQ(openings[0].inkLine0, 0); // the panel is empty until the first push
    EXPECT_EQ(openings[0].filledSlots, 0);
    for (std::size_t i = 0; i < openings.size(); ++i) {
        EXPECT_EQ(openings[i].filledSlots, static_cast<int>(i));
        // Each finished password is on the panel before the next dialog.
        if (i > 0) {
            EXPECT_GT(openings[i].inkLine0, 0);
        }
        // At the top of the screen, centred across it, above every window.
        const int16_t width = static_cast<int16_t>(openings[i].rect.right - openings[i].rect.left);
        EXPECT_EQ(openings[i].rect.top, 0);
        EXPECT_EQ(openings[i].rect.left, (800 - width) / 2);
        EXPECT_TRUE(openings[i].topmost);
    }
    EXPECT_GT(inkOnLine(7), 0);
    EXPECT_EQ(lastSeed, 300 + 7); // one seed per password, taken after its push
}

TEST(OptionalReseedDialog, OnlyTheButtonEndsIt) {
    // Messages other than the button's command are left to the dialog manager.
    EXPECT_EQ(PROCVALGFRITT(0, WM_COMMAND, IDCANCEL, 0), FALSE);
    EXPECT_EQ(PROCVALGFRITT(0, WM_CLOSE, 0, 0), FALSE);
    EXPECT_EQ(PROCVALGFRITT(0, WM_COMMAND, IDOK, 0), TRUE);
}
} // namespace
