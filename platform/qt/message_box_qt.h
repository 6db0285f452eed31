#pragma once
// Message boxes shown as modal QMessageBox widgets.
#include "platform/types.h"
#include <QMessageBox>
#include <QPointer>
#include <string>
#include <vector>

namespace platform::qt {
// Installs the shower with platform::setMessageBoxBackend.
void installMessageBoxBackend();
// Brings the innermost open box to the front and activates it; false when none is open.
bool raiseOpenMessageBox();

// The boxes open now, the innermost last, with the texts and flags they were asked with.
struct OpenBox {
    QPointer<QMessageBox> box;
    std::string text;
    std::string caption;
    UINT flags;
};
std::vector<OpenBox>& openBoxes();
// The toolkit's button for a button id (IDOK, IDCANCEL, IDYES, IDNO); NoButton for another.
QMessageBox::StandardButton standardOf(int16_t id);
} // namespace platform::qt
