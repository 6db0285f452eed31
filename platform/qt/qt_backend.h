#pragma once
// The Qt backend of the window manager and its installation.
#include "platform/types.h"
#include <QByteArray>
#include <functional>

namespace platform::qt {

// Installs the Qt backend and the message box backend (a QApplication must exist).
void installQtBackend();

// The link to the copy of the program that ran first: sends one request line and returns the
// answer line (empty when there is no such copy or it did not answer).
using PreviousCopyLink = std::function<QByteArray(const QByteArray& request)>;
void setPreviousCopyLink(PreviousCopyLink link);

} // namespace platform::qt
