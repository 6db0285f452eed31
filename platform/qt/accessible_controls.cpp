// Accessible names and roles of dialog controls: an edit or a list box is named by its label,
// a group box is a grouping named by its title, a radio button is a radio button.
#include "platform/qt/accessibility_qt.h"
#include "platform/qt/native_window.h"
#include "platform/qt/qt_control.h"
#include "platform/qt/qt_control_widgets.h"
#include "platform/ui/control_state.h"
#include "platform/ui/window_table.h"
#include <QAccessibleWidget>
#include <QRadioButton>
#include <algorithm>
#include <vector>

namespace platform::qt {
namespace {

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

QAccessibleInterface* dialogControlInterface(QObject* object) {
    if (auto* radio = qobject_cast<QRadioButton*>(object)) {
        return new RadioAccessible(radio);
    }
    if (auto* group = dynamic_cast<GroupFrame*>(object)) {
        return new QAccessibleWidget(group, QAccessible::Grouping);
    }
    return nullptr;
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
