// Text tokens in lParam: a token names its text only while its SendMessage runs, a text given
// as const is never written, and no other number is taken for a text.
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/resource.h"
#include "platform/test_hook.h"
#include "platform/window.h"
#include "tests/e2e/gui_driver.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// What a window procedure saw of lParam during a call.
struct Seen {
    const char* text;
    char* buffer;
};
std::vector<Seen> seen;
std::function<void(HWND, LPARAM)> during; // run inside the call, after looking

LRESULT lookingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 1) {
        seen.push_back({textFromParam(lParam), bufferFromParam(lParam)});
        if (during) {
            during(window, lParam);
        }
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class TextTokens : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        WNDCLASS wc{};
        wc.lpfnWndProc = lookingProc;
        wc.lpszClassName = "TOKENTEST";
        RegisterClass(&wc);
    }
    void SetUp() override {
        seen.clear();
        during = nullptr;
        window = CreateWindow("TOKENTEST", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
        ASSERT_NE(window, 0);
    }
    void TearDown() override {
        during = nullptr;
        DestroyWindow(window);
    }
    void look(LPARAM lParam) { SendMessage(window, WM_USER + 1, 0, lParam); }
    HWND window = 0;
};

TEST_F(TextTokens, ATokenNamesItsTextDuringItsCallOnly) {
    const char* text = "name";
    const LPARAM token = textParam(text);
    EXPECT_EQ(textFromParam(token), nullptr) << "not yet sent";
    look(token);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, text);
    EXPECT_EQ(textFromParam(token), nullptr) << "its call has returned";
    look(token); // a stale token, sent again
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].text, nullptr);
}

TEST_F(TextTokens, AConstTextIsForReadingAndABufferForWritingToo) {
    const char* text = "read me";
    char buffer[8] = {};
    look(textParam(text));
    look(textParam(buffer));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, text);
    EXPECT_EQ(seen[0].buffer, nullptr);
    EXPECT_EQ(seen[1].text, buffer);
    EXPECT_EQ(seen[1].buffer, buffer);
}

TEST_F(TextTokens, ATokenStaysGoodThroughCallsNestedInItsOwn) {
    const char* outer = "outer";
    const char* inner = "inner";
    LPARAM innerToken = 0;
    during = [&](HWND w, LPARAM lParam) {
        if (textFromParam(lParam) == outer) {
            innerToken = textParam(inner);
            SendMessage(w, WM_USER + 1, 0, innerToken);
            seen.push_back({textFromParam(lParam), nullptr}); // the outer one, after the inner
            seen.push_back({textFromParam(innerToken), nullptr});
        }
    };
    look(textParam(outer));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].text, outer);
    EXPECT_EQ(seen[1].text, inner);
    EXPECT_EQ(seen[2].text, outer);
    EXPECT_EQ(seen[3].text, nullptr) << "the inner call has returned";
}

TEST_F(TextTokens, NoOtherNumberIsTakenForAText) {
    // Tokens made and never sent are pushed out by later ones.
    const LPARAM unsent = textParam("never sent");
    for (int i = 0; i < 100; ++i) {
        look(textParam("later"));
    }
    seen.clear();
    const LPARAM posted = textParam("posted");
    PostMessage(window, WM_USER + 1, 0, posted);
    platform::processPendingMessages();
    for (LPARAM stray : {LPARAM{0}, LPARAM{1}, LPARAM{2}, LPARAM{100}, LPARAM{4096}, LPARAM{4097},
                         LPARAM{-1}, LPARAM{0x5C000000}, unsent + 1, unsent}) {
        look(stray);
    }
    ASSERT_EQ(seen.size(), 11u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].text, nullptr) << i;
        EXPECT_EQ(seen[i].buffer, nullptr) << i;
    }
}

// The controls refuse what is no text of the call, and write into no text given as const.
constexpr DialogItemTemplate items[] = {
    {101, "EDIT", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 4, 4, 100, 12, ""},
    {102, "LISTBOX", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 4, 20, 80, 60, ""},
};
constexpr DialogTemplate tokenDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                     0,
                                     0,
                                     120,
                                     90,
                                     "Tokens",
                                     "System",
                                     8,
                                     items};

BOOL plainDialog(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

TEST(TextTokenControls, StrayAndStaleTokensAreRefused) {
    gui::ensureGui();
    platform::registerDialog("TOKENS", tokenDialog);
    platform::setOpenedHook([](const platform::OpenedWindow& w) {
        const HWND d = w.window;
        ASSERT_EQ(SendDlgItemMessage(d, 101, WM_SETTEXT, 0, textParam("kept")), TRUE);
        const LPARAM stale = textParam("stale");
        SendDlgItemMessage(d, 102, LB_INSERTSTRING, static_cast<WPARAM>(-1), stale);
        for (LPARAM stray : {LPARAM{1}, LPARAM{17}, LPARAM{4096}, stale}) {
            SCOPED_TRACE(stray);
            EXPECT_EQ(SendDlgItemMessage(d, 101, WM_SETTEXT, 0, stray), FALSE);
            EXPECT_EQ(SendDlgItemMessage(d, 102, LB_INSERTSTRING, static_cast<WPARAM>(-1), stray),
                      LB_ERR);
            EXPECT_EQ(SendDlgItemMessage(d, 101, WM_GETTEXT, 10, stray), 0);
            EXPECT_EQ(SendDlgItemMessage(d, 102, LB_GETTEXT, 0, stray), LB_ERR);
        }
        EXPECT_EQ(gui::text(d, 101), "kept");
        EXPECT_EQ(SendDlgItemMessage(d, 102, LB_GETCOUNT, 0, 0), 1);
        // A text given as const is read, never written.
        const char constText[] = "constant";
        EXPECT_EQ(SendDlgItemMessage(d, 101, WM_GETTEXT, sizeof constText, textParam(constText)),
                  0);
        EXPECT_EQ(SendDlgItemMessage(d, 102, LB_GETTEXT, 0, textParam(constText)), LB_ERR);
        EXPECT_STREQ(constText, "constant");
        char buffer[16] = {};
        EXPECT_EQ(SendDlgItemMessage(d, 102, LB_GETTEXT, 0, textParam(buffer)), 5);
        EXPECT_STREQ(buffer, "stale");
        EndDialog(d, 1);
    });
    EXPECT_EQ(DialogBox(1, "TOKENS", 0, plainDialog), 1);
    platform::setOpenedHook({});
}

} // namespace
