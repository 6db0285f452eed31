#pragma once
// The widgets that stand for the control kinds, without the wiring to the layer.
#include "platform/types.h"
#include "platform/ui/control_state.h"
#include <QLineEdit>
#include <QValidator>
#include <QWidget>

namespace platform::qt {

// A black frame (SS_BLACKFRAME) or a black rectangle (SS_BLACKRECT).
class BlackShape : public QWidget {
  public:
    BlackShape(bool filled, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool filled_;
};

// A meter: a black frame round a light-grey bar, filled from the left in its colour in
// proportion to its position within its range. Its value text is what screen readers read.
class MeterBar : public QWidget {
  public:
    explicit MeterBar(QWidget* parent);
    void setMeter(uint16_t position, uint16_t range, COLORREF colour, const QString& valueText);
    uint16_t position() const { return position_; }
    uint16_t range() const { return range_; }
    QColor colour() const { return colour_; }
    QString valueText() const { return valueText_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    uint16_t position_ = 0;
    uint16_t range_ = 100;
    QColor colour_{0, 0, 0};
    QString valueText_;
};

// A group box (BS_GROUPBOX): a black line round the rectangle, its top at half the text's
// height, with the title written over the line near its left end.
class GroupFrame : public QWidget {
  public:
    explicit GroupFrame(QWidget* parent);
    void setTitle(const QString& title);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString title_;
};

// The modal frame of a dialog without a caption, drawn along the edges of its client area
// (where no control lies): a black line outside, a dark grey one inside. It takes no clicks.
class ModalFrameBorder : public QWidget {
  public:
    explicit ModalFrameBorder(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// What an edit control lets the user type: characters code page 1252 holds, no more than the
// limit (a longer text set by the program may still be shortened), capitals for ES_UPPERCASE,
// and, without ES_AUTOHSCROLL, no more than its width shows (the text never scrolls).
class EditRules : public QValidator {
  public:
    EditRules(QLineEdit* edit, int32_t limit, bool uppercase, bool scrolls);
    void setLimit(int32_t limit) { limit_ = limit; }
    State validate(QString& input, int& pos) const override;

  private:
    bool fitsWidth(const QString& text) const;

    QLineEdit* edit_;
    QString shown_; // the text before the edit being validated
    int32_t limit_;
    bool uppercase_;
    bool scrolls_;
};

// Whether the user may enter this text in place of `before` (the rules of EditRules).
bool userTextAllowed(const QString& before, const QString& after, int32_t limit);
// The text with its letters in capitals, as code page 1252 has them.
QString upperText(const QString& text);

} // namespace platform::qt
