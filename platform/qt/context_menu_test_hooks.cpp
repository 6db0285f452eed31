// The test seam of platform/context_menu.h over the toolkit's open menu: what it shows, and
// choosing or leaving it as the keyboard would.
#include "platform/context_menu.h"
#include "platform/qt/context_menu_qt.h"
#include "platform/text.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

namespace platform::qt {
namespace {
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
} // namespace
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
