#pragma once
// The dialog controls inside the layer: the classes "BUTTON", "EDIT", "STATIC", "LISTBOX" and
// "METER",
// the state each control keeps (the truth of what it holds; a toolkit view only mirrors it),
// and the entry points through which a view reports what the user did.
#include "platform/types.h"
#include "platform/ui/window_table.h"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// Button check messages, used by CheckDlgButton and IsDlgButtonChecked.
constexpr UINT BM_GETCHECK = WM_USER + 0;
constexpr UINT BM_SETCHECK = WM_USER + 1;
// A click on a button as the user makes it: the check changes and BN_CLICKED is queued.
constexpr UINT BM_CLICK = WM_USER + 2;
// Edit selection: wParam 0, lParam MAKELPARAM(start, end); an end of 0xFFFF means the text's
// end. EM_GETSEL answers MAKELPARAM(start, end).
constexpr UINT EM_GETSEL = WM_USER + 0;
constexpr UINT EM_SETSEL = WM_USER + 1;

// The virtual keys the dialog manager and the controls act on.
namespace vk {
constexpr WORD tab = 0x09;
constexpr WORD space = 0x20;
constexpr WORD pageUp = 0x21;
constexpr WORD pageDown = 0x22;
constexpr WORD end = 0x23;
constexpr WORD home = 0x24;
constexpr WORD left = 0x25;
constexpr WORD up = 0x26;
constexpr WORD right = 0x27;
constexpr WORD down = 0x28;
constexpr WORD f10 = 0x79;
} // namespace vk

enum class ControlKind : uint8_t {
    PushButton,
    DefaultPushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Edit,
    ListBox,
    TextLeft,
    TextCentre,
    TextLeftNoWrap,
    BlackFrame,
    BlackRect,
    Icon,
    Meter,
};

// An edit control that was never limited takes this many characters.
constexpr int32_t defaultEditLimit = 30000;
// LB_GETTEXT copies at most this many bytes and a terminating zero.
constexpr std::size_t listTextMax = 255;

struct ControlState {
    ControlKind kind = ControlKind::TextLeft;
    bool checked = false;             // check boxes and radio buttons
    int32_t limit = defaultEditLimit; // edit: characters the user may type
    bool modified = false;            // edit: the user changed the text since it was set
    bool uppercase = false;           // edit: ES_UPPERCASE
    std::vector<std::string> items;   // list box lines, 1252 bytes
    std::vector<bool> selected;       // list box: one flag per line
    int32_t current = -1;             // list box: the current (caret) line, -1 none
    bool extended = false;            // list box: LBS_EXTENDEDSEL
    int32_t anchor = -1;              // list box: where a Shift selection starts
    int32_t pageLines = 0;            // list box: lines it shows (0: reckoned from its height)
    int32_t selectionStart = 0;       // edit: the selection the program set last
    int32_t selectionEnd = 0;
    uint16_t meterRange = 100;  // meter: the position that fills the bar
    uint16_t meterPosition = 0; // meter: how much of it is filled
    COLORREF meterColour = 0;   // meter: the bar's colour
};

// The kind a template item makes (class name compared without regard to case).
ControlKind controlKind(std::string_view className, DWORD style);
// Registers the five control classes once.
void registerControlClasses();
// The state of a control window, or nullptr when the handle is not a control.
ControlState* controlState(HWND control);

// A view (the toolkit's widgets) of the dialogs: it hears of every change the program makes to
// a control, so that it shows the control's state; the layer's state stays the truth. The
// default view shows nothing.
class ControlView {
  public:
    virtual ~ControlView() = default;
    // Every control of the dialog exists; WM_INITDIALOG comes next.
    virtual void dialogCreated(HWND /*dialog*/) {}
    // The dialog and its controls are about to be destroyed.
    virtual void dialogDestroying(HWND /*dialog*/) {}
    // Text, check, limit, lines, selection or enabled state changed by the program.
    virtual void controlChanged(HWND /*control*/) {}
    virtual void focusControl(HWND /*control*/) {}
    // One line was inserted into a list box at `line`; its other lines are as they were. The
    // view adds just that line, so that filling a list stays linear.
    virtual void listLineInserted(HWND /*control*/, int32_t /*line*/) {}
    // The program selected characters start to end of an edit (end past the text: all of it).
    virtual void editSelectionSet(HWND /*control*/, int32_t /*start*/, int32_t /*end*/) {}
};
ControlView& controlView();
// Installs a view (nullptr: back to none). The caller keeps ownership.
void setControlView(ControlView* view);
void notifyControlChanged(HWND control);

// What the user did, reported by a view. Each updates the state and queues the notification
// that Windows would send to the dialog, WM_COMMAND with the id in wParam and the control and
// notification code in lParam.
void userClicked(HWND control);
// New text typed or pasted (1252 bytes); the view has already applied the limit and the
// character rules (userTextAllowed) and sets the modify flag through this call.
void userEdited(HWND control, std::string_view text);
void userSelectionChanged(HWND control, const std::vector<int32_t>& selectedLines,
                          int32_t currentLine);
void userDoubleClicked(HWND control, int32_t line);
// The user moved the focus to a control (a click); keys then start from it.
void userFocused(HWND control);

// A key for a list box: Up, Down, Left, Right (as Up and Down), Home, End, Page Up, Page Down
// and Space move the caret and select as Windows does (`modifiers`: FSHIFT, FCONTROL). True when
// the key was a list key.
bool listKeyDown(HWND control, ControlState& state, WORD key, BYTE modifiers);
// A character typed in a list box: the caret goes to the next line after it that begins with
// that character, without regard to case and wrapping round, and selects as a plain arrow key
// does. True when a line was found.
bool listCharTyped(HWND control, ControlState& state, char character);

// The selection of a single-line edit as its caret keys see it: the end it was started from
// and the end the caret is at (the same when nothing is selected).
struct EditCaret {
    int32_t anchor = 0;
    int32_t caret = 0;
    bool operator==(const EditCaret&) const = default;
};
// Where an arrow key takes the caret of an edit holding `length` characters: Left and Up one
// character back, Right and Down one on, from the caret's end of a selection; with Shift the
// selection runs on from its anchor, without it nothing stays selected. nullopt for other keys
// and with Ctrl or Alt, which the edit keeps as they are.
std::optional<EditCaret> editCaretKey(EditCaret now, int32_t length, WORD key, BYTE modifiers);

// Gives a dialog control the focus; an edit then has its whole text selected.
void focusDialogControl(HWND control);
// The next (or, backwards, previous) enabled and visible control with WS_TABSTOP after
// `from` in template order, wrapping round; `from` 0 starts before the first. 0 when none.
HWND nextTabStop(HWND dialog, HWND from, bool backwards);
// The letter after a single "&" of a control text, in capitals; 0 when it has none.
char mnemonicOf(std::string_view text);

// Capitals of code page 1252 letters, for ES_UPPERCASE.
char upperCp1252(char c);

} // namespace platform::ui
