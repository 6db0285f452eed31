#pragma once
// Helpers of the window manager's tests: a window procedure that records what it receives and
// can be told what to do, and a fixture that cleans up the windows a test made.
#include "platform/message.h"
#include "platform/window.h"
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace uitest {

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Received>& received() {
    static std::vector<Received> log;
    return log;
}

// Called before the default handling; returns true when it handled the message.
using Reaction = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
inline Reaction& reaction() {
    static Reaction r;
    return r;
}

inline LRESULT recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    received().push_back({window, message, wParam, lParam});
    LRESULT result = 0;
    if (reaction() && reaction()(window, message, wParam, lParam, &result))
        return result;
    return DefWindowProc(window, message, wParam, lParam);
}

// Registers a class of the recording procedure once per name.
inline void registerRecordingClass(const char* name, UINT style = 0, const char* menu = nullptr) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = recordingProc;
    wc.lpszMenuName = menu;
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

inline std::vector<UINT> messagesOf(UINT filter1, UINT filter2 = 0xFFFF) {
    std::vector<UINT> out;
    for (const Received& r : received())
        if (r.message == filter1 || r.message == filter2)
            out.push_back(r.message);
    return out;
}

inline int countOf(UINT message) {
    int n = 0;
    for (const Received& r : received())
        n += r.message == message;
    return n;
}

// Every test starts with an empty log and no reaction, and destroys what it made.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        received().clear();
        reaction() = nullptr;
    }
    void TearDown() override {
        reaction() = nullptr;
        for (HWND w : made_)
            DestroyWindow(w);
        platform::processPendingMessages();
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE) && msg.message != WM_QUIT) {
        }
        received().clear();
    }
    HWND make(const char* cls, DWORD style, int16_t x, int16_t y, int16_t w, int16_t h,
              HWND parent = 0, HMENU menu = 0) {
        const HWND made = CreateWindow(cls, "Test", style, x, y, w, h, parent, menu, 1, nullptr);
        if (made)
            made_.push_back(made);
        return made;
    }
    std::vector<HWND> made_;
};

} // namespace uitest
