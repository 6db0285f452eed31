// The dialogs under a dark desktop palette: the options, Save as, the Open list, Help, the
// strength dialog and the passphrases keep the fixed Windows colours, and every text stands out
// from its ground at 4.5:1 or more. The text's pixels are found by drawing each dialog twice,
// with and without its texts.
#include "app/panel_commands.h"
#include "platform/qt/dialog_palette.h"
#include "platform/qt/native_window.h"
#include "platform/qt/qt_control.h"
#include "platform/qt/qt_control_widgets.h"
#include "platform/ui/window_table.h"
#include "platform/window.h"
#include "shell/shell_state.h"
#include "tests/e2e/journey_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

using journeys::JourneyTest;

// A dark theme as a desktop gives it: dark grounds, light text.
QPalette darkPalette() {
    QPalette p;
    const QColor ground(53, 53, 53);
    const QColor field(45, 45, 45);
    const QColor light(238, 238, 236);
    // Widgets look colours up by group, so a role set for one group alone would leave inactive or
    // disabled controls with the default colours and the theme only partly dark.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, ground);
        p.setColor(group, QPalette::WindowText, light);
        p.setColor(group, QPalette::Base, field);
        p.setColor(group, QPalette::AlternateBase, ground);
        p.setColor(group, QPalette::Text, light);
        p.setColor(group, QPalette::Button, ground);
        p.setColor(group, QPalette::ButtonText, light);
        p.setColor(group, QPalette::Highlight, QColor(21, 83, 158));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::Light, QColor(80, 80, 80));
        p.setColor(group, QPalette::Dark, QColor(30, 30, 30));
        p.setColor(group, QPalette::Shadow, Qt::black);
    }
    return p;
}

// Relative luminance, from 0 for black to 1 for white. Each channel is first turned from its
// stored sRGB value into linear light, then weighted by how bright the eye finds it: a stored 128
// is about 0.50 of full scale but only about 0.22 in linear light.
double luminance(QRgb c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The contrast ratio of two colours, from 1 to 21.
double contrast(QRgb a, QRgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The 0.05
    // keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21, and two equal
    // colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Whether `pixel` lies between `ground` and `ink`, as the partly covered edge of a glyph does.
bool blendOf(QRgb pixel, QRgb ground, QRgb ink) {
    const int span = std::abs(qRed(ink) - qRed(ground)) + std::abs(qGreen(ink) - qGreen(ground)) +
                     std::abs(qBlue(ink) - qBlue(ground));
    // With ground and ink the same there is no way between them to measure, and the division below
    // would be by zero.
    if (span == 0) {
        return pixel == ground;
    }
    // How far the pixel has gone from the ground towards the ink. For black on white the span is
    // 765; a grey of 128 has gone 381 of it, so t is about 0.5.
    const double t =
        (std::abs(qRed(pixel) - qRed(ground)) + std::abs(qGreen(pixel) - qGreen(ground)) +
         std::abs(qBlue(pixel) - qBlue(ground))) /
        static_cast<double>(span);
    // Each channel must lie within 40 of where t puts it. With black on white, pure red gives t =
    // 0.67 and an expected 85 in each channel; its red of 255 is 170 away, so it is no blend.
    const auto near = [t](int p, int g, int k) { return std::abs(p - (g + t * (k - g))) <= 40; };
    return near(qRed(pixel), qRed(ground), qRed(ink)) &&
           near(qGreen(pixel), qGreen(ground), qGreen(ink)) &&
           near(qBlue(pixel), qBlue(ground), qBlue(ink));
}

// Takes the texts out of the dialog's widgets (the layer keeps them), so that a second picture
// shows the grounds alone. Group titles are drawn in fixed black on white and stay.
void blankTexts(HWND dialog) {
    for (HWND control : platform::ui::childrenOf(dialog)) {
        QWidget* w = platform::qt::controlWidget(control);
        // A label that shows a picture is left alone: setText would remove the pixmap, and the
        // whole picture would then count as text.
        if (auto* label = qobject_cast<QLabel*>(w); label && label->pixmap().isNull()) {
            label->setText({});
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            button->setText({});
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->setText({});
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            // The items stay and lose only their texts, so the rows and the selected line's ground
            // are still drawn in the second picture.
            for (int i = 0; i < list->count(); ++i) {
                list->item(i)->setText({});
            }
        }
    }
    // Lets pending updates run before the caller takes the next picture.
    QApplication::processEvents();
}

QImage picture(HWND dialog) {
    // One fixed format for every picture, so that pixels of two grabs can be compared as plain
    // numbers.
    return platform::qt::widgetOf(dialog)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void save(const QImage& image, const std::string& name) {
    // Without QUORREL_SCREENSHOT_DIR nothing is written; the checks do not depend on the saved
    // pictures.
    if (const char* dir = std::getenv("QUORREL_SCREENSHOT_DIR")) {
        std::filesystem::create_directories(dir);
        image.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
    }
}

// The lowest contrast starts at 21, the highest there can be, so that the first weaker text
// replaces it. It also stays at 21 when no text is found, which is why the caller asks for at
// least one text as well.
struct TextCheck {
    int texts = 0;           // controls whose text was found
    int pixels = 0;          // text pixels
    double weakest = 21;     // the lowest contrast of a text's ink against its ground
    std::string weakestText; // whose it was
    int strays = 0;          // text pixels that are no blend of the ground and the ink
};

// Compares the dialog as shown with its grounds alone, control by control.
TextCheck checkTexts(HWND dialog, const std::string& name) {
    // The order matters: blankTexts is not undone, so the picture with texts has to be taken
    // first. The dialog is left blank afterwards and can be checked only once.
    const QImage shown = picture(dialog);
    save(shown, name + "-dark");
    blankTexts(dialog);
    const QImage ground = picture(dialog);
    TextCheck result;
    QWidget* frame = platform::qt::widgetOf(dialog);
    for (HWND control : platform::ui::childrenOf(dialog)) {
        QWidget* w = platform::qt::controlWidget(control);
        if (!w || !w->isVisible()) {
            continue;
        }
        // The control's place within the dialog's picture. Both pictures are grabbed from the same
        // frame widget, so one rectangle serves for both.
        const QRect area(w->mapTo(frame, QPoint(0, 0)), w->size());
        // The text pixels of the control, and for each ground they stand on (a selected line
        // has its own, shaded a little from top to bottom) the ink: the pixel farthest from it.
        struct Ground {
            QRgb colour;
            QRgb ink;
            std::vector<QRgb> shades;
        };
        std::vector<Ground> grounds;
        const auto groundOf = [&grounds](QRgb g) -> Ground& {
            for (Ground& known : grounds) {
                const int distance = std::abs(qRed(g) - qRed(known.colour)) +
                                     std::abs(qGreen(g) - qGreen(known.colour)) +
                                     std::abs(qBlue(g) - qBlue(known.colour));
                // The three channel differences are added up: white and (240, 240, 240) are 45
                // apart and count as one ground, while a selected line's clearly different colour
                // starts another. The first colour met stands for its ground from then on.
                if (distance <= 48) {
                    return known;
                }
            }
            // A new ground begins with itself as ink, a contrast of 1, so a pixel that stands out
            // more takes its place. Adding a ground may move the others in memory, so a returned
            // reference is good only until the next addition.
            grounds.push_back(Ground{g, g, {}});
            return grounds.back();
        };
        std::vector<QPoint> text;
        // QRect's bottom and right are the last row and column inside the rectangle, hence <= in
        // both loops.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb a = shown.pixel(x, y);
                const QRgb g = ground.pixel(x, y);
                if (a == g) {
                    continue;
                }
                text.emplace_back(x, y);
                Ground& known = groundOf(g);
                known.shades.push_back(g);
                // Both contrasts are taken against the ground under this very pixel, not against
                // the first colour of the group. The fully covered core of a glyph wins over its
                // paler edges.
                if (contrast(a, g) > contrast(known.ink, g)) {
                    known.ink = a;
                }
            }
        }
        // Controls that look the same with and without their texts, such as pictures or empty
        // fields, are not counted.
        if (text.empty()) {
            continue;
        }
        ++result.texts;
        result.pixels += static_cast<int>(text.size());
        for (const Ground& g : grounds) {
            // The ink is measured against every shade found under the text, so on a shaded line
            // the least favourable spot decides.
            for (const QRgb shade : g.shades) {
                if (contrast(g.ink, shade) < result.weakest) {
                    result.weakest = contrast(g.ink, shade);
                    // The widget's own text is gone by now, but the window table still has it and
                    // can name the control in a failure message.
                    const platform::ui::Window* win = platform::ui::findWindow(control);
                    result.weakestText = win ? win->text : "";
                }
            }
        }
        // A second pass is needed because the ink is known only once all the pixels have been
        // seen. Every ground was entered in the first pass, so groundOf finds the same entry again
        // and adds none.
        for (const QPoint& p : text) {
            const QRgb g = ground.pixel(p);
            result.strays += blendOf(shown.pixel(p), g, groundOf(g).ink) ? 0 : 1;
        }
    }
    return result;
}

// Runs each dialog under the dark palette, which is set for the whole application and so has to be
// put back afterwards. A test hands command the menu command together with a handler for the
// dialog it opens; the handler makes its checks while the dialog is up and then ends it. Checks of
// palettes or single pixels come before expectReadable, which takes the texts away.
class DarkTheme : public JourneyTest {
  protected:
    void SetUp() override {
        JourneyTest::SetUp();
        before_ = QApplication::palette();
        QApplication::setPalette(darkPalette());
    }
    void TearDown() override {
        QApplication::setPalette(before_);
        JourneyTest::TearDown();
    }
    // Checks the dialog open now, after the focus went to `focusId` (no blinking caret).
    static void expectReadable(HWND d, const std::string& name, int16_t focusId) {
        // The focus is moved and settled before the first picture, since anything that changed
        // between the two grabs would be taken for text.
        platform::qt::controlWidget(GetDlgItem(d, focusId))->setFocus();
        gui::settle();
        const TextCheck c = checkTexts(d, name);
        // Guards the other two checks, which would both pass on a dialog where no text was found.
        EXPECT_GT(c.texts, 0) << name;
        EXPECT_GE(c.weakest, 4.5) << name << ": " << c.weakestText;
        EXPECT_EQ(c.strays, 0) << name << " (" << c.pixels << " text pixels)";
    }

    QPalette before_;
};

TEST_F(DarkTheme, TheOptionsKeepTheirColours) {
    command(IDM_OPTIONS, {{"CONFIG", [](HWND d) {
                               QWidget* box = gui::widget(d, 102);
                               EXPECT_EQ(box->palette().color(QPalette::Base), Qt::white);
                               EXPECT_EQ(box->palette().color(QPalette::WindowText), Qt::black);
                               expectReadable(d, "CONFIG", IDOK);
                               gui::click(d, IDCANCEL);
                           }}});
}

TEST_F(DarkTheme, TheFocusMarkIsBlackOnTheWhiteGround) {
    command(IDM_OPTIONS, {{"CONFIG", [](HWND d) {
                               // Grabs only box 102, after waiting for the dialog to settle, so
                               // that nothing else in the dialog enters the comparison.
                               const auto shot = [d] {
                                   gui::settle();
                                   return gui::widget(d, 102)->grab().toImage().convertToFormat(
                                       QImage::Format_RGB32);
                               };
                               // The focus starts on 101, and Tab moves it on to 102. The two
                               // pictures of 102 then differ by its focus mark alone.
                               gui::widget(d, 101)->setFocus();
                               const QImage without = shot();
                               gui::press(d, Qt::Key_Tab); // "Seperate, if checked."
                               const QImage with = shot();
                               int marked = 0;
                               int other = 0;
                               for (int y = 0; y < with.height(); ++y) {
                                   for (int x = 0; x < with.width(); ++x) {
                                       if (with.pixel(x, y) == without.pixel(x, y)) {
                                           continue;
                                       }
                                       // Only a pixel that went from pure white to pure black
                                       // belongs to the mark; a change of any other kind goes into
                                       // the second count, which has to stay at zero.
                                       const bool dot =
                                           without.pixel(x, y) == qRgb(255, 255, 255) &&
                                           with.pixel(x, y) == qRgb(0, 0, 0);
                                       ++(dot ? marked : other);
                                   }
                               }
                               // More than 40 pixels, so that a few stray dots do not pass for a
                               // focus mark.
                               EXPECT_GT(marked, 40);
                               EXPECT_EQ(other, 0);
                               gui::click(d, IDCANCEL);
                           }}});
}

TEST_F(DarkTheme, SaveAsKeepsItsColours) {
    command(IDM_SAVEAS, {{"LAGRESOM", [](HWND d) {
                              // Gives the edit field a text to be measured; expectReadable then
                              // moves the focus to the OK button.
                              gui::typeHere(d, "Alpha");
                              expectReadable(d, "LAGRESOM", IDOK);
                              gui::click(d, IDCANCEL);
                          }}});
}

TEST_F(DarkTheme, TheOpenListKeepsItsColoursAndItsSelection) {
    // Saves three profiles first, each dialog ended with Return, so that the list has rows both
    // with and without the selection.
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
        command(IDM_SAVEAS, {{"LAGRESOM", [name](HWND d) {
                                  gui::typeHere(d, name);
                                  gui::press(d, Qt::Key_Return);
                              }}});
    }
    command(IDM_OPEN, {{"LISTBOX1", [](HWND d) {
                            gui::press(d, Qt::Key_Down); // Alpha, white on navy
                            auto* list = static_cast<QListWidget*>(gui::widget(d, 101));
                            // The selection has to use the dialogs' own highlight colour, not the
                            // one darkPalette sets.
                            EXPECT_EQ(list->palette().color(QPalette::Highlight),
                                      platform::qt::dialogPalette().color(QPalette::Highlight));
                            // The focus stays on the list, so the selected line is measured as it
                            // looks in use. Its ground is far from that of the other rows, so
                            // checkTexts keeps a separate ink for each.
                            expectReadable(d, "LISTBOX1", 101);
                            gui::click(d, IDCANCEL);
                        }}});
}

TEST_F(DarkTheme, HelpKeepsItsColours) {
    command(IDM_HELP, {{"HELP", [](HWND d) {
                            expectReadable(d, "HELP", IDOK);
                            gui::click(d, IDOK);
                        }}});
}

TEST_F(DarkTheme, TheStrengthDialogKeepsItsColoursAndItsMeter) {
    command(IDM_STRENGTH, {{"STRENGTH", [](HWND d) {
                                auto* meter =
                                    static_cast<platform::qt::MeterBar*>(gui::widget(d, 107));
                                EXPECT_EQ(meter->colour(), QColor(255, 0, 0));
                                // The meter is partly filled: red 3 pixels from the left edge and
                                // grey 3 pixels from the right, both at half height, with a black
                                // frame at the corner.
                                const QImage bar = meter->grab().toImage();
                                EXPECT_EQ(bar.pixelColor(3, bar.height() / 2), QColor(255, 0, 0));
                                EXPECT_EQ(bar.pixelColor(bar.width() - 3, bar.height() / 2),
                                          QColor(192, 192, 192));
                                EXPECT_EQ(bar.pixelColor(0, 0), QColor(0, 0, 0));
                                expectReadable(d, "STRENGTH", IDOK);
                                gui::click(d, IDOK);
                            }}});
}

TEST_F(DarkTheme, AMessageBoxOverADialogFollowsTheDesktop) {
    command(
        IDM_OPTIONS,
        {{"CONFIG", [](HWND d) {
              // Made as the layer makes a message box: the dialog is its parent.
              const QMessageBox box(QMessageBox::Information, "Quorrel", "Text", QMessageBox::Ok,
                                    platform::qt::widgetOf(d));
              for (const auto role : {QPalette::Window, QPalette::WindowText, QPalette::Button}) {
                  EXPECT_EQ(box.palette().color(role), darkPalette().color(role));
              }
              gui::click(d, IDCANCEL);
          }}});
}

TEST_F(DarkTheme, TheFixedColoursHoldWhenTheDesktopChangesItsThemeMeanwhile) {
    // Takes back the dark palette from SetUp, so that the dialog opens under the ordinary one and
    // meets the dark one only while it is already open. TearDown restores the ordinary palette in
    // the end.
    QApplication::setPalette(before_);
    command(IDM_OPTIONS, {{"CONFIG", [](HWND d) {
                               QApplication::setPalette(darkPalette());
                               // Gives the open dialog time to receive the palette change before
                               // its colours are measured.
                               gui::settle();
                               expectReadable(d, "CONFIG-changed", IDOK);
                               gui::click(d, IDCANCEL);
                           }}});
}

} // namespace

TEST_F(DarkTheme, PassphrasesKeepTheirColours) {
    command(IDM_PASSPHRASES, {{"PASSPHRASES", [](HWND d) {
                                   // The focus goes to the Cancel button, which also ends the
                                   // dialog in the next step.
                                   expectReadable(d, "PASSPHRASES", IDCANCEL);
                                   gui::click(d, IDCANCEL);
                               }}});
}
