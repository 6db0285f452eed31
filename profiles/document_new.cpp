#include "generator/batch/password_batch.h"
#include "generator/panel/batch_painting.h"
#include "generator/rules/password_profile.h"
#include "profiles/document_state.h"
#include "shell/shell_state.h"

void newProfile() {
    setTitleNew(newProfileCaption);
    markDirty();
    resetToDefaultProfile();
    generateBatch();
    paintPasswords(mainWindow, 0);
}
