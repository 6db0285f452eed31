#include "app/password_mark.h"

#include "app/picture_button_parts.h"

#include "generator/batch/password_batch.h"
#include "generator/panel/batch_painting.h"
#include "platform/accessible.h"
#include "platform/paint.h"
#include "platform/secret_wipe.h"
#include "shell/shell_state.h"

#include <cstring>
#include <string>
#include <vector>

int16_t markedLine = -1;

namespace {
constexpr int16_t kFirstLineTop = 66;
constexpr int16_t kLineStep = 15;
constexpr int16_t kTextLeft = 214;
// The inside of the panel's sunken frame.
constexpr int16_t kInsideLeft = passwordPanel.left + 2;
constexpr int16_t kInsideRight = passwordPanel.right - 2; // the first pixel of the frame
// The highlight, in the colours of a selected line: white on dark blue.
constexpr COLORREF kMarkBackground = RGB(0, 0, 128);
constexpr COLORREF kMarkText = RGB(255, 255, 255);
// The bar is a row of blank cells of the password font (8 pixels wide) across the panel.
constexpr int16_t kBarCells = (kInsideRight - kInsideLeft) / 8;
constexpr int16_t kPanelPart = 1;

int16_t lineTop(int16_t line) {
    return static_cast<int16_t>(kFirstLineTop + kLineStep * line);
}

bool lineHoldsPassword(int16_t line) {
    return line >= 0 && line < kBatchSlots && passwordBatch[static_cast<std::size_t>(line)][0] != 0;
}

void tellReaders(int16_t line) {
    if (mainWindow == 0) {
        return;
    }
    if (line < 0) {
        std::vector<std::string> items;
        for (int16_t i = 0; i < kBatchSlots; ++i) {
            items.push_back(passwordLineText(i));
        }
        platform::setAccessibleItems(mainWindow, kPanelPart, items);
        for (std::string& item : items) {
            platform::wipeSecret(item);
        }
    } else {
        std::string item = passwordLineText(line);
        platform::setAccessibleItem(mainWindow, kPanelPart, line, item);
        platform::wipeSecret(item);
    }
    platform::setAccessibleSelection(mainWindow, kPanelPart, markedLine);
}

// The panel shows a new batch (line -1) or a new line: the mark goes, the readers hear.
void panelChanged(int16_t line) {
    if (line < 0) {
        markedLine = -1;
    }
    tellReaders(line);
}
} // namespace

std::string passwordLineText(int16_t slot) {
    if (slot < 0 || slot >= kBatchSlots) {
        return {};
    }
    const auto& text = passwordBatch[static_cast<std::size_t>(slot)];
    return std::string(text.data(), strnlen(text.data(), kMaxPasswordLength));
}

int16_t passwordLineAt(int16_t x, int16_t y) {
    if (x < kInsideLeft || x >= kInsideRight || y < kFirstLineTop || y >= lineTop(kBatchSlots)) {
        return -1;
    }
    const auto line = static_cast<int16_t>((y - kFirstLineTop) / kLineStep);
    return lineHoldsPassword(line) ? line : -1;
}

void drawPasswordMark(HDC dc) {
    if (!lineHoldsPassword(markedLine)) {
        return;
    }
    const HGDIOBJ keptFont = SelectObject(dc, passwordFont);
    SetBkColor(dc, kMarkBackground);
    SetTextColor(dc, kMarkText);
    const std::string bar(static_cast<std::size_t>(kBarCells), ' ');
    TextOut(dc, kInsideLeft, lineTop(markedLine), bar.data(), kBarCells);
    std::string text = passwordLineText(markedLine);
    TextOut(dc, kTextLeft, lineTop(markedLine), text.data(), static_cast<int16_t>(text.size()));
    platform::wipeSecret(text);
    SelectObject(dc, keptFont);
}

void markPasswordLine(HWND window, int16_t line) {
    if (!lineHoldsPassword(line)) {
        line = -1;
    }
    if (line == markedLine) {
        return;
    }
    markedLine = line;
    // The panel is painted plain again, then the new mark over it.
    const HDC dc = GetDC(window);
    paintPasswords(window, dc);
    drawPasswordMark(dc);
    ReleaseDC(window, dc);
    platform::setAccessibleSelection(window, kPanelPart, markedLine);
}

void moveMark(HWND window, int16_t step) {
    const int16_t target = markedLine < 0 ? 0 : static_cast<int16_t>(markedLine + step);
    if (lineHoldsPassword(target)) {
        markPasswordLine(window, target);
    }
}

POINT markMenuPoint() {
    const int16_t line = markedLine < 0 ? 0 : markedLine;
    return POINT{kTextLeft, static_cast<int16_t>(lineTop(line) + kLineStep)};
}

void describePanel(HWND window) {
    using platform::AccessibleRole;
    // The picture buttons first, then the panel, in the order of the client area.
    for (const PictureButtonPart& b : pictureButtonParts) {
        if (b.command != IDB_OPTIONS) {
            platform::addAccessiblePart(window, b.id, AccessibleRole::PushButton, b.area, b.name,
                                        b.command);
        }
    }
    platform::addAccessiblePart(window, kPanelPart, AccessibleRole::List, passwordPanel,
                                "Passwords");
    platform::setAccessibleItemArea(window, kPanelPart,
                                    RECT{kInsideLeft, kFirstLineTop, kInsideRight,
                                         static_cast<int16_t>(kFirstLineTop + kLineStep)});
    platform::setAccessibleItems(window, kPanelPart, std::vector<std::string>(kBatchSlots));
    const PictureButtonPart& options = pictureButtonParts.back();
    platform::addAccessiblePart(window, options.id, AccessibleRole::PushButton, options.area,
                                options.name, options.command);
    markedLine = -1;
    setPanelListener(panelChanged);
}

void forgetPanel(HWND window) {
    setPanelListener(nullptr);
    markedLine = -1;
    platform::removeAccessibleParts(window);
}
