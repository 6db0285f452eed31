#include "app/commands.h"

#include "app/help_about.h"
#include "generator/batch/password_batch.h"
#include "generator/panel/batch_painting.h"
#include "options/options_dialog.h"
#include "platform/message.h"
#include "profiles/document_state.h"
#include "profiles/profile_commands.h"
#include "profiles/profile_store.h"
#include "shell/shell_state.h"

namespace {
void drawAndPaintBatch(HWND window) {
    generateBatch();
    paintPasswords(window, 0);
}

void saveAs() {
    runModalDialog("LAGRESOM", PROCLAGRESOM);
}
} // namespace

void exitCommand(HWND window) {
    exitConfirmed = 0;
    if (promptSaveChanges(window, PROMPT_EXIT) == 1) {
        exitConfirmed = 1;
        PostMessage(window, WM_CLOSE, 0, 0);
    }
}

void dispatchCommand(HWND window, WPARAM id) {
    switch (id) {
    case IDM_NEW:
        promptSaveChanges(window, PROMPT_NEW);
        break;
    case IDM_OPEN:
        promptSaveChanges(window, PROMPT_OPEN);
        break;
    case IDM_SAVE:
        if (documentState.isNew == 1) {
            saveAs();
        } else {
            saveProfile(documentState.indexRecord);
        }
        break;
    case IDM_SAVEAS:
        saveAs();
        break;
    case IDM_DELETE:
        listDialogMode = 2;
        runModalDialog("LISTBOX2", PROCLISTBOX);
        break;
    case IDM_EXIT:
        exitCommand(window);
        break;
    case IDM_HELP:
    case IDB_HELP:
        runModalDialog("HELP", PROCHJELP);
        break;
    case IDM_ABOUT:
        runModalDialog("ABOUT", PROCOK);
        break;
    case IDM_OPTIONS:
    case IDB_OPTIONS:
        dialogAccepted = 0;
        runModalDialog("CONFIG", PROCCONFIG);
        if (dialogAccepted == 1) {
            drawAndPaintBatch(mainWindow);
        }
        break;
    case IDB_NEXT:
        drawAndPaintBatch(window);
        break;
    default:
        break;
    }
}
