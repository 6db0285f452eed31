#pragma once
// The rules that decide whether the options dialog's values may become the current profile.
// They judge OptionsDialogValues alone (and the fixed default pools), so they need no window;
// the dialog shows the message that validateOptions returns.
#include "options/options_dialog_values.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Control ids of the options dialog that the rules read.
namespace option_ids {
inline constexpr int16_t length = 101;
inline constexpr int16_t validChars = 103;
inline constexpr int16_t mask = 104;
inline constexpr int16_t consonants = 105;
inline constexpr int16_t vowels = 106;
inline constexpr int16_t digits = 107;
inline constexpr int16_t otherChars = 108;
inline constexpr int16_t useMask = 116;
} // namespace option_ids

// Nothing when every rule passes, else the message of the first rule that fails.
std::optional<std::string_view> validateOptions(const OptionsDialogValues& values);

// The first rule that fails: its number (1 to 19, in the order the rules run), the control
// whose text it judged (101, 103 to 108), and its message. Tools that word a refusal their own
// way name the field from it.
struct OptionRefusal {
    int16_t rule;
    int16_t id;
    std::string_view message;
};
std::optional<OptionRefusal> findOptionRefusal(const OptionsDialogValues& values);

// The text of an edit control (101, 103 to 108), at most n characters; empty for other ids.
std::string getItemText(const OptionsDialogValues& values, int16_t id, int16_t n);
// 1 when the control's text (at most n characters) is a decimal number from low to high
// (empty counts as 0, and is refused when required), else 0.
int16_t checkNumberField(const OptionsDialogValues& values, int16_t id, int32_t low, int32_t high,
                         bool required, int16_t n);
// 1 when every byte of the text occurs in the set (an empty text gives 1), else 0.
int16_t allCharsIn(std::string_view text, std::string_view set);
// 1: every character allowed; 0: some character not allowed; 2: allowed only if small letters
// count (separate is off and the text holds a small letter that the upper pool lacks).
int16_t classifyChars(std::string_view text, std::string_view upperPool, std::string_view mixedPool,
                      bool separate);
// 1 when some byte occurs at two positions of the text, else 0.
int16_t hasRepeatedChar(std::string_view text);
// Refusal is 1, with its message put in *message when given; a pass is 0.
int16_t checkUniqueCapacity(const OptionsDialogValues& values, int16_t id, int16_t n,
                            std::string_view* message = nullptr);
int16_t checkMaskCapacity(const OptionsDialogValues& values, int16_t id, int16_t n,
                          std::string_view* message = nullptr);
