// Accessible interfaces for the parts a window draws itself: a push button part with the press
// action, a list part whose items are its lines. They hang below the interface of the window's
// client area, after the interfaces of its child widgets.
#include "platform/qt/accessibility_qt.h"
#include "platform/qt/client_area.h"
#include "platform/qt/native_window.h"
#include "platform/qt/qt_control.h"
#include "platform/qt/qt_control_widgets.h"
#include "platform/text.h"
#include "platform/ui/accessible_parts.h"
#include "platform/ui/control_state.h"
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QRadioButton>
#include <QWidget>
#include <QWindow>
#include <algorithm>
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
        return fromCp1252(item_ < 0 ? p->name : p->items[static_cast<std::size_t>(item_)]);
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

// A radio button without the toolkit's automatic exclusivity (the dialog procedure keeps its
// group) would pass for a check box; it is a radio button.
class RadioAccessible : public QAccessibleWidget {
  public:
    explicit RadioAccessible(QRadioButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            QString name = radio()->text();
            return name.remove(QLatin1Char('&'));
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = radio()->isChecked();
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            radio()->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

  private:
    QRadioButton* radio() const { return static_cast<QRadioButton*>(widget()); }
};

QAccessibleInterface* makeInterface(const QString&, QObject* object) {
    if (auto* radio = qobject_cast<QRadioButton*>(object)) {
        return new RadioAccessible(radio);
    }
    if (auto* client = dynamic_cast<ClientArea*>(object)) {
        return new ClientAccessible(client);
    }
    if (auto* group = dynamic_cast<GroupFrame*>(object)) {
        return new QAccessibleWidget(group, QAccessible::Grouping);
    }
    return nullptr;
}

class Notices : public ui::AccessibleView {
  public:
    void partsChanged(HWND window) override { dropStaleInterfaces(window); }
    void itemChanged(HWND window, int16_t part, int16_t index) override {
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

bool isLabel(ui::ControlKind k) {
    return k == ui::ControlKind::TextLeft || k == ui::ControlKind::TextCentre ||
           k == ui::ControlKind::TextLeftNoWrap;
}

// The label of a control: the text on its row that ends left of it (the one sharing the most
// of its height, then the nearest), else the nearest text above it that overlaps it across.
const ui::Window* labelOf(const ui::Window& control, const std::vector<HWND>& siblings) {
    const ui::Window* left = nullptr;
    int leftShare = 0;
    const ui::Window* above = nullptr;
    for (HWND h : siblings) {
        const ui::Window* s = ui::findWindow(h);
        if (!s || s == &control || !isLabel(ui::controlKind(s->className, s->style)) ||
            s->text.empty()) {
            continue;
        }
        const RECT& a = s->rect;
        const RECT& c = control.rect;
        const int share = std::min(a.bottom, c.bottom) - std::max(a.top, c.top);
        const bool across = a.left < c.right && c.left < a.right;
        if (share > 0 && a.right <= c.left + 2) {
            if (!left || share > leftShare || (share == leftShare && a.right > left->rect.right)) {
                left = s;
                leftShare = share;
            }
        } else if (across && a.bottom <= c.top + 2 && (!above || a.bottom > above->rect.bottom)) {
            above = s;
        }
    }
    return left ? left : above;
}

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

void nameDialogControls(HWND dialog) {
    const std::vector<HWND> children = ui::childrenOf(dialog);
    for (HWND h : children) {
        const ui::Window* w = ui::findWindow(h);
        QWidget* widget = controlWidget(h);
        if (!w || !widget) {
            continue;
        }
        const ui::ControlKind kind = ui::controlKind(w->className, w->style);
        if (kind == ui::ControlKind::GroupBox) {
            widget->setAccessibleName(controlText(w->text, true).trimmed());
        } else if (kind == ui::ControlKind::Edit || kind == ui::ControlKind::ListBox) {
            if (const ui::Window* label = labelOf(*w, children)) {
                widget->setAccessibleName(controlText(label->text, true).trimmed());
            }
        }
    }
}

} // namespace platform::qt
