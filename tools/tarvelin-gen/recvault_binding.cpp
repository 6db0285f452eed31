#include "tools/tarvelin-gen/recvault_binding.h"

#include "platform/message_box.h"
#include "recvault/import/recvault_import.h"
#include "shell/shell_state.h"

#include <cstring>
#include <string>

bool bindRecvaultForTool() {
    if (appCaption[0] == '\0') {
        std::strncpy(appCaption.data(), appCaptionText, appCaption.size() - 1);
    }
    if (rv::bindRecvault()) {
        return true;
    }
    const std::string text = "The library RECVAULT cannot be loaded: " + rv::bindFailure() + ".";
    MessageBox(0, text.c_str(), appCaption.data(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}
