// Arbitrary command lines of tarvelin-gen, parsed in-process: the parse ends, gives the same
// result every time, and either refuses with a message or names only fields given as
// FIELD=VALUE; each field is then set on the default profile as the tool sets it, and a profile
// the options dialog's rules pass keeps every text inside its field and a length of 1 to 25.
//
// Input: the arguments, each ended by a zero byte.
#include "generator/rules/password_profile.h"
#include "tools/tarvelin-gen/gen_arguments.h"
#include "tools/tarvelin-gen/profile_fields.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

template <std::size_t N> void checkText(const std::array<char, N>& field) {
    check(std::memchr(field.data(), '\0', N) != nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty() && args.size() < 64) {
        const std::size_t end = rest.find('\0');
        args.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    const ParsedArguments parsed = parseGenArguments(args);
    const ParsedArguments again = parseGenArguments(args);
    check(parsed.error == again.error);
    check(parsed.arguments.assignments == again.arguments.assignments);
    if (parsed.error) {
        check(!parsed.error->empty());
        return 0;
    }
    resetToDefaultProfile();
    EditedProfile edited = editProfile(passwordProfile);
    for (const auto& [field, value] : parsed.arguments.assignments) {
        check(!field.empty());
        if (const auto refused = setProfileField(edited, field, value)) {
            check(!refused->empty());
            return 0;
        }
    }
    if (const auto refused = acceptEdit(edited)) {
        check(!refused->empty());
        return 0;
    }
    const PasswordProfile& p = edited.profile;
    check(p.passwordLength >= 1 && p.passwordLength <= 25);
    checkText(p.validChars);
    checkText(p.passwordMask);
    checkText(p.consonants);
    checkText(p.vowels);
    checkText(p.digits);
    checkText(p.otherChars);
    return 0;
}
