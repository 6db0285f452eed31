#include "app/tooltips.h"

#include "app/picture_button_parts.h"
#include "generator/engines/random_source.h"
#include "generator/panel/batch_painting.h"
#include "platform/tooltip.h"
#include "shell/shell_state.h"

void describeTooltips(HWND window) {
    for (const PictureButtonPart& b : pictureButtonParts) {
        platform::setAreaTooltip(window, b.area, b.name);
    }
}

void describeGenerator(HWND window) {
    if (currentRandomSource() == RandomSource::classic) {
        platform::setAreaTooltip(window, passwordPanel, kClassicPanelTooltip);
    } else {
        platform::removeAreaTooltip(window, passwordPanel);
    }
}

void forgetTooltips(HWND window) {
    platform::removeAreaTooltips(window);
}

std::string copiedNote(uint32_t clearAfterSeconds) {
    if (clearAfterSeconds == 0) {
        return "Copied.";
    }
    return "Copied. The clipboard is cleared in " + std::to_string(clearAfterSeconds) +
           (clearAfterSeconds == 1 ? " second." : " seconds.");
}

void tellCopied(uint32_t clearAfterSeconds) {
    // Below the panel's lower left corner, over the options bar: the passwords stay in view.
    platform::showNote(mainWindow, static_cast<int16_t>(passwordPanel.left),
                       static_cast<int16_t>(passwordPanel.bottom), copiedNote(clearAfterSeconds),
                       kCopiedNoteMs);
}
