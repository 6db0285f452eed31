// The passphrases dialog by keyboard alone on the real widgets: eight passphrases of the words
// kept in TARVELIN.INI, the mnemonics and the Tab order, New with another number of words,
// a number refused, Copy of the selected line as the panel copies, the names screen readers
// hear, and a screenshot.
#include "app/panel_commands.h"
#include "app/passphrase_dialog.h"
#include "app/tooltips.h"
#include "generator/engines/passphrase_words.h"
#include "platform/clipboard.h"
#include "platform/profile_string.h"
#include "platform/qt/qt_control.h"
#include "platform/tooltip.h"
#include "shell/shell_state.h"
#include "tests/e2e/journey_fixture.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QScrollBar>
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using journeys::JourneyTest;

const std::set<std::string>& wordList() {
    static const std::set<std::string> words = [] {
        std::set<std::string> w;
        for (std::size_t i = 0; i < kPassphraseWordCount; ++i) {
            w.insert(std::string(passphraseWord(i)));
        }
        return w;
    }();
    return words;
}

// Whether the line is `count` words of the list joined by "-" (four words hold a hyphen
// themselves, so the parts are tried in every grouping).
bool isPassphrase(const std::string& line, std::size_t count) {
    std::vector<std::string> parts;
    std::istringstream in(line);
    for (std::string part; std::getline(in, part, '-');) {
        parts.push_back(part);
    }
    // ways[i]: the word counts that the first i parts can make.
    std::vector<std::set<std::size_t>> ways(parts.size() + 1);
    ways[0].insert(0);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string word;
        for (std::size_t j = i; j < parts.size() && j < i + 2; ++j) {
            word += (j > i ? "-" : "") + parts[j];
            if (wordList().count(word) == 1) {
                for (const std::size_t n : ways[i]) {
                    ways[j + 1].insert(n + 1);
                }
            }
        }
    }
    return ways.back().count(count) == 1;
}

std::vector<std::string> lines(HWND d) {
    std::vector<std::string> out;
    const auto n = SendDlgItemMessage(d, kPassphraseList, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char text[256] = {};
        SendDlgItemMessage(d, kPassphraseList, LB_GETTEXT, static_cast<WPARAM>(i), textParam(text));
        out.emplace_back(text);
    }
    return out;
}

void expectPassphrases(HWND d, std::size_t words) {
    const std::vector<std::string> shown = lines(d);
    ASSERT_EQ(shown.size(), 8u);
    for (const std::string& line : shown) {
        EXPECT_TRUE(isPassphrase(line, words)) << line << " is not " << words << " words";
    }
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 8u);
}

class PassphraseDialog : public JourneyTest {
  protected:
    std::string iniWords() const {
        char value[16] = {};
        GetPrivateProfileString("Quorrel", "PassphraseWords", "(none)", value, sizeof value,
                                iniPath.data());
        return value;
    }
};

// A key typed where the focus is, as a letter.
void letter(HWND d, char c) {
    gui::press(d, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
}

TEST_F(PassphraseDialog, ByKeyboardAlone) {
    std::vector<std::string> first;
    command(IDM_PASSPHRASES,
            {{"PASSPHRASES", [&](HWND d) {
                  // Six words by default, the first line selected, the focus in the list.
                  expectPassphrases(d, 6);
                  first = lines(d);
                  EXPECT_EQ(gui::text(d, kPassphraseWordsField), "6");
                  EXPECT_EQ(gui::focused(d), gui::widget(d, kPassphraseList));
                  // Tab runs through the words, New, Copy, Close and back to the list.
                  for (const int16_t id : {kPassphraseWordsField, kPassphraseNew, kPassphraseCopy,
                                           int16_t{IDCANCEL}, kPassphraseList}) {
                      gui::press(d, Qt::Key_Tab);
                      EXPECT_EQ(gui::focused(d), gui::widget(d, id)) << id;
                  }
                  // Down twice, then from a button the mnemonic of Copy: the third line.
                  gui::press(d, Qt::Key_Down);
                  gui::press(d, Qt::Key_Down);
                  gui::press(d, Qt::Key_Tab, Qt::ShiftModifier); // to Close
                  letter(d, 'c');
                  EXPECT_EQ(platform::clipboardText(), first[2]);
                  EXPECT_EQ(platform::clipboardClearSeconds(), 30u);
                  EXPECT_EQ(platform::lastNote(), copiedNote(30));
                  // The mnemonic of "Words:" goes to its field; 4 and Enter draws four-word
                  // passphrases, and the number is kept for the next time.
                  letter(d, 'w');
                  EXPECT_EQ(gui::focused(d), gui::widget(d, kPassphraseWordsField));
                  gui::typeHere(d, "4");
                  gui::press(d, Qt::Key_Return);
                  expectPassphrases(d, 4);
                  EXPECT_EQ(iniWords(), "4");
                  screenshot(d, "PASSPHRASES");
                  // A number outside 3 to 10 is refused and nothing changes.
                  const std::vector<std::string> four = lines(d);
                  gui::typeHere(d, "11");
                  gui::press(d, Qt::Key_Return);
                  EXPECT_EQ(lines(d), four);
                  EXPECT_EQ(iniWords(), "4");
                  EXPECT_EQ(gui::focused(d), gui::widget(d, kPassphraseWordsField));
                  // Another number in its place is taken.
                  gui::replaceText(d, kPassphraseWordsField, "5");
                  gui::press(d, Qt::Key_Return);
                  const std::vector<std::string> five = lines(d);
                  expectPassphrases(d, 5);
                  EXPECT_EQ(iniWords(), "5");
                  // "Passphrases:" goes to the list; New's mnemonic draws again, and Copy's
                  // takes the first line, selected after every draw.
                  gui::press(d, Qt::Key_Tab);
                  letter(d, 'p');
                  EXPECT_EQ(gui::focused(d), gui::widget(d, kPassphraseList));
                  gui::press(d, Qt::Key_Tab, Qt::ShiftModifier); // Close
                  letter(d, 'n');
                  const std::vector<std::string> again = lines(d);
                  EXPECT_NE(again, five);
                  expectPassphrases(d, 5);
                  letter(d, 'c'); // the focus is on a button still
                  EXPECT_EQ(platform::clipboardText(), again[0]);
                  gui::press(d, Qt::Key_Escape);
              }}});
    ASSERT_EQ(boxes_->texts(), std::vector<std::string>{kPassphraseWordsRefusal});
    EXPECT_EQ(boxes_->boxes()[0].flags, MB_OK | MB_ICONINFORMATION);
    // Opened again, it draws five words; Close's mnemonic closes it.
    command(IDM_PASSPHRASES, {{"PASSPHRASES", [](HWND d) {
                                   EXPECT_EQ(gui::text(d, kPassphraseWordsField), "5");
                                   expectPassphrases(d, 5);
                                   gui::press(d, Qt::Key_Tab);
                                   gui::press(d, Qt::Key_Tab);
                                   letter(d, 'l');
                               }}});
}

TEST_F(PassphraseDialog, AltWithItsLetterReachesEveryControlFromAnywhere) {
    command(IDM_PASSPHRASES, {{"PASSPHRASES", [](HWND d) {
                                   // From the list, where a letter alone chooses a line.
                                   gui::press(d, Qt::Key_W, Qt::AltModifier);
                                   EXPECT_EQ(gui::focused(d),
                                             gui::widget(d, kPassphraseWordsField));
                                   // From the words field, where a letter alone is typed.
                                   gui::press(d, Qt::Key_P, Qt::AltModifier);
                                   EXPECT_EQ(gui::focused(d), gui::widget(d, kPassphraseList));
                                   const std::vector<std::string> shown = lines(d);
                                   gui::press(d, Qt::Key_Down);
                                   gui::press(d, Qt::Key_C, Qt::AltModifier);
                                   EXPECT_EQ(platform::clipboardText(), shown[1]);
                                   gui::press(d, Qt::Key_N, Qt::AltModifier);
                                   EXPECT_NE(lines(d), shown);
                                   gui::press(d, Qt::Key_L, Qt::AltModifier);
                               }}});
    EXPECT_TRUE(boxes_->boxes().empty());
}

TEST_F(PassphraseDialog, AKeptNumberOutsideThreeToTenGivesSix) {
    for (const char* kept : {"2", "11", "x", "07"}) {
        WritePrivateProfileString("Quorrel", "PassphraseWords", kept, iniPath.data());
        command(IDM_PASSPHRASES,
                {{"PASSPHRASES", [kept](HWND d) {
                      const bool leadingZero = std::string(kept) == "07";
                      EXPECT_EQ(gui::text(d, kPassphraseWordsField), leadingZero ? "7" : "6")
                          << kept;
                      expectPassphrases(d, leadingZero ? 7 : 6);
                      gui::click(d, IDCANCEL);
                  }}});
    }
}

TEST_F(PassphraseDialog, ADoubleClickCopiesItsLine) {
    command(IDM_PASSPHRASES, {{"PASSPHRASES", [](HWND d) {
                                   const std::vector<std::string> shown = lines(d);
                                   gui::doubleClickLine(d, kPassphraseList, 5);
                                   EXPECT_EQ(platform::clipboardText(), shown[5]);
                                   gui::click(d, kPassphraseNew);
                                   EXPECT_NE(lines(d), shown);
                                   gui::click(d, IDCANCEL);
                               }}});
}

// Screen readers hear every control, and the list shows its eight lines whole.
TEST_F(PassphraseDialog, ScreenReadersHearEveryControl) {
    command(IDM_PASSPHRASES,
            {{"PASSPHRASES", [](HWND d) {
                  EXPECT_EQ(gui::widget(d, kPassphraseList)->accessibleName().toStdString(),
                            "Passphrases:");
                  EXPECT_EQ(gui::widget(d, kPassphraseWordsField)->accessibleName().toStdString(),
                            "Words:");
                  auto* list = static_cast<QListWidget*>(gui::widget(d, kPassphraseList));
                  EXPECT_EQ(list->count(), 8);
                  // All eight in view, none behind a scroll bar.
                  EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
                  // And the widest passphrase of ten words fits across.
                  const QFontMetrics fm(list->font());
                  int widest = 0;
                  for (std::size_t i = 0; i < kPassphraseWordCount; ++i) {
                      widest = std::max(widest, fm.horizontalAdvance(QString::fromLatin1(
                                                    passphraseWord(i).data(),
                                                    static_cast<int>(passphraseWord(i).size()))));
                  }
                  EXPECT_LE(10 * widest + 9 * fm.horizontalAdvance('-'),
                            list->viewport()->width() - 8);
                  gui::click(d, IDCANCEL);
              }}});
}
} // namespace
