/*
 * Builds a plain window holding a menu bar and a grey picture with text. showPlainWindow arranges
 * and shows it; Qt then calls paintEvent, which copies the grey image, writes the current `lines`
 * over it and calls painted(), the hook for subclasses.
 */
#include "bench/support/plain_window.h"

#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace bench {

PlainPicture::PlainPicture() : image_(458, 250, QImage::Format_RGB32) {
    image_.fill(QColor(192, 192, 192));
    setFixedSize(image_.size());
    // Qt no longer clears the background first, so paintEvent must cover the exposed area itself,
    // which its image copy does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The password font as the program makes it: 13 pixels, hinted to the pixel grid, drawn
    // without smoothing.
    font_ = QFont(QStringLiteral("DejaVu Sans Mono"));
    font_.setPixelSize(13);
    font_.setStyleStrategy(QFont::NoAntialias);
    font_.setHintingPreference(QFont::PreferFullHinting);
    font_.setFixedPitch(true);
}

void PlainPicture::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), image_, event->rect());
    painter.setFont(font_);
    painter.setPen(Qt::black);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        // The point gives the text's baseline: y is 78 for the first line and 183 for the eighth.
        painter.drawText(QPoint(214, 78 + 15 * static_cast<int>(line)), lines[line]);
    }
    painted();
}

void showPlainWindow(QWidget& window, PlainPicture* picture) {
    window.setWindowTitle(QStringLiteral("floor"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Holds the window to the layout's size hint, so the user cannot stretch it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* bar = new QMenuBar(&window);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&New"));
    bar->addAction(QStringLiteral("&Options"));
    layout->setMenuBar(bar);
    layout->addWidget(picture);
    window.show();
}

} // namespace bench
