// Accessible names, descriptions and roles of dialog controls: an edit or a list box is named
// by its label, any other control is described by the label on its row to its left, a group
// box is a grouping named by its title, a radio button is a radio button, and a meter is a
// progress bar whose value text (and description, which every reader speaks) is its window
// text.
#include "platform/qt/accessibility_qt.h"
#include "platform/qt/native_window.h"
#include "platform/qt/qt_control.h"
#include "platform/qt/qt_control_widgets.h"
#include "platform/ui/control_state.h"
#include "platform/ui/window_table.h"
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QRadioButton>
#include <algorithm>
#include <vector>

namespace platform::qt {
namespace {

// A button's text as it reads: "&&" is an ampersand, a single "&" marks the mnemonic.
QString withoutMnemonic(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                out.push_back(QLatin1Char('&'));
                ++i;
            }
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

// A radio button without the toolkit's automatic exclusivity (the dialog procedure keeps its
// group) would pass for a check box; it is a radio button.
class RadioAccessible : public QAccessibleWidget {
  public:
    explicit RadioAccessible(QRadioButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return withoutMnemonic(radio()->text());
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

// A meter reads as a progress bar: its position within its range as the value, and its words
// (the window text) as the value text. The toolkit's bridge to the desktop's readers carries
// no value text, so the words are its description too.
class MeterAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit MeterAccessible(MeterBar* meter)
        : QAccessibleWidget(meter, QAccessible::ProgressBar) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value || t == QAccessible::Description) {
            return meter()->valueText();
        }
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }
    QVariant currentValue() const override { return meter()->position(); }
    void setCurrentValue(const QVariant&) override {} // a meter only shows
    QVariant maximumValue() const override { return meter()->range(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

  private:
    MeterBar* meter() const { return static_cast<MeterBar*>(widget()); }
};

bool isLabel(ui::ControlKind k) {
    return k == ui::ControlKind::TextLeft || k == ui::ControlKind::TextCentre ||
           k == ui::ControlKind::TextLeftNoWrap;
}

// The labels of a control: the text on its row that ends left of it (the one sharing the most
// of its height, then the nearest), and the nearest text above it that overlaps it across.
struct Labels {
    const ui::Window* left = nullptr;
    const ui::Window* above = nullptr;
};

Labels labelsOf(const ui::Window& control, const std::vector<HWND>& siblings) {
    Labels found;
    int leftShare = 0;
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
            if (!found.left || share > leftShare ||
                (share == leftShare && a.right > found.left->rect.right)) {
                found.left = s;
                leftShare = share;
            }
        } else if (across && a.bottom <= c.top + 2 &&
                   (!found.above || a.bottom > found.above->rect.bottom)) {
            found.above = s;
        }
    }
    return found;
}

QString labelText(const ui::Window* label) {
    return label ? controlText(label->text, true).trimmed() : QString();
}
} // namespace

QAccessibleInterface* dialogControlInterface(QObject* object) {
    if (auto* radio = qobject_cast<QRadioButton*>(object)) {
        return new RadioAccessible(radio);
    }
    if (auto* group = dynamic_cast<GroupFrame*>(object)) {
        return new QAccessibleWidget(group, QAccessible::Grouping);
    }
    if (auto* meter = dynamic_cast<MeterBar*>(object)) {
        return new MeterAccessible(meter);
    }
    return nullptr;
}

void meterChanged(QWidget* meter) {
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleValueChangeEvent value(meter, static_cast<MeterBar*>(meter)->position());
    QAccessible::updateAccessibility(&value);
    QAccessibleEvent words(meter, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&words);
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
            continue;
        }
        if (isLabel(kind) || kind == ui::ControlKind::BlackFrame ||
            kind == ui::ControlKind::BlackRect || kind == ui::ControlKind::Icon) {
            continue;
        }
        const Labels labels = labelsOf(*w, children);
        const bool namedByLabel = kind == ui::ControlKind::Edit ||
                                  kind == ui::ControlKind::ListBox ||
                                  kind == ui::ControlKind::Meter;
        if (namedByLabel && (labels.left || labels.above)) {
            widget->setAccessibleName(labelText(labels.left ? labels.left : labels.above));
        }
        // What stands to the left on the row tells what the control is for (the check box
        // "Unique, if checked." is the row "Only unique char. in one password:").
        if (labels.left && !namedByLabel) {
            widget->setAccessibleDescription(labelText(labels.left));
        }
    }
}
} // namespace platform::qt
