/*
 * Paints the passwords of passwordBatch as lines of text over a background copied from mainBitmap.
 * A full paint restores the background and then draws the slots from top to bottom, clearing
 * restores the background alone, and a single line is drawn without restoring it. The listener
 * hears of a change once the device context is done with: -1 stands for the whole panel, otherwise
 * the slot's number.
 */
#include "generator/panel/batch_painting.h"

#include "generator/batch/password_batch.h"
#include "platform/paint.h"
#include "shell/shell_state.h"

#include <cstring>

namespace {
constexpr int16_t kTextLeft = 214;
constexpr int16_t kTextTop = 66;
constexpr int16_t kLineStep = 15;
constexpr COLORREF kPanelGrey = RGB(192, 192, 192);

// The caller's device context, or the window's own, released again when it was fetched here.
class PanelDc {
  public:
    PanelDc(HWND window, HDC dc) : window_(window), dc_(dc), fetched_(dc == 0) {
        if (fetched_) {
            dc_ = GetDC(window_);
        }
    }
    ~PanelDc() {
        if (fetched_) {
            ReleaseDC(window_, dc_);
        }
    }
    // A copy would release the same fetched context a second time.
    PanelDc(const PanelDc&) = delete;
    PanelDc& operator=(const PanelDc&) = delete;
    HDC get() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
    bool fetched_;
};

void copyPanelFromBitmap(HDC dc) {
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ previous = SelectObject(memory, mainBitmap);
    const auto width = static_cast<int16_t>(passwordPanel.right - passwordPanel.left);
    const auto height = static_cast<int16_t>(passwordPanel.bottom - passwordPanel.top);
    // Source and target share one origin, so mainBitmap has to be laid out in the window's own
    // coordinates.
    BitBlt(dc, passwordPanel.left, passwordPanel.top, width, height, memory, passwordPanel.left,
           passwordPanel.top, SRCCOPY);
    // The bitmap must be out of the memory context before that is deleted.
    SelectObject(memory, previous);
    DeleteDC(memory);
}

void drawSlot(HDC dc, int16_t slot) {
    const auto& text = passwordBatch[static_cast<std::size_t>(slot)];
    // The bound matters for a password of full length, which need not have a zero within it.
    const auto count = static_cast<int16_t>(strnlen(text.data(), kMaxPasswordLength));
    if (count > 0) {
        // Slot 3, for example, starts at 66 + 15 * 3 = 111.
        TextOut(dc, kTextLeft, static_cast<int16_t>(kTextTop + kLineStep * slot), text.data(),
                count);
    }
}

void setPanelColours(HDC dc) {
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, kPanelGrey);
}

PanelListener panelListener = nullptr;

void tellListener(int16_t line) {
    if (panelListener != nullptr) {
        panelListener(line);
    }
}
} // namespace

void setPanelListener(PanelListener listener) {
    panelListener = listener;
}

void paintPasswords(HWND window, HDC dc) {
    {
        const PanelDc panel(window, dc);
        const HGDIOBJ keptFont = SelectObject(panel.get(), passwordFont);
        copyPanelFromBitmap(panel.get());
        setPanelColours(panel.get());
        for (int16_t i = 0; i < kBatchSlots; ++i) {
            drawSlot(panel.get(), i);
        }
        SelectObject(panel.get(), keptFont);
    }
    // A paint into a caller's context goes unreported, unlike clearing or drawing one line.
    if (dc == 0) {
        tellListener(-1);
    }
}

void clearPasswordArea(HWND window, HDC dc) {
    {
        const PanelDc panel(window, dc);
        copyPanelFromBitmap(panel.get());
    }
    tellListener(-1);
}

void paintPasswordLine(HWND window, HDC dc, int16_t slot) {
    // A slot out of range neither paints nor reaches the listener.
    if (slot < 0 || slot >= kBatchSlots) {
        return;
    }
    {
        const PanelDc panel(window, dc);
        const HGDIOBJ keptFont = SelectObject(panel.get(), passwordFont);
        setPanelColours(panel.get());
        drawSlot(panel.get(), slot);
        SelectObject(panel.get(), keptFont);
    }
    tellListener(slot);
}
