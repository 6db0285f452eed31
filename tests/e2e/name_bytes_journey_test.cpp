// A profile name holding the bytes that code page 1252 leaves unassigned (0x81, 0x8D, 0x8F,
// 0x90, 0x9D), as an index from an old machine may: the Open list, the caption and the Save as
// field show each as the control character of that value, and typing keeps every byte.
#include "generator/rules/password_profile.h"
#include "platform/qt/native_window.h"
#include "platform/window.h"
#include "profiles/document_state.h"
#include "profiles/profile_store.h"
#include "shell/shell_state.h"
#include "tests/e2e/journey_fixture.h"

#include <QLineEdit>
#include <QListWidget>

namespace {

using journeys::indexRecord;
using journeys::JourneyTest;

const std::string oldName = "Caf\x81 \x8D\x8F\x90\x9D";
const QString oldNameShown = QString::fromStdU32String(U"Caf\u0081 \u008D\u008F\u0090\u009D");

// The bytes a control holds, as the program reads them.
std::string controlBytes(HWND dialog, int16_t id) {
    char buffer[256] = {};
    GetDlgItemText(dialog, id, buffer, sizeof buffer);
    return buffer;
}

class NameBytesJourney : public JourneyTest {
  protected:
    void SetUp() override {
        JourneyTest::SetUp();
        // A fresh start holds the default profile.
        const ProfileFileBytes bytes = encodeProfileFile(passwordProfile);
        directory_->dir().write("PW000001.QRL", std::string(bytes.begin(), bytes.end()));
        directory_->dir().write("PWINDEX.INS", indexRecord(oldName, "PW000001.QRL"));
    }
};

TEST_F(NameBytesJourney, EveryByteSurvivesTheListTheCaptionAndTyping) {
    boxes_->answer(IDNO); // the new profile is not saved
    command(IDM_OPEN, {{"LISTBOX1", [](HWND d) {
                            auto* list = static_cast<QListWidget*>(gui::widget(d, 101));
                            ASSERT_EQ(list->count(), 1);
                            EXPECT_EQ(list->item(0)->text(), oldNameShown);
                            gui::doubleClickLine(d, 101, 0);
                        }}});
    EXPECT_EQ(caption(), "Quorrel - " + oldName);
    EXPECT_EQ(platform::qt::widgetOf(mainWindow)->windowTitle(),
              QStringLiteral("Quorrel - ") + oldNameShown);

    // Save as offers the name; one character typed at its end keeps all the rest.
    command(IDM_SAVEAS, {{"LAGRESOM", [](HWND d) {
                              auto* edit = static_cast<QLineEdit*>(gui::widget(d, 101));
                              EXPECT_EQ(edit->text(), oldNameShown);
                              EXPECT_EQ(controlBytes(d, 101), oldName);
                              edit->setFocus();
                              gui::press(d, Qt::Key_End);
                              gui::typeHere(d, "2");
                              EXPECT_EQ(edit->text(), oldNameShown + QStringLiteral("2"));
                              EXPECT_EQ(controlBytes(d, 101), oldName + "2");
                              screenshot(d, "LAGRESOM-unassigned-bytes");
                              gui::click(d, IDOK);
                          }}});
    EXPECT_EQ(boxes_->texts(), std::vector<std::string>{"Save password-profile?"});
    EXPECT_EQ(caption(), "Quorrel - " + oldName + "2");
    const std::string index = file("PWINDEX.INS");
    ASSERT_EQ(index.size(), 88u);
    EXPECT_EQ(index.substr(0, 44), indexRecord(oldName, "PW000001.QRL"));
    EXPECT_EQ(index.substr(44, 31).c_str(), oldName + "2");
}

} // namespace
