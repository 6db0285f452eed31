// The floor of a click: the plain window (a two-item menu bar over a 458 x 250 picture) that
// draws eight new passwords at each click and repaints the panel where they are written, in the
// password font.
#include "bench/clicks/click_driver.h"
#include "bench/support/plain_window.h"

#include <QApplication>
#include <QMouseEvent>

#include <cstdint>
#include <string>

namespace {
// The panel where the passwords are written, as the program has it.
const QRect kPanel(184, 47, 263, 156);

long batches = 0;

class ClickedPicture : public bench::PlainPicture {
  public:
    ClickedPicture() { draw(); }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            draw();
            ++batches;
            update(kPanel);
        }
    }

  private:
    // Eight passwords of the default pattern (consonant, vowel, consonant, vowel, consonant,
    // other character, digit) from a plain linear congruential generator.
    void draw() {
        static const char consonants[] = "bcdfghjklmnpqrstvwxz";
        static const char vowels[] = "aeiouy";
        static const char others[] = "!#$%&*+-=?@";
        auto pick = [this](const char* pool, uint32_t size) {
            state_ = state_ * 1103515245u + 12345u;
            return pool[(state_ >> 16) % size];
        };
        for (QString& line : lines) {
            std::string p;
            p += pick(consonants, 20);
            p += pick(vowels, 6);
            p += pick(consonants, 20);
            p += pick(vowels, 6);
            p += pick(consonants, 20);
            p += pick(others, 11);
            p += pick("0123456789", 10);
            line = QString::fromLatin1(p.data(), static_cast<qsizetype>(p.size()));
        }
    }

    uint32_t state_ = 1;
};

long lastBatches = 0;
bool drewNewBatch() {
    const bool changed = batches != lastBatches;
    lastBatches = batches;
    return changed;
}
} // namespace

int main(int argc, char** argv) {
    useBatchCheck(drewNewBatch);
    QApplication app(argc, argv);
    QWidget window;
    bench::showPlainWindow(window, new ClickedPicture);
    return app.exec();
}
