#pragma once
// The program's entry function, called by the platform with the one-copy rule's previous
// instance (0 when no other copy runs).
#include "platform/types.h"

int16_t WinMain(HINSTANCE instance, HINSTANCE previous, const char* commandLine,
                int16_t showCommand);

// One message of the program's loop: an accelerator key becomes its command, anything else is
// translated and dispatched.
void handleProgramMessage(MSG* msg);

// Why the working directory cannot be the program directory (its DOS form does not fit
// programDirectory, the system cannot give it, or it names another directory), as the message
// that stops the start; nullptr when it can.
const char* programDirectoryRefusal();
