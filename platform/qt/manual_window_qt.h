#pragma once
// Makes the manual window the program's own viewer of Write documents.
namespace platform::qt {
void installManualWindow();
} // namespace platform::qt
