#include "options/options_dialog.h"

#include "options/option_rules.h"
#include "options/options_values_from_profile.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "shell/document_state.h"
#include "shell/shell_state.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

// One edit control of the dialog: its id, its typing limit and its profile field.
struct EditField {
    int16_t id;
    int16_t limit;
    std::string OptionsDialogValues::*text;
};

// The text fields 103 to 108; the length field 101 is handled on its own.
constexpr std::array<EditField, 6> textFields{{
    {config_ids::validChars, 150, &OptionsDialogValues::validCharsText},
    {config_ids::mask, 25, &OptionsDialogValues::maskText},
    {config_ids::consonants, 50, &OptionsDialogValues::consonantsText},
    {config_ids::vowels, 25, &OptionsDialogValues::vowelsText},
    {config_ids::digits, 10, &OptionsDialogValues::digitsText},
    {config_ids::other, 25, &OptionsDialogValues::otherText},
}};

constexpr int16_t lengthLimit = 2;

// The modify flags are asked in this order: 101, then 103 to 108.
constexpr std::array<int16_t, 7> editIds{101, 103, 104, 105, 106, 107, 108};

// The four per-class check boxes 110 to 113 and their values.
constexpr std::array<bool OptionsDialogValues::*, 4> classChecks{
    &OptionsDialogValues::uniqueConsonantsChecked, &OptionsDialogValues::uniqueVowelsChecked,
    &OptionsDialogValues::uniqueDigitsChecked, &OptionsDialogValues::uniqueOtherChecked};

// Fills the field with the text, cut to its capacity, and zero bytes behind it.
template <std::size_t M> void setText(std::array<char, M>& field, std::string_view text) {
    field.fill('\0');
    text = text.substr(0, M - 1);
    text.copy(field.data(), text.size());
}

// Stores a text into the profile field of textFields[i].
void storeProfileText(PasswordProfile& p, std::size_t i, std::string_view text) {
    switch (i) {
    case 0:
        return setText(p.validChars, text);
    case 1:
        return setText(p.passwordMask, text);
    case 2:
        return setText(p.consonants, text);
    case 3:
        return setText(p.vowels, text);
    case 4:
        return setText(p.digits, text);
    default:
        return setText(p.otherChars, text);
    }
}

// A 0/1 field against a box: only 1 against unchecked and 0 against checked differ.
bool flagDiffers(int16_t field, bool checked) {
    return (field == 1 && !checked) || (field == 0 && checked);
}

// A three-way choice against its radio group; a value outside 1 to 3 never differs.
bool choiceDiffers(int16_t field, int16_t checkedId, int16_t firstId) {
    if (field < 1 || field > 3) {
        return false;
    }
    return checkedId != static_cast<int16_t>(firstId + field - 1);
}

int16_t choiceValue(int16_t checkedId, int16_t firstId) {
    if (checkedId == firstId) {
        return 1;
    }
    return checkedId == firstId + 1 ? 2 : 3;
}

std::string readText(HWND dialog, int16_t id, int16_t limit) {
    std::array<char, 152> buffer{};
    SendDlgItemMessage(dialog, id, WM_GETTEXT, static_cast<WPARAM>(limit + 1),
                       textParam(buffer.data()));
    buffer.back() = '\0';
    return std::string(buffer.data());
}

void writeText(HWND dialog, int16_t id, int16_t limit, const std::string& text) {
    SendDlgItemMessage(dialog, id, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
    SendDlgItemMessage(dialog, id, WM_SETTEXT, 0, textParam(text.c_str()));
}

bool checked(HWND dialog, int16_t id) {
    return IsDlgButtonChecked(dialog, id) != 0;
}

// The checked button of a radio group; the last one when none is.
int16_t checkedOf(HWND dialog, int16_t first, int16_t last) {
    for (int16_t id = first; id < last; ++id) {
        if (checked(dialog, id)) {
            return id;
        }
    }
    return last;
}

void setClassBoxesEnabled(HWND dialog, bool enabled) {
    for (int16_t id = config_ids::uniqueConsonants; id <= config_ids::uniqueOther; ++id) {
        EnableWindow(GetDlgItem(dialog, id), enabled ? TRUE : FALSE);
    }
}

void onUniqueAllClicked(HWND dialog) {
    if (checked(dialog, config_ids::uniqueAll)) {
        for (int16_t id = config_ids::uniqueConsonants; id <= config_ids::uniqueOther; ++id) {
            CheckDlgButton(dialog, id, BST_UNCHECKED);
        }
        setClassBoxesEnabled(dialog, false);
    } else {
        setClassBoxesEnabled(dialog, true);
    }
}

void onOk(HWND dialog) {
    if (validateOptionsDialog(dialog) == 0) {
        return;
    }
    dialogAccepted = 1;
    detectOptionChanges(dialog);
    storeOptionsDialog(dialog);
    EndDialog(dialog, 1);
}

} // namespace

bool optionsDiffer(const OptionsDialogValues& v, const PasswordProfile& p) {
    bool changed = false;
    for (bool flag : v.modified) {
        if (flag) {
            changed = true;
            break;
        }
    }
    const std::array<std::pair<int16_t, bool>, 6> boxes{{
        {p.separateCase, v.separateChecked},
        {p.uniqueAll, v.uniqueAllChecked},
        {p.uniqueConsonants, v.uniqueConsonantsChecked},
        {p.uniqueVowels, v.uniqueVowelsChecked},
        {p.uniqueDigits, v.uniqueDigitsChecked},
        {p.uniqueOther, v.uniqueOtherChecked},
    }};
    for (const auto& [field, box] : boxes) {
        changed = flagDiffers(field, box) || changed;
    }
    changed = choiceDiffers(p.createMethod, v.createChoice, config_ids::createFirst) || changed;
    changed = choiceDiffers(p.reseedPolicy, v.reseedChoice, config_ids::reseedFirst) || changed;
    return changed;
}

void storeOptions(const OptionsDialogValues& v, PasswordProfile& p) {
    // Validation has made the length one or two digits, so plain decimal reading is enough.
    int16_t length = 0;
    for (char c : v.lengthText.substr(0, lengthLimit)) {
        if (c < '0' || c > '9') {
            break;
        }
        length = static_cast<int16_t>(length * 10 + (c - '0'));
    }
    p.passwordLength = length;
    p.separateCase = v.separateChecked ? 1 : 0;
    for (std::size_t i = 0; i < textFields.size(); ++i) {
        const std::string& text = v.*textFields[i].text;
        storeProfileText(p, i, std::string_view(text).substr(0, textFields[i].limit));
    }
    p.uniqueAll = v.uniqueAllChecked ? 1 : 0;
    p.uniqueConsonants = v.uniqueConsonantsChecked ? 1 : 0;
    p.uniqueVowels = v.uniqueVowelsChecked ? 1 : 0;
    p.uniqueDigits = v.uniqueDigitsChecked ? 1 : 0;
    p.uniqueOther = v.uniqueOtherChecked ? 1 : 0;
    p.createMethod = choiceValue(v.createChoice, config_ids::createFirst);
    p.reseedPolicy = choiceValue(v.reseedChoice, config_ids::reseedFirst);
}

OptionsDialogValues readOptionsDialog(HWND dialog) {
    OptionsDialogValues v;
    v.lengthText = readText(dialog, config_ids::length, lengthLimit);
    v.separateChecked = checked(dialog, config_ids::separate);
    v.uniqueAllChecked = checked(dialog, config_ids::uniqueAll);
    for (const EditField& f : textFields) {
        v.*f.text = readText(dialog, f.id, f.limit);
    }
    for (std::size_t i = 0; i < classChecks.size(); ++i) {
        v.*classChecks[i] = checked(dialog, static_cast<int16_t>(config_ids::uniqueConsonants + i));
    }
    v.uniqueClassesEnabled = IsWindowEnabled(GetDlgItem(dialog, config_ids::uniqueConsonants)) != 0;
    v.createChoice = checkedOf(dialog, config_ids::createFirst, config_ids::createLast);
    v.reseedChoice = checkedOf(dialog, config_ids::reseedFirst, config_ids::reseedLast);
    for (std::size_t i = 0; i < editIds.size(); ++i) {
        v.modified[i] = SendDlgItemMessage(dialog, editIds[i], EM_GETMODIFY, 0, 0) != 0;
    }
    return v;
}

void loadOptionsDialog(HWND dialog) {
    const OptionsDialogValues v = optionsDialogValuesFromProfile(passwordProfile);
    writeText(dialog, config_ids::length, lengthLimit, v.lengthText);
    CheckDlgButton(dialog, config_ids::separate, v.separateChecked ? BST_CHECKED : BST_UNCHECKED);
    for (const EditField& f : textFields) {
        writeText(dialog, f.id, f.limit, v.*f.text);
    }
    CheckDlgButton(dialog, config_ids::uniqueAll, v.uniqueAllChecked ? BST_CHECKED : BST_UNCHECKED);
    if (!v.uniqueClassesEnabled) {
        // The per-class boxes keep the template's state and are only disabled.
        setClassBoxesEnabled(dialog, false);
    } else {
        for (std::size_t i = 0; i < classChecks.size(); ++i) {
            CheckDlgButton(dialog, static_cast<int16_t>(config_ids::uniqueConsonants + i),
                           v.*classChecks[i] ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    CheckRadioButton(dialog, config_ids::createFirst, config_ids::createLast, v.createChoice);
    CheckRadioButton(dialog, config_ids::reseedFirst, config_ids::reseedLast, v.reseedChoice);
}

void detectOptionChanges(HWND dialog) {
    if (optionsDiffer(readOptionsDialog(dialog), passwordProfile)) {
        markDirty();
    }
}

void storeOptionsDialog(HWND dialog) {
    storeOptions(readOptionsDialog(dialog), passwordProfile);
}

int16_t validateOptionsDialog(HWND dialog) {
    const std::optional<std::string_view> refusal = validateOptions(readOptionsDialog(dialog));
    if (!refusal) {
        return 1;
    }
    const std::string text(*refusal);
    MessageBox(dialog, text.c_str(), appCaption.data(), MB_OK | MB_ICONINFORMATION);
    return 0;
}

BOOL PROCCONFIG(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    if (message == WM_INITDIALOG) {
        centreWindow(dialog, HWND_TOP);
        loadOptionsDialog(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND) {
        return FALSE;
    }
    const auto id = static_cast<int16_t>(wParam);
    if (id == config_ids::uniqueAll) {
        onUniqueAllClicked(dialog);
        return FALSE;
    }
    if (id >= config_ids::createFirst && id <= config_ids::createLast) {
        CheckRadioButton(dialog, config_ids::createFirst, config_ids::createLast, id);
        return FALSE;
    }
    if (id >= config_ids::reseedFirst && id <= config_ids::reseedLast) {
        CheckRadioButton(dialog, config_ids::reseedFirst, config_ids::reseedLast, id);
        return FALSE;
    }
    if (id == IDOK) {
        onOk(dialog);
        return TRUE;
    }
    if (id == IDCANCEL) {
        dialogAccepted = 0;
        EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}
