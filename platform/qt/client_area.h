#pragma once
// The widget that presents a window's client image and reports the user's input.
#include "platform/types.h"
#include <QWidget>

namespace platform::qt {

class ClientArea : public QWidget {
  public:
    ClientArea(HWND window, QWidget* parent);
    HWND window() const { return window_; }
    void detach() { window_ = 0; }
    // Shows again what changed of the client image, in one rectangle with what changed since the
    // last paint: the toolkit copies one rectangle straight, but goes pixel by pixel (and
    // through threads) for a region of several.
    void present(const QRect& changed);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    HWND window_;
    QRect unpainted_;
};

// The virtual key of a toolkit key, 0 when there is none.
WORD virtualKeyOf(int qtKey);
BYTE modifiersOf(Qt::KeyboardModifiers modifiers);

} // namespace platform::qt
