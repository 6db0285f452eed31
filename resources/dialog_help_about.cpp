// The captionless dialogs "HELP", "ABOUT" and "VALGFRITT"; they are placed when they open.
#include "resources/control_styles.h"
#include "resources/tables.h"
#include <array>

namespace {
using namespace resources::style;

constexpr DWORD kCaptionlessStyle = WS_POPUP | DS_MODALFRAME | DS_SETFONT | DS_ABSALIGN;

constexpr std::array<DialogItemTemplate, 8> kHelpItems{{
    // id, class, style, x, y, width, height, text
    {1, "BUTTON", kDefaultButton, 4, 140, 72, 14, "&Exit Help"},
    // A frame around the text area; id 2 sends no command, so Esc closes nothing here.
    {2, "STATIC", kBlackFrame | WS_DISABLED, 5, 4, 151, 132, ""},
    {-1, "STATIC", kCentredText, 48, 8, 72, 8, "Quorrel"},
    {-1, "STATIC", kBlackRule, 48, 16, 72, 1, ""},
    {-1, "STATIC", kCentredText, 12, 20, 140, 56,
     "The Quorrel is a tool that helps creating passwords. Passwords is created by password "
     "options and random drawings. Many ways to create password variants. Standard MS-Windows "
     "functionality when opening/saving/deleting password-profiles."},
    {-1, "STATIC", kBlackRule, 44, 84, 72, 1, ""},
    // Two carriage returns leave a blank line after the heading.
    {-1, "STATIC", kCentredText, 12, 92, 136, 40,
     "Technical documentation\r\rTo reset the drawinglist the program calls 'srand' with "
     "'GetTickCount()'. Characters in password draws by calling 'rand'."},
    {3, "BUTTON", kButton, 84, 140, 72, 14, "&User Manual"},
}};

constexpr std::array<DialogItemTemplate, 4> kAboutItems{{
    {-1, "STATIC", SS_ICON, 12, 64, 18, 20, "TARVELIN"},
    {1, "BUTTON", kDefaultButton, 178, 4, 41, 14, "&OK"},
    {-1, "STATIC", kText, 40, 24, 128, 8, "Quorrel for MS-Windows"},
    {-1, "STATIC", kText, 40, 32, 44, 8, "Version 3.1"},
}};

constexpr std::array<DialogItemTemplate, 3> kReseedItems{{
    {1, "BUTTON", kDefaultButton, 4, 4, 104, 56, "&Push for next password"},
    {2, "STATIC", kBlackFrame | WS_DISABLED, 120, 4, 99, 56, ""},
    {-1, "STATIC", kCentredText, 124, 8, 92, 48,
     "The way to reset the drawinglist is OPTIONAL. The user decides the timeintevall between "
     "every time the drawinglist is reset (calling the srand())."},
}};

constexpr DialogTemplate kHelp{kCaptionlessStyle, 0, 0, 160, 156, nullptr, "System", 8, kHelpItems};
// Wide and tall enough for the four controls: the button ends at x 219, the icon at y 84.
constexpr DialogTemplate kAbout{kCaptionlessStyle, 0,        0, 224,        90,
                                nullptr,           "System", 8, kAboutItems};
// The position (69, 20) is replaced when the dialog opens: top edge, centred across.
constexpr DialogTemplate kReseed{
    WS_POPUP | DS_MODALFRAME | DS_ABSALIGN, 69, 20, 224, 64, nullptr, "System", 8, kReseedItems};
} // namespace

namespace resources {
const DialogTemplate& helpDialog() {
    return kHelp;
}
const DialogTemplate& aboutDialog() {
    return kAbout;
}
const DialogTemplate& optionalReseedDialog() {
    return kReseed;
}
} // namespace resources
