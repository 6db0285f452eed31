#pragma once
// The state of the core areas that their test hooks (platform/test_hooks.cpp) set: the test's
// message box handler, the viewer and the wait for the desktop's answer, the file layer in use,
// and the count of random bytes given.
#include "platform/file.h"
#include "platform/message_box.h"
#include <atomic>
#include <mutex>
#include <string>

namespace platform {
extern std::mutex boxMutex;
extern MessageBoxHandler testHandler; // answers before the GUI backend when set

extern std::mutex viewerMutex;
extern std::string viewerSetting; // the viewer program set, before the desktop's
extern std::atomic<int> mimeAnswerMs;

extern FileLayer systemLayer;
extern FileLayer* activeLayer;

extern unsigned long long randomBytesGiven;
} // namespace platform
