#pragma once
// Message boxes shown as modal QMessageBox widgets.
namespace platform::qt {
// Installs the shower with platform::setMessageBoxBackend.
void installMessageBoxBackend();
// Brings the innermost open box to the front and activates it; false when none is open.
bool raiseOpenMessageBox();
} // namespace platform::qt
