#pragma once
// RECVAULT for the tool's commands that read saved profiles.

// Binds RECVAULT with the program's caption set up; when it cannot be loaded, tells the user
// why in the library's way (a message box, on standard error without a display) and returns
// false.
bool bindRecvaultForTool();
