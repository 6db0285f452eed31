// The program's own dialog "PASSPHRASES": eight passphrases in a list, the number of their
// words, and the buttons New, Copy and Close. The list is wide enough for ten of the widest
// words and tall enough for eight lines.
#include "resources/control_styles.h"
#include "resources/tables.h"
#include <array>

namespace {
using namespace resources::style;

constexpr std::array<DialogItemTemplate, 9> kPassphrasesItems{{
    // id, class, style, x, y, width, height, text
    {-1, "STATIC", kText, 8, 6, 80, 8, "&Passphrases:"},
    {101, "LISTBOX", kListBox, 8, 16, 436, 72, ""},
    {-1, "STATIC", kText, 8, 98, 30, 8, "&Words:"},
    {102, "EDIT", kEdit, 40, 96, 18, 12, ""},
    {-1, "STATIC", kText, 62, 98, 40, 8, "(3 to 10)"},
    // New is the default: Enter in the words field draws passphrases of that many words.
    {103, "BUTTON", kDefaultButton, 282, 95, 50, 14, "&New"},
    {104, "BUTTON", kButton, 338, 95, 50, 14, "&Copy"},
    {2, "BUTTON", kButton, 394, 95, 50, 14, "C&lose"},
    {-1, "STATIC", kText, 8, 116, 436, 8,
     "Words of the EFF large word list (www.eff.org/dice), under CC BY 3.0."},
}};

constexpr DialogTemplate kPassphrases{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                      20,
                                      20,
                                      452,
                                      130,
                                      "Quorrel - Passphrases",
                                      "System",
                                      8,
                                      kPassphrasesItems};
} // namespace

namespace resources {
const DialogTemplate& passphrasesDialog() {
    return kPassphrases;
}
} // namespace resources
