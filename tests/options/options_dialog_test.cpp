// The options dialog's comparison with the profile and its copy back, over plain values.
#include "generator/rules/password_profile.h"
#include "options/options_dialog.h"
#include "options/options_values_from_profile.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

PasswordProfile defaults() {
    resetToDefaultProfile();
    return passwordProfile;
}

struct DiffCase {
    const char* name;
    std::function<void(OptionsDialogValues&)> dialog;
    std::function<void(PasswordProfile&)> profile;
    bool differs;
};

TEST(OptionsDialogValues, DifferFromTheProfileByFlagsBoxesAndGroups) {
    const auto none = [](auto&) {};
    const DiffCase cases[] = {
        {"as loaded", none, none, false},
        {"a modify flag, text unchanged", [](auto& v) { v.modified[3] = true; }, none, true},
        {"a changed text without its flag", [](auto& v) { v.vowelsText = "AE"; }, none, false},
        {"separate box checked", [](auto& v) { v.separateChecked = true; }, none, true},
        {"class box unchecked", [](auto& v) { v.uniqueConsonantsChecked = false; }, none, true},
        {"field holding 2 never counts", [](auto& v) { v.separateChecked = true; },
         [](auto& p) { p.separateCase = 2; }, false},
        {"other radio of the create group", [](auto& v) { v.createChoice = 115; }, none, true},
        {"other radio of the reseed group", [](auto& v) { v.reseedChoice = 119; }, none, true},
        {"method outside 1 to 3 never counts", [](auto& v) { v.createChoice = 114; },
         [](auto& p) { p.createMethod = 7; }, false},
    };
    for (const DiffCase& c : cases) {
        PasswordProfile p = defaults();
        OptionsDialogValues v = optionsDialogValuesFromProfile(p);
        c.profile(p);
        c.dialog(v);
        EXPECT_EQ(optionsDiffer(v, p), c.differs) << c.name;
    }
}

TEST(OptionsDialogValues, StoreCopiesEveryFieldBack) {
    PasswordProfile p = defaults();
    OptionsDialogValues v = optionsDialogValuesFromProfile(p);
    v.lengthText = "07";
    v.separateChecked = true;
    v.uniqueAllChecked = true;
    v.uniqueConsonantsChecked = false;
    v.uniqueVowelsChecked = false;
    v.validCharsText = std::string(150, 'A');
    v.maskText = "CVCVCOD";
    v.consonantsText = "BCD";
    v.vowelsText = "AE";
    v.digitsText = "12";
    v.otherText = "#";
    v.createChoice = 115;
    v.reseedChoice = 119;
    storeOptions(v, p);
    EXPECT_EQ(p.passwordLength, 7);
    EXPECT_EQ(p.separateCase, 1);
    EXPECT_EQ(p.uniqueAll, 1);
    EXPECT_EQ(p.uniqueConsonants, 0);
    EXPECT_EQ(p.uniqueVowels, 0);
    EXPECT_EQ(std::string(p.validChars.data()), std::string(150, 'A'));
    EXPECT_STREQ(p.passwordMask.data(), "CVCVCOD");
    EXPECT_STREQ(p.consonants.data(), "BCD");
    EXPECT_STREQ(p.vowels.data(), "AE");
    EXPECT_STREQ(p.digits.data(), "12");
    EXPECT_STREQ(p.otherChars.data(), "#");
    EXPECT_EQ(p.createMethod, 2);
    EXPECT_EQ(p.reseedPolicy, 3);
}

TEST(OptionsDialogValues, StoreCutsTextsToTheirFields) {
    PasswordProfile p = defaults();
    OptionsDialogValues v = optionsDialogValuesFromProfile(p);
    v.digitsText = std::string(40, '1');
    v.maskText = std::string(30, 'C');
    storeOptions(v, p);
    EXPECT_EQ(std::string(p.digits.data()), std::string(10, '1'));
    EXPECT_EQ(std::string(p.passwordMask.data()), std::string(25, 'C'));
    EXPECT_EQ(p.digits.back(), '\0');
}

} // namespace
