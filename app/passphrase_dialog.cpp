#include "app/passphrase_dialog.h"

#include "app/quorrel_settings.h"
#include "app/tooltips.h"
#include "generator/batch/password_batch.h"
#include "generator/engines/passphrases.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/message_box.h"
#include "platform/resource.h"
#include "platform/secret_memory.h"
#include "platform/secret_wipe.h"
#include "platform/tooltip.h"
#include "platform/window.h"
#include "shell/shell_state.h"

#include <array>
#include <string>

namespace {
// The passphrases shown, in secret memory: those that New replaces and those of a closed
// dialog are wiped.
class ShownPassphrases {
  public:
    void draw(int words) {
        wipe();
        for (platform::SecretText& p : lines_) {
            draw_.append(p, words, kDefaultPassphraseSeparator);
        }
    }
    void wipe() {
        for (platform::SecretText& p : lines_) {
            p.clear();
        }
    }
    const platform::SecretText& line(std::size_t i) const { return lines_[i]; }
    static constexpr std::size_t size() { return kBatchSlots; }

  private:
    PassphraseDraw draw_;
    std::array<platform::SecretText, kBatchSlots> lines_;
};

// The dialog's state while it is open; none otherwise.
ShownPassphrases* shown = nullptr;

// The number in the words field when it is one from 3 to 10, else 0.
int wordsInField(HWND dialog) {
    char text[8] = {};
    GetDlgItemText(dialog, kPassphraseWordsField, text, static_cast<int16_t>(sizeof text));
    const std::string t(text);
    if (t.empty() || t.size() > 2 || t.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    const int words = std::stoi(t);
    return words >= kFewestDialogWords && words <= kMostDialogWords ? words : 0;
}

// Draws eight new passphrases and shows them, the first one selected.
void showNew(HWND dialog, int words) {
    // The list's lines are overwritten when the list lets them go.
    SendDlgItemMessage(dialog, kPassphraseList, LB_RESETCONTENT, 0, 0);
    shown->draw(words);
    for (std::size_t i = 0; i < ShownPassphrases::size(); ++i) {
        SendDlgItemMessage(dialog, kPassphraseList, LB_ADDSTRING, 0,
                           textParam(shown->line(i).c_str()));
    }
    SendDlgItemMessage(dialog, kPassphraseList, LB_SETCURSEL, 0, 0);
}

void newPassphrases(HWND dialog) {
    const int words = wordsInField(dialog);
    if (words == 0) {
        MessageBox(dialog, kPassphraseWordsRefusal, appCaption.data(), MB_OK | MB_ICONINFORMATION);
        SetFocus(GetDlgItem(dialog, kPassphraseWordsField));
        return;
    }
    if (words != loadPassphraseWords()) {
        keepPassphraseWords(words);
    }
    showNew(dialog, words);
}

// Where the template puts a control, in the dialog's client pixels.
RECT controlRect(int16_t id) {
    for (const DialogItemTemplate& item : platform::findDialog("PASSPHRASES")->items) {
        if (item.id == id) {
            return platform::dialogUnitsToPixels(item.x, item.y, item.cx, item.cy);
        }
    }
    return {};
}

// The selected passphrase, else the first, as the panel copies a password.
void copySelected(HWND dialog) {
    const LRESULT selected = SendDlgItemMessage(dialog, kPassphraseList, LB_GETCURSEL, 0, 0);
    const std::size_t line =
        selected >= 0 && static_cast<std::size_t>(selected) < ShownPassphrases::size()
            ? static_cast<std::size_t>(selected)
            : 0;
    // The clipboard takes a plain string, which is wiped once it is handed over.
    std::string text(shown->line(line).view());
    platform::copySecretText(text, clipboardSeconds);
    platform::wipeSecret(text);
    // The note stands below the Copy button, where the eyes are.
    const RECT button = controlRect(kPassphraseCopy);
    platform::showNote(dialog, static_cast<int16_t>(button.left),
                       static_cast<int16_t>(button.bottom), copiedNote(clipboardSeconds),
                       kCopiedNoteMs);
}
} // namespace

BOOL PROCPASSPHRASES(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        centreWindow(dialog, HWND_TOP);
        const int words = loadPassphraseWords();
        SendDlgItemMessage(dialog, kPassphraseWordsField, EM_LIMITTEXT, 2, 0);
        SetDlgItemText(dialog, kPassphraseWordsField, std::to_string(words).c_str());
        showNew(dialog, words);
        return 1; // the first tab stop, the list, takes the focus
    }
    if (message != WM_COMMAND) {
        return 0;
    }
    switch (wParam) {
    case kPassphraseNew:
        newPassphrases(dialog);
        return 1;
    case kPassphraseCopy:
        copySelected(dialog);
        return 1;
    case kPassphraseList:
        // A double click copies, as on the panel.
        if (HIWORD(lParam) == LBN_DBLCLK) {
            copySelected(dialog);
        }
        return 1;
    case IDCANCEL: // Close, Esc and the system menu's Close
        SendDlgItemMessage(dialog, kPassphraseList, LB_RESETCONTENT, 0, 0);
        shown->wipe();
        EndDialog(dialog, 1);
        return 1;
    default:
        return 0;
    }
}

void runPassphraseDialog() {
    ShownPassphrases passphrases;
    shown = &passphrases;
    runModalDialog("PASSPHRASES", PROCPASSPHRASES);
    shown = nullptr;
}
