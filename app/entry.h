#pragma once
// The program's entry function, called by the platform with the one-copy rule's previous
// instance (0 when no other copy runs).
#include "platform/types.h"

#include <string>

int16_t WinMain(HINSTANCE instance, HINSTANCE previous, const char* commandLine,
                int16_t showCommand);

// One message of the program's loop: an accelerator key becomes its command, anything else is
// translated and dispatched.
void handleProgramMessage(MSG* msg);

// Why the working directory cannot be the program directory (its DOS form does not fit
// programDirectory, the system cannot give it, or it names another directory), as the message
// that stops the start; nullptr when it can.
const char* programDirectoryRefusal();

// When the program directory cannot be written to, says so once, in a message box owned by
// owner and on standard error ("Quorrel cannot save profiles in DIR: REASON."), so that the
// first Save as is not the first word of it; the program goes on, and profiles can still be
// opened. True when it told.
bool tellUnwritableProgramDirectory(HWND owner);

// A UTF-8 text (a folder's name may be in it) for a message box, which shows code page 1252:
// characters it cannot hold become '?'.
std::string boxText(const std::string& utf8);
