#pragma once
// The plain record of the options dialog's values, on which loading, reading back, change
// detection and validation work without a window.
#include <cstdint>
#include <string>

struct OptionsDialogValues {
    std::string lengthText;               // control 101, at most 2 characters
    bool separateChecked = false;         // 102
    bool uniqueAllChecked = false;        // 109
    std::string validCharsText;           // 103, at most 150
    std::string maskText;                 // 104, at most 25
    std::string consonantsText;           // 105, at most 50
    std::string vowelsText;               // 106, at most 25
    std::string digitsText;               // 107, at most 10
    std::string otherText;                // 108, at most 25
    bool uniqueConsonantsChecked = false; // 110
    bool uniqueVowelsChecked = false;     // 111
    bool uniqueDigitsChecked = false;     // 112
    bool uniqueOtherChecked = false;      // 113
    bool uniqueClassesEnabled = true;     // 110 to 113 enabled
    int16_t createChoice = 116;           // the checked one of 114, 115, 116
    int16_t reseedChoice = 117;           // the checked one of 117, 118, 119
    // The edit controls' modify flags, for 101, 103, 104, 105, 106, 107, 108 in that order.
    bool modified[7] = {};
};
