#pragma once
// The toolkit's floor window for the program's main window: a plain window with a menu bar of
// two items (a pop-up and a command) over a 458 x 250 picture, on which eight lines are
// written in the password font.
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

#include <array>

namespace bench {

class PlainPicture : public QWidget {
  public:
    PlainPicture();
    // The eight lines written on the picture.
    std::array<QString, 8> lines;

  protected:
    void paintEvent(QPaintEvent* event) override;
    // After each paint.
    virtual void painted() {}

  private:
    QImage image_;
    QFont font_;
};

// Shows `picture` (which the window takes) under the two-item menu bar in `window`, at its
// fixed size.
void showPlainWindow(QWidget& window, PlainPicture* picture);

} // namespace bench
