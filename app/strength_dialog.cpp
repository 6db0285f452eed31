/*
 * Shows how strong the current profile is and can make it strong on request. showFigures derives
 * the text lines, the meter and the offer from the profile and the random source, and runs when
 * the dialog opens and again after each "make strong" command. That command works on the main
 * window through makeCurrentProfileStrong, and the dialog stays open to show the new result.
 */
#include "app/strength_dialog.h"

#include "app/quorrel_settings.h"
#include "app/tooltips.h"
#include "generator/engines/random_source.h"
#include "generator/rules/password_profile.h"
#include "generator/rules/strong_profile.h"
#include "generator/strength/password_strength.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/meter.h"
#include "platform/window.h"
#include "profiles/document_state.h"
#include "shell/shell_state.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
constexpr int16_t kFirstLine = 101; // the five strength lines, 101 to 105
constexpr int16_t kLines = 5;
constexpr int16_t kMeter = 107;
constexpr int16_t kAdvice = 108;
constexpr int16_t kMakeStrong = 3;
// The meter counts hundredths of a bit; 128 bits fill it.
constexpr uint16_t kMeterFull = 12800;

COLORREF verdictColour(Verdict verdict) {
    switch (verdict) {
    case Verdict::poor:
        return RGB(255, 0, 0);
    case Verdict::weak:
        return RGB(255, 255, 0);
    default:
        return RGB(0, 128, 0);
    }
}

// Splits the report at its newlines, one piece per control. For "a\nbc" the first end is 1 and
// from becomes 2; the second end is the size, 4, and from stays at 4. Clamping to the size keeps
// substr within the text, so controls without a line are set empty, and lines beyond kLines are
// not shown.
void showLines(HWND dialog, const std::string& report) {
    std::size_t from = 0;
    for (int16_t i = 0; i < kLines; ++i) {
        const std::size_t end = std::min(report.find('\n', from), report.size());
        SetDlgItemText(dialog, static_cast<int16_t>(kFirstLine + i),
                       report.substr(from, end - from).c_str());
        from = std::min(end + 1, report.size());
    }
}

void showFigures(HWND dialog) {
    // Read once, so that the lines, the verdict and the meter all speak of the same generator.
    const RandomSource source = currentRandomSource();
    showLines(dialog, strengthReport(passwordProfile, source));
    const Verdict verdict = strengthVerdict(passwordProfile, source);
    const double bits = bitsAsPrinted(mostLikelyBits(passwordProfile, source));
    // 45.67 bits become 4567 of 12800; 130 bits would be 13000 and are cut to a full meter. The
    // upper limit must stay equal to kMeterFull.
    const auto filled = static_cast<WPARAM>(std::clamp(std::lround(bits * 100.0), 0L, 12800L));
    SendDlgItemMessage(dialog, kMeter, MTM_SETRANGE, kMeterFull, 0);
    SendDlgItemMessage(dialog, kMeter, MTM_SETPOS, filled, 0);
    SendDlgItemMessage(dialog, kMeter, MTM_SETCOLOUR, 0,
                       static_cast<LPARAM>(verdictColour(verdict)));
    SetDlgItemText(dialog, kMeter, verdictWord(verdict));
    // The way to a strong profile is offered only where it is wanted.
    const bool wanting = verdict == Verdict::poor || verdict == Verdict::weak;
    const HWND makeStrong = GetDlgItem(dialog, kMakeStrong);
    // The focus must leave the button before it is hidden, or the keyboard would be left on a
    // control that cannot be seen.
    if (!wanting && GetFocus() == makeStrong) {
        SetFocus(GetDlgItem(dialog, IDOK));
    }
    ShowWindow(GetDlgItem(dialog, kAdvice), wanting ? SW_SHOW : SW_HIDE);
    ShowWindow(makeStrong, wanting ? SW_SHOW : SW_HIDE);
}
} // namespace

void makeCurrentProfileStrong(HWND window) {
    makeProfileStrong(passwordProfile, 0);
    // The classic generator's 65,536 sequences can never be strong.
    if (currentRandomSource() != RandomSource::system) {
        // This call switches between the two sources, so without the test it would turn the
        // system's generator off. The panel's tooltip depends on the source and is renewed after
        // it.
        toggleSystemRandom();
        describeGenerator(window);
    }
    markDirty();
    // Sent last, because the batch has to be drawn with the new profile and source; SendMessage
    // returns only when the window has handled it.
    SendMessage(window, WM_COMMAND, IDB_NEXT, 0);
}

BOOL PROCSTRENGTH(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        centreWindow(dialog, HWND_TOP);
        showFigures(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND) {
        return FALSE;
    }
    if (wParam == IDOK || wParam == static_cast<WPARAM>(IDCANCEL)) {
        EndDialog(dialog, 1);
        return TRUE;
    }
    if (wParam == kMakeStrong) {
        makeCurrentProfileStrong(mainWindow);
        // A batch under the optional reseed ran dialogs of its own, whose end cleared the flag
        // that this dialog still holds.
        dialogActive = 1;
        showFigures(dialog);
        return TRUE;
    }
    return FALSE;
}
