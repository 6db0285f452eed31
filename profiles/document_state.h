#pragma once
// The document and its caption, and the start of a new document, which loads the default
// profile and draws its first batch.
#include "shell/document_state.h"

// Starts a new document: new caption, unsaved mark, default profile, a fresh batch painted on
// the main window.
void newProfile();
