// Journeys by keyboard alone through the real dialogs: typing over the offered name, the list
// keys and letters of Open and Delete, Tab and Shift+Tab, the arrows on the radio buttons, F10
// and the menu bar, mnemonics without Alt, the menu bar's look under a dialog, and a manual
// viewer that gives up.
#include "generator/rules/password_profile.h"
#include "platform/exec.h"
#include "platform/qt/native_window.h"
#include "platform/ui/dialog_state.h"
#include "platform/window.h"
#include "profiles/document_state.h"
#include "shell/shell_state.h"
#include "tests/e2e/journey_fixture.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <sys/stat.h>
#include <thread>

namespace {

using journeys::indexRecord;
using journeys::JourneyTest;
using journeys::Step;

// Types over whatever the dialog offers and presses Enter.
Step typeAndEnter(const std::string& text) {
    // The text is captured by value because the step runs later, when the dialog opens. It
    // replaces the offered text only where the dialog starts with that text selected; otherwise it
    // would be inserted at the caret.
    return [text](HWND d) {
        gui::typeHere(d, text);
        gui::press(d, Qt::Key_Return);
    };
}

// Keys where the focus is, then Enter.
Step keysAndEnter(std::vector<std::pair<int, Qt::KeyboardModifiers>> keys) {
    return [keys](HWND d) {
        // The keys are sent without any text, so this suits movement keys and Ctrl+Space, not
        // letters that are to be typed.
        for (const auto& [k, modifiers] : keys) {
            gui::press(d, k, modifiers);
        }
        gui::press(d, Qt::Key_Return);
    };
}

// Needs the main window to be open, since its widget is used without a check. The bar is looked up
// afresh on each call.
QMenuBar* menuBar() {
    return platform::qt::widgetOf(mainWindow)->findChild<QMenuBar*>();
}

// Adds to the journey fixture the saving of profiles by keyboard and the wait for launched
// programs. The tests hand their steps to command, which runs each one inside the dialog it opens,
// so whatever follows command sees the finished result.
class KeyboardJourney : public JourneyTest {
  protected:
    void saveAs(const std::string& name) {
        command(IDM_SAVEAS, {{"LAGRESOM", typeAndEnter(name)}});
    }
    // Three saved profiles: Alpha, Beta, Gamma, entries 0 to 2.
    void threeProfiles() {
        for (const char* name : {"Alpha", "Beta", "Gamma"}) {
            saveAs(name);
        }
        // The index keeps the order of saving, one 44-byte record after another, and the profile
        // files are numbered from 1. A failed ASSERT leaves only this helper: the calling test is
        // marked as failed but goes on.
        ASSERT_EQ(file("PWINDEX.INS"), indexRecord("Alpha", "PW000001.QRL") +
                                           indexRecord("Beta", "PW000002.QRL") +
                                           indexRecord("Gamma", "PW000003.QRL"));
    }
    // Handles the loop until no launch is watched any more (its failure, if any, told).
    static void waitForLaunches() {
        // There is no time limit: the loop lasts as long as a launch is watched. Settling on each
        // round handles queued messages between the polls.
        while (platform::checkLaunches()) {
            gui::settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The poll that ends the loop may itself have left messages queued, so they are handled
        // before the caller looks at the message boxes.
        gui::settle();
    }
};

TEST_F(KeyboardJourney, SaveAsTwiceByTypingReplacesTheOfferedName) {
    saveAs("Alpha");
    EXPECT_EQ(caption(), "Quorrel - Alpha");
    command(IDM_SAVEAS, {{"LAGRESOM", [](HWND d) {
                              auto* edit = static_cast<QLineEdit*>(gui::widget(d, 101));
                              // The field must have the focus and its whole text selected without
                              // any click, since that is what lets the first typed letter replace
                              // Alpha.
                              EXPECT_EQ(gui::focused(d), edit);
                              EXPECT_EQ(edit->selectedText(), "Alpha");
                              typeAndEnter("Beta")(d);
                          }}});
    EXPECT_EQ(caption(), "Quorrel - Beta");
    // The second Save as adds a record and a file of its own; Alpha's record stays as it was
    // instead of being renamed.
    EXPECT_EQ(file("PWINDEX.INS"),
              indexRecord("Alpha", "PW000001.QRL") + indexRecord("Beta", "PW000002.QRL"));
}

TEST_F(KeyboardJourney, TheNameFieldsArrowsMoveTheCaretAsWindowsDoes) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, Qt::KeyboardModifiers>> keys; // after typing `before`
        const char* before;
        const char* after; // typed then (the offered name is the last one saved)
        const char* saved;
    };
    // In the first case Alpha is offered selected, with the caret at 5. Left goes to 4, Shift+Up
    // selects back to 3, and Down steps to 4 and drops the selection, so x lands before the last
    // letter: Alphxa. In the second, a7n replaces the offered name, Up moves the caret from 3 to
    // 2, and the space gives "a7 n".
    const Case cases[] = {
        {"Left from a selection steps from the caret",
         {{Qt::Key_Left, Qt::NoModifier},
          {Qt::Key_Up, Qt::ShiftModifier},
          {Qt::Key_Down, Qt::NoModifier}},
         "",
         "x",
         "Alphxa"},
        {"Up steps back as Left", {{Qt::Key_Up, Qt::NoModifier}}, "a7n", " ", "a7 n"},
    };
    saveAs("Alpha");
    for (const Case& c : cases) {
        command(IDM_SAVEAS, {{"LAGRESOM", [&c](HWND d) {
                                  // An empty text sends no key at all, so the offered name is
                                  // still selected when the first case presses its keys.
                                  gui::typeHere(d, c.before);
                                  for (const auto& [k, modifiers] : c.keys) {
                                      gui::press(d, k, modifiers);
                                  }
                                  typeAndEnter(c.after)(d);
                              }}});
        EXPECT_EQ(caption(), std::string("Quorrel - ") + c.saved) << c.name;
    }
}

TEST_F(KeyboardJourney, TheOptionsLengthIsTypedOver) {
    command(IDM_OPTIONS, {{"CONFIG", [](HWND d) {
                               // Had the default length 7 not been selected, the digits would have
                               // joined it and the field would hold three characters instead of
                               // 12.
                               gui::typeHere(d, "12");
                               EXPECT_EQ(gui::text(d, 101), "12");
                               gui::click(d, IDCANCEL);
                           }}});
}

TEST_F(KeyboardJourney, OpenByKeysOrByTheFirstLetterAlone) {
    threeProfiles();
    struct Case {
        const char* name;
        int key;
        const char* text; // what the key types
        const char* caption;
        int32_t entry;
    };
    const Case cases[] = {
        {"Home", Qt::Key_Home, "", "Quorrel - Alpha", 0},
        {"End", Qt::Key_End, "", "Quorrel - Gamma", 2},
        {"Down from no selection", Qt::Key_Down, "", "Quorrel - Alpha", 0},
        {"Page Down from no selection", Qt::Key_PageDown, "", "Quorrel - Alpha", 0},
        {"Right from no selection", Qt::Key_Right, "", "Quorrel - Alpha", 0},
        {"Left from no selection", Qt::Key_Left, "", "Quorrel - Alpha", 0},
        {"the first letter of Gamma", Qt::Key_G, "g", "Quorrel - Gamma", 2},
        // "&Not OK" has the letter N; in the list it is no mnemonic, and no line begins with it.
        {"the letter of Not OK", Qt::Key_N, "n", "Quorrel - Gamma", 2},
        {"a capital B", Qt::Key_B, "B", "Quorrel - Beta", 1},
    };
    for (const Case& c : cases) {
        command(IDM_OPEN, {{"LISTBOX1", [&c](HWND d) {
                                EXPECT_EQ(gui::focused(d), gui::widget(d, 101)) << c.name;
                                gui::press(d, c.key, Qt::NoModifier, QString::fromLatin1(c.text));
                                // A letter no line begins with leaves the dialog open.
                                if (std::string_view(c.text) == "n") {
                                    // Had N worked as the mnemonic of Not OK, the dialog would be
                                    // ended by now. As no line is chosen either, End picks Gamma
                                    // so that Enter has something to open.
                                    EXPECT_FALSE(platform::ui::dialogState(d)->ended) << c.name;
                                    gui::press(d, Qt::Key_End);
                                }
                                gui::press(d, Qt::Key_Return);
                            }}});
        EXPECT_EQ(caption(), c.caption) << c.name;
        EXPECT_EQ(documentState.indexRecord, c.entry) << c.name;
        // A refusal or an error while opening would have been recorded as a message box, so none
        // may be there.
        EXPECT_TRUE(boxes_->boxes().empty()) << c.name;
    }
}

// The list names its lines by a signed 16-bit number: of 100,000 entries it shows the first
// 32,768, and the last of them opens.
TEST_F(KeyboardJourney, AHundredThousandEntriesListWhatTheListAddressesAndTheLastOpens) {
    static constexpr int32_t entries = 100000;
    static constexpr int32_t listed = 32768;
    saveAs("First"); // its profile file stands for the last listed entry's
    std::string index;
    index.reserve(entries * 44);
    for (int32_t i = 0; i < entries; ++i) {
        const bool last = i == listed - 1;
        index += indexRecord("P" + std::to_string(i),
                             last ? "PW000001.QRL" : "PW" + std::to_string(100000 + i) + ".QRL");
    }
    // This replaces the index that Save as wrote, so First is no longer listed although its
    // profile file stays.
    directory_->dir().write("PWINDEX.INS", index);
    int count = 0;
    command(IDM_OPEN, {{"LISTBOX1", [&count](HWND d) {
                            auto* list = static_cast<QListWidget*>(gui::widget(d, 101));
                            count = list->count();
                            // Page Down moves by the lines shown less one.
                            gui::press(d, Qt::Key_Home);
                            gui::press(d, Qt::Key_PageDown);
                            const int shown = list->viewport()->height() / list->sizeHintForRow(0);
                            EXPECT_GT(shown, 2);
                            // The layer's selection and the widget's current row are read
                            // separately, since the program asks the one and the user sees the
                            // other.
                            EXPECT_EQ(SendDlgItemMessage(d, 101, LB_GETCURSEL, 0, 0), shown - 1);
                            EXPECT_EQ(list->currentRow(), shown - 1);
                            EXPECT_EQ(SendDlgItemMessage(d, 101, LB_GETCOUNT, 0, 0), listed);
                            keysAndEnter({{Qt::Key_End, Qt::NoModifier}})(d);
                        }}});
    EXPECT_EQ(count, listed);
    EXPECT_EQ(documentState.indexRecord, listed - 1);
    EXPECT_EQ(caption(), "Quorrel - P32767");
}

TEST_F(KeyboardJourney, DeleteByEndAndByShiftFromTheAnchor) {
    threeProfiles();
    // The answer has to be queued before the command, because the question comes up while command
    // is still running.
    boxes_->answer(IDOK);
    command(IDM_DELETE, {{"LISTBOX2", keysAndEnter({{Qt::Key_End, Qt::NoModifier}})}});
    EXPECT_EQ(boxes_->texts(), (std::vector<std::string>{"Delete password-profile: Gamma ?"}));
    EXPECT_FALSE(exists("PW000003.QRL"));
    // Drops the boxes recorded so far, so that the next comparison sees only the new questions.
    boxes_->clear();

    // Home, then Shift+Down: both left are chosen.
    boxes_->answer({IDOK, IDOK});
    // Home chooses Alpha and makes it the anchor; Shift+Down extends the choice from there to
    // Beta. Each chosen line brings its own question, hence the two answers.
    command(IDM_DELETE, {{"LISTBOX2", keysAndEnter({{Qt::Key_Home, Qt::NoModifier},
                                                    {Qt::Key_Down, Qt::ShiftModifier}})}});
    EXPECT_EQ(boxes_->texts(), (std::vector<std::string>{"Delete password-profile: Alpha ?",
                                                         "Delete password-profile: Beta ?"}));
    EXPECT_EQ(file("PWINDEX.INS"), "");
}

TEST_F(KeyboardJourney, DeleteByLeftRightAndTheMnemonicOfOk) {
    threeProfiles();
    // Left from no selection chooses the first line; Alt+O pushes OK.
    boxes_->answer(IDOK);
    command(IDM_DELETE, {{"LISTBOX2", [](HWND d) {
                              gui::press(d, Qt::Key_Left);
                              gui::press(d, Qt::Key_O, Qt::AltModifier);
                          }}});
    EXPECT_EQ(boxes_->texts(), (std::vector<std::string>{"Delete password-profile: Alpha ?"}));
    boxes_->clear();
    // Right twice, then Left: a plain arrow chooses its line alone.
    boxes_->answer(IDOK);
    // Beta and Gamma are left. Right chooses Beta, Right again Gamma, and Left goes back to Beta.
    // A single question shows that each plain arrow dropped the line chosen before it.
    command(IDM_DELETE, {{"LISTBOX2", keysAndEnter({{Qt::Key_Right, Qt::NoModifier},
                                                    {Qt::Key_Right, Qt::NoModifier},
                                                    {Qt::Key_Left, Qt::NoModifier}})}});
    EXPECT_EQ(boxes_->texts(), (std::vector<std::string>{"Delete password-profile: Beta ?"}));
    EXPECT_EQ(file("PWINDEX.INS"), indexRecord("Gamma", "PW000003.QRL"));
}

// Each case brings its dialog into a state that OK refuses, then presses OK twice: first by Alt+O,
// then by Enter on the button that now has the focus. Every refusal shows one message box and
// leaves the dialog open.
TEST_F(KeyboardJourney, AfterARefusalTheFocusIsOnTheButtonWhoseMnemonicWasTyped) {
    struct Case {
        const char* name;
        UINT command;
        const char* dialog;
        std::vector<int> keys; // before Alt+O
    };
    // Backspace alone empties the length field, since its text starts out selected. The lists need
    // no key, as they open with nothing chosen.
    const Case cases[] = {
        {"the options with no length", IDM_OPTIONS, "CONFIG", {Qt::Key_Backspace}},
        {"Save as with no name", IDM_SAVEAS, "LAGRESOM", {}},
        {"the Open list with nothing chosen", IDM_OPEN, "LISTBOX1", {}},
        {"the Delete list with nothing chosen", IDM_DELETE, "LISTBOX2", {}},
    };
    // The lists need lines, so that the refusal comes from nothing being chosen and not from an
    // empty list.
    threeProfiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_->clear();
        QWidget* afterRefusal = nullptr;
        QWidget* ok = nullptr;
        command(c.command, {{c.dialog, [&](HWND d) {
                                 ok = gui::widget(d, IDOK);
                                 if (c.command == IDM_SAVEAS) {
                                     // The offered name has to go first, or OK would save under
                                     // it.
                                     gui::clear(gui::widget(d, 101));
                                 }
                                 for (const int k : c.keys) {
                                     gui::press(d, k);
                                 }
                                 gui::press(d, Qt::Key_O, Qt::AltModifier);
                                 afterRefusal = gui::focused(d);
                                 gui::press(d, Qt::Key_Return); // OK again, refused again
                                 // Both presses of OK were refused, so the step must end the
                                 // dialog itself before it returns.
                                 gui::press(d, Qt::Key_Escape);
                             }}});
        // The dialog is gone by now; the two pointers are only compared as addresses and must not
        // be used as widgets.
        EXPECT_EQ(afterRefusal, ok);
        EXPECT_EQ(boxes_->boxes().size(), 2u);
    }
}

TEST_F(KeyboardJourney, DeleteWithCtrlSpaceChoosesLinesApart) {
    threeProfiles();
    boxes_->answer({IDOK, IDOK});
    // Home chooses Alpha. Ctrl+Down moves the focus without changing the choice, twice, past Beta
    // to Gamma, and Ctrl+Space adds Gamma. Beta is never chosen, so it alone stays in the index.
    command(IDM_DELETE, {{"LISTBOX2", keysAndEnter({{Qt::Key_Home, Qt::NoModifier},
                                                    {Qt::Key_Down, Qt::ControlModifier},
                                                    {Qt::Key_Down, Qt::ControlModifier},
                                                    {Qt::Key_Space, Qt::ControlModifier}})}});
    EXPECT_EQ(boxes_->texts(), (std::vector<std::string>{"Delete password-profile: Alpha ?",
                                                         "Delete password-profile: Gamma ?"}));
    EXPECT_EQ(file("PWINDEX.INS"), indexRecord("Beta", "PW000002.QRL"));
}

TEST_F(KeyboardJourney, TabAndShiftTabGoRoundSaveAsWithNoHiddenStop) {
    command(IDM_SAVEAS, {{"LAGRESOM", [](HWND d) {
                              QWidget* edit = gui::widget(d, 101);
                              QWidget* ok = gui::widget(d, IDOK);
                              QWidget* notOk = gui::widget(d, IDCANCEL);
                              EXPECT_EQ(gui::focused(d), edit);
                              // Qt reports Shift+Tab as a key of its own, Key_Backtab, so that is
                              // what has to be sent.
                              gui::press(d, Qt::Key_Backtab, Qt::ShiftModifier);
                              EXPECT_EQ(gui::focused(d), notOk);
                              gui::press(d, Qt::Key_Backtab, Qt::ShiftModifier);
                              EXPECT_EQ(gui::focused(d), ok);
                              gui::press(d, Qt::Key_Backtab, Qt::ShiftModifier);
                              EXPECT_EQ(gui::focused(d), edit);
                              // The order is the name, OK, Not OK and round again. The fourth Tab
                              // ends on OK, so one more below reaches Not OK.
                              for (QWidget* next : {ok, notOk, edit, ok}) {
                                  gui::press(d, Qt::Key_Tab);
                                  EXPECT_EQ(gui::focused(d), next);
                              }
                              // Enter on the focused Not OK: nothing saved.
                              gui::press(d, Qt::Key_Tab);
                              gui::press(d, Qt::Key_Return);
                          }}});
    EXPECT_FALSE(exists("PW000001.QRL"));
    EXPECT_EQ(file("PWINDEX.INS"), "");
    // The document still counts as new, as the cancelled dialog gave it no name.
    EXPECT_EQ(documentState.isNew, 1);
}

// The id of the control with the focus in a dialog, 0 when none.
int16_t focusedId(HWND d) {
    for (int16_t id = 1; id < 200; ++id) {
        // The check for a widget comes first: an id without one gives nullptr, which would
        // otherwise equal the nullptr of a dialog without focus and return a wrong id.
        if (QWidget* w = gui::widget(d, id); w && w == gui::focused(d)) {
            return id;
        }
    }
    return 0;
}

TEST_F(KeyboardJourney, TabInTheOptionsStopsAtTheCheckedRadioButtons) {
    std::vector<int16_t> forward;
    int16_t before = 0;
    command(IDM_OPTIONS, {{"CONFIG", [&](HWND d) {
                               // The focus is noted before each Tab, so the list begins with 101,
                               // where the dialog opens. The 17th Tab goes from Not OK (2) round
                               // to 101. Of the radio buttons only the checked ones appear: 114,
                               // 115, 118 and 119 are never stops.
                               for (int i = 0; i < 17; ++i) {
                                   forward.push_back(focusedId(d));
                                   gui::press(d, Qt::Key_Tab);
                               }
                               // Back from 101, round to Not OK.
                               gui::press(d, Qt::Key_Backtab, Qt::ShiftModifier);
                               before = focusedId(d);
                               // On the check box "Seperate", N (for "&Not OK") ends the dialog.
                               gui::press(d, Qt::Key_Tab);
                               gui::press(d, Qt::Key_Tab);
                               gui::press(d, Qt::Key_N, Qt::NoModifier, "n");
                           }}});
    // The default profile makes passwords by the mask (116) and resets after each batch (117).
    EXPECT_EQ(forward, (std::vector<int16_t>{101, 102, 109, 116, 117, 103, 104, 110, 105, 111, 106,
                                             112, 107, 113, 108, 1, 2}));
    EXPECT_EQ(before, 2);
    // Ended through Not OK, the dialog leaves the profile's default length in place.
    EXPECT_EQ(passwordProfile.passwordLength, 7);
}

TEST_F(KeyboardJourney, ArrowsOnTheOptionsCheckBoxesStayInTheirGroup) {
    std::vector<int16_t> stops;
    command(IDM_OPTIONS,
            {{"CONFIG", [&](HWND d) {
                  gui::press(d, Qt::Key_Tab); // 102
                  // From 102, Down goes to 109, Up back to 102 and Up again to 101. There the last
                  // Down belongs to the edit field, so the focus stays on 101.
                  for (const int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down}) {
                      gui::press(d, key);
                      stops.push_back(focusedId(d));
                  }
                  gui::click(d, IDCANCEL);
              }}});
    // 101, 102 and 109 come before the first WS_GROUP; the arrows go among them, and the
    // length field keeps its own.
    EXPECT_EQ(stops, (std::vector<int16_t>{109, 102, 101, 101}));
    EXPECT_EQ(passwordProfile.createMethod, 3);
}

TEST_F(KeyboardJourney, TheMethodAndTheResetPolicyChangeByArrowKeys) {
    std::vector<int16_t> stops;
    std::deque<std::pair<std::string, Step>> steps;
    steps.emplace_back("CONFIG", [&](HWND d) {
        for (int i = 0; i < 3; ++i) {
            // Three Tabs lead from 101 over 102 and 109 to 116, the checked button of the first
            // radio group.
            gui::press(d, Qt::Key_Tab);
        }
        stops.push_back(focusedId(d)); // 116, the mask
        gui::press(d, Qt::Key_Down);   // round to 114, random lengths
        stops.push_back(focusedId(d));
        gui::press(d, Qt::Key_Right); // 115, fixed lengths
        stops.push_back(focusedId(d));
        gui::press(d, Qt::Key_Tab); // 117
        stops.push_back(focusedId(d));
        gui::press(d, Qt::Key_Down); // 118
        gui::press(d, Qt::Key_Down); // 119, optional
        stops.push_back(focusedId(d));
        // Tab goes on from the checked one, last in the template.
        gui::press(d, Qt::Key_Tab);
        stops.push_back(focusedId(d));
        gui::press(d, Qt::Key_Return);
    });
    // The new batch under the optional reset asks before each of its eight passwords.
    for (int i = 0; i < 8; ++i) {
        steps.emplace_back("VALGFRITT", [](HWND d) { gui::press(d, Qt::Key_Return); });
    }
    // One step for the options and eight for the passwords are taken in this order, so the eight
    // must be in the queue before the command starts.
    command(IDM_OPTIONS, steps);
    EXPECT_EQ(stops, (std::vector<int16_t>{116, 114, 115, 117, 119, 101}));
    // An arrow checks the button it moves to. 115 is the second of 114 to 116, which gives method
    // 2; 119 is the third of 117 to 119, which gives policy 3.
    EXPECT_EQ(passwordProfile.createMethod, 2);
    EXPECT_EQ(passwordProfile.reseedPolicy, 3);
    EXPECT_EQ(documentState.isDirty, 1);
}

TEST_F(KeyboardJourney, TheMenuBarLooksTheSameUnderADialog) {
    const QImage before = menuBar()->grab().toImage();
    QImage during;
    command(IDM_ABOUT, {{"ABOUT", [&during](HWND d) {
                             // The modal dialog disables the main window, and a toolkit commonly
                             // draws disabled items greyed. Comparing the two pictures shows that
                             // the bar does not change with it.
                             EXPECT_FALSE(IsWindowEnabled(mainWindow));
                             during = menuBar()->grab().toImage();
                             gui::click(d, IDOK);
                         }}});
    // Two null images would compare as equal, so the first must hold a real picture for the
    // comparison to mean anything.
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(before.size(), during.size());
    EXPECT_TRUE(before == during);
}

TEST_F(KeyboardJourney, F10ThenPOpensTheOptions) {
    // The keys go to the main window itself, so act is used here: there is no command number to
    // pass, and the dialog opens as a result of the typing.
    act(
        [] {
            const QImage before = menuBar()->grab().toImage();
            gui::press(mainWindow, Qt::Key_F10);
            EXPECT_NE(menuBar()->activeAction(), nullptr);
            // The selected item shows; Esc leaves the bar as it was.
            EXPECT_FALSE(menuBar()->grab().toImage() == before);
            gui::press(mainWindow, Qt::Key_Escape);
            EXPECT_TRUE(menuBar()->grab().toImage() == before);
            // Esc has left the bar, so F10 is needed again before P can choose an item without
            // Alt.
            gui::press(mainWindow, Qt::Key_F10);
            gui::press(mainWindow, Qt::Key_P, Qt::NoModifier, "p");
        },
        {{"CONFIG", [](HWND d) { gui::click(d, IDCANCEL); }}});
    EXPECT_EQ(opened(), (std::vector<std::string>{"CONFIG"}));
    // The bar was left when the command was chosen.
    EXPECT_EQ(menuBar()->activeAction(), nullptr);
}

TEST_F(KeyboardJourney, AMnemonicWithoutAltPushesItsButton) {
    // The script's only work is to create viewer-ran in the program directory, so that file proves
    // that the viewer was really started.
    const std::string record = directory_->hostPath() + "/viewer-ran";
    const std::string viewer = directory_->hostPath() + "/viewer.sh";
    {
        std::FILE* f = std::fopen(viewer.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "#!/bin/sh\ntouch '%s'\n", record.c_str());
        std::fclose(f);
        // Without execute permission the script could not be started as a program.
        chmod(viewer.c_str(), 0755);
    }
    setenv("QUORREL_VIEWER", viewer.c_str(), 1);
    command(IDM_HELP, {{"HELP", [](HWND d) {
                            // The letter works without Alt because the focus is on a button, which
                            // does not take typed text.
                            EXPECT_EQ(gui::focused(d), gui::widget(d, IDOK)); // Exit Help
                            gui::press(d, Qt::Key_U, Qt::NoModifier, "u");
                        }}});
    // The viewer runs as a separate process, so its file may appear only after command has
    // returned. The wait is at most 500 times 10 ms, 5 seconds.
    for (int i = 0; i < 500 && !exists("viewer-ran"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(exists("viewer-ran"));
    waitForLaunches(); // a viewer that ends well is told nothing
    EXPECT_TRUE(boxes_->boxes().empty());
    // The environment belongs to the whole test program, so the setting must not reach later
    // tests.
    unsetenv("QUORREL_VIEWER");
}

TEST_F(KeyboardJourney, AViewerThatGivesUpIsTold) {
    // /bin/false starts properly and then exits with a failure status, so what is tested is a
    // viewer that ends badly, not one that cannot be started.
    setenv("QUORREL_VIEWER", "/bin/false", 1);
    command(IDM_HELP, {{"HELP", [](HWND d) { gui::press(d, Qt::Key_U, Qt::NoModifier, "u"); }}});
    waitForLaunches();
    // Done before the ASSERT, which would leave the test at once and keep the setting for later
    // tests.
    unsetenv("QUORREL_VIEWER");
    // An ASSERT and not an EXPECT, because the lines below read the first box and must not run
    // when there is none.
    ASSERT_EQ(boxes_->boxes().size(), 1u);
    EXPECT_EQ(boxes_->boxes()[0].text, "Error when running WRITE.EXE");
    EXPECT_EQ(boxes_->boxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes_->boxes()[0].owner, mainWindow);
}

} // namespace
