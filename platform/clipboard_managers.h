#pragma once
// Clipboard managers that keep what is copied whatever the secret hint says: parcellite, clipit,
// diodon, gpaste, and copyq before version 8 (from 8 on it honours the hint). They are found
// among the user's running programs on the same display.
#include <string>
#include <vector>

namespace platform {

// The names of those managers running for this user and showing their windows on `display`,
// the value of the environment variable `displayVariable` (DISPLAY under X, WAYLAND_DISPLAY
// under Wayland); a manager whose display cannot be read counts as on it. procRoot is where the
// processes are listed ("/proc"; another folder laid out alike for a test).
std::vector<std::string> hintIgnoringManagers(const std::string& displayVariable,
                                              const std::string& display,
                                              const std::string& procRoot = "/proc");

// The major version that `executable --version` names (CopyQ says "CopyQ Clipboard Manager
// v6.4.0"), 0 when it gives none within a second. Asked once for each executable.
int programMajorVersion(const std::string& executable);

} // namespace platform
