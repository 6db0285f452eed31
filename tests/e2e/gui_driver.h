#pragma once
// Drives the real dialog widgets on the offscreen platform as a user would: key presses with
// text, mouse clicks on buttons and list lines. Header-only, shared by the dialog manager's
// tests and the journeys.
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/qt/native_window.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_control.h"
#include "platform/text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <algorithm>
#include <string>

namespace gui {

// One application and the Qt backend for the whole test program.
inline void ensureGui() {
    static int argc = 1;
    static char name[] = "quorrel-test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        new QApplication(argc, argv);
        platform::qt::installQtBackend();
        platform::qt::installDialogControls();
    }
}

inline QWidget* widget(HWND dialog, int16_t id) {
    return platform::qt::controlWidget(GetDlgItem(dialog, id));
}

// Delivers the toolkit's events and the layer's queued messages (commands reach the dialog).
inline void settle() {
    QApplication::processEvents();
    platform::processPendingMessages();
}

inline void key(QWidget* w, int qtKey, const QString& text = {},
                Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
    QApplication::sendEvent(w, &release);
}

// Types UTF-8 text into the focused position of a line edit, one key press per character.
inline void type(QWidget* w, const std::string& utf8) {
    w->setFocus();
    for (const QChar c : QString::fromStdString(utf8)) {
        key(w, Qt::Key_unknown, QString(c));
    }
    settle();
}

// Selects everything in a line edit and deletes it, as Ctrl+A and Delete would.
inline void clear(QWidget* w) {
    auto* e = static_cast<QLineEdit*>(w);
    e->setFocus();
    key(w, Qt::Key_A, {}, Qt::ControlModifier);
    key(w, Qt::Key_Delete);
    settle();
}

inline void replaceText(HWND dialog, int16_t id, const std::string& utf8) {
    clear(widget(dialog, id));
    type(widget(dialog, id), utf8);
}

inline void mouse(QWidget* target, QEvent::Type type, QPoint at,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF local(at);
    const QPointF global(target->mapToGlobal(at));
    QMouseEvent event(type, local, global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      modifiers);
    QApplication::sendEvent(target, &event);
}

// A click on a button (in the middle; on the mark of a check box or radio button), then the
// queued command is handled.
inline void click(QWidget* w) {
    auto* b = qobject_cast<QAbstractButton*>(w);
    const QPoint at = b && b->isCheckable() ? QPoint(std::min(6, w->width() / 2), w->height() / 2)
                                            : w->rect().center();
    mouse(w, QEvent::MouseButtonPress, at);
    mouse(w, QEvent::MouseButtonRelease, at);
    settle();
}

inline void click(HWND dialog, int16_t id) {
    click(widget(dialog, id));
}

inline QPoint lineCentre(QListWidget* list, int row) {
    return list->visualItemRect(list->item(row)).center();
}

// Clicks a line of a list box (with Ctrl held to add it to an extended selection).
inline void clickLine(HWND dialog, int16_t id, int row, bool addToSelection = false) {
    auto* list = static_cast<QListWidget*>(widget(dialog, id));
    const QPoint at = lineCentre(list, row);
    const auto modifiers = addToSelection ? Qt::ControlModifier : Qt::NoModifier;
    mouse(list->viewport(), QEvent::MouseButtonPress, at, modifiers);
    mouse(list->viewport(), QEvent::MouseButtonRelease, at, modifiers);
    settle();
}

inline void doubleClickLine(HWND dialog, int16_t id, int row) {
    auto* list = static_cast<QListWidget*>(widget(dialog, id));
    const QPoint at = lineCentre(list, row);
    mouse(list->viewport(), QEvent::MouseButtonPress, at);
    mouse(list->viewport(), QEvent::MouseButtonRelease, at);
    mouse(list->viewport(), QEvent::MouseButtonDblClick, at);
    mouse(list->viewport(), QEvent::MouseButtonRelease, at);
    settle();
}

// The widget that has the keyboard focus in a dialog (or any window), nullptr when none.
inline QWidget* focused(HWND window) {
    QWidget* top = platform::qt::widgetOf(window);
    return top ? top->focusWidget() : nullptr;
}

// A key pressed where the focus is, then its effects handled.
inline void press(HWND window, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  const QString& text = {}) {
    key(focused(window), qtKey, text, modifiers);
    settle();
}

// Types UTF-8 text where the focus is, one key press per character, as the user would.
inline void typeHere(HWND window, const std::string& utf8) {
    for (const QChar c : QString::fromStdString(utf8)) {
        key(focused(window), Qt::Key_unknown, QString(c));
    }
    settle();
}

// The text of a control as the layer holds it, in UTF-8.
inline std::string text(HWND dialog, int16_t id) {
    char buffer[256] = {};
    GetDlgItemText(dialog, id, buffer, sizeof buffer);
    return platform::cp1252ToUtf8(buffer);
}

} // namespace gui
