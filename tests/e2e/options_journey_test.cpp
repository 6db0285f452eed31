// Journeys through the options dialog: accepted and refused options, change detection, and
// the profile file that a Save writes afterwards.
#include "generator/rules/password_profile.h"
#include "platform/window.h"
#include "profiles/document_state.h"
#include "profiles/profile_store.h"
#include "shell/shell_state.h"
#include "tests/e2e/journey_fixture.h"

#include <QLineEdit>
#include <QWidget>
#include <iterator>
#include <vector>

namespace {

using journeys::JourneyTest;
using journeys::Step;

constexpr const char* dirty = " - *";

bool endsDirty(const std::string& caption) {
    return caption.size() >= 4 && caption.compare(caption.size() - 4, 4, dirty) == 0;
}

class OptionsJourney : public JourneyTest {
  protected:
    void SetUp() override {
        JourneyTest::SetUp();
        // A saved profile is clean, so that every change shows.
        command(IDM_SAVEAS, {{"LAGRESOM", [](HWND d) {
                                  gui::replaceText(d, 101, "Alpha");
                                  gui::click(d, IDOK);
                              }}});
        ASSERT_EQ(caption(), "Quorrel - Alpha");
    }
    void options(Step step) { command(IDM_OPTIONS, {{"CONFIG", std::move(step)}}); }
};

struct ChangeCase {
    const char* name;
    Step edit; // done in the dialog before OK
    bool marked;
};

TEST_F(OptionsJourney, ChangesAreDetectedByModifyFlagsBoxesAndGroups) {
    const ChangeCase cases[] = {
        {"nothing touched", [](HWND) {}, false},
        {"typed and typed back",
         [](HWND d) {
             gui::type(gui::widget(d, 105), "X");
             gui::key(gui::widget(d, 105), Qt::Key_Backspace);
             gui::settle();
         },
         true},
        {"box clicked twice",
         [](HWND d) {
             gui::click(d, 102);
             gui::click(d, 102);
         },
         false},
        {"other way of creating", [](HWND d) { gui::click(d, 115); }, true},
        {"unique classes box", [](HWND d) { gui::click(d, 112); }, true},
    };
    std::vector<ChangeCase> all(std::begin(cases), std::end(cases));
    // Every edit control's modify flag counts, even for a text typed back to what it was.
    for (const int16_t id : {101, 103, 104, 105, 106, 107, 108}) {
        all.push_back({"typed back in an edit",
                       [id](HWND d) {
                           // The last character taken away and typed again.
                           auto* e = static_cast<QLineEdit*>(gui::widget(d, id));
                           const std::string last =
                               gui::text(d, id).substr(gui::text(d, id).size() - 1);
                           e->setFocus();
                           e->end(false);
                           gui::key(e, Qt::Key_Backspace);
                           gui::type(e, last);
                           EXPECT_NE(SendDlgItemMessage(d, id, EM_GETMODIFY, 0, 0), 0) << id;
                       },
                       true});
    }
    for (const ChangeCase& c : all) {
        SCOPED_TRACE(c.name);
        // Back to the clean, saved state before each case.
        command(IDM_SAVE);
        ASSERT_FALSE(endsDirty(caption()));
        dialogAccepted = 0;
        options([&](HWND d) {
            c.edit(d);
            gui::click(d, IDOK);
        });
        EXPECT_EQ(dialogAccepted, 1);
        EXPECT_EQ(endsDirty(caption()), c.marked) << caption();
        EXPECT_EQ(documentState.isDirty, c.marked ? 1 : 0);
    }
    EXPECT_EQ(passwordProfile.createMethod, 2);
    EXPECT_EQ(passwordProfile.uniqueDigits, 1);
}

TEST_F(OptionsJourney, RefusedLengthShowsTheMessageAndKeepsTheEntries) {
    options([&](HWND d) {
        gui::replaceText(d, 101, "30");
        gui::replaceText(d, 103, "ABC");
        gui::click(d, IDOK);
        ASSERT_TRUE(IsWindowVisible(d));
        ASSERT_EQ(boxes_->boxes().size(), 1u);
        const auto& box = boxes_->boxes()[0];
        EXPECT_EQ(box.text, "Passwordlength between 1 and 25.");
        EXPECT_EQ(box.caption, "TARVELIN v.3.1");
        EXPECT_EQ(box.owner, d);
        EXPECT_EQ(box.flags, MB_OK | MB_ICONINFORMATION);
        EXPECT_EQ(gui::text(d, 101), "30");
        EXPECT_EQ(gui::text(d, 103), "ABC");
        EXPECT_EQ(passwordProfile.passwordLength, 7);
        EXPECT_EQ(dialogAccepted, 0);
        screenshot(d, "CONFIG-refused");
        // Under the mask the length must stay that of the mask; 07 reads as 7.
        gui::replaceText(d, 101, "07");
        gui::click(d, IDOK);
    });
    EXPECT_EQ(boxes_->boxes().size(), 1u);
    EXPECT_EQ(dialogAccepted, 1);
    EXPECT_EQ(passwordProfile.passwordLength, 7);
    EXPECT_STREQ(passwordProfile.validChars.data(), "ABC");
    EXPECT_TRUE(endsDirty(caption()));

    // Save rewrites the entry's file with the new settings, byte for byte.
    boxes_->clear();
    command(IDM_SAVE);
    EXPECT_EQ(caption(), "Quorrel - Alpha");
    EXPECT_TRUE(boxes_->boxes().empty()) << ::testing::PrintToString(boxes_->texts());
    const ProfileFileBytes expected = encodeProfileFile(passwordProfile);
    EXPECT_EQ(file("PW000001.QRL"), std::string(expected.begin(), expected.end()));
    EXPECT_EQ(file("PW000001.QRL").substr(0, 11), std::string("0700110031\0", 11));
    EXPECT_EQ(file("PW000001.QRL").substr(256, 4), std::string("ABC\0", 4));
}

TEST_F(OptionsJourney, NotOkLeavesTheProfileAndDrawsNoBatch) {
    const PasswordProfile before = passwordProfile;
    dialogAccepted = 1;
    options([](HWND d) {
        gui::replaceText(d, 101, "12");
        gui::click(d, 109);
        gui::click(d, IDCANCEL);
    });
    EXPECT_EQ(dialogAccepted, 0);
    EXPECT_EQ(passwordProfile.passwordLength, before.passwordLength);
    EXPECT_EQ(passwordProfile.uniqueAll, before.uniqueAll);
    EXPECT_EQ(caption(), "Quorrel - Alpha");
}

TEST_F(OptionsJourney, UniqueAllUnchecksAndDisablesTheClassBoxes) {
    options([](HWND d) {
        screenshot(d, "CONFIG");
        EXPECT_EQ(IsDlgButtonChecked(d, 110), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, 116), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, 117), BST_CHECKED);
        gui::click(d, 109);
        for (int16_t id = 110; id <= 113; ++id) {
            EXPECT_EQ(IsDlgButtonChecked(d, id), BST_UNCHECKED) << id;
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, id))) << id;
            EXPECT_FALSE(gui::widget(d, id)->isEnabled()) << id;
        }
        gui::click(d, 109);
        for (int16_t id = 110; id <= 113; ++id) {
            EXPECT_EQ(IsDlgButtonChecked(d, id), BST_UNCHECKED) << id;
            EXPECT_TRUE(gui::widget(d, id)->isEnabled()) << id;
        }
        // Radio buttons keep their groups through the procedure.
        gui::click(d, 119);
        gui::click(d, 114);
        EXPECT_EQ(IsDlgButtonChecked(d, 117), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, 119), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, 114), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, 116), BST_UNCHECKED);
        gui::click(d, 109);
        gui::click(d, 116);
        gui::click(d, 117);
        gui::click(d, IDOK);
    });
    EXPECT_EQ(passwordProfile.uniqueAll, 1);
    EXPECT_EQ(passwordProfile.uniqueConsonants, 0);
    EXPECT_EQ(passwordProfile.uniqueVowels, 0);

    // Opening again with uniqueAll shows 110 to 113 disabled and unchecked.
    options([](HWND d) {
        for (int16_t id = 110; id <= 113; ++id) {
            EXPECT_EQ(IsDlgButtonChecked(d, id), BST_UNCHECKED) << id;
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, id))) << id;
        }
        gui::key(gui::widget(d, 101), Qt::Key_Escape);
        gui::settle();
    });
    EXPECT_EQ(dialogAccepted, 0);
}

TEST_F(OptionsJourney, TypingObeysLimitsCapitalsAndTheCodePage) {
    options([](HWND d) {
        gui::clear(gui::widget(d, 101));
        gui::type(gui::widget(d, 101), "123");
        EXPECT_EQ(gui::text(d, 101), "12");
        gui::clear(gui::widget(d, 103));
        gui::type(gui::widget(d, 103), std::string(160, 'A'));
        EXPECT_EQ(gui::text(d, 103), std::string(150, 'A'));
        gui::clear(gui::widget(d, 104));
        gui::type(gui::widget(d, 104), "cvdo\xc3\xa9");
        EXPECT_EQ(gui::text(d, 104), "CVDO\xc3\x89");
        gui::clear(gui::widget(d, 108));
        gui::type(gui::widget(d, 108), "#\xc4\x80\xe2\x82\xac");
        EXPECT_EQ(gui::text(d, 108), "#\xe2\x82\xac"); // U+0100 has no 1252 byte; the euro has
        gui::click(d, IDCANCEL);
    });
}

} // namespace
