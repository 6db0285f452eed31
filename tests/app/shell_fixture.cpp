#include "tests/app/shell_fixture.h"

#include "app/entry.h"
#include "app/image_buttons.h"
#include "app/main_window.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/paint.h"
#include "platform/profile_string.h"
#include "platform/qt/native_window.h"
#include "platform/test_hook.h"
#include "platform/window.h"
#include "shell/shell_state.h"
#include "tests/support/program/program_session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <array>

namespace shell_testing {

namespace {
void sendKey(HWND window, int key) {
    QWidget* target = platform::qt::clientWidgetOf(window);
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}
} // namespace

void mouse(HWND window, Mouse action, int x, int y) {
    QWidget* client = platform::qt::clientWidgetOf(window);
    ASSERT_NE(client, nullptr);
    QEvent::Type type = QEvent::MouseButtonPress;
    Qt::MouseButton button = Qt::LeftButton;
    Qt::MouseButtons held = Qt::LeftButton;
    switch (action) {
    case Mouse::Press:
        break;
    case Mouse::DoubleClick:
        type = QEvent::MouseButtonDblClick;
        break;
    case Mouse::Move:
        type = QEvent::MouseMove;
        button = Qt::NoButton;
        break;
    case Mouse::Release:
        type = QEvent::MouseButtonRelease;
        held = Qt::NoButton;
        break;
    }
    const QPointF at(x, y);
    QMouseEvent e(type, at, client->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(client, &e);
}

void keyPress(HWND window, int qtKey, bool ctrl, bool shift) {
    QWidget* target = platform::qt::clientWidgetOf(window);
    ASSERT_NE(target, nullptr);
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if (ctrl) {
        modifiers |= Qt::ControlModifier;
    }
    if (shift) {
        modifiers |= Qt::ShiftModifier;
    }
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers);
    QApplication::sendEvent(target, &release);
}

void rightClick(HWND window, int x, int y) {
    QWidget* client = platform::qt::clientWidgetOf(window);
    ASSERT_NE(client, nullptr);
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(x, y), client->mapToGlobal(QPoint(x, y)));
    QApplication::sendEvent(client, &e);
}

void functionKey(HWND window, int number) {
    sendKey(window, Qt::Key_F1 + (number - 1));
}
void escapeKey(HWND window) {
    sendKey(window, Qt::Key_Escape);
}
void enterKey(HWND window) {
    sendKey(window, Qt::Key_Return);
}

void clickButton(HWND dialog, int16_t id) {
    auto* button = qobject_cast<QAbstractButton*>(platform::qt::widgetOf(GetDlgItem(dialog, id)));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

void dialogEscape(HWND dialog, int16_t controlId) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(platform::qt::widgetOf(GetDlgItem(dialog, controlId)), &press);
}

void dialogEnter(HWND dialog, int16_t controlId) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(platform::qt::widgetOf(GetDlgItem(dialog, controlId)), &press);
}

OpenedDialogs::OpenedDialogs() {
    platform::setOpenedHook([this](const platform::OpenedWindow& w) {
        if (w.name == nullptr) {
            return;
        }
        names.emplace_back(w.name);
        // Cancel where the dialog has it (HELP's id 2 is a frame), else button 1.
        const bool hasCancel = qobject_cast<QAbstractButton*>(
                                   platform::qt::widgetOf(GetDlgItem(w.window, 2))) != nullptr;
        clickButton(w.window, hasCancel ? 2 : 1);
    });
}

OpenedDialogs::~OpenedDialogs() {
    platform::setOpenedHook(nullptr);
}

void closeButton(HWND window) {
    QWidget* outer = platform::qt::widgetOf(window);
    ASSERT_NE(outer, nullptr);
    QCloseEvent e;
    QApplication::sendEvent(outer, &e);
}

namespace {
COLORREF colourOf(QRgb p) {
    return RGB(static_cast<BYTE>(qRed(p)), static_cast<BYTE>(qGreen(p)),
               static_cast<BYTE>(qBlue(p)));
}
} // namespace

COLORREF shownPixel(HWND window, int x, int y) {
    return colourOf(platform::qt::clientWidgetOf(window)->grab().toImage().pixel(x, y));
}

void clickTheSafe() {
    mouse(mainWindow, Mouse::Press, 80, 120);
    mouse(mainWindow, Mouse::Release, 80, 120);
}

std::string windowCaption() {
    std::array<char, 80> text{};
    GetWindowText(mainWindow, text.data(), static_cast<int16_t>(text.size()));
    return text.data();
}

std::string quorrelKey(const char* key) {
    std::array<char, 40> value{};
    GetPrivateProfileString("Quorrel", key, "(none)", value.data(), 40, iniPath.data());
    return value.data();
}

std::vector<COLORREF> panelPixels() {
    std::vector<COLORREF> pixels;
    for (int16_t y = 60; y < 190; ++y) {
        for (int16_t x = 200; x < 440; ++x) {
            COLORREF c = 0;
            EXPECT_TRUE(platform::clientPixel(mainWindow, x, y, &c));
            pixels.push_back(c);
        }
    }
    return pixels;
}

ShownImage shownImage(HWND window) {
    const QImage shown = platform::qt::clientWidgetOf(window)->grab().toImage();
    ShownImage image{shown.width(), shown.height(), {}};
    image.pixels.reserve(static_cast<std::size_t>(image.width * image.height));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            image.pixels.push_back(colourOf(shown.pixel(x, y)));
        }
    }
    return image;
}

void MainWindowTest::SetUpTestSuite() {
    testing_support::prepareProgramOnce();
}

void MainWindowTest::SetUp() {
    directory_ = std::make_unique<testing_support::DosDirectory>();
    boxes_ = std::make_unique<testing_support::MessageBoxRecorder>();
    exitConfirmed = 0;
    ASSERT_EQ(initInstance(1, SW_SHOWNORMAL), 1);
    pump();
}

void MainWindowTest::TearDown() {
    testing_support::closeProgram();
    boxes_.reset();
    directory_.reset();
}

std::vector<WPARAM> MainWindowTest::pumpKeepingClicks() {
    std::vector<WPARAM> clicks;
    MSG msg{};
    for (int guard = 0; guard < 10000 && PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE); ++guard) {
        if (msg.message == WM_QUIT) {
            break;
        }
        PeekMessage(&msg, 0, 0, 0, PM_REMOVE);
        if (msg.message == WM_COMMAND && msg.lParam == 9999) {
            clicks.push_back(msg.wParam);
            continue;
        }
        handleProgramMessage(&msg);
    }
    return clicks;
}

void MainWindowTest::pump() {
    MSG msg{};
    for (int guard = 0; guard < 10000 && PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE); ++guard) {
        if (msg.message == WM_QUIT) {
            break;
        }
        PeekMessage(&msg, 0, 0, 0, PM_REMOVE);
        handleProgramMessage(&msg);
    }
}

COLORREF MainWindowTest::pixel(int16_t x, int16_t y) const {
    COLORREF c = 0xFFFFFFFF;
    EXPECT_TRUE(platform::clientPixel(mainWindow, x, y, &c));
    return c;
}

bool MainWindowTest::drawnPressed(int16_t left, int16_t top) const {
    const COLORREF c = pixel(static_cast<int16_t>(left + 1), static_cast<int16_t>(top + 1));
    EXPECT_TRUE(c == RGB(0, 0, 0) || c == RGB(255, 255, 255)) << std::hex << c;
    // What is shown is what the client image holds.
    EXPECT_EQ(shownPixel(mainWindow, left + 1, top + 1), c);
    return c == RGB(0, 0, 0);
}

} // namespace shell_testing
