// The focus mark of check boxes, radio buttons, push buttons and list boxes.
#include "platform/qt/focus_mark.h"
#include "platform/ui/control_state.h"
#include <QPaintEngine>
#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace platform::qt {
namespace {

// One pixel is left between the text of a check box, a radio button or a list line and its mark.
constexpr int textMargin = 1;
// The mark of a push button lies this far inside its edge.
constexpr int buttonInset = 3;

// The rectangle round the text of a check box or radio button, inside the control.
QRect textMark(const QAbstractButton& button, const QStyleOptionButton& option,
               QStyle::SubElement contents) {
    const QRect area = button.style()->subElementRect(contents, &option, &button);
    const QRect text = button.style()->itemTextRect(
        option.fontMetrics, area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
        button.isEnabled(), option.text);
    return text.adjusted(-textMargin, -textMargin, textMargin, textMargin)
        .intersected(button.rect());
}

// Draws a check box or radio button without the style's mark of the focus, then the mark of
// its own where it has the focus.
template <typename Button>
void paintMarkedButton(Button& button, QStyle::ControlElement element, QStyle::SubElement contents,
                       const QStyleOptionButton& shown) {
    QStyleOptionButton option = shown;
    option.state &= ~QStyle::State_HasFocus;
    QStylePainter painter(&button);
    painter.drawControl(element, option);
    if (button.hasFocus() && !option.text.isEmpty()) {
        drawFocusMark(painter, textMark(button, option, contents));
    }
}

// The lines of a list box without the style's mark of the focus: the list draws its own, in a
// row of pixels above and below each line's text, where it touches no letter.
class UnmarkedItems : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 2 * textMargin);
    }

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};

} // namespace

void drawFocusMark(QPainter& painter, const QRect& rect) {
    if (rect.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const bool inverts =
        painter.paintEngine() && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    // Where pixels cannot be inverted, black dots stand for the inverted ones.
    if (inverts) {
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    }
    const auto dot = [&](int x, int y) {
        if ((x - rect.left() + y - rect.top()) % 2 == 0) {
            painter.fillRect(QRect(x, y, 1, 1), Qt::black);
        }
    };
    // Each pixel of the edge once: inverting a corner twice would undo it.
    for (int x = rect.left(); x <= rect.right(); ++x) {
        dot(x, rect.top());
        if (rect.bottom() != rect.top()) {
            dot(x, rect.bottom());
        }
    }
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        dot(rect.left(), y);
        if (rect.right() != rect.left()) {
            dot(rect.right(), y);
        }
    }
    painter.restore();
}

void MarkedPushButton::paintEvent(QPaintEvent*) {
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_HasFocus;
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_PushButton, option);
    if (hasFocus()) {
        drawFocusMark(painter,
                      rect().adjusted(buttonInset, buttonInset, -buttonInset, -buttonInset));
    }
}

void MarkedCheckBox::paintEvent(QPaintEvent*) {
    QStyleOptionButton option;
    initStyleOption(&option);
    paintMarkedButton(*this, QStyle::CE_CheckBox, QStyle::SE_CheckBoxContents, option);
}

void MarkedRadioButton::paintEvent(QPaintEvent*) {
    QStyleOptionButton option;
    initStyleOption(&option);
    paintMarkedButton(*this, QStyle::CE_RadioButton, QStyle::SE_RadioButtonContents, option);
}

MarkedList::MarkedList(HWND control, QWidget* parent) : QListWidget(parent), control_(control) {
    setItemDelegate(new UnmarkedItems(this));
}

void MarkedList::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    const ui::ControlState* s = ui::controlState(control_);
    if (!hasFocus() || count() == 0) {
        return;
    }
    const int line = s && s->current >= 0 && s->current < count() ? s->current : 0;
    QRect mark = visualItemRect(item(line));
    if (mark.isEmpty()) {
        return;
    }
    // The mark spans the list's width, as the line's selection does.
    mark.setLeft(0);
    mark.setRight(viewport()->width() - 1);
    QPainter painter(viewport());
    drawFocusMark(painter, mark);
}

void MarkedList::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    viewport()->update();
}

void MarkedList::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    viewport()->update();
}

} // namespace platform::qt
