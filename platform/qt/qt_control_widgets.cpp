// Widgets for the static shapes and the typing rules of edit controls.
#include "platform/qt/qt_control_widgets.h"
#include "platform/text.h"
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace platform::qt {

BlackShape::BlackShape(bool filled, QWidget* parent) : QWidget(parent), filled_(filled) {}

void BlackShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (filled_) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

MeterBar::MeterBar(QWidget* parent) : QWidget(parent) {}

void MeterBar::setMeter(uint16_t position, uint16_t range, COLORREF colour,
                        const QString& valueText) {
    position_ = position;
    valueText_ = valueText;
    range_ = range == 0 ? 1 : range;
    colour_ = QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    update();
}

void MeterBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(inside, QColor(192, 192, 192));
    const int filled = static_cast<int>(static_cast<int64_t>(inside.width()) *
                                        std::min(position_, range_) / range_);
    painter.fillRect(QRect(inside.left(), inside.top(), filled, inside.height()), colour_);
}

GroupFrame::GroupFrame(QWidget* parent) : QWidget(parent) {}

void GroupFrame::setTitle(const QString& title) {
    title_ = title;
    update();
}

void GroupFrame::paintEvent(QPaintEvent*) {
    // The title starts one average character in from the left edge.
    const QFontMetrics metrics(font());
    const int lineY = metrics.height() / 2;
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(QRect(0, lineY, width() - 1, height() - 1 - lineY));
    if (title_.isEmpty()) {
        return;
    }
    const QRect titleBox(metrics.averageCharWidth(), 0, metrics.horizontalAdvance(title_),
                         metrics.height());
    painter.fillRect(titleBox, Qt::white);
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title_);
}

ModalFrameBorder::ModalFrameBorder(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void ModalFrameBorder::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

EditRules::EditRules(QLineEdit* edit, int32_t limit, bool uppercase, bool scrolls)
    : QValidator(edit), edit_(edit), limit_(limit), uppercase_(uppercase), scrolls_(scrolls) {
    // The line edit already holds the new text while it asks; the old one is kept here.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text; });
}

bool EditRules::fitsWidth(const QString& text) const {
    // The line edit's own inner margin is two pixels each side, inside its frame.
    constexpr int innerMargin = 2;
    const int frame = edit_->hasFrame() ? edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                      nullptr, edit_)
                                        : 0;
    const QMargins margins = edit_->textMargins();
    const int room = edit_->contentsRect().width() - margins.left() - margins.right() -
                     2 * (frame + innerMargin);
    return edit_->fontMetrics().horizontalAdvance(text) <= room;
}

QValidator::State EditRules::validate(QString& input, int&) const {
    if (uppercase_) {
        input = upperText(input);
    }
    if (!userTextAllowed(shown_, input, limit_)) {
        return Invalid;
    }
    // A text that grows past what the field shows is refused; a set text may still shrink.
    if (!scrolls_ && input.size() > shown_.size() && !fitsWidth(input)) {
        return Invalid;
    }
    return Acceptable;
}

bool userTextAllowed(const QString& before, const QString& after, int32_t limit) {
    for (const char32_t c : after.toUcs4()) {
        if (!codePointToCp1252(c)) {
            return false;
        }
    }
    // The limit holds back typing only: a longer text set by the program may still shrink.
    const auto length = after.size();
    return length <= limit || length <= before.size();
}

QString upperText(const QString& text) {
    std::u32string out;
    for (const char32_t c : text.toUcs4()) {
        const auto byte = codePointToCp1252(c);
        out.push_back(byte ? cp1252ToCodePoint(static_cast<unsigned char>(
                                 ui::upperCp1252(static_cast<char>(*byte))))
                           : c);
    }
    return QString::fromStdU32String(out);
}

} // namespace platform::qt
