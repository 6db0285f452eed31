#pragma once
// The Open and Delete dialogs of the store's tests: the procedure PROCLISTBOX over a real list box
// control, filled by WM_INITDIALOG as the program fills it, with lines chosen as a user chooses.
#include "platform/dialog.h"
#include "platform/ui/control_state.h"
#include "platform/window.h"
#include "profiles/profile_commands.h"

#include <string>
#include <vector>

namespace store_test {

class ListDialog {
  public:
    // mode 1 is Open (one line), 2 is Delete (any number of lines). The store's main window
    // class ("STORETEST") must be registered.
    explicit ListDialog(uint16_t mode) : mode_(mode) {
        platform::ui::registerControlClasses();
        listDialogMode = mode;
        dialog_ = CreateWindow("STORETEST", "list", 0, 0, 0, 200, 200, 0, 0, 0, nullptr);
        const DWORD style = WS_CHILD | LBS_NOTIFY | (mode == 2 ? LBS_EXTENDEDSEL : 0);
        CreateWindow("LISTBOX", "", style, 0, 0, 100, 100, dialog_, 101, 0, nullptr);
        PROCLISTBOX(dialog_, WM_INITDIALOG, 0, 0);
    }
    ~ListDialog() { DestroyWindow(dialog_); }
    ListDialog(const ListDialog&) = delete;
    ListDialog& operator=(const ListDialog&) = delete;

    int32_t count() const { return static_cast<int32_t>(list(LB_GETCOUNT)); }
    std::string line(int32_t n) const {
        std::vector<char> text(256, '\0');
        list(LB_GETTEXT, static_cast<WPARAM>(n), textParam(text.data()));
        return text.data();
    }
    // Chooses the lines, as clicks (with Ctrl in Delete) would.
    void choose(const std::vector<int32_t>& lines) const {
        for (const int32_t n : lines) {
            if (mode_ == 2) {
                list(LB_SETSEL, 1, MAKELPARAM(static_cast<WORD>(n), 0));
            } else {
                list(LB_SETCURSEL, static_cast<WPARAM>(n));
            }
        }
    }
    // Pushes OK.
    BOOL ok() const { return PROCLISTBOX(dialog_, WM_COMMAND, IDOK, 0); }

  private:
    LRESULT list(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendDlgItemMessage(dialog_, 101, message, wParam, lParam);
    }

    uint16_t mode_;
    HWND dialog_ = 0;
};

} // namespace store_test
