#pragma once
// A profile that the options dialog's rules refuse, told in the command line's words: which
// FIELD=VALUE is refused, and what would be taken instead or which other field it meets.
#include "options/option_rules.h"
#include "options/options_dialog_values.h"

#include <string>
#include <string_view>
#include <vector>

// The refusal as tarvelin-gen tells it, in UTF-8: one line that names the field and its value
// and says what would be accepted or which field it conflicts with, then on a line of its own
// the rule's message as the options dialog shows it. `given` holds the names of the fields set
// on the command line, in order, so that a conflict is told from the side last given.
std::string ruleRefusalText(const OptionRefusal& refusal, const OptionsDialogValues& values,
                            const std::vector<std::string>& given);
