#include "generator/batch_painting.h"
#include "generator/password_batch.h"
#include "generator/password_profile.h"
#include "profiles/document_state.h"
#include "shell/shell_state.h"

void newProfile() {
    setTitleNew(newProfileCaption);
    markDirty();
    resetToDefaultProfile();
    generateBatch();
    paintPasswords(mainWindow, 0);
}
