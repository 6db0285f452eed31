// Pop-up menus as QMenu, run in the toolkit's own modal loop like a message box, with the test
// seam of platform/context_menu.h.
#include "platform/qt/context_menu_qt.h"
#include "platform/context_menu.h"
#include "platform/qt/native_window.h"
#include "platform/text.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace platform::qt {
namespace {

QPointer<QMenu>& openMenu() {
    static QPointer<QMenu> menu;
    return menu;
}

std::function<void()>& shownHook() {
    static std::function<void()> hook;
    return hook;
}

QAction* actionOf(UINT id) {
    if (!openMenu()) {
        return nullptr;
    }
    for (QAction* a : openMenu()->actions()) {
        if (!a->isSeparator() && static_cast<UINT>(a->data().toUInt()) == id) {
            return a;
        }
    }
    return nullptr;
}

void pressKey(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(openMenu(), &press);
}

UINT showMenu(const ContextMenuRequest& request) {
    QWidget* client = clientWidgetOf(request.window);
    if (!client) {
        return 0;
    }
    QMenu menu(client);
    for (const ContextMenuItem& item : request.items) {
        if (item.flags & MF_SEPARATOR) {
            menu.addSeparator();
            continue;
        }
        // The text after the tab shows in the menu's key column.
        QAction* action = menu.addAction(QString::fromStdString(cp1252ToUtf8(item.text)));
        action->setData(item.id);
        action->setEnabled(!(item.flags & MF_GRAYED));
        action->setCheckable(item.checkItem || (item.flags & MF_CHECKED) != 0);
        action->setChecked((item.flags & MF_CHECKED) != 0);
    }
    openMenu() = &menu;
    QTimer::singleShot(0, &menu, [] {
        if (shownHook()) {
            shownHook()();
        }
    });
    QAction* chosen = menu.exec(client->mapToGlobal(QPoint(request.x, request.y)));
    openMenu() = nullptr;
    return chosen ? static_cast<UINT>(chosen->data().toUInt()) : 0;
}

} // namespace

void installContextMenu() {
    setContextMenuBackend(showMenu);
}

} // namespace platform::qt

namespace platform {

void setContextMenuShownHook(std::function<void()> hook) {
    qt::shownHook() = std::move(hook);
}

bool contextMenuOpen() {
    return !qt::openMenu().isNull();
}

std::vector<ShownMenuItem> openContextMenuItems() {
    std::vector<ShownMenuItem> items;
    if (!qt::openMenu()) {
        return items;
    }
    for (QAction* a : qt::openMenu()->actions()) {
        items.push_back(ShownMenuItem{static_cast<UINT>(a->isSeparator() ? 0u : a->data().toUInt()),
                                      utf8ToCp1252(a->text().toStdString()).value_or(std::string()),
                                      a->isSeparator(), a->isEnabled(), a->isCheckable(),
                                      a->isChecked()});
    }
    return items;
}

bool chooseContextMenuItem(UINT id) {
    QAction* a = qt::actionOf(id);
    if (!a || !a->isEnabled()) {
        return false;
    }
    qt::openMenu()->setActiveAction(a);
    qt::pressKey(Qt::Key_Return);
    return true;
}

bool leaveContextMenu() {
    if (!qt::openMenu()) {
        return false;
    }
    qt::pressKey(Qt::Key_Escape);
    return true;
}

bool saveContextMenuImage(const char* pngPath) {
    return qt::openMenu() && qt::openMenu()->grab().save(QString::fromLocal8Bit(pngPath), "PNG");
}

} // namespace platform
