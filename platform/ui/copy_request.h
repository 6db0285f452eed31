#pragma once
// Requests of a later copy of the program (restore, raise) wait in the message queue like any
// posted message and are carried out when the loop takes them, never from inside the toolkit's
// handlers: a window procedure is reached only through the loop.
#include "platform/types.h"
#include <functional>

namespace platform::ui {

// The layer's own message for a waiting request: a thread message (no window), lParam names
// the request. The program's procedures never see it.
constexpr UINT WM_COPYREQUEST = 0x0397;

enum class CopyRequest { openIcon, bringToTop };
using CopyAnswer = std::function<void(bool done)>;

// Queues a request for `window`; `answer` is called with the result once the loop has carried
// it out (or with false when the request is dropped).
void postCopyRequest(HWND window, CopyRequest request, CopyAnswer answer);
// Carries out the request a message names; false when the message is no such request.
bool dispatchCopyRequest(const MSG& msg);
// Carries out the requests waiting in the queue, leaving every other message where it is; the
// loop of a message box, which hands out no other message, calls it.
void answerWaitingCopyRequests();

} // namespace platform::ui
