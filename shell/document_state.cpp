#include "shell/document_state.h"

#include "platform/window.h"
#include "shell/shell_state.h"

#include <string>

DocumentState documentState;

namespace {
// The caption is read back with at most this many characters before the mark is appended.
constexpr int16_t captionReadLimit = 58;
} // namespace

void markDirty() {
    if (documentState.isDirty != 0) {
        return;
    }
    documentState.isDirty = 1;
    std::array<char, captionReadLimit + 1> caption{};
    GetWindowText(mainWindow, caption.data(), static_cast<int16_t>(caption.size()));
    std::string text(caption.data());
    text += dirtyMark;
    SetWindowText(mainWindow, text.c_str());
}

void setTitleNew(const char* caption) {
    documentState.isNew = 1;
    documentState.indexRecord = 0;
    SetWindowText(mainWindow, caption);
    documentState.isDirty = 0;
}

void setTitleNamed(const char* name) {
    documentState.isDirty = 0;
    std::string text(namedCaptionPrefix);
    text += name;
    SetWindowText(mainWindow, text.c_str());
}
