// F10 and the letters of a selected menu bar, and the bar's look under a modal dialog.
#include "platform/qt/standard_window_menu_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace platform::qt {
namespace {

// The toolkit selects its menu bar when Alt is pressed and let go alone; F10 does the same by
// handing the bar that very sequence.
void selectMenuBar(QWidget* client) {
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(client, &override);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(client, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(client, &release);
}

// The command on the bar itself whose mnemonic is `letter`, nullptr when none.
QAction* barCommand(QMenuBar* bar, const QString& letter) {
    for (QAction* action : bar->actions()) {
        if (action->menu() || !action->isEnabled()) {
            continue;
        }
        const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
        if (!mnemonic.isEmpty() &&
            mnemonic == QKeySequence(Qt::ALT | QKeySequence(letter.toUpper())[0].key())) {
            return action;
        }
    }
    return nullptr;
}

// While the bar holds the keyboard (after F10 or Alt), its selected item is drawn highlighted,
// as an item whose menu is open, so that the user sees where the keys go.
class KeyboardBarStyle : public QProxyStyle {
  public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item && widget && widget->hasFocus() &&
            (item->state & State_Selected)) {
            QStyleOptionMenuItem selected = *item;
            selected.state |= State_Sunken;
            QProxyStyle::drawControl(element, &selected, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

class MenuKeys : public QObject {
  public:
    MenuKeys(QWidget* client, QMenuBar* bar) : QObject(bar), client_(client), bar_(bar) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return QObject::eventFilter(watched, event);
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == client_ && key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
            selectMenuBar(client_);
            return true;
        }
        if (watched == bar_ && bar_->activeAction() && !key->text().isEmpty() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // The toolkit would only move the selection to a command on the bar; Windows
            // chooses it.
            if (QAction* command = barCommand(bar_, key->text())) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(bar_, &escape);
                command->trigger();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget* client_;
    QMenuBar* bar_;
};

} // namespace

void installMenuKeys(QWidget* client, QMenuBar* bar) {
    auto* keys = new MenuKeys(client, bar);
    client->installEventFilter(keys);
    bar->installEventFilter(keys);
}

void keepMenuBarLook(QMenuBar* bar) {
    auto* style = new KeyboardBarStyle;
    style->setParent(bar);
    bar->setStyle(style);
    QPalette palette = bar->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        palette.setBrush(QPalette::Disabled, r, palette.brush(QPalette::Active, r));
        palette.setBrush(QPalette::Inactive, r, palette.brush(QPalette::Active, r));
    }
    bar->setPalette(palette);
}

} // namespace platform::qt
