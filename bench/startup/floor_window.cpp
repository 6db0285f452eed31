// The toolkit's floor for the program's start: the plain window (a menu bar of two items over
// one 458 x 250 picture with eight lines in the password font). Prints "first-paint" after its
// first paint and quits.
#include "bench/support/plain_window.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace {
class FirstPaint : public bench::PlainPicture {
  public:
    FirstPaint() { lines.fill(QStringLiteral("kQ7#mW2@vX9!pL4$zR8&t")); }

  protected:
    void painted() override {
        if (reported_) {
            return;
        }
        reported_ = true;
        std::fputs("first-paint\n", stdout);
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QApplication::quit);
    }

  private:
    bool reported_ = false;
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    bench::showPlainWindow(window, new FirstPaint);
    return app.exec();
}
