// The standard native window: a top-level frame (caption, menu bar, client area) or a child
// client area.
#include "platform/qt/client_area.h"
#include "platform/qt/native_window.h"
#include "platform/qt/standard_window_menu_keys.h"
#include "platform/text.h"
#include "platform/ui/bmp.h"
#include "platform/ui/dialog_state.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/input.h"
#include "platform/ui/menu_table.h"
#include "platform/ui/message_queue.h"
#include <QCloseEvent>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QVBoxLayout>
#include <vector>

namespace platform::qt {

namespace {
QString fromCp1252(std::string_view text) {
    return QString::fromStdString(platform::cp1252ToUtf8(text));
}

// The top-level widget: its close button and minimising become the layer's input.
class Frame : public QWidget {
  public:
    Frame(HWND window, QWidget* owner, Qt::WindowFlags flags)
        : QWidget(owner, flags), window_(window) {}
    void detach() { window_ = 0; }

  protected:
    void closeEvent(QCloseEvent* event) override {
        // The program decides: the close button is WM_SYSCOMMAND with SC_CLOSE.
        event->ignore();
        if (window_)
            ui::closeButton(window_);
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange && window_)
            ui::minimised(window_, isMinimized());
        QWidget::changeEvent(event);
    }

  private:
    HWND window_;
};

Qt::WindowFlags frameFlags(DWORD style) {
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint;
    if ((style & WS_CAPTION) == WS_CAPTION)
        f |= Qt::WindowTitleHint;
    else
        f |= Qt::FramelessWindowHint;
    if (style & WS_SYSMENU)
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        f |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX)
        f |= Qt::WindowMaximizeButtonHint;
    return f;
}

// The class icon (an ICO resource) as the frame's icon.
void setClassIcon(QWidget* frame, const ui::Window& w) {
    const ui::WindowClass* c = ui::findClass(w.className);
    if (!c)
        return;
    const auto image = ui::decodeIco(ui::iconBytes(c->icon));
    if (!image)
        return;
    const QImage view(reinterpret_cast<const uchar*>(image->pixels.data()), image->width,
                      image->height, static_cast<qsizetype>(image->width) * 4,
                      QImage::Format_ARGB32);
    frame->setWindowIcon(QIcon(QPixmap::fromImage(view.copy())));
}

void buildMenu(QMenuBar* bar, HWND window, HMENU menu) {
    std::vector<QMenu*> open;
    for (const MenuItemTemplate& item : ui::menuItems(menu)) {
        const QString text = fromCp1252(item.text ? item.text : "");
        switch (item.kind) {
        case MenuItemTemplate::PopupBegin:
            open.push_back(open.empty() ? bar->addMenu(text) : open.back()->addMenu(text));
            break;
        case MenuItemTemplate::PopupEnd:
            if (!open.empty())
                open.pop_back();
            break;
        case MenuItemTemplate::Separator:
            if (!open.empty())
                open.back()->addSeparator();
            break;
        case MenuItemTemplate::Command: {
            // The text after the tab shows as the key at the right; the key itself reaches the
            // program through its accelerator table, not through the toolkit.
            QAction* action = open.empty() ? bar->addAction(text) : open.back()->addAction(text);
            const UINT id = item.id;
            QObject::connect(action, &QAction::triggered, bar,
                             [window, id] { ui::menuCommand(window, id); });
            break;
        }
        }
    }
}
} // namespace

StandardWindow::StandardWindow(ui::Window& w, QWidget* parentClient) {
    if ((w.style & WS_CHILD) && parentClient) {
        client_ = new ClientArea(w.handle, parentClient);
        client_->setFocusPolicy(Qt::ClickFocus);
        geometryChanged(w);
        return;
    }
    frame_ = new Frame(w.handle, widgetOf(w.parent), frameFlags(w.style));
    auto* layout = new QVBoxLayout(frame_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (w.menu) {
        menuBar_ = makeMenuBar(frame_);
        buildMenu(menuBar_, w.handle, w.menu);
        layout->setMenuBar(menuBar_);
        keepMenuBarLook(menuBar_);
    }
    client_ = new ClientArea(w.handle, frame_);
    layout->addWidget(client_);
    if (menuBar_) {
        installMenuKeys(client_, menuBar_);
    }
    if (w.className == ui::dialogClassName) {
        // A dialog's client area is no tab stop: the focus stays on its controls.
        client_->setFocusPolicy(Qt::NoFocus);
    }
    frame_->setFocusProxy(client_);
    setClassIcon(frame_, w);
    textChanged(w);
    geometryChanged(w);
}

StandardWindow::~StandardWindow() {
    client_->detach();
    if (frame_) {
        static_cast<Frame*>(frame_)->detach();
        frame_->hide();
        delete frame_;
    } else {
        // A child window's client area is also its parent's child widget: as for a control's
        // widget, DestroyWindow destroys children first, so the parent still stands here.
        client_->hide();
        delete client_;
    }
}

QWidget* StandardWindow::outer() {
    return frame_ ? frame_ : client_;
}
QWidget* StandardWindow::clientWidget() {
    return client_;
}

void StandardWindow::textChanged(ui::Window& w) {
    if (frame_)
        frame_->setWindowTitle(fromCp1252(w.text));
}

void StandardWindow::geometryChanged(ui::Window& w) {
    client_->setFixedSize(ui::clientWidth(w), ui::clientHeight(w));
    if (frame_)
        frame_->move(w.rect.left, w.rect.top);
    else
        client_->move(w.rect.left, w.rect.top);
}

void StandardWindow::visibilityChanged(ui::Window& w) {
    if (!frame_) {
        client_->setVisible(w.visible);
        return;
    }
    if (!w.visible) {
        frame_->hide();
    } else if (w.iconic) {
        if (!frame_->isMinimized())
            frame_->showMinimized();
    } else if (frame_->isMinimized()) {
        frame_->showNormal();
    } else if (!frame_->isVisible()) {
        frame_->show();
    }
}

void StandardWindow::topmostChanged(ui::Window& w) {
    if (!frame_)
        return;
    const bool shown = frame_->isVisible();
    frame_->setWindowFlag(Qt::WindowStaysOnTopHint, w.topmost);
    if (shown)
        frame_->show(); // changing the flags hides a top-level widget
}

void StandardWindow::present(ui::Window&, const RECT& r) {
    client_->present(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
}

void StandardWindow::captureChanged(bool captured) {
    if (captured && !grabbed_) {
        // Taken while a press is handled, the capture needs no grab of the window system's: the
        // press began one that lasts until the button goes up, and the release that ends the
        // capture is delivered here. A grab would cost two round trips to the server a click.
        if (ui::handlingButtonPress())
            return;
        client_->grabMouse();
        grabbed_ = true;
    } else if (!captured && grabbed_) {
        client_->releaseMouse();
        grabbed_ = false;
    }
}

void NativeWindow::geometryChanged(ui::Window& w) {
    if (w.style & WS_CHILD)
        outer()->setGeometry(w.rect.left, w.rect.top, w.rect.right - w.rect.left,
                             w.rect.bottom - w.rect.top);
    else
        outer()->move(w.rect.left, w.rect.top);
}

void NativeWindow::visibilityChanged(ui::Window& w) {
    outer()->setVisible(w.visible);
}
void NativeWindow::enabledChanged(ui::Window& w) {
    outer()->setEnabled(w.enabled);
}
void NativeWindow::topmostChanged(ui::Window& w) {
    if (!outer()->isWindow())
        return;
    const bool shown = outer()->isVisible();
    outer()->setWindowFlag(Qt::WindowStaysOnTopHint, w.topmost);
    if (shown)
        outer()->show();
}
void NativeWindow::raise(ui::Window&) {
    outer()->raise();
    if (outer()->isWindow())
        outer()->activateWindow();
}
void NativeWindow::focus(ui::Window&) {
    clientWidget()->setFocus(Qt::OtherFocusReason);
}

} // namespace platform::qt
