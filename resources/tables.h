#pragma once
// The program's menu, accelerator table and dialog templates as constant tables. The platform
// registry gets them from registerProgramResources(); tests read them here directly.
#include "platform/resource.h"
#include <span>

namespace resources {
std::span<const MenuItemTemplate> mainMenu();            // "TARVELIN"
std::span<const AcceleratorTemplate> acceleratorTable(); // "ACCTABLE"
const DialogTemplate& configDialog();                    // "CONFIG"
const DialogTemplate& saveAsDialog();                    // "LAGRESOM"
const DialogTemplate& openListDialog();                  // "LISTBOX1"
const DialogTemplate& deleteListDialog();                // "LISTBOX2"
const DialogTemplate& helpDialog();                      // "HELP"
const DialogTemplate& aboutDialog();                     // "ABOUT"
const DialogTemplate& optionalReseedDialog();            // "VALGFRITT"
// The program's own dialogs beside the original ones.
const DialogTemplate& strengthDialog();    // "STRENGTH"
const DialogTemplate& passphrasesDialog(); // "PASSPHRASES"
} // namespace resources
