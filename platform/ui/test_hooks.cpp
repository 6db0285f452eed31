// The hooks that tests drive and the calls through which they read the layer's state; nothing
// that ships calls them. The opened hook hears of every modal dialog and message box once it is
// open.
#include "platform/clipboard.h"
#include "platform/context_menu.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/paint.h"
#include "platform/tooltip.h"
#include "platform/ui/backend.h"
#include "platform/ui/bmp.h"
#include "platform/ui/clipboard_backend.h"
#include "platform/ui/context_menu_input.h"
#include "platform/ui/device_context.h"
#include "platform/ui/dialog_state.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/gdi_table.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/opened_hook.h"
#include "platform/ui/tooltip_backend.h"
#include "platform/ui/window_state.h"
#include "platform/ui/window_table.h"
#include "platform/window.h"

namespace {
platform::OpenedHook& hook() {
    static platform::OpenedHook h;
    return h;
}
platform::PresentedHook& presentedHook() {
    static platform::PresentedHook h;
    return h;
}
} // namespace

namespace platform {
void setOpenedHook(OpenedHook h) {
    hook() = std::move(h);
}
void setPresentedHook(PresentedHook h) {
    presentedHook() = std::move(h);
}
} // namespace platform

namespace platform::ui {
void notifyOpened(const OpenedWindow& opened) {
    // A copy, so that the hook may replace itself while it runs.
    const OpenedHook h = hook();
    if (h)
        h(opened);
}

void notifyPresented(HWND window) {
    const PresentedHook h = presentedHook();
    if (h)
        h(window);
}
} // namespace platform::ui

namespace platform::ui {
const BmpView* bitmapFile(HBITMAP bitmap) {
    GdiEntry* e = findObject(bitmap);
    const auto* file = e ? std::get_if<BitmapFile>(&e->object) : nullptr;
    return file ? &file->view : nullptr;
}

bool pictureRowsDecoded(HBITMAP bitmap) {
    GdiEntry* e = findObject(bitmap);
    const auto* file = e ? std::get_if<BitmapFile>(&e->object) : nullptr;
    return file && file->rows;
}

bool deviceContextInfo(HDC dc, DeviceContextInfo* out) {
    DeviceContext* d = findDc(dc);
    if (!d || !out)
        return false;
    *out = DeviceContextInfo{d->window, targetOf(*d)};
    return true;
}
} // namespace platform::ui

using namespace platform::ui;

BOOL IsIconic(HWND window) {
    const Window* w = findWindow(window);
    return w && w->iconic ? TRUE : FALSE;
}

void GetClientRect(HWND window, RECT* rect) {
    if (!rect)
        return;
    const Window* w = findWindow(window);
    *rect = w ? RECT{0, 0, clientWidth(*w), clientHeight(*w)} : RECT{0, 0, 0, 0};
}

void InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    if (Window* w = findWindow(window))
        invalidate(*w, rect, erase != 0);
}

HWND GetCapture() {
    return state().capture;
}

COLORREF GetPixel(HDC dc, int16_t x, int16_t y) {
    DeviceContext* d = findDc(dc);
    if (const BmpView* file = d && !d->window ? bitmapFile(d->bitmap) : nullptr) {
        if (x < 0 || y < 0 || x >= file->width || y >= file->height)
            return 0xFFFFFFFFu;
        uint32_t p = 0;
        readBmpRow(*file, y, x, 1, &p);
        return toColorRef(p);
    }
    const Image* img = d ? targetOf(*d) : nullptr;
    if (!img || !img->contains(x, y))
        return 0xFFFFFFFFu;
    return toColorRef(img->at(x, y));
}

int16_t GetDlgItemText(HWND dialog, int16_t id, char* buffer, int16_t size) {
    if (!buffer || size <= 0) {
        return 0;
    }
    buffer[0] = '\0';
    return static_cast<int16_t>(
        SendDlgItemMessage(dialog, id, WM_GETTEXT, static_cast<WPARAM>(size), textParam(buffer)));
}

namespace platform {
bool isTopmost(HWND window) {
    const Window* w = ui::findWindow(window);
    return w && w->topmost;
}

void setScreenSize(int16_t width, int16_t height) {
    ui::state().screenWidth = width;
    ui::state().screenHeight = height;
}

bool clientPixel(HWND window, int16_t x, int16_t y, COLORREF* out) {
    const Window* w = ui::findWindow(window);
    if (!w || !out || !w->client.contains(x, y))
        return false;
    *out = ui::toColorRef(w->client.at(x, y));
    return true;
}

bool saveWindowImage(HWND window, const char* pngPath) {
    Window* w = ui::findWindow(window);
    return w && pngPath && ui::backend().saveWindowImage(*w, pngPath);
}

DialogBaseUnits dialogBaseUnits() {
    return ui::kDialogBaseUnits;
}

SecretText clipboardText() {
    return ui::current().text();
}

bool clipboardHoldsCopy() {
    return ui::current().holdsCopy();
}

uint32_t clipboardClearSeconds() {
    return ui::clearSeconds();
}

std::string lastNote() {
    return ui::lastNoteText();
}

bool noteShowing() {
    return ui::installedTooltips() && ui::installedTooltips()->noteShowing();
}

void setContextMenuHandler(ContextMenuHandler h) {
    ui::contextMenuHandler() = std::move(h);
}
} // namespace platform

namespace platform {
void processPendingMessages() {
    // Bounded, so that a window that keeps posting to itself cannot hang a test.
    for (int round = 0; round < 100000; ++round) {
        ui::backend().processEvents();
        MSG msg;
        if (!ui::takePosted(&msg, 0, 0, 0, true) && !ui::takePaint(&msg, 0, 0, 0))
            return;
        const auto& a = ui::rememberedAccelerators();
        if (a.table != 0 && ui::findWindow(a.window) &&
            TranslateAccelerator(a.window, a.table, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}
} // namespace platform
