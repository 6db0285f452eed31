#include "app/panel_commands.h"

#include "app/passphrase_dialog.h"
#include "app/password_mark.h"
#include "app/quorrel_settings.h"
#include "app/strength_dialog.h"
#include "app/tooltips.h"
#include "generator/batch/password_batch.h"
#include "generator/engines/random_source.h"
#include "generator/panel/batch_painting.h"
#include "generator/rules/look_alikes.h"
#include "generator/rules/password_profile.h"
#include "platform/clipboard.h"
#include "platform/context_menu.h"
#include "platform/keyboard.h"
#include "platform/message.h"
#include "platform/secret_wipe.h"
#include "shell/shell_state.h"

#include <cstring>
#include <string>

namespace {

int16_t lowX(LPARAM lParam) {
    return static_cast<int16_t>(LOWORD(lParam));
}
int16_t highY(LPARAM lParam) {
    return static_cast<int16_t>(HIWORD(lParam));
}

void copyLine(int16_t line) {
    if (line >= 0 && line < kBatchSlots && passwordBatch[static_cast<std::size_t>(line)][0] != 0) {
        std::string text = passwordLineText(line);
        platform::copySecretText(text, clipboardSeconds);
        platform::wipeSecret(text);
        tellCopied(clipboardSeconds);
    }
}

// The eight lines, one below the other, without a line break after the last.
void copyAll() {
    // Room for all of it at once, so that no buffer holding part of it is let go unwiped.
    std::string all;
    all.reserve(kBatchSlots * kSlotSize);
    for (int16_t i = 0; i < kBatchSlots; ++i) {
        if (i > 0) {
            all += '\n';
        }
        const auto& slot = passwordBatch[static_cast<std::size_t>(i)];
        all.append(slot.data(), strnlen(slot.data(), kMaxPasswordLength));
    }
    platform::copySecretText(all, clipboardSeconds);
    platform::wipeSecret(all);
    tellCopied(clipboardSeconds);
}

void openMenu(HWND window, int16_t x, int16_t y) {
    platform::ContextMenuRequest menu{window, x, y, {}};
    menu.items = {
        {IDM_COPY_PASSWORD, "&Copy password\tCtrl+C", markedLine < 0 ? MF_GRAYED : MF_STRING},
        {IDM_COPY_ALL, "Copy &all passwords", MF_STRING},
        {0, "", MF_SEPARATOR},
        {IDB_NEXT, "&New passwords", MF_STRING},
        {0, "", MF_SEPARATOR},
        {IDM_STRENGTH, "Password &strength...", MF_STRING},
        {IDM_PASSPHRASES, "Pass&phrases...", MF_STRING},
        {IDM_SYSTEM_RANDOM, "Use the system's &random generator",
         currentRandomSource() == RandomSource::system ? MF_CHECKED : MF_STRING, true},
        {IDM_LOOK_ALIKES, "Leave out &look-alike characters",
         lookAlikesLeftOut() ? MF_CHECKED : MF_STRING, true},
        {IDM_OPEN_AT_START, "Open the last profile at s&tart",
         openAtStartChosen() ? MF_CHECKED : MF_STRING, true},
    };
    const UINT chosen = platform::showContextMenu(menu);
    // The command runs after this message, as one chosen from the menu bar would.
    if (chosen != 0) {
        PostMessage(window, WM_COMMAND, static_cast<WPARAM>(chosen), 0);
    }
}

bool insidePanel(int16_t x, int16_t y) {
    return x >= passwordPanel.left && x < passwordPanel.right && y >= passwordPanel.top &&
           y < passwordPanel.bottom;
}

} // namespace

void panelMouse(HWND window, LPARAM lParam, bool doubleClick) {
    if (dialogActive != 0) {
        return;
    }
    const int16_t line = passwordLineAt(lowX(lParam), highY(lParam));
    if (line < 0) {
        return;
    }
    markPasswordLine(window, line);
    if (doubleClick) {
        copyLine(line);
    }
}

bool panelKey(HWND window, WPARAM key) {
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (key) {
    case VK_UP:
        moveMark(window, -1);
        return true;
    case VK_DOWN:
        moveMark(window, 1);
        return true;
    case 'C':
    case VK_INSERT:
        if (!ctrl || shift) {
            return false;
        }
        copyLine(markedLine);
        return true;
    case VK_F10:
        if (!shift || ctrl) {
            return false;
        }
        [[fallthrough]];
    case VK_APPS: {
        const POINT at = markMenuPoint();
        openMenu(window, at.x, at.y);
        return true;
    }
    default:
        return false;
    }
}

void panelContextMenu(HWND window, LPARAM lParam) {
    const int16_t x = lowX(lParam);
    const int16_t y = highY(lParam);
    if (dialogActive != 0 || !insidePanel(x, y)) {
        return;
    }
    const int16_t line = passwordLineAt(x, y);
    if (line >= 0) {
        markPasswordLine(window, line);
    }
    openMenu(window, x, y);
}

bool panelCommand(HWND window, WPARAM id) {
    switch (id) {
    case IDM_COPY_PASSWORD:
        copyLine(markedLine);
        return true;
    case IDM_COPY_ALL:
        copyAll();
        return true;
    case IDM_STRENGTH:
        runModalDialog("STRENGTH", PROCSTRENGTH);
        return true;
    case IDM_PASSPHRASES:
        runPassphraseDialog();
        return true;
    case IDM_SYSTEM_RANDOM:
        toggleSystemRandom();
        describeGenerator(window);
        // No password of the other generator stays on the panel to be copied.
        SendMessage(window, WM_COMMAND, IDB_NEXT, 0);
        return true;
    case IDM_OPEN_AT_START:
        toggleOpenAtStart();
        return true;
    case IDM_LOOK_ALIKES:
        toggleLookAlikes();
        // The panel shows passwords of the pools as they are now.
        SendMessage(window, WM_COMMAND, IDB_NEXT, 0);
        return true;
    default:
        return false;
    }
}
