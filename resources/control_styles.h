#pragma once
// The control styles the dialog templates share. WS_CHILD | WS_VISIBLE are implied for every
// item of a template.
#include "platform/types.h"

namespace resources::style {
constexpr DWORD kDefaultButton = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kCheckBox = BS_AUTOCHECKBOX | WS_TABSTOP;
// Each radio button starts a group of its own; the dialog procedures keep the groups.
constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_GROUP;
constexpr DWORD kEdit = ES_LEFT | WS_BORDER | WS_TABSTOP;
constexpr DWORD kText = SS_LEFT;
constexpr DWORD kCentredText = SS_CENTER;
constexpr DWORD kGroupBox = BS_GROUPBOX;
constexpr DWORD kBlackFrame = SS_BLACKFRAME;
constexpr DWORD kBlackRule = SS_BLACKRECT;
constexpr DWORD kListBox = WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
} // namespace resources::style
