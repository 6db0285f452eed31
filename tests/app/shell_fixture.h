#pragma once
// The real main window on the toolkit's offscreen platform, made in a fresh program directory
// for each test and closed again; input arrives as the toolkit's own events.
#include "platform/types.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace shell_testing {

enum class Mouse { Press, DoubleClick, Move, Release };

// Left-button events for the client area of a window, at client coordinates.
void mouse(HWND window, Mouse action, int x, int y);
// A key press and release (a function key: 1 for F1 ...; or the Esc and Enter keys).
void functionKey(HWND window, int number);
void escapeKey(HWND window);
void enterKey(HWND window);
// Any key of the toolkit (a Qt::Key value), with Ctrl and Shift held or not.
void keyPress(HWND window, int qtKey, bool ctrl = false, bool shift = false);
// A right click at client coordinates: the toolkit's context-menu request of the mouse.
void rightClick(HWND window, int x, int y);
// The caption's close button.
void closeButton(HWND window);
// A click on a dialog's push button, and Esc or Enter typed into one of its controls, through
// the controls' widgets.
void clickButton(HWND dialog, int16_t id);
void dialogEscape(HWND dialog, int16_t controlId);
void dialogEnter(HWND dialog, int16_t controlId);
// A pixel of what the toolkit shows of the window's client area (0x00BBGGRR).
COLORREF shownPixel(HWND window, int x, int y);
// What the toolkit shows of the window's client area, grabbed once.
struct ShownImage {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels; // row by row, 0x00BBGGRR
    COLORREF at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
ShownImage shownImage(HWND window);
// A click on the safe, the picture that draws a new batch, in the main window.
void clickTheSafe();
// The main window's caption.
std::string windowCaption();
// A key of TARVELIN.INI's section "Quorrel" as the program would read it; "(none)" when it is
// not there.
std::string quorrelKey(const char* key);
// What the main window shows of the password panel, where the eight passwords are written.
std::vector<COLORREF> panelPixels();

// Records the names of the dialogs that open and ends each at once through its Cancel button,
// or its button 1 where it has none.
struct OpenedDialogs {
    std::vector<std::string> names;
    OpenedDialogs();
    ~OpenedDialogs();
};

class MainWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs the program's loop over the queued messages until none is left; WM_COMMAND
    // messages posted with lParam 9999 (the image buttons' clicks) are recorded instead of
    // dispatched.
    std::vector<WPARAM> pumpKeepingClicks();
    // Runs the program's loop over every queued message.
    void pump();
    // Whether the image button whose rectangle starts at (left, top) is drawn pressed: its
    // inner top-left corner is black when pressed, white when released.
    bool drawnPressed(int16_t left, int16_t top) const;
    COLORREF pixel(int16_t x, int16_t y) const;

    std::unique_ptr<testing_support::DosDirectory> directory_;
    std::unique_ptr<testing_support::MessageBoxRecorder> boxes_;
};

} // namespace shell_testing
