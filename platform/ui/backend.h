#pragma once
// The display backend. The window manager, the loop and GDI reach the screen only through this
// interface. The headless backend (the default) does the harmless thing for every call: native
// windows do not exist, nothing is shown, events never come, text is not drawn. The Qt backend
// (platform/qt) presents the windows with widgets.
//
// Contract for a backend:
// - Input it receives from the user is queued with the functions of input.h, never handled at
//   once; paint requests from the toolkit only present the client image (Window::client), or
//   call invalidate() when the toolkit lost what was shown (restore from minimised).
// - Calls arrive after the window record changed (text, rect, visible, enabled, topmost,
//   iconic already hold the new values).
#include "platform/types.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/image.h"
#include "platform/ui/window_table.h"
#include <string_view>

namespace platform::ui {

class Backend {
  public:
    virtual ~Backend() = default;

    // Native windows. createWindow comes after the record is complete and before WM_CREATE;
    // destroyWindow after WM_DESTROY, children before their parent.
    virtual void createWindow(Window&) {}
    virtual void destroyWindow(Window&) {}
    virtual void textChanged(Window&) {}
    virtual void geometryChanged(Window&) {}
    virtual void visibilityChanged(Window&) {} // visible or iconic changed
    virtual void enabledChanged(Window&) {}
    virtual void topmostChanged(Window&) {}
    virtual void raise(Window&) {} // BringWindowToTop, activation
    virtual void focus(Window&) {}
    virtual void captureChanged(HWND /*captured, 0 when released*/) {}
    // The client image changed inside `area` (client coordinates); show it.
    virtual void present(Window&, const RECT& /*area*/) {}

    // Waits until the toolkit delivered at least one event (which may queue messages) and
    // returns true; false when no event can ever come (the headless backend).
    virtual bool waitForEvents() { return false; }
    // Delivers the toolkit's pending events without waiting.
    virtual void processEvents() {}

    // Draws 1252 text at (x, y) (top of the cells) into the image with opaque cells in the
    // background colour; returns the rectangle of the cells drawn (empty when none).
    virtual RECT drawText(Image& /*target*/, const FontSpec& /*font*/, int16_t /*x*/, int16_t /*y*/,
                          std::string_view /*text*/, COLORREF /*foreground*/,
                          COLORREF /*background*/) {
        return RECT{0, 0, 0, 0};
    }

    // The screen size in pixels.
    virtual void screenSize(int16_t* width, int16_t* height) {
        *width = 640;
        *height = 480;
    }

    // Saves the whole window (frame and menu bar where the toolkit can) as PNG.
    virtual bool saveWindowImage(Window&, const char* /*pngPath*/) { return false; }

    // The copy of the program that ran first, for a second copy: its class word for a class,
    // and the window operations that reach its windows. False when there is no such copy.
    virtual bool previousClassWord(std::string_view /*className*/, int16_t* /*word*/) {
        return false;
    }
    virtual bool previousOpenIcon(HWND) { return false; }
    virtual bool previousBringToTop(HWND) { return false; }
    // Brings the open message box (the innermost) to the front; false when none is open.
    virtual bool raiseMessageBox() { return false; }
};

// The backend in use (the headless one until another is installed).
Backend& backend();
// Installs a backend (nullptr: back to headless). The caller keeps ownership.
void setBackend(Backend* backend);

} // namespace platform::ui
