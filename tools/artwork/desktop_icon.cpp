#include "tools/artwork/desktop_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace artwork {
namespace {
const QColor kOutline(38, 42, 46);
const QColor kBody(120, 128, 138);
const QColor kBodyLight(168, 176, 186);
const QColor kDoor(186, 192, 200);
const QColor kDoorLight(232, 236, 240);
const QColor kDoorShade(128, 134, 142);
const QColor kDialFace(248, 248, 244);
const QColor kShadow(0, 0, 0, 60);

// Lengths are given as fractions of the icon's side and land on whole pixels.
struct Grid {
    int size;
    int at(double fraction) const { return static_cast<int>(std::lround(fraction * size)); }
    // The width of the outlines: one pixel up to 32, then growing with the icon.
    int line() const { return std::max(1, static_cast<int>(std::lround(size / 40.0))); }
};

// A filled rectangle with an outline inside its edges, corners given as fractions.
void outlinedBox(QPainter& p, const Grid& g, double x0, double y0, double x1, double y1,
                 const QColor& fill) {
    const QRect outer(QPoint(g.at(x0), g.at(y0)), QPoint(g.at(x1) - 1, g.at(y1) - 1));
    const int w = g.line();
    p.fillRect(outer, kOutline);
    p.fillRect(outer.adjusted(w, w, -w, -w), fill);
}

void bevel(QPainter& p, const QRect& r, int w, const QColor& light, const QColor& shade) {
    p.fillRect(r.left(), r.top(), r.width(), w, light);
    p.fillRect(r.left(), r.top(), w, r.height(), light);
    p.fillRect(r.left(), r.bottom() - w + 1, r.width(), w, shade);
    p.fillRect(r.right() - w + 1, r.top(), w, r.height(), shade);
}

void dial(QPainter& p, const Grid& g) {
    const QPointF centre(g.size * 0.43, g.size * 0.43);
    const double rim = g.size * 0.17;
    const double face = rim - std::max(1.5, g.size * 0.04);
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    p.drawEllipse(centre, rim, rim);
    p.setBrush(kDialFace);
    p.drawEllipse(centre, face, face);
    if (g.size >= 64) {
        // Twelve marks round the face, the quarters longer.
        p.setPen(QPen(kOutline, std::max(1.0, g.size / 64.0), Qt::SolidLine, Qt::FlatCap));
        for (int i = 0; i < 12; ++i) {
            const double angle = i * M_PI / 6;
            const double inner = face * (i % 3 == 0 ? 0.62 : 0.76);
            const QPointF dir(std::sin(angle), -std::cos(angle));
            p.drawLine(centre + dir * inner, centre + dir * (face * 0.94));
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kBody);
    const double knob = face * (g.size >= 32 ? 0.42 : 0.5);
    p.drawEllipse(centre, knob, knob);
    if (g.size >= 32) {
        // The knob's pointer, at twelve o'clock.
        const double w = std::max(1.0, g.size / 48.0);
        p.setBrush(kOutline);
        p.drawRect(QRectF(centre.x() - w / 2, centre.y() - face * 0.9, w, face * 0.9 - knob * 0.2));
    }
}

void handle(QPainter& p, const Grid& g) {
    if (g.size >= 48) {
        // Two mounts hold the bar.
        outlinedBox(p, g, 0.65, 0.26, 0.77, 0.32, kBody);
        outlinedBox(p, g, 0.65, 0.56, 0.77, 0.62, kBody);
    }
    outlinedBox(p, g, 0.68, 0.28, 0.74, 0.60, kBodyLight);
}

void keyhole(QPainter& p, const Grid& g) {
    if (g.size < 48) {
        // Too small for a round top: a short slot.
        p.fillRect(g.at(0.43) - 1, g.at(0.66), 2, g.at(0.12), kOutline);
        return;
    }
    const QPointF centre(g.size * 0.43, g.size * 0.70);
    const double r = g.size * 0.035;
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    p.drawEllipse(centre, r, r);
    p.drawRect(QRectF(centre.x() - r * 0.5, centre.y(), r, r * 2.2));
}
// At 16 pixels every pixel is placed by hand: body, door, dial, handle, feet.
QImage smallIcon() {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(2, 13, 3, 2, kOutline);
    p.fillRect(11, 13, 3, 2, kOutline);
    p.fillRect(1, 1, 14, 13, kOutline);
    p.fillRect(2, 2, 12, 11, kBody);
    p.fillRect(3, 3, 10, 9, kDoor);
    p.fillRect(3, 3, 10, 1, kDoorLight);
    p.fillRect(3, 3, 1, 9, kDoorLight);
    p.fillRect(4, 11, 9, 1, kDoorShade);
    p.fillRect(12, 4, 1, 8, kDoorShade);
    // The dial: a dark ring with a light face and a dark knob.
    p.fillRect(5, 4, 4, 6, kOutline);
    p.fillRect(4, 5, 6, 4, kOutline);
    p.fillRect(5, 5, 4, 4, kDialFace);
    p.fillRect(6, 6, 2, 2, kBody);
    p.fillRect(6, 5, 1, 1, kOutline);
    // The handle.
    p.fillRect(11, 4, 1, 6, kOutline);
    p.end();
    return image;
}
} // namespace

QImage desktopIcon(int size) {
    if (size <= 16) {
        return size == 16 ? smallIcon() : smallIcon().scaled(size, size);
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const Grid g{size};
    QPainter p(&image);
    // Small icons stay crisp; from 48 pixels the round parts are smoothed.
    p.setRenderHint(QPainter::Antialiasing, size >= 48);
    // The shadow under the safe, then the feet and the body.
    if (size >= 32) {
        p.fillRect(QRect(QPoint(g.at(0.16), g.at(0.90)), QPoint(g.at(0.90) - 1, g.at(0.94) - 1)),
                   kShadow);
    }
    outlinedBox(p, g, 0.16, 0.82, 0.30, 0.93, kOutline);
    outlinedBox(p, g, 0.70, 0.82, 0.84, 0.93, kOutline);
    outlinedBox(p, g, 0.09, 0.06, 0.91, 0.86, kBody);
    const int w = g.line();
    const QRect body(QPoint(g.at(0.09) + w, g.at(0.06) + w),
                     QPoint(g.at(0.91) - 1 - w, g.at(0.86) - 1 - w));
    bevel(p, body, w, kBodyLight, kOutline);
    // The door, set into the body.
    outlinedBox(p, g, 0.18, 0.15, 0.82, 0.78, kDoor);
    const QRect door(QPoint(g.at(0.18) + w, g.at(0.15) + w),
                     QPoint(g.at(0.82) - 1 - w, g.at(0.78) - 1 - w));
    bevel(p, door, w, kDoorLight, kDoorShade);
    if (size >= 32) {
        // Hinges on the door's left edge.
        outlinedBox(p, g, 0.13, 0.24, 0.20, 0.34, kBody);
        outlinedBox(p, g, 0.13, 0.59, 0.20, 0.69, kBody);
        keyhole(p, g);
    }
    dial(p, g);
    handle(p, g);
    p.end();
    return image;
}
} // namespace artwork
