// The client area widget: presents the client image, queues mouse and key input.
#include "platform/qt/client_area.h"
#include "platform/ui/context_menu_input.h"
#include "platform/ui/input.h"
#include "platform/ui/opened_hook.h"
#include "platform/ui/window_table.h"
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace platform::qt {

ClientArea::ClientArea(HWND window, QWidget* parent) : QWidget(parent), window_(window) {
    setMouseTracking(true); // WM_MOUSEMOVE comes with and without a button held
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientArea::paintEvent(QPaintEvent* event) {
    const ui::Window* w = ui::findWindow(window_);
    if (!w || w->client.width <= 0 || w->client.height <= 0)
        return;
    // The client image is the truth; a repaint only shows it again.
    const QImage image(reinterpret_cast<const uchar*>(w->client.pixels.data()), w->client.width,
                       w->client.height, static_cast<qsizetype>(w->client.width) * 4,
                       QImage::Format_RGB32);
    QPainter painter(this);
    painter.drawImage(event->rect(), image, event->rect());
    unpainted_ = QRect();
    ui::notifyPresented(window_);
}

void ClientArea::present(const QRect& changed) {
    // What lies inside what was asked for since the last paint is shown with it.
    if (unpainted_.contains(changed))
        return;
    unpainted_ |= changed;
    update(unpainted_);
}

namespace {
void mouse(HWND window, ui::MouseAction action, QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    ui::mouseInput(window, action, p.x(), p.y());
}
} // namespace

void ClientArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && window_)
        mouse(window_, ui::MouseAction::Press, event);
}

void ClientArea::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && window_)
        mouse(window_, ui::MouseAction::DoubleClick, event);
}

void ClientArea::mouseMoveEvent(QMouseEvent* event) {
    if (window_)
        mouse(window_, ui::MouseAction::Move, event);
}

void ClientArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && window_)
        mouse(window_, ui::MouseAction::Release, event);
}

void ClientArea::keyPressEvent(QKeyEvent* event) {
    const WORD vk = virtualKeyOf(event->key());
    if (!window_ || vk == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    ui::keyInput(window_, vk, modifiersOf(event->modifiers()),
                 event->isAutoRepeat() ? MAKELPARAM(1, 0x4000) : 1);
}

void ClientArea::contextMenuEvent(QContextMenuEvent* event) {
    // The Menu key arrives as a key of its own (VK_APPS), like Shift+F10; only the mouse's
    // request becomes WM_CONTEXTMENU here.
    if (event->reason() == QContextMenuEvent::Mouse && window_) {
        ui::contextMenuInput(window_, event->pos().x(), event->pos().y());
    }
}

WORD virtualKeyOf(int key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<WORD>(VK_F1 + (key - Qt::Key_F1));
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<WORD>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<WORD>('0' + (key - Qt::Key_0));
    struct Pair {
        int qt;
        WORD vk;
    };
    static constexpr Pair keys[] = {
        {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Escape, VK_ESCAPE},
        {Qt::Key_Backspace, 0x08},   {Qt::Key_Tab, 0x09},        {Qt::Key_Space, 0x20},
        {Qt::Key_PageUp, 0x21},      {Qt::Key_PageDown, 0x22},   {Qt::Key_End, 0x23},
        {Qt::Key_Home, 0x24},        {Qt::Key_Left, 0x25},       {Qt::Key_Up, 0x26},
        {Qt::Key_Right, 0x27},       {Qt::Key_Down, 0x28},       {Qt::Key_Insert, 0x2D},
        {Qt::Key_Delete, 0x2E},      {Qt::Key_Menu, 0x5D},
    };
    for (const Pair& p : keys)
        if (p.qt == key)
            return p.vk;
    return 0;
}

BYTE modifiersOf(Qt::KeyboardModifiers m) {
    BYTE out = 0;
    if (m & Qt::ShiftModifier)
        out |= FSHIFT;
    if (m & Qt::ControlModifier)
        out |= FCONTROL;
    if (m & Qt::AltModifier)
        out |= FALT;
    return out;
}

} // namespace platform::qt
