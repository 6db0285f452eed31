// Pop-up menus as QMenu, run in the toolkit's own modal loop like a message box; the test seam of
// platform/context_menu.h is in context_menu_test_hooks.cpp.
#include "platform/qt/context_menu_qt.h"
#include "platform/context_menu.h"
#include "platform/qt/native_window.h"
#include "platform/text.h"
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace platform::qt {
QPointer<QMenu>& openMenu() {
    static QPointer<QMenu> menu;
    return menu;
}

std::function<void()>& shownHook() {
    static std::function<void()> hook;
    return hook;
}

namespace {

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
