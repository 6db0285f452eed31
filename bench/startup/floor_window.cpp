// The toolkit's floor for the program's start: a plain window with a menu bar of two items (a
// pop-up and a command), one 458 x 250 picture and eight lines in the password font. Prints
// "first-paint" after its first paint and quits.
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

namespace {
class Picture : public QWidget {
  public:
    Picture() : image_(458, 250, QImage::Format_RGB32) {
        image_.fill(QColor(192, 192, 192));
        setFixedSize(image_.size());
        setAttribute(Qt::WA_OpaquePaintEvent);
        font_ = QFont(QStringLiteral("DejaVu Sans Mono"));
        font_.setPixelSize(13);
        font_.setStyleStrategy(QFont::NoAntialias);
        font_.setHintingPreference(QFont::PreferFullHinting);
        font_.setFixedPitch(true);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
        painter.setFont(font_);
        painter.setPen(Qt::black);
        for (int line = 0; line < 8; ++line)
            painter.drawText(QPoint(190, 64 + 15 * line), QStringLiteral("kQ7#mW2@vX9!pL4$zR8&t"));
        if (!reported_) {
            reported_ = true;
            std::fputs("first-paint\n", stdout);
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QApplication::quit);
        }
    }

  private:
    QImage image_;
    QFont font_;
    bool reported_ = false;
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* bar = new QMenuBar(&window);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&New"));
    bar->addAction(QStringLiteral("&Options"));
    layout->setMenuBar(bar);
    layout->addWidget(new Picture);
    window.show();
    return app.exec();
}
