// Accessible interfaces for the parts a window draws itself: a push button part with the press
// action, a list part whose items are its lines. They hang below the interface of the window's
// client area, after the interfaces of its child widgets.
#include "platform/qt/accessibility_qt.h"
#include "platform/qt/client_area.h"
#include "platform/qt/native_window.h"
#include "platform/secret_memory.h"
#include "platform/text.h"
#include "platform/ui/accessible_parts.h"
#include "platform/ui/dialog_state.h"
#include <QAccessible>
#include <QAccessibleWidget>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <map>
#include <tuple>

namespace platform::qt {
namespace {

using ui::AccessiblePart;

QString fromCp1252(const std::string& s) {
    return QString::fromStdString(cp1252ToUtf8(s));
}

// Where a part's interface sits: its window, its part id and, for a list item, its line (-1
// for the part itself).
using PartKey = std::tuple<HWND, int16_t, int16_t>;
std::map<PartKey, QAccessible::Id>& interfaceIds() {
    static std::map<PartKey, QAccessible::Id> ids;
    return ids;
}

QAccessibleInterface* partInterface(HWND window, int16_t part, int16_t item);

// The texts of list lines handed to the toolkit (they may be passwords), each made only when a
// reader asks for it and kept here, so that it is wiped in place, wherever the toolkit still
// shares it, once its line changes or goes.
std::map<PartKey, QString>& givenTexts() {
    static std::map<PartKey, QString> given;
    return given;
}

void wipeGiven(QString& text) {
    if (!text.isEmpty()) {
        wipe(const_cast<QChar*>(text.constData()),
             static_cast<std::size_t>(text.size()) * sizeof(QChar));
    }
    text = QString();
}

// A line's text given (item -1: every line of the part; part -1: of every part) is wiped.
void wipeGivenTexts(HWND window, int16_t part, int16_t item) {
    auto& given = givenTexts();
    for (auto it = given.begin(); it != given.end();) {
        const auto& [w, p, i] = it->first;
        if (w == window && (part < 0 || p == part) && (item < 0 || i == item)) {
            wipeGiven(it->second);
            it = given.erase(it);
        } else {
            ++it;
        }
    }
}

// A line's 1252 text as UTF-16, made straight from the secret bytes.
QString lineText(HWND window, int16_t part, int16_t item, const SecretText& bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    cp1252ToUtf16(bytes.view(), reinterpret_cast<char16_t*>(text.data()));
    QString& kept = givenTexts()[PartKey{window, part, item}];
    wipeGiven(kept);
    kept = text;
    return text;
}

QRect globalRect(HWND window, const RECT& r) {
    QWidget* client = clientWidgetOf(window);
    if (!client) {
        return {};
    }
    return QRect(client->mapToGlobal(QPoint(r.left, r.top)),
                 QSize(r.right - r.left, r.bottom - r.top));
}

// A list item's rectangle: the part's first item moved down by whole item heights.
RECT itemRect(const AccessiblePart& p, int16_t item) {
    const int16_t h = static_cast<int16_t>(p.firstItem.bottom - p.firstItem.top);
    return RECT{p.firstItem.left, static_cast<int16_t>(p.firstItem.top + h * item),
                p.firstItem.right, static_cast<int16_t>(p.firstItem.bottom + h * item)};
}

class PartAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    PartAccessible(HWND window, int16_t part, int16_t item)
        : window_(window), part_(part), item_(item) {}

    bool isValid() const override {
        const AccessiblePart* p = part();
        return p && clientWidgetOf(window_) &&
               (item_ < 0 || static_cast<std::size_t>(item_) < p->items.size());
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        QWidget* client = clientWidgetOf(window_);
        return client ? client->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        if (item_ >= 0) {
            return partInterface(window_, part_, -1);
        }
        QWidget* client = clientWidgetOf(window_);
        return client ? QAccessible::queryAccessibleInterface(client) : nullptr;
    }
    int childCount() const override {
        const AccessiblePart* p = part();
        return item_ < 0 && p && p->role == AccessibleRole::List ? static_cast<int>(p->items.size())
                                                                 : 0;
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        return partInterface(window_, part_, static_cast<int16_t>(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i) {
            if (partInterface(window_, part_, static_cast<int16_t>(i)) == child) {
                return i;
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* c = child(i);
            if (c && c->rect().contains(x, y)) {
                return c;
            }
        }
        return nullptr;
    }
    QString text(QAccessible::Text t) const override {
        const AccessiblePart* p = part();
        if (!p || t != QAccessible::Name) {
            return {};
        }
        if (item_ < 0) {
            return fromCp1252(p->name);
        }
        return lineText(window_, part_, item_, p->items[static_cast<std::size_t>(item_)]);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const AccessiblePart* p = part();
        if (!p) {
            return {};
        }
        return globalRect(window_, item_ < 0 ? p->area : itemRect(*p, item_));
    }
    QAccessible::Role role() const override {
        if (item_ >= 0) {
            return QAccessible::ListItem;
        }
        const AccessiblePart* p = part();
        return p && p->role == AccessibleRole::List ? QAccessible::List : QAccessible::Button;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const AccessiblePart* p = part();
        QWidget* client = clientWidgetOf(window_);
        if (!p || !client) {
            s.invalid = true;
            return s;
        }
        s.disabled = !client->window()->isEnabled();
        s.invisible = !client->isVisible();
        if (item_ >= 0) {
            const bool marked = p->selected == item_;
            s.selectable = true;
            s.selected = marked;
            s.focusable = true;
            s.focused = marked && client->hasFocus();
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        const AccessiblePart* p = part();
        if (t == QAccessible::ActionInterface && item_ < 0 && p &&
            p->role == AccessibleRole::PushButton) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            ui::pressAccessiblePart(window_, part_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    const AccessiblePart* part() const { return ui::accessiblePart(window_, part_); }

    HWND window_;
    int16_t part_;
    int16_t item_;
};

QAccessibleInterface* partInterface(HWND window, int16_t part, int16_t item) {
    const PartKey key{window, part, item};
    auto it = interfaceIds().find(key);
    if (it != interfaceIds().end()) {
        if (QAccessibleInterface* i = QAccessible::accessibleInterface(it->second)) {
            return i;
        }
        interfaceIds().erase(it);
    }
    auto* made = new PartAccessible(window, part, item);
    interfaceIds()[key] = QAccessible::registerAccessibleInterface(made);
    return made;
}

// Forgets the interfaces whose part or line is gone.
void dropStaleInterfaces(HWND window) {
    for (auto it = interfaceIds().begin(); it != interfaceIds().end();) {
        QAccessibleInterface* i = std::get<0>(it->first) == window
                                      ? QAccessible::accessibleInterface(it->second)
                                      : nullptr;
        if (i && !i->isValid()) {
            QAccessible::deleteAccessibleInterface(it->second);
            it = interfaceIds().erase(it);
        } else {
            ++it;
        }
    }
}

// The client area: its child widgets first, then the window's parts.
class ClientAccessible : public QAccessibleWidget {
  public:
    explicit ClientAccessible(ClientArea* client)
        : QAccessibleWidget(client, QAccessible::Client) {}

    int childCount() const override {
        return QAccessibleWidget::childCount() + static_cast<int>(parts().size());
    }
    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets) {
            return QAccessibleWidget::child(index);
        }
        const std::size_t at = static_cast<std::size_t>(index - widgets);
        return at < parts().size() ? partInterface(handle(), parts()[at].id, -1) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const int i = QAccessibleWidget::indexOfChild(child);
        if (i >= 0) {
            return i;
        }
        for (std::size_t at = 0; at < parts().size(); ++at) {
            if (partInterface(handle(), parts()[at].id, -1) == child) {
                return QAccessibleWidget::childCount() + static_cast<int>(at);
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (const AccessiblePart& p : parts()) {
            QAccessibleInterface* i = partInterface(handle(), p.id, -1);
            if (i->rect().contains(x, y)) {
                return i;
            }
        }
        return QAccessibleWidget::childAt(x, y);
    }

  private:
    HWND handle() const { return static_cast<ClientArea*>(widget())->window(); }
    const std::vector<AccessiblePart>& parts() const {
        static const std::vector<AccessiblePart> none;
        const auto* p = ui::accessibleParts(handle());
        return p ? *p : none;
    }
};

// The frame of a top-level window: a dialog is a dialog, any other window a frame.
QAccessibleInterface* frameInterface(QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->isWindow()) {
        return nullptr;
    }
    const HWND window = windowOfWidget(widget);
    const ui::Window* w = ui::findWindow(window);
    if (!w || widgetOf(window) != widget) {
        return nullptr;
    }
    return new QAccessibleWidget(widget, w->className == ui::dialogClassName ? QAccessible::Dialog
                                                                             : QAccessible::Window);
}

// A message box is a dialog to readers, as every other dialog of the program is; its caption
// names it and its text describes it.
class MessageBoxAccessible : public QAccessibleWidget {
  public:
    explicit MessageBoxAccessible(QMessageBox* box) : QAccessibleWidget(box, QAccessible::Dialog) {}
    QString text(QAccessible::Text t) const override {
        const auto* box = static_cast<const QMessageBox*>(widget());
        if (t == QAccessible::Name) {
            return box->windowTitle();
        }
        if (t == QAccessible::Description) {
            return box->text();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* makeInterface(const QString&, QObject* object) {
    if (auto* box = qobject_cast<QMessageBox*>(object)) {
        return new MessageBoxAccessible(box);
    }
    if (auto* client = dynamic_cast<ClientArea*>(object)) {
        return new ClientAccessible(client);
    }
    if (QAccessibleInterface* frame = frameInterface(object)) {
        return frame;
    }
    return dialogControlInterface(object);
}

class Notices : public ui::AccessibleView {
  public:
    void partsChanged(HWND window) override {
        wipeGivenTexts(window, -1, -1);
        dropStaleInterfaces(window);
    }
    void itemChanged(HWND window, int16_t part, int16_t index) override {
        wipeGivenTexts(window, part, index);
        if (!QAccessible::isActive()) {
            return;
        }
        QAccessibleEvent event(partInterface(window, part, index), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    void selectionChanged(HWND window, int16_t part) override {
        const AccessiblePart* p = ui::accessiblePart(window, part);
        if (!QAccessible::isActive() || !p || p->selected < 0) {
            return;
        }
        QAccessibleInterface* item = partInterface(window, part, p->selected);
        QAccessible::State changed;
        changed.selected = true;
        changed.focused = true;
        QAccessibleStateChangeEvent state(item, changed);
        QAccessible::updateAccessibility(&state);
        QAccessibleEvent focus(item, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
};
} // namespace

void installAccessibility() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    QAccessible::installFactory(makeInterface);
    static Notices notices;
    ui::setAccessibleView(&notices);
}
} // namespace platform::qt
