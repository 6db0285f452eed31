#include "app/image_buttons.h"

#include "platform/memory.h"
#include "platform/message.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "shell/shell_state.h"

HGLOBAL imageButtons = 0;
HGLOBAL pressedButton = 0;
uint16_t pointerOutside = 0;

namespace {

// A block locked for the span of one scope; null when the handle names no block.
template <typename T> class Locked {
  public:
    explicit Locked(HGLOBAL block)
        : block_(block), data_(block == 0 ? nullptr : static_cast<T*>(GlobalLock(block))) {}
    ~Locked() {
        if (data_ != nullptr) {
            GlobalUnlock(block_);
        }
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    explicit operator bool() const { return data_ != nullptr; }
    T* operator->() const { return data_; }
    T& operator*() const { return *data_; }

  private:
    HGLOBAL block_;
    T* data_;
};

struct ButtonRow {
    uint16_t commandId;
    int bitmap; // index into upBitmaps and downBitmaps
    int16_t left, top, width, height;
};

constexpr ButtonRow kButtons[] = {
    {IDB_HELP, 0, 11, 9, 436, 29},
    {IDB_OPTIONS, 1, 11, 212, 436, 29},
    {IDB_NEXT, 2, 11, 47, 151, 156},
};

// The handle of the list's first button, 0 for an empty list or a head that cannot be locked.
HGLOBAL firstButton(HGLOBAL list) {
    Locked<ImageButtonList> head(list);
    return head ? head->first : 0;
}

void drawFace(const ImageButton& button, HBITMAP bitmap) {
    drawImageButton(mainWindow, bitmap, button.left, button.top, button.width, button.height);
}

int16_t lowX(LPARAM lParam) {
    return static_cast<int16_t>(LOWORD(lParam));
}
int16_t highY(LPARAM lParam) {
    return static_cast<int16_t>(HIWORD(lParam));
}

} // namespace

bool insideImageButton(const ImageButton& button, int16_t x, int16_t y) {
    const auto right = static_cast<int16_t>(button.left + button.width);
    const auto bottom = static_cast<int16_t>(button.top + button.height);
    return x > button.left && x < right && y > button.top && y < bottom;
}

void createImageButtons() {
    imageButtons = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(ImageButtonList));
    if (Locked<ImageButtonList> head(imageButtons); head) {
        *head = ImageButtonList{};
    }
    for (const ButtonRow& row : kButtons) {
        const HGLOBAL button = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(ImageButton));
        initImageButton(button, 1, row.commandId, upBitmaps[row.bitmap], downBitmaps[row.bitmap],
                        row.left, row.top, row.width, row.height, 0);
        addImageButton(imageButtons, button);
    }
}

BOOL initImageButton(HGLOBAL button, uint16_t kind, uint16_t commandId, HBITMAP upBitmap,
                     HBITMAP downBitmap, int16_t left, int16_t top, int16_t width, int16_t height,
                     HGLOBAL next) {
    Locked<ImageButton> b(button);
    if (!b) {
        return 0;
    }
    *b = ImageButton{kind, commandId, upBitmap, downBitmap, left, top, width, height, next, {}, 0};
    return 1;
}

BOOL addImageButton(HGLOBAL list, HGLOBAL button) {
    uint16_t commandId = 0;
    {
        Locked<ImageButton> added(button);
        if (!added) {
            return 0;
        }
        commandId = added->commandId;
    }
    Locked<ImageButtonList> head(list);
    if (!head) {
        return 0;
    }
    if (head->first == 0) {
        head->first = button;
        return 1;
    }
    HGLOBAL current = head->first;
    for (;;) {
        Locked<ImageButton> b(current);
        if (!b) {
            return 0;
        }
        if (b->commandId == commandId) {
            return 0;
        }
        if (b->next == 0) {
            b->next = button;
            return 1;
        }
        current = b->next;
    }
}

HGLOBAL findImageButton(HGLOBAL list, uint16_t commandId) {
    for (HGLOBAL current = firstButton(list); current != 0;) {
        Locked<ImageButton> b(current);
        if (!b) {
            return 0;
        }
        if (b->commandId == commandId) {
            return current;
        }
        current = b->next;
    }
    return 0;
}

HGLOBAL pressImageButton(HGLOBAL list, int16_t x, int16_t y) {
    for (HGLOBAL current = firstButton(list); current != 0;) {
        Locked<ImageButton> b(current);
        if (!b) {
            return 0;
        }
        if (insideImageButton(*b, x, y)) {
            drawFace(*b, b->downBitmap);
            return current;
        }
        current = b->next;
    }
    return 0;
}

void trackPressedButton(int16_t x, int16_t y) {
    if (pressedButton == 0) {
        return;
    }
    Locked<ImageButton> b(pressedButton);
    if (!b) {
        return;
    }
    const bool inside = insideImageButton(*b, x, y);
    // A picture is drawn only when the pointer crosses the border.
    if (inside && pointerOutside == 1) {
        drawFace(*b, b->downBitmap);
        pointerOutside = 0;
    } else if (!inside && pointerOutside == 0) {
        drawFace(*b, b->upBitmap);
        pointerOutside = 1;
    }
}

uint16_t releaseImageButton(HGLOBAL button, int16_t x, int16_t y) {
    if (button == 0) {
        return 0;
    }
    Locked<ImageButton> b(button);
    if (!b || !insideImageButton(*b, x, y)) {
        // Outside, the button already shows released: the move that left it drew it so.
        return 0;
    }
    drawFace(*b, b->upBitmap);
    return b->commandId;
}

void drawImageButton(HWND window, HBITMAP bitmap, int16_t left, int16_t top, int16_t width,
                     int16_t height) {
    const HDC windowDc = GetDC(window);
    const HDC memoryDc = CreateCompatibleDC(windowDc);
    const HGDIOBJ old = SelectObject(memoryDc, bitmap);
    BitBlt(windowDc, left, top, width, height, memoryDc, 0, 0, SRCCOPY);
    SelectObject(memoryDc, old);
    DeleteDC(memoryDc);
    ReleaseDC(window, windowDc);
}

void freeImageButtons(HGLOBAL list) {
    // Found by command id, not by walking the chain.
    for (const uint16_t id : {IDB_NEXT, IDB_OPTIONS, IDB_HELP}) {
        GlobalFree(findImageButton(list, id));
    }
    GlobalFree(list);
}

LRESULT imageButtonPress(HWND window, LPARAM lParam) {
    if (dialogActive == 0) {
        SetCapture(window);
        pressedButton = pressImageButton(imageButtons, lowX(lParam), highY(lParam));
    }
    return 0;
}

LRESULT imageButtonMove(LPARAM lParam) {
    trackPressedButton(lowX(lParam), highY(lParam));
    return 0;
}

LRESULT imageButtonRelease(HWND window, LPARAM lParam) {
    const uint16_t id = releaseImageButton(pressedButton, lowX(lParam), highY(lParam));
    if (id != 0) {
        PostMessage(window, WM_COMMAND, id, MAKELPARAM(9999, 0));
    }
    pressedButton = 0;
    pointerOutside = 0;
    ReleaseCapture();
    return 0;
}
