#pragma once
// Message boxes shown as modal QMessageBox widgets.
namespace platform::qt {
// Installs the shower with platform::setMessageBoxBackend.
void installMessageBoxBackend();
} // namespace platform::qt
