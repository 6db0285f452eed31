// The toolkit's floor: a bare window showing one 458 x 250 image. Prints "first-paint" after
// its first paint and quits.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {
class ImageWindow : public QWidget {
  public:
    ImageWindow() : image_(458, 250, QImage::Format_RGB32) {
        image_.fill(QColor(192, 192, 192));
        setFixedSize(image_.size());
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).drawImage(0, 0, image_);
        if (!reported_) {
            reported_ = true;
            std::fputs("first-paint\n", stdout);
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QApplication::quit);
        }
    }

  private:
    QImage image_;
    bool reported_ = false;
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ImageWindow window;
    window.setWindowTitle("floor");
    window.show();
    return app.exec();
}
