#include "tools/artwork/pictures.h"
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTransform>

namespace artwork {
namespace {
const QColor kQtBlack(0, 0, 0);
const QColor kQtDarkGrey(128, 128, 128);
const QColor kQtLightGrey(192, 192, 192);
const QColor kQtWhite(255, 255, 255);

// Each pixel becomes the nearest palette colour.
IndexImage toPalette(const QImage& image) {
    IndexImage out(image.width(), image.height(), kLightGrey);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            int best = 0;
            int bestDistance = 1 << 30;
            for (int i = 0; i < 16; ++i) {
                const int dr = qRed(c) - kPalette[static_cast<std::size_t>(i)].r;
                const int dg = qGreen(c) - kPalette[static_cast<std::size_t>(i)].g;
                const int db = qBlue(c) - kPalette[static_cast<std::size_t>(i)].b;
                const int d = dr * dr + dg * dg + db * db;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            out.at(x, y) = static_cast<uint8_t>(best);
        }
    }
    return out;
}

QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kQtLightGrey);
    return image;
}

// A rectangle with a one-pixel outline, both ends inclusive.
void box(QPainter& p, int x0, int y0, int x1, int y1, const QColor& fill, const QColor& line) {
    p.fillRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1, line);
    p.fillRect(x0 + 1, y0 + 1, x1 - x0 - 1, y1 - y0 - 1, fill);
}

// A bevelled plate: light top and left, dark bottom and right.
void plate(QPainter& p, int x0, int y0, int x1, int y1) {
    box(p, x0, y0, x1, y1, kQtLightGrey, kQtBlack);
    p.fillRect(x0 + 1, y0 + 1, x1 - x0 - 1, 1, kQtWhite);
    p.fillRect(x0 + 1, y0 + 1, 1, y1 - y0 - 1, kQtWhite);
    p.fillRect(x0 + 1, y1 - 1, x1 - x0 - 1, 1, kQtDarkGrey);
    p.fillRect(x1 - 1, y0 + 1, 1, y1 - y0 - 1, kQtDarkGrey);
}

void disc(QPainter& p, int cx, int cy, int r, const QColor& fill, const QColor& line) {
    p.setPen(line);
    p.setBrush(fill);
    p.drawEllipse(QPoint(cx, cy), r, r);
}
} // namespace

IndexImage lettering(int width, int height, const QString& fontFile, const QString& text,
                     int pixelSize, int spacing) {
    QImage image = canvas(width, height);
    const int id = QFontDatabase::addApplicationFont(fontFile);
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    font.setHintingPreference(QFont::PreferFullHinting);
    QPainter p(&image);
    p.setFont(font);
    const QFontMetrics metrics(font);
    // The trailing letter spacing is not part of the word.
    const int textWidth = metrics.horizontalAdvance(text) - spacing;
    const int capHeight = metrics.capHeight();
    const int x = (width - textWidth) / 2;
    const int baseline = (height + capHeight) / 2;
    // Italic by a shear about the baseline, so that every face slants alike.
    p.setTransform(QTransform().translate(x, baseline).shear(-0.22, 0));
    p.setPen(kQtWhite);
    p.drawText(QPoint(1, 1), text);
    p.setPen(kQtBlack);
    p.drawText(QPoint(0, 0), text);
    p.end();
    return toPalette(image);
}

IndexImage safePicture(int width, int height) {
    QImage image = canvas(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int cx = width / 2 - 9; // the dial, left of the middle to leave room for the handle
    // Shadow on the floor, body, and the door set into it.
    p.fillRect(24, 130, 108, 5, kQtDarkGrey);
    box(p, 17, 13, 128, 128, kQtDarkGrey, kQtBlack);
    p.fillRect(18, 14, 110, 1, kQtWhite);
    p.fillRect(18, 14, 1, 114, kQtWhite);
    plate(p, 27, 23, 118, 118);
    // Hinges on the left of the door.
    box(p, 23, 36, 29, 50, kQtDarkGrey, kQtBlack);
    box(p, 23, 91, 29, 105, kQtDarkGrey, kQtBlack);
    // The dial: a dark rim, a light face with twelve marks, a dark knob with a pointer.
    const int dialY = 60;
    disc(p, cx, dialY, 19, kQtDarkGrey, kQtBlack);
    disc(p, cx, dialY, 15, kQtWhite, kQtBlack);
    p.setPen(QPen(kQtBlack, 1));
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(cx, dialY);
        p.rotate(i * 30.0);
        p.drawLine(0, -14, 0, i % 3 == 0 ? -10 : -12);
        p.restore();
    }
    disc(p, cx, dialY, 6, kQtDarkGrey, kQtBlack);
    p.fillRect(cx, dialY - 9, 1, 5, kQtBlack);
    p.fillRect(cx - 2, dialY - 2, 2, 2, kQtWhite);
    // The handle: a bar on two mounts, right of the dial.
    box(p, 98, 40, 106, 46, kQtDarkGrey, kQtBlack);
    box(p, 98, 88, 106, 94, kQtDarkGrey, kQtBlack);
    box(p, 100, 44, 104, 90, kQtLightGrey, kQtBlack);
    p.fillRect(101, 45, 1, 45, kQtWhite);
    // The keyhole under the dial.
    disc(p, cx, 95, 4, kQtBlack, kQtBlack);
    p.fillRect(cx - 1, 97, 3, 8, kQtBlack);
    // Feet.
    box(p, 24, 129, 40, 134, kQtBlack, kQtBlack);
    box(p, 105, 129, 121, 134, kQtBlack, kQtBlack);
    p.end();
    return toPalette(image);
}

IndexImage iconPicture() {
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    box(p, 4, 3, 27, 26, kQtDarkGrey, kQtBlack);
    plate(p, 7, 6, 24, 23);
    p.fillRect(5, 4, 22, 1, kQtWhite);
    p.fillRect(5, 4, 1, 22, kQtWhite);
    disc(p, 14, 14, 4, kQtWhite, kQtBlack);
    p.fillRect(14, 14, 1, 1, kQtBlack);
    p.fillRect(14, 11, 1, 2, kQtBlack);
    box(p, 19, 10, 21, 19, kQtLightGrey, kQtBlack);
    box(p, 6, 27, 9, 28, kQtBlack, kQtBlack);
    box(p, 22, 27, 25, 28, kQtBlack, kQtBlack);
    p.end();
    return toPalette(image);
}
} // namespace artwork
