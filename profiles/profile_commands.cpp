#include "profiles/profile_commands.h"

#include "generator/batch/password_batch.h"
#include "generator/panel/batch_painting.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "profiles/document_state.h"
#include "profiles/profile_save.h"
#include "recvault/import/recvault_import.h"
#include "shell/shell_state.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

uint16_t listDialogMode = 0;

namespace {

constexpr int16_t nameControl = 101; // the name field of "LAGRESOM"
constexpr int16_t listControl = 101; // the list of "LISTBOX1" and "LISTBOX2"
constexpr int16_t nameLimit = 30;
// Above this the next file number would not fit six digits.
constexpr int32_t lastCounterForSave = 999998;

int16_t inform(HWND owner, const char* text) {
    return MessageBox(owner, text, appCaption.data(), MB_ICONINFORMATION);
}

void copyName(const char* from) {
    auto& name = documentState.profileName;
    name.fill('\0');
    const std::size_t n = std::min(std::strlen(from), name.size() - 1);
    std::memcpy(name.data(), from, n);
}

// OK in "LAGRESOM": 1 when the dialog ended, 0 when it stays open for a name.
BOOL saveAsOk(HWND dialog) {
    if (profileFileCounter > lastCounterForSave) {
        inform(dialog, tooManyProfilesMessage);
        EndDialog(dialog, 1);
        return TRUE;
    }
    std::array<char, nameLimit + 1> name{};
    SendDlgItemMessage(dialog, nameControl, WM_GETTEXT, nameLimit + 1, textParam(name.data()));
    name.back() = '\0';
    if (name[0] == '\0') {
        inform(dialog, "Password-profilename not typed in.");
        return FALSE;
    }
    // A Save as that wrote nothing keeps the document, and the name it had, as they were.
    if (saveProfileAs(name.data()) == 1) {
        copyName(name.data());
    }
    EndDialog(dialog, 1);
    return TRUE;
}

LRESULT listMessage(HWND dialog, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessage(dialog, listControl, message, wParam, lParam);
}

// The text of a list line (at most 255 characters).
std::string lineText(HWND dialog, LRESULT line) {
    std::array<char, 256> item{};
    listMessage(dialog, LB_GETTEXT, static_cast<WPARAM>(line), textParam(item.data()));
    item.back() = '\0';
    return item.data();
}

// The entry a line stands for: the name it shows and the file its entry named when listed.
ExpectedEntry lineEntry(HWND dialog, LRESULT line) {
    return {lineText(dialog, line), listedFileName(static_cast<int32_t>(line))};
}

void openEntry(HWND dialog, int32_t n) {
    if (openIndexEntry(n, lineEntry(dialog, n))) {
        dialogAccepted = 1;
    }
    EndDialog(dialog, 1);
}

void deleteSelected(HWND dialog) {
    // Every line visited is one the list can name: a line number wider than the list's would
    // reach another line.
    const LRESULT count = std::min<LRESULT>(listMessage(dialog, LB_GETCOUNT), listableEntries);
    bool deleted = false;
    for (LRESULT i = 0; i < count; ++i) {
        if (listMessage(dialog, LB_GETSEL, static_cast<WPARAM>(i)) <= 0) {
            continue;
        }
        const ExpectedEntry expected = lineEntry(dialog, i);
        const std::string question = "Delete password-profile: " + expected.name + " ?";
        if (MessageBox(dialog, question.c_str(), appCaption.data(),
                       MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
            continue;
        }
        // Only marks the entry: positions and entry numbers agree until the compaction below.
        // The entry is checked under the index's lock, so a stale line marks no other entry,
        // and its file goes once the mark is on disk, unless another entry still names it.
        const IndexEntryResult entry = deleteIndexEntry(static_cast<int32_t>(i), expected);
        // A mark that went in changes the numbers of the entries after the compaction.
        deleted = deleted || entry.markWritten;
    }
    rv::REORGINDEXFILE();
    if (deleted) {
        setTitleNew(newProfileCaption);
        markDirty();
        documentState.isNew = 1;
    }
    EndDialog(dialog, 1);
}

// OK or a double click: 1 when the dialog ended.
BOOL listOk(HWND dialog) {
    const LRESULT current = listMessage(dialog, LB_GETCURSEL);
    const LRESULT selected = listMessage(dialog, LB_GETSELCOUNT);
    if (current == LB_ERR || selected == 0) {
        inform(dialog, "Password-profile not choosen.");
        return FALSE;
    }
    if (listDialogMode == 1) {
        openEntry(dialog, static_cast<int32_t>(current));
    } else {
        deleteSelected(dialog);
    }
    return TRUE;
}

} // namespace

bool openIndexEntry(int32_t n, const ExpectedEntry& expected) {
    std::array<char, 31> name{};
    std::array<char, 13> fileName{};
    // An entry that is no longer the one expected (another copy changed the index) opens
    // nothing.
    if (readIndexEntry(n, name.data(), fileName.data(), 0, &expected).changed) {
        return false;
    }
    // A profile that could not be loaded (the user has been told why) is not taken over: the
    // document keeps its own name, options and state, so it is never shown as this entry.
    if (readProfileFile(fileName.data()) != 1) {
        return false;
    }
    copyName(name.data());
    documentState.isNew = 0;
    documentState.indexRecord = n;
    documentState.entryFile = fileName;
    setTitleNamed(name.data());
    return true;
}

int16_t promptSaveChanges(HWND owner, int16_t kind) {
    if (documentState.isDirty == 1) {
        const int16_t answer = MessageBox(owner, "Save password-profile?", appCaption.data(),
                                          MB_YESNOCANCEL | MB_ICONHAND);
        if (answer == IDYES) {
            if (documentState.isNew == 1) {
                runModalDialog("LAGRESOM", PROCLAGRESOM);
            } else {
                saveProfile(documentState.indexRecord);
            }
            if (documentState.isDirty != 0) {
                return 0;
            }
        } else if (answer != IDNO) {
            return 0;
        }
    }
    if (kind == PROMPT_NEW) {
        newProfile();
        return 0;
    }
    if (kind == PROMPT_OPEN) {
        dialogAccepted = 0;
        listDialogMode = 1;
        runModalDialog("LISTBOX1", PROCLISTBOX);
        if (dialogAccepted == 1) {
            generateBatch();
            paintPasswords(mainWindow, 0);
        }
        return 0;
    }
    return 1;
}

BOOL PROCLAGRESOM(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    if (message == WM_INITDIALOG) {
        centreWindow(dialog, HWND_TOP);
        SendDlgItemMessage(dialog, nameControl, EM_LIMITTEXT, nameLimit, 0);
        SendDlgItemMessage(dialog, nameControl, WM_SETTEXT, 0,
                           textParam(documentState.profileName.data()));
        return TRUE;
    }
    if (message != WM_COMMAND) {
        return FALSE;
    }
    if (wParam == IDOK) {
        return saveAsOk(dialog);
    }
    if (wParam == IDCANCEL) {
        EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}

BOOL PROCLISTBOX(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        centreWindow(dialog, HWND_TOP);
        SetWindowText(dialog, listDialogMode == 1 ? "Quorrel - Open" : "Quorrel - Delete");
        fillProfileList(dialog, listControl);
        return TRUE;
    }
    if (message != WM_COMMAND) {
        return FALSE;
    }
    if (wParam == IDOK ||
        (wParam == static_cast<WPARAM>(listControl) && HIWORD(lParam) == LBN_DBLCLK)) {
        return listOk(dialog);
    }
    if (wParam == IDCANCEL) {
        EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}
