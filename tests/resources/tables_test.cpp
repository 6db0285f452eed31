// The menu, the accelerator table and the dialog templates, held against what the program
// and its users rely on: ids, texts byte for byte, rectangles, styles and order.
#include "resources/tables.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using K = MenuItemTemplate;

TEST(Menu, HasEveryItemInOrderWithItsIdAndText) {
    const struct {
        MenuItemTemplate::Kind kind;
        UINT id;
        std::string text;
    } expected[] = {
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
        {K::Command, 201, "&Password options(!)"},
    };
    const auto menu = resources::mainMenu();
    ASSERT_EQ(menu.size(), std::size(expected));
    for (std::size_t i = 0; i < menu.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(menu[i].kind, expected[i].kind);
        EXPECT_EQ(menu[i].id, expected[i].id);
        ASSERT_NE(menu[i].text, nullptr);
        EXPECT_EQ(menu[i].text, expected[i].text);
    }
}

TEST(Accelerators, AreTheSixPlainFunctionKeysAndNothingElse) {
    const std::pair<WORD, UINT> expected[] = {{VK_F1, 108}, {VK_F2, 101}, {VK_F4, 102},
                                              {VK_F5, 103}, {VK_F6, 104}, {VK_F7, 105}};
    const auto table = resources::acceleratorTable();
    ASSERT_EQ(table.size(), std::size(expected));
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].key, expected[i].first);
        EXPECT_EQ(table[i].command, expected[i].second);
        EXPECT_EQ(table[i].flags, FVIRTKEY | FNOINVERT);
        EXPECT_NE(table[i].key, VK_F3);
    }
}

struct Named {
    const char* name;
    const DialogTemplate& dialog;
};
const Named kDialogs[] = {
    {"CONFIG", resources::configDialog()},
    {"LAGRESOM", resources::saveAsDialog()},
    {"LISTBOX1", resources::openListDialog()},
    {"LISTBOX2", resources::deleteListDialog()},
    {"HELP", resources::helpDialog()},
    {"ABOUT", resources::aboutDialog()},
    {"VALGFRITT", resources::optionalReseedDialog()},
    {"STRENGTH", resources::strengthDialog()},
    {"PASSPHRASES", resources::passphrasesDialog()},
};

TEST(Dialogs, HaveTheirFrameCaptionFontSizeAndControlCount) {
    const DWORD profile = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    const DWORD captionless = WS_POPUP | DS_MODALFRAME | DS_SETFONT | DS_ABSALIGN;
    const struct {
        DWORD style;
        int16_t x, y, cx, cy;
        const char* caption;
        std::size_t controls;
    } expected[] = {
        {profile | WS_VISIBLE, 0, 0, 316, 219, "Quorrel - Password options", 37},
        {profile, 33, 56, 212, 102, "Quorrel - Save as", 6},
        {profile, 33, 56, 241, 146, "Quorrel - Open/Delete/Save", 6},
        {profile, 33, 56, 241, 146, "Quorrel - Open/Delete/Save", 6},
        {captionless, 0, 0, 160, 156, nullptr, 8},
        {captionless, 0, 0, 224, 90, nullptr, 4},
        {WS_POPUP | DS_MODALFRAME | DS_ABSALIGN, 69, 20, 224, 64, nullptr, 3},
        {profile, 0, 0, 280, 196, "Quorrel - Password strength", 11},
        {profile, 20, 20, 452, 130, "Quorrel - Passphrases", 9},
    };
    for (std::size_t i = 0; i < std::size(kDialogs); ++i) {
        SCOPED_TRACE(kDialogs[i].name);
        const DialogTemplate& d = kDialogs[i].dialog;
        EXPECT_EQ(d.style, expected[i].style);
        EXPECT_EQ(d.x, expected[i].x);
        EXPECT_EQ(d.y, expected[i].y);
        EXPECT_EQ(d.cx, expected[i].cx);
        EXPECT_EQ(d.cy, expected[i].cy);
        if (expected[i].caption == nullptr) {
            EXPECT_EQ(d.caption, nullptr);
        } else {
            ASSERT_NE(d.caption, nullptr);
            EXPECT_STREQ(d.caption, expected[i].caption);
        }
        EXPECT_STREQ(d.fontName, "System");
        EXPECT_EQ(d.fontPointSize, 8);
        EXPECT_EQ(d.items.size(), expected[i].controls);
    }
}

TEST(Dialogs, EveryControlLiesInsideItsDialogAndHasAClassAndText) {
    for (const Named& n : kDialogs) {
        for (const DialogItemTemplate& item : n.dialog.items) {
            SCOPED_TRACE(std::string(n.name) + " " + std::to_string(item.id));
            ASSERT_NE(item.className, nullptr);
            ASSERT_NE(item.text, nullptr);
            EXPECT_GE(item.x, 0);
            EXPECT_GE(item.y, 0);
            EXPECT_LE(item.x + item.cx, n.dialog.cx);
            EXPECT_LE(item.y + item.cy, n.dialog.cy);
        }
    }
}

std::vector<int16_t> ids(const DialogTemplate& d) {
    std::vector<int16_t> out;
    for (const auto& item : d.items) {
        out.push_back(item.id);
    }
    return out;
}

std::vector<std::string> texts(const DialogTemplate& d) {
    std::vector<std::string> out;
    for (const auto& item : d.items) {
        out.emplace_back(item.text);
    }
    return out;
}

TEST(ConfigDialog, HasThe37ControlsInTemplateOrderWithTheirTexts) {
    const DialogTemplate& d = resources::configDialog();
    const std::vector<int16_t> expectedIds{
        101, 102, 109, 114, 115, 116, 117, 118, 103, 104, 110, 105, 111, 106, 112, 107, 113, 108, 1,
        2,   -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  119};
    EXPECT_EQ(ids(d), expectedIds);
    const std::vector<std::string> expectedTexts{
        "",
        "Seperate, if checked.",
        "Unique, if checked.",
        "Random char. && Random lengths",
        "Random char. && Fixed lengths",
        "Use Password Mask",
        "After each 8.password",
        "After each password",
        "",
        "",
        "Unique consonants in one password",
        "",
        "Unique vowels in one password",
        "",
        "Unique digits in one password",
        "",
        "Unique 'other char.' in one password",
        "",
        "&OK",
        "&Not OK",
        "Password Length:",
        "Up to 25 characters.",
        " Way to create password ",
        "Seperate betw. cap. and small letters:",
        "Valid characters, if not Password Mask:",
        "Password Mask:",
        "C-Cons.,V-Vowel, D-Digits,O-Other char.",
        "Consonants:",
        "Vowels:",
        "Digits:",
        "Other char.:",
        " Way to choose characters, if Password Mask ",
        "",
        " Reset drawinglist (calling srand) ",
        "Only unique char. in one password:",
        "Valid characters, if Password Mask:",
        "Optional",
    };
    EXPECT_EQ(texts(d), expectedTexts);
}

struct Row {
    std::size_t index;
    int16_t id;
    const char* className;
    DWORD style;
    int16_t x, y, cx, cy;
};

void expectRows(const DialogTemplate& d, std::initializer_list<Row> rows) {
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        ASSERT_LT(r.index, d.items.size());
        const DialogItemTemplate& item = d.items[r.index];
        EXPECT_EQ(item.id, r.id);
        EXPECT_STREQ(item.className, r.className);
        EXPECT_EQ(item.style, r.style);
        EXPECT_EQ(item.x, r.x);
        EXPECT_EQ(item.y, r.y);
        EXPECT_EQ(item.cx, r.cx);
        EXPECT_EQ(item.cy, r.cy);
    }
}

TEST(ConfigDialog, EveryControlHasItsClassStyleAndRectangle) {
    const DWORD edit = WS_BORDER | WS_TABSTOP;
    const DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
    const DWORD radio = BS_AUTORADIOBUTTON | WS_GROUP;
    expectRows(resources::configDialog(),
               {
                   {0, 101, "EDIT", edit, 136, 8, 24, 12},
                   {1, 102, "BUTTON", check, 136, 28, 84, 10},
                   {2, 109, "BUTTON", check, 136, 44, 72, 10},
                   {3, 114, "BUTTON", radio, 16, 68, 120, 10},
                   {4, 115, "BUTTON", radio, 16, 80, 116, 10},
                   {5, 116, "BUTTON", radio, 16, 92, 116, 10},
                   {6, 117, "BUTTON", radio, 192, 68, 84, 10},
                   {7, 118, "BUTTON", radio, 192, 80, 80, 10},
                   {8, 103, "EDIT", edit | ES_AUTOHSCROLL, 140, 112, 168, 12},
                   {9, 104, "EDIT", edit | ES_AUTOHSCROLL | ES_UPPERCASE, 84, 136, 92, 12},
                   {10, 110, "BUTTON", check, 16, 168, 148, 10},
                   {11, 105, "EDIT", edit | ES_AUTOHSCROLL, 236, 164, 68, 12},
                   {12, 111, "BUTTON", check, 16, 180, 148, 10},
                   {13, 106, "EDIT", edit | ES_AUTOHSCROLL, 236, 176, 68, 12},
                   {14, 112, "BUTTON", check, 16, 192, 140, 10},
                   {15, 107, "EDIT", edit | ES_AUTOHSCROLL, 236, 188, 68, 12},
                   {16, 113, "BUTTON", check, 16, 204, 144, 10},
                   {17, 108, "EDIT", edit | ES_AUTOHSCROLL, 236, 200, 68, 12},
                   {18, 1, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 248, 8, 60, 14},
                   {19, 2, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 248, 28, 60, 14},
                   {20, -1, "STATIC", SS_LEFT, 8, 12, 60, 9},
                   {21, -1, "STATIC", SS_LEFT, 168, 12, 68, 10},
                   {22, -1, "BUTTON", BS_GROUPBOX | WS_GROUP, 8, 56, 168, 52},
                   {23, -1, "STATIC", SS_LEFT, 8, 28, 128, 8},
                   {24, -1, "STATIC", SS_LEFT, 8, 116, 132, 9},
                   {25, -1, "STATIC", SS_LEFT, 8, 140, 56, 9},
                   {26, -1, "STATIC", SS_LEFT, 184, 136, 128, 8},
                   {27, -1, "STATIC", SS_LEFT, 188, 168, 44, 9},
                   {28, -1, "STATIC", SS_LEFT, 188, 180, 44, 9},
                   {29, -1, "STATIC", SS_LEFT, 188, 192, 44, 9},
                   {30, -1, "STATIC", SS_LEFT, 188, 204, 44, 9},
                   {31, -1, "BUTTON", BS_GROUPBOX, 8, 156, 168, 60},
                   {32, -1, "STATIC", SS_BLACKFRAME, 184, 160, 124, 56},
                   {33, -1, "BUTTON", BS_GROUPBOX | WS_GROUP, 184, 56, 124, 52},
                   {34, -1, "STATIC", SS_LEFT, 8, 44, 124, 8},
                   {35, -1, "STATIC", SS_LEFT, 184, 148, 116, 9},
                   {36, 119, "BUTTON", radio, 192, 92, 80, 10},
               });
    // Every radio button starts its own group and is no tab stop; every edit and check box
    // is a tab stop.
    for (const auto& item : resources::configDialog().items) {
        if (item.id >= 114 && item.id <= 119) {
            EXPECT_EQ(item.style & (WS_GROUP | WS_TABSTOP), WS_GROUP) << item.id;
        }
        if ((item.id >= 101 && item.id <= 113)) {
            EXPECT_TRUE(item.style & WS_TABSTOP) << item.id;
        }
    }
}

TEST(ProfileDialogs, SaveAsHasItsSixControls) {
    const DWORD edit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    const DialogTemplate& d = resources::saveAsDialog();
    expectRows(d, {
                      {0, 101, "EDIT", edit, 64, 48, 142, 12},
                      {1, 1, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 58, 74, 54, 13},
                      {2, 2, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 118, 74, 54, 13},
                      {3, -1, "STATIC", SS_LEFT, 4, 52, 56, 9},
                      {4, -1, "STATIC", SS_BLACKFRAME, 136, 7, 64, 31},
                      {5, -1, "STATIC", SS_LEFT, 140, 10, 57, 24},
                  });
    EXPECT_EQ(texts(d),
              (std::vector<std::string>{"", "&OK", "&Not OK", "Password-profile:", "",
                                        "Type in name on password-profile to be saved."}));
}

TEST(ProfileDialogs, OpenAndDeleteListsDifferInSelectionLabelAndOrder) {
    const DWORD list = WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    const DWORD label = SS_LEFTNOWORDWRAP | WS_GROUP;
    const std::string help = "Choose password-\rprofile by clicking at a name and push OK.";
    const DialogTemplate& open = resources::openListDialog();
    const DialogTemplate& del = resources::deleteListDialog();
    expectRows(open, {
                         {0, 101, "LISTBOX", list, 10, 27, 137, 111},
                         {1, 1, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 175, 66, 54, 13},
                         {2, 2, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 175, 84, 54, 13},
                         {3, -1, "STATIC", SS_BLACKFRAME, 168, 7, 68, 41},
                         {4, -1, "STATIC", SS_LEFT, 172, 10, 60, 34},
                         {5, -1, "STATIC", label, 11, 14, 57, 8},
                     });
    expectRows(del, {
                        {0, 101, "LISTBOX", list | LBS_EXTENDEDSEL, 10, 27, 137, 111},
                        {1, 1, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 175, 66, 54, 13},
                        {2, 2, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 175, 84, 54, 13},
                        {3, -1, "STATIC", label, 11, 14, 61, 8},
                        {4, -1, "STATIC", SS_BLACKFRAME, 168, 7, 68, 41},
                        {5, -1, "STATIC", SS_LEFT, 172, 10, 60, 34},
                    });
    EXPECT_EQ(texts(open),
              (std::vector<std::string>{"", "&OK", "&Not OK", "", help, "Password-profiler"}));
    EXPECT_EQ(texts(del),
              (std::vector<std::string>{"", "&OK", "&Not OK", "Password-profiles", "", help}));
    EXPECT_EQ(help[16], '\r');
    for (const auto* d : {&open, &del}) {
        EXPECT_FALSE(d->items[0].style & LBS_SORT);
    }
}

TEST(HelpAboutDialogs, HaveTheirControlsTextsAndRectangles) {
    const DialogTemplate& help = resources::helpDialog();
    expectRows(help, {
                         {0, 1, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 140, 72, 14},
                         {1, 2, "STATIC", SS_BLACKFRAME | WS_DISABLED, 5, 4, 151, 132},
                         {2, -1, "STATIC", SS_CENTER, 48, 8, 72, 8},
                         {3, -1, "STATIC", SS_BLACKRECT, 48, 16, 72, 1},
                         {4, -1, "STATIC", SS_CENTER, 12, 20, 140, 56},
                         {5, -1, "STATIC", SS_BLACKRECT, 44, 84, 72, 1},
                         {6, -1, "STATIC", SS_CENTER, 12, 92, 136, 40},
                         {7, 3, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 84, 140, 72, 14},
                     });
    EXPECT_EQ(texts(help),
              (std::vector<std::string>{
                  "&Exit Help", "", "Quorrel", "",
                  "The Quorrel is a tool that helps creating passwords. Passwords is created by "
                  "password options and random drawings. Many ways to create password variants. "
                  "Standard MS-Windows functionality when opening/saving/deleting "
                  "password-profiles.",
                  "",
                  "Technical documentation\r\rTo reset the drawinglist the program calls 'srand' "
                  "with 'GetTickCount()'. Characters in password draws by calling 'rand'.",
                  "&User Manual"}));

    const DialogTemplate& about = resources::aboutDialog();
    expectRows(about, {
                          {0, -1, "STATIC", SS_ICON, 12, 64, 18, 20},
                          {1, 1, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 178, 4, 41, 14},
                          {2, -1, "STATIC", SS_LEFT, 40, 24, 128, 8},
                          {3, -1, "STATIC", SS_LEFT, 40, 32, 44, 8},
                      });
    EXPECT_EQ(texts(about), (std::vector<std::string>{"TARVELIN", "&OK", "Quorrel for MS-Windows",
                                                      "Version 3.1"}));
}

TEST(OptionalReseedDialog, HasItsButtonFrameAndText) {
    const DialogTemplate& d = resources::optionalReseedDialog();
    expectRows(d, {
                      {0, 1, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 4, 104, 56},
                      {1, 2, "STATIC", SS_BLACKFRAME | WS_DISABLED, 120, 4, 99, 56},
                      {2, -1, "STATIC", SS_CENTER, 124, 8, 92, 48},
                  });
    EXPECT_EQ(texts(d), (std::vector<std::string>{
                            "&Push for next password", "",
                            "The way to reset the drawinglist is OPTIONAL. The user decides the "
                            "timeintevall between every time the drawinglist is reset (calling "
                            "the srand())."}));
}
} // namespace
