#pragma once
// The program's own window for the user manual (under the Qt backend): a plain, read-only,
// scrollable view of a Write document's text with its headings, for desktops that have no
// program for Write documents. write.exe maps to it then (see exec.h).
#include <string>
#include <vector>

namespace platform {
// Shows the document at the host path, raising the window when it is open already; false, and
// nothing shown, when the document cannot be read.
bool showManualWindow(const std::string& hostPath);

// For tests: what the window shows (UTF-8), and closing it.
bool manualWindowOpen();
std::string manualWindowTitle();
std::string manualWindowText();
std::vector<std::string> manualWindowHeadings();
bool saveManualWindowImage(const char* pngPath);
void closeManualWindow();
} // namespace platform
