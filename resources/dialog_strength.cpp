// The program's own dialog "STRENGTH": the strength lines of the current profile, a meter of
// its verdict, what the figures mean and, for a poor or weak profile, the way to a strong one.
#include "resources/control_styles.h"
#include "resources/tables.h"
#include <array>

namespace {
using namespace resources::style;

constexpr DWORD kStrengthStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

constexpr const char* kExplanation =
    "The password space counts the different passwords that the password options can give. "
    "The generator figure is what one password is worth as the generator really draws it (its "
    "entropy): random lengths, characters written twice and the redraws of the unique rules "
    "make some passwords likelier than others, so it can be less than the space. The most "
    "likely password is the one an attacker tries first; its figure says how rare it is, and "
    "the verdict and the time are its own: poor below 40 bits, weak below 75, good below 100, "
    "excellent from 100. The classic generator starts each sequence from one of 65,536 seeds, "
    "so no password and no batch has more than 16 bits, whatever its length. The system's "
    "random generator draws every character afresh.";

constexpr const char* kAdvice =
    "Passwords are strong when the system's random generator draws many characters from a "
    "large pool: Make it strong gives 100 bits or more.";

// The five lines hold their longest forms here; the dialog writes the figures when it opens.
constexpr std::array<DialogItemTemplate, 11> kStrengthItems{{
    // id, class, style, x, y, width, height, text
    {101, "STATIC", kText, 8, 6, 264, 9, "password space: 206.00 bits"},
    {102, "STATIC", kText, 8, 16, 264, 9, "generator: 206.00 bits (the system's random generator)"},
    {103, "STATIC", kText, 8, 26, 264, 9, "most likely password: 206.00 bits"},
    {104, "STATIC", kText, 8, 36, 264, 9, "verdict: excellent"},
    {105, "STATIC", kText, 8, 46, 264, 9,
     "offline guessing: 2^206.00 guesses take 3.3e+44 years at 10^10 a second"},
    {-1, "STATIC", kText, 8, 59, 36, 9, "Strength:"},
    {107, "METER", 0, 46, 59, 226, 9, "excellent"},
    {-1, "STATIC", kText, 8, 74, 264, 72, kExplanation},
    {108, "STATIC", kText, 8, 150, 264, 20, kAdvice},
    {1, "BUTTON", kDefaultButton, 218, 176, 54, 14, "&OK"},
    {3, "BUTTON", kButton, 150, 176, 64, 14, "Make it &strong"},
}};

constexpr DialogTemplate kStrength{
    kStrengthStyle, 0, 0, 280, 196, "Quorrel - Password strength", "System", 8, kStrengthItems};
} // namespace

namespace resources {
const DialogTemplate& strengthDialog() {
    return kStrength;
}
} // namespace resources
