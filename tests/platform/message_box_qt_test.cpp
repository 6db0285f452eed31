// Message boxes under the Qt backend: a modal QMessageBox with the owner as parent, the caption
// and text converted from code page 1252, the buttons and icon of the flags; the opened hook
// reads and answers it. A test handler still comes first.
#include "platform/instance.h"
#include "platform/message_box.h"
#include "platform/qt/native_window.h"
#include "platform/test_hook.h"
#include "tests/platform/ui_test_support.h"
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

using namespace uitest;

namespace {
class Boxes : public WindowTest {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::startToolkit());
        registerRecordingClass("BOXTEST");
    }
    void TearDown() override {
        platform::setOpenedHook(nullptr);
        platform::setMessageBoxHandler(nullptr);
        WindowTest::TearDown();
    }
};

struct Shown {
    int opened = 0;
    HWND window = 0xFFFF;
    std::string text, caption;
    UINT flags = 0;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString widgetText, widgetCaption;
    QWidget* parent = nullptr;
};

TEST_F(Boxes, TheBoxShowsWhatItWasGivenAndReturnsTheButtonPressed) {
    const HWND owner = make("BOXTEST", WS_CAPTION | WS_SYSMENU, 0, 0, 200, 100);
    ShowWindow(owner, SW_SHOWNORMAL);
    struct Case {
        UINT flags;
        int16_t press;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {MB_OK | MB_ICONINFORMATION, IDOK, QMessageBox::Ok, QMessageBox::Information},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, IDCANCEL, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Warning},
        {MB_YESNO | MB_ICONQUESTION, IDNO, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Question},
        {MB_YESNOCANCEL | MB_ICONQUESTION, IDYES,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question},
        {MB_OK | MB_ICONHAND, IDOK, QMessageBox::Ok, QMessageBox::Critical},
    };
    for (const Case& c : cases) {
        Shown shown;
        platform::setOpenedHook([&](const platform::OpenedWindow& opened) {
            ++shown.opened;
            shown.window = opened.window;
            shown.text = platform::openMessageBoxText();
            shown.caption = platform::openMessageBoxCaption();
            shown.flags = platform::openMessageBoxFlags();
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box) {
                shown.buttons = box->standardButtons();
                shown.icon = box->icon();
                shown.widgetText = box->text();
                shown.widgetCaption = box->windowTitle();
                shown.parent = box->parentWidget();
            }
            const std::string png = testing::TempDir() + "/box_" + std::to_string(c.flags) + ".png";
            EXPECT_TRUE(platform::saveMessageBoxImage(png.c_str()));
            EXPECT_TRUE(platform::answerMessageBox(c.press));
        });
        const int16_t result =
            MessageBox(owner, "Save password-profile? \xE6\xF8\xE5", "TARVELIN v.3.1", c.flags);
        EXPECT_EQ(result, c.press) << c.flags;
        EXPECT_EQ(shown.opened, 1);
        EXPECT_EQ(shown.window, 0);
        EXPECT_EQ(shown.text, "Save password-profile? \xE6\xF8\xE5"); // as given, 1252
        EXPECT_EQ(shown.caption, "TARVELIN v.3.1");
        EXPECT_EQ(shown.flags, c.flags);
        EXPECT_EQ(shown.buttons, c.buttons) << c.flags;
        EXPECT_EQ(shown.icon, c.icon) << c.flags;
        EXPECT_EQ(shown.widgetText, QString::fromUtf8("Save password-profile? æøå"));
        EXPECT_EQ(shown.widgetCaption, QString("TARVELIN v.3.1"));
        EXPECT_EQ(shown.parent, platform::qt::widgetOf(owner));
        EXPECT_FALSE(platform::messageBoxOpen());
    }
}

TEST_F(Boxes, AButtonTheBoxDoesNotHaveCannotBePressed) {
    bool refused = false;
    platform::setOpenedHook([&](const platform::OpenedWindow&) {
        refused = !platform::answerMessageBox(IDYES);
        platform::answerMessageBox(IDOK);
    });
    EXPECT_EQ(MessageBox(0, "text", "caption", MB_OK), IDOK);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(platform::answerMessageBox(IDOK)); // nothing open any more
}

TEST_F(Boxes, EscapeAnswersCancelWhereTheBoxHasCancel) {
    platform::setOpenedHook([](const platform::OpenedWindow&) {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &escape);
    });
    EXPECT_EQ(MessageBox(0, "text", "caption", MB_YESNOCANCEL), IDCANCEL);
}

TEST_F(Boxes, AButtonsMnemonicMovesTheFocusToItThenPushesIt) {
    struct Case {
        UINT flags;
        int key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
        int16_t pushed;
    };
    const Case cases[] = {
        {MB_YESNOCANCEL, Qt::Key_N, "n", Qt::NoModifier, IDNO},
        {MB_YESNOCANCEL, Qt::Key_N, "", Qt::AltModifier, IDNO},
        {MB_YESNO, Qt::Key_Y, "y", Qt::NoModifier, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, Qt::Key_Y, "", Qt::AltModifier, IDYES},
    };
    for (const Case& c : cases) {
        bool focusedWhenPushed = false;
        bool overrideTaken = false;
        platform::setOpenedHook([&](const platform::OpenedWindow&) {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QAbstractButton* target =
                box->button(c.pushed == IDNO ? QMessageBox::No : QMessageBox::Yes);
            QObject::connect(target, &QAbstractButton::clicked, [&focusedWhenPushed, box, target] {
                focusedWhenPushed = box->focusWidget() == target;
            });
            QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
            QKeyEvent over(QEvent::ShortcutOverride, c.key, c.modifiers, c.text);
            over.ignore();
            QApplication::sendEvent(focus, &over);
            overrideTaken = over.isAccepted();
            QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
            QApplication::sendEvent(focus, &press);
        });
        EXPECT_EQ(MessageBox(0, "text", "caption", c.flags), c.pushed) << c.key;
        EXPECT_TRUE(focusedWhenPushed) << c.key;
        EXPECT_TRUE(overrideTaken) << c.key;
    }
}

TEST_F(Boxes, ATestHandlerComesBeforeTheToolkit) {
    int opened = 0;
    platform::setOpenedHook([&](const platform::OpenedWindow&) { ++opened; });
    platform::setMessageBoxHandler(
        [](const platform::MessageBoxRequest&) -> int16_t { return IDNO; });
    EXPECT_EQ(MessageBox(0, "text", "caption", MB_YESNO), IDNO);
    EXPECT_EQ(opened, 0);
}
} // namespace
