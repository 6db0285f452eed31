#include "generator/rules/default_pools.h"
#include "generator/rules/password_profile.h"
#include "options/option_messages.h"
#include "options/option_rules.h"
#include "options/options_values_from_profile.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {
namespace msg = option_messages;
using Edit = std::function<void(OptionsDialogValues&)>;

OptionsDialogValues defaults() {
    resetToDefaultProfile();
    return optionsDialogValuesFromProfile(passwordProfile);
}

// "Random char." with a fixed length, the given valid characters and every box off.
Edit randomFixed(std::string length, std::string valid) {
    return [=](OptionsDialogValues& v) {
        v.createChoice = 115;
        v.lengthText = length;
        v.validCharsText = valid;
        v.uniqueConsonantsChecked = v.uniqueVowelsChecked = false;
    };
}

Edit uniqueMask(std::string mask, std::string consonants) {
    return [=](OptionsDialogValues& v) {
        v.uniqueAllChecked = true;
        v.uniqueClassesEnabled = false;
        v.uniqueConsonantsChecked = v.uniqueVowelsChecked = false;
        v.maskText = mask;
        v.lengthText = std::to_string(mask.size());
        v.consonantsText = consonants;
    };
}

struct RuleCase {
    const char* name;
    Edit edit;
    std::optional<std::string_view> expected;
};

class ValidateOptionsTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ValidateOptionsTest, FirstFailingRuleDecides) {
    OptionsDialogValues v = defaults();
    GetParam().edit(v);
    EXPECT_EQ(validateOptions(v), GetParam().expected);
}

Edit length(std::string text) {
    return [=](OptionsDialogValues& v) {
        v.lengthText = text;
        v.createChoice = 115;
    };
}

const RuleCase kCases[] = {
    {"Defaults", [](OptionsDialogValues&) {}, std::nullopt},
    // Rule 1.
    {"LengthEmpty", length(""), msg::lengthRange},
    {"LengthZero", length("0"), msg::lengthRange},
    {"Length26", length("26"), msg::lengthRange},
    {"Length99", length("99"), msg::lengthRange},
    {"Length7a", length("7a"), msg::lengthRange},
    {"LengthA7", length("a7"), msg::lengthRange},
    {"LengthMinus1", length("-1"), msg::lengthRange},
    {"LengthPlus5", length("+5"), msg::lengthRange},
    {"LengthSpace", length(" 5"), msg::lengthRange},
    {"Length07", length("07"), std::nullopt},
    {"Length25", length("25"), std::nullopt},
    {"Length1", length("1"), std::nullopt},
    // Only two characters of the field are read.
    {"LengthReadAsTwo", length("123"), std::nullopt},
    // Rules 2 and 3.
    {"SmallLetterWithoutSeparate", [](auto& v) { v.validCharsText = "ABCabc"; },
     msg::smallLetterWithoutSeparate},
    {"SmallLetterWithSeparate",
     [](auto& v) {
         v.validCharsText = "ABCabc";
         v.separateChecked = true;
     },
     std::nullopt},
    {"InvalidWinsOverSmallLetter", [](auto& v) { v.validCharsText = "abc^"; },
     msg::invalidValidChars},
    {"SpaceAndPoundAreValid", [](auto& v) { v.validCharsText = "A \xA3"; }, std::nullopt},
    {"UnderscoreInValid", [](auto& v) { v.validCharsText = "A_"; }, msg::invalidValidChars},
    {"TildeInValidEvenSeparate",
     [](auto& v) {
         v.validCharsText = "a~";
         v.separateChecked = true;
     },
     msg::invalidValidChars},
    // Rule 4, whatever the way of creating passwords.
    {"MaskLetterX",
     [](auto& v) {
         v.maskText = "CVDX";
         v.createChoice = 114;
     },
     msg::invalidMask},
    {"MaskSmallLetter", [](auto& v) { v.maskText = "cvcvcod"; }, msg::invalidMask},
    // Rules 5 to 8.
    {"VowelInConsonants", [](auto& v) { v.consonantsText = "BCA"; }, msg::invalidConsonants},
    {"SmallConsonants", [](auto& v) { v.consonantsText = "bcd"; }, msg::smallLetterWithoutSeparate},
    {"SmallConsonantsSeparate",
     [](auto& v) {
         v.consonantsText = "bcd";
         v.separateChecked = true;
     },
     std::nullopt},
    {"ConsonantInVowels", [](auto& v) { v.vowelsText = "AB"; }, msg::invalidVowels},
    {"SmallVowels", [](auto& v) { v.vowelsText = "ae"; }, msg::smallLetterWithoutSeparate},
    // Rules 9 and 10.
    {"LetterInDigits", [](auto& v) { v.digitsText = "12a"; }, msg::invalidDigits},
    {"LettersInOther",
     [](auto& v) {
         v.otherText = "ab";
         v.separateChecked = true;
     },
     msg::invalidOther},
    {"CircumflexInOther", [](auto& v) { v.otherText = "^"; }, msg::invalidOther},
    // Rules 11 and 12 apply under the mask only.
    {"MaskEmpty", [](auto& v) { v.maskText = ""; }, msg::emptyMask},
    {"MaskEmptyWithoutMask",
     [](auto& v) {
         v.maskText = "";
         v.createChoice = 114;
     },
     std::nullopt},
    {"MaskLengthDiffers",
     [](auto& v) {
         v.maskText = "CVCV";
         v.lengthText = "5";
     },
     msg::maskLengthMismatch},
    // Rule 13.
    {"UniqueEnough", randomFixed("5", "ABCDE"), std::nullopt},
    {"UniqueTooFew",
     [](auto& v) {
         randomFixed("5", "ABCD")(v);
         v.uniqueAllChecked = true;
     },
     msg::tooFewForUnique},
    {"UniqueRepeated",
     [](auto& v) {
         randomFixed("5", "ABCDA")(v);
         v.uniqueAllChecked = true;
     },
     msg::repeatedForUnique},
    {"UniqueEmptyIsTooFew",
     [](auto& v) {
         randomFixed("5", "")(v);
         v.uniqueAllChecked = true;
     },
     msg::tooFewForUnique},
    // Rules 14 and 15.
    {"MaskCapacityTooFew", uniqueMask("CCCV", "BC"), msg::tooFewForMask},
    {"MaskCapacityEqualPasses", uniqueMask("CCCV", "BCD"), std::nullopt},
    {"MaskRepeatedConsonant", uniqueMask("CCCV", "BCB"), msg::repeatedForUnique},
    {"MaskEmptyConsonants", uniqueMask("CCCV", ""), msg::tooFewForMask},
    // Under the mask the valid characters only count for their repeats.
    {"MaskIgnoresValidCount",
     [](auto& v) {
         uniqueMask("CV", "BC")(v);
         v.validCharsText = "A";
     },
     std::nullopt},
    // ...but a repeat in them is still refused, before any class is looked at.
    {"MaskRepeatedValidChars",
     [](auto& v) {
         uniqueMask("CV", "B")(v);
         v.validCharsText = "AA";
     },
     msg::repeatedForUnique},
    // Rule 14 runs over every class before rule 15 looks at any.
    {"RepeatBeforeCapacity",
     [](auto& v) {
         uniqueMask("CCCV", "B")(v);
         v.digitsText = "11";
     },
     msg::repeatedForUnique},
    // Rules 16 to 19.
    {"ClassBoxWithoutMaskNotChecked",
     [](auto& v) {
         randomFixed("7", "ABC")(v);
         v.uniqueConsonantsChecked = true;
         v.consonantsText = "BB";
     },
     std::nullopt},
    {"ConsonantBoxRepeat", [](auto& v) { v.consonantsText = "BCB"; }, msg::repeatedForUnique},
    {"ConsonantBoxTooFew", [](auto& v) { v.consonantsText = "BC"; }, msg::tooFewForMask},
    {"VowelBoxTooFew", [](auto& v) { v.vowelsText = "A"; }, msg::tooFewForMask},
    {"DigitBoxRepeat",
     [](auto& v) {
         v.uniqueDigitsChecked = true;
         v.digitsText = "1231";
     },
     msg::repeatedForUnique},
    {"OtherBoxEmpty",
     [](auto& v) {
         v.uniqueOtherChecked = true;
         v.otherText = "";
     },
     msg::tooFewForMask},
    {"DigitBoxOffAllowsRepeats", [](auto& v) { v.digitsText = "11"; }, std::nullopt},
    // The rules' order: an earlier rule's message wins.
    {"LengthBeforeCharacters",
     [](auto& v) {
         v.lengthText = "0";
         v.digitsText = "x";
     },
     msg::lengthRange},
    {"ValidBeforeMask",
     [](auto& v) {
         v.validCharsText = "^";
         v.maskText = "Q";
     },
     msg::invalidValidChars},
    {"MaskLettersBeforeConsonants",
     [](auto& v) {
         v.maskText = "Q";
         v.consonantsText = "A";
     },
     msg::invalidMask},
    {"DigitsBeforeOther",
     [](auto& v) {
         v.digitsText = "x";
         v.otherText = "x";
     },
     msg::invalidDigits},
    {"OtherBeforeMaskLength",
     [](auto& v) {
         v.otherText = "x";
         v.lengthText = "3";
     },
     msg::invalidOther},
    {"MaskLengthBeforeUnique",
     [](auto& v) {
         v.lengthText = "3";
         v.consonantsText = "B";
     },
     msg::maskLengthMismatch},
    {"ConsonantsBeforeVowels",
     [](auto& v) {
         v.consonantsText = "BCB";
         v.vowelsText = "A";
     },
     msg::repeatedForUnique},
};

INSTANTIATE_TEST_SUITE_P(Table, ValidateOptionsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OptionChecks, AllCharsInAndRepeats) {
    EXPECT_EQ(allCharsIn("", "ABC"), 1);
    EXPECT_EQ(allCharsIn("CAB", "ABC"), 1);
    EXPECT_EQ(allCharsIn("a", "ABC"), 0); // bytes, not letters
    EXPECT_EQ(allCharsIn("\xA3", poolOther), 1);
    EXPECT_EQ(hasRepeatedChar(""), 0);
    EXPECT_EQ(hasRepeatedChar("aA"), 0);
    EXPECT_EQ(hasRepeatedChar("\xA3x\xA3"), 1);
}

TEST(OptionChecks, ClassifyChars) {
    EXPECT_EQ(classifyChars("BCD", poolConsonantsUpper, poolConsonantsMixed, false), 1);
    EXPECT_EQ(classifyChars("bCD", poolConsonantsUpper, poolConsonantsMixed, false), 2);
    EXPECT_EQ(classifyChars("bA", poolConsonantsUpper, poolConsonantsMixed, false), 0);
    EXPECT_EQ(classifyChars("bcd", poolConsonantsUpper, poolConsonantsMixed, true), 1);
    EXPECT_EQ(classifyChars("bcA", poolConsonantsUpper, poolConsonantsMixed, true), 0);
}

TEST(OptionChecks, NumberFieldAndItemText) {
    OptionsDialogValues v;
    v.lengthText = "";
    EXPECT_EQ(checkNumberField(v, option_ids::length, 1, 25, true, 2), 0);
    EXPECT_EQ(checkNumberField(v, option_ids::length, 0, 25, false, 2), 1); // empty is 0
    v.lengthText = "99999999999999999999";
    EXPECT_EQ(checkNumberField(v, option_ids::length, 1, 25, true, 20), 0); // no wrap into range
    EXPECT_EQ(getItemText(v, option_ids::length, 2), "99");
    v.otherText = "!@#";
    EXPECT_EQ(getItemText(v, option_ids::otherChars, 25), "!@#");
    EXPECT_EQ(getItemText(v, 102, 25), "");
}

TEST(OptionChecks, CapacityChecksReturnOneForRefusal) {
    OptionsDialogValues v = defaults();
    std::string_view message;
    v.consonantsText = "BC";
    EXPECT_EQ(checkMaskCapacity(v, option_ids::consonants, 50, &message), 1);
    EXPECT_EQ(message, msg::tooFewForMask);
    EXPECT_EQ(checkUniqueCapacity(v, option_ids::consonants, 50), 0); // under the mask: no count
    v.consonantsText = "BCD";
    EXPECT_EQ(checkMaskCapacity(v, option_ids::consonants, 50), 0);
    // "O" stands for any id other than the consonant, vowel and digit fields.
    v.maskText = "OO";
    v.otherText = "!";
    EXPECT_EQ(checkMaskCapacity(v, option_ids::otherChars, 25), 1);
    // Only exact capitals in the mask count.
    v.maskText = "oo";
    EXPECT_EQ(checkMaskCapacity(v, option_ids::otherChars, 25), 0);
}

TEST(OptionsValuesFromProfile, FollowsTheProfile) {
    OptionsDialogValues v = defaults();
    EXPECT_EQ(v.lengthText, "7");
    EXPECT_EQ(v.createChoice, 116);
    EXPECT_EQ(v.reseedChoice, 117);
    EXPECT_TRUE(v.uniqueConsonantsChecked);
    EXPECT_TRUE(v.uniqueVowelsChecked);
    EXPECT_TRUE(v.uniqueClassesEnabled);
    EXPECT_EQ(v.otherText, "!@#$%&/()=?+-\xA3 <>*,.;:");

    passwordProfile.uniqueAll = 1;
    passwordProfile.createMethod = 2;
    passwordProfile.reseedPolicy = 9; // anything else is the third button
    passwordProfile.separateCase = 2; // only 1 checks the box
    v = optionsDialogValuesFromProfile(passwordProfile);
    EXPECT_TRUE(v.uniqueAllChecked);
    EXPECT_FALSE(v.uniqueClassesEnabled);
    EXPECT_FALSE(v.uniqueConsonantsChecked);
    EXPECT_EQ(v.createChoice, 115);
    EXPECT_EQ(v.reseedChoice, 119);
    EXPECT_FALSE(v.separateChecked);
}
} // namespace
