#pragma once
// The accessible parts of windows (platform/accessible.h), held for the toolkit's accessibility
// bridge, which is told of every change.
#include "platform/accessible.h"
#include "platform/secret_memory.h"

#include <map>
#include <string>
#include <vector>

namespace platform::ui {

struct AccessiblePart {
    int16_t id = 0;
    AccessibleRole role = AccessibleRole::PushButton;
    RECT area{0, 0, 0, 0};
    std::string name; // 1252
    UINT command = 0;
    std::vector<SecretText> items; // 1252
    RECT firstItem{0, 0, 0, 0};    // a list's first line; the others follow below it
    int16_t selected = -1;
};

// The parts of a window in the order they were added (nullptr when it has none).
const std::vector<AccessiblePart>* accessibleParts(HWND window);
const AccessiblePart* accessiblePart(HWND window, int16_t id);

class AccessibleView {
  public:
    virtual ~AccessibleView() = default;
    virtual void partsChanged(HWND /*window*/) {} // added or removed parts
    virtual void itemChanged(HWND /*window*/, int16_t /*part*/, int16_t /*index*/) {}
    virtual void selectionChanged(HWND /*window*/, int16_t /*part*/) {}
};
void setAccessibleView(AccessibleView* view);

// The reader's action on a push button part.
void pressAccessiblePart(HWND window, int16_t id);

} // namespace platform::ui
