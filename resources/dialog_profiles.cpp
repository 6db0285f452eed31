// The profile dialogs: "LAGRESOM" (Save as), "LISTBOX1" (Open) and "LISTBOX2" (Delete).
#include "resources/control_styles.h"
#include "resources/tables.h"
#include <array>

namespace {
using namespace resources::style;

constexpr DWORD kProfileDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

constexpr std::array<DialogItemTemplate, 6> kSaveAsItems{{
    // id, class, style, x, y, width, height, text
    {101, "EDIT", kEdit | ES_AUTOHSCROLL, 64, 48, 142, 12, ""},
    {1, "BUTTON", kDefaultButton, 58, 74, 54, 13, "&OK"},
    {2, "BUTTON", kButton, 118, 74, 54, 13, "&Not OK"},
    {-1, "STATIC", kText, 4, 52, 56, 9, "Password-profile:"},
    {-1, "STATIC", kBlackFrame, 136, 7, 64, 31, ""},
    {-1, "STATIC", kText, 140, 10, 57, 24, "Type in name on password-profile to be saved."},
}};

// The help text holds one carriage return (byte 13) after "password-".
constexpr const char* kListHelp = "Choose password-\rprofile by clicking at a name and push OK.";

// LISTBOX1 allows one selected name; its group label comes after the frame and the help text.
constexpr std::array<DialogItemTemplate, 6> kOpenItems{{
    {101, "LISTBOX", kListBox, 10, 27, 137, 111, ""},
    {1, "BUTTON", kDefaultButton, 175, 66, 54, 13, "&OK"},
    {2, "BUTTON", kButton, 175, 84, 54, 13, "&Not OK"},
    {-1, "STATIC", kBlackFrame, 168, 7, 68, 41, ""},
    {-1, "STATIC", kText, 172, 10, 60, 34, kListHelp},
    {-1, "STATIC", SS_LEFTNOWORDWRAP | WS_GROUP, 11, 14, 57, 8, "Password-profiler"},
}};

// LISTBOX2 allows any number of selected names; its group label comes before the frame.
constexpr std::array<DialogItemTemplate, 6> kDeleteItems{{
    {101, "LISTBOX", kListBox | LBS_EXTENDEDSEL, 10, 27, 137, 111, ""},
    {1, "BUTTON", kDefaultButton, 175, 66, 54, 13, "&OK"},
    {2, "BUTTON", kButton, 175, 84, 54, 13, "&Not OK"},
    {-1, "STATIC", SS_LEFTNOWORDWRAP | WS_GROUP, 11, 14, 61, 8, "Password-profiles"},
    {-1, "STATIC", kBlackFrame, 168, 7, 68, 41, ""},
    {-1, "STATIC", kText, 172, 10, 60, 34, kListHelp},
}};

constexpr DialogTemplate kSaveAs{kProfileDialogStyle, 33,       56, 212,         102,
                                 "Quorrel - Save as", "System", 8,  kSaveAsItems};
// The list procedure replaces the caption when the dialog opens.
constexpr DialogTemplate kOpenList{kProfileDialogStyle,          33,       56, 241,       146,
                                   "Quorrel - Open/Delete/Save", "System", 8,  kOpenItems};
constexpr DialogTemplate kDeleteList{kProfileDialogStyle,          33,       56, 241,         146,
                                     "Quorrel - Open/Delete/Save", "System", 8,  kDeleteItems};
} // namespace

namespace resources {
const DialogTemplate& saveAsDialog() {
    return kSaveAs;
}
const DialogTemplate& openListDialog() {
    return kOpenList;
}
const DialogTemplate& deleteListDialog() {
    return kDeleteList;
}
} // namespace resources
