// The Windows 3.1 colour scheme of the dialogs.
#include "platform/qt/dialog_palette.h"
#include <QWidget>

namespace platform::qt {
namespace {

struct RoleColour {
    QPalette::ColorRole role;
    QColor colour;
};

const QColor white(255, 255, 255);
const QColor black(0, 0, 0);
const QColor buttonFace(192, 192, 192);
const QColor buttonShadow(128, 128, 128);
const QColor highlight(0, 0, 128);
const QColor grayText(128, 128, 128);

} // namespace

QPalette dialogPalette() {
    const RoleColour enabled[] = {
        {QPalette::Window, white},        {QPalette::WindowText, black},
        {QPalette::Base, white},          {QPalette::AlternateBase, white},
        {QPalette::Text, black},          {QPalette::PlaceholderText, grayText},
        {QPalette::Button, buttonFace},   {QPalette::ButtonText, black},
        {QPalette::BrightText, white},    {QPalette::Light, white},
        {QPalette::Midlight, buttonFace}, {QPalette::Mid, buttonShadow},
        {QPalette::Dark, buttonShadow},   {QPalette::Shadow, black},
        {QPalette::Highlight, highlight}, {QPalette::HighlightedText, white},
        {QPalette::Link, highlight},      {QPalette::LinkVisited, highlight},
        {QPalette::ToolTipBase, white},   {QPalette::ToolTipText, black},
    };
    QPalette palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const RoleColour& rc : enabled) {
            palette.setColor(group, rc.role, rc.colour);
        }
    }
    for (const RoleColour& rc : enabled) {
        palette.setColor(QPalette::Disabled, rc.role, rc.colour);
    }
    // Disabled controls show their text in grey.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, grayText);
    }
    return palette;
}

void pinDialogColours(QWidget* frame) {
    if (frame) {
        frame->setPalette(dialogPalette());
    }
}

} // namespace platform::qt
