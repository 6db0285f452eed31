// F10 and the letters of a selected menu bar, and the bar's look under a modal dialog.
#include "platform/qt/standard_window_menu_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QStyle>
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

// A menu bar that, while it holds the keyboard (after F10 or Alt), draws its selected item
// highlighted as an item whose menu is open, so that the user sees where the keys go. It draws
// with its own style, whatever the toolkit's is.
class KeyboardMenuBar : public QMenuBar {
  public:
    using QMenuBar::QMenuBar;

  protected:
    void paintEvent(QPaintEvent* event) override {
        QMenuBar::paintEvent(event);
        QAction* selected = activeAction();
        if (!hasFocus() || !selected) {
            return;
        }
        QStyleOptionMenuItem option;
        initStyleOption(&option, selected);
        option.rect = actionGeometry(selected);
        option.state |= QStyle::State_Selected | QStyle::State_Sunken;
        QPainter painter(this);
        style()->drawControl(QStyle::CE_MenuBarItem, &option, &painter, this);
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

QMenuBar* makeMenuBar(QWidget* parent) {
    return new KeyboardMenuBar(parent);
}

void keepMenuBarLook(QMenuBar* bar) {
    QPalette palette = bar->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        palette.setBrush(QPalette::Disabled, r, palette.brush(QPalette::Active, r));
        palette.setBrush(QPalette::Inactive, r, palette.brush(QPalette::Active, r));
    }
    bar->setPalette(palette);
}

} // namespace platform::qt
