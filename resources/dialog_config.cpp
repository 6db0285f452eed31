// The options dialog "CONFIG": 37 controls in template order.
#include "resources/control_styles.h"
#include "resources/tables.h"
#include <array>

namespace {
using namespace resources::style;

// Rectangles are x, y, width, height in dialog units. "&&" shows as a single ampersand.
constexpr std::array<DialogItemTemplate, 37> kItems{{
    // id, class, style, x, y, width, height, text
    {101, "EDIT", kEdit, 136, 8, 24, 12, ""},
    {102, "BUTTON", kCheckBox, 136, 28, 84, 10, "Seperate, if checked."},
    {109, "BUTTON", kCheckBox, 136, 44, 72, 10, "Unique, if checked."},
    {114, "BUTTON", kRadio, 16, 68, 120, 10, "Random char. && Random lengths"},
    {115, "BUTTON", kRadio, 16, 80, 116, 10, "Random char. && Fixed lengths"},
    {116, "BUTTON", kRadio, 16, 92, 116, 10, "Use Password Mask"},
    {117, "BUTTON", kRadio, 192, 68, 84, 10, "After each 8.password"},
    {118, "BUTTON", kRadio, 192, 80, 80, 10, "After each password"},
    {103, "EDIT", kEdit | ES_AUTOHSCROLL, 140, 112, 168, 12, ""},
    {104, "EDIT", kEdit | ES_AUTOHSCROLL | ES_UPPERCASE, 84, 136, 92, 12, ""},
    {110, "BUTTON", kCheckBox, 16, 168, 148, 10, "Unique consonants in one password"},
    {105, "EDIT", kEdit | ES_AUTOHSCROLL, 236, 164, 68, 12, ""},
    {111, "BUTTON", kCheckBox, 16, 180, 148, 10, "Unique vowels in one password"},
    {106, "EDIT", kEdit | ES_AUTOHSCROLL, 236, 176, 68, 12, ""},
    {112, "BUTTON", kCheckBox, 16, 192, 140, 10, "Unique digits in one password"},
    {107, "EDIT", kEdit | ES_AUTOHSCROLL, 236, 188, 68, 12, ""},
    {113, "BUTTON", kCheckBox, 16, 204, 144, 10, "Unique 'other char.' in one password"},
    {108, "EDIT", kEdit | ES_AUTOHSCROLL, 236, 200, 68, 12, ""},
    {1, "BUTTON", kDefaultButton, 248, 8, 60, 14, "&OK"},
    {2, "BUTTON", kButton, 248, 28, 60, 14, "&Not OK"},
    {-1, "STATIC", kText, 8, 12, 60, 9, "Password Length:"},
    {-1, "STATIC", kText, 168, 12, 68, 10, "Up to 25 characters."},
    {-1, "BUTTON", kGroupBox | WS_GROUP, 8, 56, 168, 52, " Way to create password "},
    {-1, "STATIC", kText, 8, 28, 128, 8, "Seperate betw. cap. and small letters:"},
    {-1, "STATIC", kText, 8, 116, 132, 9, "Valid characters, if not Password Mask:"},
    {-1, "STATIC", kText, 8, 140, 56, 9, "Password Mask:"},
    {-1, "STATIC", kText, 184, 136, 128, 8, "C-Cons.,V-Vowel, D-Digits,O-Other char."},
    {-1, "STATIC", kText, 188, 168, 44, 9, "Consonants:"},
    {-1, "STATIC", kText, 188, 180, 44, 9, "Vowels:"},
    {-1, "STATIC", kText, 188, 192, 44, 9, "Digits:"},
    {-1, "STATIC", kText, 188, 204, 44, 9, "Other char.:"},
    {-1, "BUTTON", kGroupBox, 8, 156, 168, 60, " Way to choose characters, if Password Mask "},
    {-1, "STATIC", kBlackFrame, 184, 160, 124, 56, ""},
    {-1, "BUTTON", kGroupBox | WS_GROUP, 184, 56, 124, 52, " Reset drawinglist (calling srand) "},
    {-1, "STATIC", kText, 8, 44, 124, 8, "Only unique char. in one password:"},
    {-1, "STATIC", kText, 184, 148, 116, 9, "Valid characters, if Password Mask:"},
    {119, "BUTTON", kRadio, 192, 92, 80, 10, "Optional"},
}};

constexpr DialogTemplate kConfig{WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                 0,
                                 0,
                                 316,
                                 219,
                                 "Quorrel - Password options",
                                 "System",
                                 8,
                                 kItems};
} // namespace

namespace resources {
const DialogTemplate& configDialog() {
    return kConfig;
}
} // namespace resources
