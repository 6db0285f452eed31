// Text drawn from the glyphs of its characters has the pixels and width of the toolkit's own
// layout of the whole line: every pair of 1252 characters, long lines in several colours, and
// lines that need the full layout (a soft hyphen, a control character, a proportional font).
#include "platform/instance.h"
#include "platform/qt/native_window.h"
#include "platform/text.h"
#include "platform/ui/backend.h"
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {
using platform::ui::FontSpec;

constexpr int16_t kWidth = 240;
constexpr int16_t kHeight = 20;
constexpr int16_t kLeft = 4;
constexpr int16_t kTop = 2;

const FontSpec passwordFont{18, 0, FW_NORMAL, false, false, "Fixedsys"};

QColor colour(COLORREF c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

struct Drawn {
    QImage image;
    int width = 0;
};

// What the toolkit draws for the line: its layout, over opaque cells as wide as the line.
Drawn laidOut(const FontSpec& wanted, const std::string& text, COLORREF text_, COLORREF ground) {
    Drawn out{QImage(kWidth, kHeight, QImage::Format_RGB32), 0};
    out.image.fill(Qt::white);
    const QFont font = platform::qt::qtFont(wanted);
    const QFontMetrics metrics(font);
    QTextLayout layout(QString::fromStdString(platform::cp1252ToUtf8(text)), font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    out.width = qRound(line.horizontalAdvance());
    QPainter painter(&out.image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.fillRect(QRect(kLeft, kTop, out.width, metrics.height()), colour(ground));
    painter.setPen(colour(text_));
    layout.draw(&painter, QPointF(kLeft, kTop + metrics.ascent() - line.ascent()));
    return out;
}

// What the backend draws for it.
Drawn drawn(const FontSpec& wanted, const std::string& text, COLORREF text_, COLORREF ground) {
    platform::ui::Image target(kWidth, kHeight);
    const RECT cells =
        platform::ui::backend().drawText(target, wanted, kLeft, kTop, text, text_, ground);
    const QImage image(reinterpret_cast<const uchar*>(target.pixels.data()), kWidth, kHeight,
                       kWidth * 4, QImage::Format_RGB32);
    return {image.copy(), cells.right - cells.left};
}

// The lines differ in pixels or width; a message for the first few.
int differing = 0;
void expectSame(const FontSpec& wanted, const std::string& text, COLORREF text_ = RGB(0, 0, 0),
                COLORREF ground = RGB(192, 192, 192)) {
    const Drawn want = laidOut(wanted, text, text_, ground);
    const Drawn got = drawn(wanted, text, text_, ground);
    if (want.width == got.width && want.image == got.image) {
        return;
    }
    ++differing;
    ADD_FAILURE() << "line \"" << platform::cp1252ToUtf8(text) << "\" in " << wanted.face
                  << ": width " << got.width << ", the layout's " << want.width;
}

std::string randomLine(std::mt19937& random, std::size_t length) {
    std::string line;
    for (std::size_t i = 0; i < length; ++i) {
        line += static_cast<char>(0x20 + random() % 0xE0);
    }
    return line;
}

class GlyphCells : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(platform::startToolkit()); }
    void SetUp() override { differing = 0; }
};

TEST_F(GlyphCells, EveryPairOfCharactersIsDrawnAsTheLayoutDrawsIt) {
    for (int first = 0x20; first <= 0xFF && differing < 10; ++first) {
        for (int second = 0x20; second <= 0xFF && differing < 10; ++second) {
            expectSame(passwordFont, {static_cast<char>(first), static_cast<char>(second)});
        }
    }
}

TEST_F(GlyphCells, LongLinesInOtherColoursAreDrawnAsTheLayoutDrawsThem) {
    std::mt19937 random(1252);
    const COLORREF colours[][2] = {{RGB(0, 0, 0), RGB(192, 192, 192)},
                                   {RGB(255, 255, 255), RGB(0, 0, 128)},
                                   {RGB(200, 30, 90), RGB(255, 255, 255)}};
    for (int i = 0; i < 3000 && differing < 10; ++i) {
        const auto& pair = colours[i % 3];
        expectSame(passwordFont, randomLine(random, 1 + random() % 25), pair[0], pair[1]);
    }
    expectSame(passwordFont, "");
    expectSame(passwordFont, std::string(25, 'W'));
    expectSame(passwordFont, "   leading and trailing   ");
}

TEST_F(GlyphCells, LinesThatNeedTheLayoutAreDrawnByIt) {
    const FontSpec proportional{16, 0, FW_NORMAL, false, false, "Helvetica"};
    std::mt19937 random(437);
    for (int i = 0; i < 300 && differing < 10; ++i) {
        std::string line = randomLine(random, 2 + random() % 20);
        // A soft hyphen, shown only where the line breaks, or a tab, somewhere in the line.
        line[random() % line.size()] = i % 2 == 0 ? '\xAD' : '\t';
        expectSame(passwordFont, line);
        expectSame(proportional, randomLine(random, 1 + random() % 25));
    }
    expectSame(proportional, "AVAWAYTaToVaWa");
}

} // namespace
