#pragma once
// The widgets that stand for the layer's windows under the Qt backend. Every window gets a
// NativeWindow when it is created: by default a StandardWindow (a top-level frame with the
// menu bar and a client area that presents the window's client image, or a child client area
// inside its parent's). A dialog manager may register a factory for a class name to make its
// own widgets (controls); those receive the same change calls.
#include "platform/types.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/window_table.h"
#include <QWidget>
#include <functional>
#include <memory>
#include <string_view>

class QMenuBar;

namespace platform::qt {

class ClientArea;

class NativeWindow {
  public:
    virtual ~NativeWindow() = default;
    // The widget of the window as a whole (a top-level widget, or a child of the parent's
    // client area).
    virtual QWidget* outer() = 0;
    // The widget that holds the widgets of child windows, at client coordinates.
    virtual QWidget* clientWidget() = 0;
    // Calls after the window record changed (see platform/ui/backend.h).
    virtual void textChanged(ui::Window&) {}
    virtual void geometryChanged(ui::Window&);
    virtual void visibilityChanged(ui::Window&);
    virtual void enabledChanged(ui::Window&);
    virtual void topmostChanged(ui::Window&);
    virtual void raise(ui::Window&);
    virtual void focus(ui::Window&);
    virtual void present(ui::Window&, const RECT&) {}
    virtual void captureChanged(bool /*captured*/) {}
};

// The standard window: presents the client image and turns mouse, keys, the close button,
// menu items and minimising into the layer's input calls.
class StandardWindow : public NativeWindow {
  public:
    StandardWindow(ui::Window& window, QWidget* parentClient);
    ~StandardWindow() override;
    QWidget* outer() override;
    QWidget* clientWidget() override;
    void textChanged(ui::Window&) override;
    void geometryChanged(ui::Window&) override;
    void visibilityChanged(ui::Window&) override;
    void topmostChanged(ui::Window&) override;
    void present(ui::Window&, const RECT&) override;
    void captureChanged(bool captured) override;

  private:
    QWidget* frame_ = nullptr; // top-level windows only
    QMenuBar* menuBar_ = nullptr;
    ClientArea* client_ = nullptr;
    bool grabbed_ = false; // the pointer grabbed for a capture
};

using NativeFactory =
    std::function<std::unique_ptr<NativeWindow>(ui::Window& window, QWidget* parentClient)>;
// Registers the maker of the widgets of a class (name compared without regard to case).
void registerNativeFactory(std::string_view className, NativeFactory factory);

// The native window of a handle, its outer widget and its client widget (nullptr when none).
NativeWindow* nativeOf(HWND window);
QWidget* widgetOf(HWND window);
QWidget* clientWidgetOf(HWND window);
// The window a widget stands for (its outer or client widget), 0 when none.
HWND windowOfWidget(const QWidget* widget);

// The fonts the layer draws with: "Fixedsys" becomes the password font.
QFont qtFont(const ui::FontSpec& wanted);

} // namespace platform::qt
