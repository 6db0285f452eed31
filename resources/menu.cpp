// The menu "TARVELIN" and the accelerator table "ACCTABLE".
#include "resources/tables.h"
#include <array>

namespace {
using K = MenuItemTemplate;

// The items read "password-profil" with a space before the tab; the text after the tab is the
// key shown at the right of the item.
constexpr std::array<MenuItemTemplate, 15> kMainMenu{{
    {K::PopupBegin, 0, "&File"},
    {K::Command, 101, "&New password-profil \tF2"},
    {K::Separator, 0, ""},
    {K::Command, 102, "&Open password-profil \tF4"},
    {K::Command, 103, "&Save password-profil \tF5"},
    {K::Command, 104, "Save &as password-profil \tF6"},
    {K::Command, 105, "&Delete password-profil \tF7"},
    {K::Separator, 0, ""},
    {K::Command, 107, "&Exit Quorrel"},
    {K::Separator, 0, ""},
    {K::Command, 108, "&Help / User Manual\tF1"},
    {K::Separator, 0, ""},
    {K::Command, 109, "&About..."},
    {K::PopupEnd, 0, ""},
    // A command directly on the menu bar, not a pop-up.
    {K::Command, 201, "&Password options(!)"},
}};

// Plain function keys only; F3 and every other key have no entry.
constexpr BYTE kPlainKey = FVIRTKEY | FNOINVERT;
constexpr std::array<AcceleratorTemplate, 6> kAccelerators{{
    {kPlainKey, VK_F1, 108},
    {kPlainKey, VK_F2, 101},
    {kPlainKey, VK_F4, 102},
    {kPlainKey, VK_F5, 103},
    {kPlainKey, VK_F6, 104},
    {kPlainKey, VK_F7, 105},
}};
} // namespace

namespace resources {
std::span<const MenuItemTemplate> mainMenu() {
    return kMainMenu;
}
std::span<const AcceleratorTemplate> acceleratorTable() {
    return kAccelerators;
}
} // namespace resources
