#pragma once
// The focus mark of the dialog controls, as the Windows dialog manager draws it: a dotted
// rectangle round the text of the focused check box or radio button, inside the edge of the
// focused push button and round the caret line of a list box (selected or not); an edit shows
// its caret instead. The controls below draw it themselves, whatever the toolkit's style, and
// leave out the style's own mark of the focus.
#include "platform/types.h"
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

class QPainter;

namespace platform::qt {

// Inverts every other pixel of the edge of `rect` (inclusive), starting at its top left corner:
// black dots on the white ground, light ones on the navy of a selected line.
void drawFocusMark(QPainter& painter, const QRect& rect);

class MarkedPushButton : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

class MarkedCheckBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

class MarkedRadioButton : public QRadioButton {
  public:
    using QRadioButton::QRadioButton;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A list box view; its caret line is the layer's current line of `control` (the first line
// while it has none).
class MarkedList : public QListWidget {
  public:
    MarkedList(HWND control, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    HWND control_;
};

} // namespace platform::qt
