// Journeys through the profile commands: Save as, Open, Save, Delete and Exit, with the files
// they leave behind checked byte for byte.
#include "generator/rules/password_profile.h"
#include "platform/window.h"
#include "profiles/document_state.h"
#include "profiles/profile_store.h"
#include "shell/shell_state.h"
#include "tests/e2e/journey_fixture.h"
#include "tests/support/failing_write_layer.h"

#include <QListWidget>

namespace {

using journeys::indexRecord;
using journeys::JourneyTest;
using journeys::Step;

const std::string newCaption = std::string(newProfileCaption) + " - *";

std::string defaultFile() {
    PasswordProfile saved = passwordProfile;
    resetToDefaultProfile();
    const ProfileFileBytes bytes = encodeProfileFile(passwordProfile);
    passwordProfile = saved;
    return std::string(bytes.begin(), bytes.end());
}

Step typeNameAndOk(const std::string& name) {
    return [name](HWND d) {
        gui::replaceText(d, 101, name);
        gui::click(d, IDOK);
    };
}

Step notOk() {
    return [](HWND d) { gui::click(d, IDCANCEL); };
}

class ProfileJourney : public JourneyTest {
  protected:
    void saveAs(const std::string& name) {
        command(IDM_SAVEAS, {{"LAGRESOM", typeNameAndOk(name)}});
    }
    // The lines the list dialog shows, read from its widget.
    static std::vector<std::string> lines(HWND d) {
        auto* list = static_cast<QListWidget*>(gui::widget(d, 101));
        std::vector<std::string> out;
        for (int row = 0; row < list->count(); ++row) {
            out.push_back(list->item(row)->text().toStdString());
        }
        return out;
    }
};

TEST_F(ProfileJourney, SaveAsWritesTheFileTheEntryAndTheCounter) {
    command(IDM_SAVEAS, {{"LAGRESOM", [](HWND d) {
                              screenshot(d, "LAGRESOM");
                              EXPECT_EQ(gui::text(d, 101), "");
                              typeNameAndOk("Alpha & Co")(d);
                          }}});
    EXPECT_EQ(caption(), "Quorrel - Alpha & Co");
    EXPECT_EQ(documentState.isNew, 0);
    EXPECT_EQ(documentState.indexRecord, 0);
    EXPECT_STREQ(documentState.profileName.data(), "Alpha & Co");
    EXPECT_EQ(file("PW000001.QRL"), defaultFile());
    EXPECT_EQ(file("PW000001.QRL").size(), 1792u);
    EXPECT_EQ(file("PWINDEX.INS"), indexRecord("Alpha & Co", "PW000001.QRL"));
    EXPECT_NE(file("TARVELIN.INI").find("Unique=000001"), std::string::npos);

    // After New the name field offers the last saved name; a second entry follows the first.
    command(IDM_NEW);
    EXPECT_EQ(caption(), newCaption);
    command(IDM_SAVE, {{"LAGRESOM", [](HWND d) {
                            EXPECT_EQ(gui::text(d, 101), "Alpha & Co");
                            typeNameAndOk("Beta")(d);
                        }}});
    EXPECT_EQ(caption(), "Quorrel - Beta");
    EXPECT_EQ(documentState.indexRecord, 1);
    EXPECT_EQ(file("PWINDEX.INS"),
              indexRecord("Alpha & Co", "PW000001.QRL") + indexRecord("Beta", "PW000002.QRL"));
}

TEST_F(ProfileJourney, SaveAsRefusesAnEmptyNameAndNotOkChangesNothing) {
    command(IDM_SAVEAS, {{"LAGRESOM", [&](HWND d) {
                              gui::click(d, IDOK);
                              ASSERT_EQ(boxes_->texts(), std::vector<std::string>{
                                                             "Password-profilename not typed in."});
                              EXPECT_EQ(boxes_->boxes()[0].owner, d);
                              EXPECT_EQ(boxes_->boxes()[0].flags, MB_ICONINFORMATION);
                              gui::click(d, IDCANCEL);
                          }}});
    EXPECT_EQ(caption(), newCaption);
    EXPECT_EQ(documentState.isNew, 1);
    EXPECT_FALSE(exists("PW000001.QRL"));
    EXPECT_EQ(file("PWINDEX.INS"), "");
}

TEST_F(ProfileJourney, OpenTakesTheChosenEntryAndSaveRewritesItsFile) {
    saveAs("One");
    saveAs("Two");
    saveAs("Three");
    command(IDM_OPTIONS, {{"CONFIG", [](HWND d) {
                               gui::click(d, 102); // separate capitals and small letters
                               gui::click(d, IDOK);
                           }}});
    // The unsaved change is asked about first; No discards it.
    boxes_->answer(IDNO);
    dialogAccepted = 0;
    command(IDM_OPEN, {{"LISTBOX1", [&](HWND d) {
                            screenshot(d, "LISTBOX1");
                            char title[64] = {};
                            GetWindowText(d, title, sizeof title);
                            EXPECT_STREQ(title, "Quorrel - Open");
                            EXPECT_EQ(lines(d), (std::vector<std::string>{"One", "Two", "Three"}));
                            gui::click(d, IDOK);
                            EXPECT_EQ(boxes_->texts().back(), "Password-profile not choosen.");
                            gui::clickLine(d, 101, 1);
                            gui::clickLine(d, 101, 2);
                            gui::click(d, IDOK);
                        }}});
    EXPECT_EQ(boxes_->texts().front(), "Save password-profile?");
    EXPECT_EQ(boxes_->boxes().front().flags, MB_YESNOCANCEL | MB_ICONHAND);
    EXPECT_EQ(dialogAccepted, 1);
    EXPECT_EQ(caption(), "Quorrel - Three");
    EXPECT_EQ(documentState.indexRecord, 2);
    EXPECT_EQ(documentState.isNew, 0);
    EXPECT_EQ(passwordProfile.separateCase, 0);

    // A double click opens as OK does.
    command(IDM_OPEN, {{"LISTBOX1", [](HWND d) { gui::doubleClickLine(d, 101, 0); }}});
    EXPECT_EQ(caption(), "Quorrel - One");
    EXPECT_EQ(documentState.indexRecord, 0);

    command(IDM_OPTIONS, {{"CONFIG", [](HWND d) {
                               gui::click(d, 102);
                               gui::click(d, IDOK);
                           }}});
    command(IDM_SAVE);
    EXPECT_EQ(caption(), "Quorrel - One");
    EXPECT_EQ(file("PW000001.QRL").substr(0, 11), std::string("0710110031\0", 11));
    EXPECT_EQ(file("PW000002.QRL"), defaultFile());
}

TEST_F(ProfileJourney, DeleteAsksForEachSelectedNameAndCompactsOnce) {
    for (const char* name : {"A", "B", "C", "D"}) {
        saveAs(name);
    }
    boxes_->answer({IDOK, IDCANCEL, IDOK});
    command(IDM_DELETE, {{"LISTBOX2", [](HWND d) {
                              char title[64] = {};
                              GetWindowText(d, title, sizeof title);
                              EXPECT_STREQ(title, "Quorrel - Delete");
                              gui::clickLine(d, 101, 0);
                              gui::clickLine(d, 101, 1, true);
                              gui::clickLine(d, 101, 2, true);
                              EXPECT_EQ(SendDlgItemMessage(d, 101, LB_GETSELCOUNT, 0, 0), 3);
                              screenshot(d, "LISTBOX2");
                              gui::click(d, IDOK);
                          }}});
    EXPECT_EQ(boxes_->texts(), (std::vector<std::string>{"Delete password-profile: A ?",
                                                         "Delete password-profile: B ?",
                                                         "Delete password-profile: C ?"}));
    EXPECT_EQ(boxes_->boxes()[0].flags, MB_OKCANCEL | MB_ICONQUESTION);
    EXPECT_FALSE(exists("PW000001.QRL"));
    EXPECT_EQ(file("PW000002.QRL"), defaultFile());
    EXPECT_FALSE(exists("PW000003.QRL"));
    EXPECT_TRUE(exists("PW000004.QRL"));
    EXPECT_EQ(file("PWINDEX.INS"),
              indexRecord("B", "PW000002.QRL") + indexRecord("D", "PW000004.QRL"));
    EXPECT_EQ(caption(), newCaption);
    EXPECT_EQ(documentState.isNew, 1);
    EXPECT_EQ(documentState.isDirty, 1);
    EXPECT_EQ(documentState.indexRecord, 0);
    EXPECT_STREQ(documentState.profileName.data(), "D");
}

TEST_F(ProfileJourney, DeleteWithEveryAnswerCancelChangesNothing) {
    saveAs("A");
    saveAs("B");
    const std::string index = file("PWINDEX.INS");
    boxes_->answer({IDCANCEL, IDCANCEL});
    command(IDM_DELETE, {{"LISTBOX2", [](HWND d) {
                              gui::clickLine(d, 101, 0);
                              gui::clickLine(d, 101, 1, true);
                              gui::click(d, IDOK);
                          }}});
    EXPECT_EQ(boxes_->texts().size(), 2u);
    EXPECT_EQ(file("PWINDEX.INS"), index);
    EXPECT_EQ(caption(), "Quorrel - B");
    EXPECT_EQ(documentState.isNew, 0);
    EXPECT_EQ(documentState.isDirty, 0);
    EXPECT_EQ(documentState.indexRecord, 1);
}

struct ExitCase {
    const char* name;
    std::vector<int16_t> answers;
    std::deque<std::pair<std::string, Step>> dialogs;
    bool leaves;
};

TEST_F(ProfileJourney, ExitAsksAboutTheUnsavedProfile) {
    const ExitCase cases[] = {
        {"Cancel stays", {IDCANCEL}, {}, false},
        {"Yes then Not OK stays", {IDYES}, {{"LAGRESOM", notOk()}}, false},
        {"Yes then a name leaves", {IDYES}, {{"LAGRESOM", typeNameAndOk("Kept")}}, true},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_->clear();
        for (int16_t a : c.answers) {
            boxes_->answer(a);
        }
        command(IDM_EXIT, c.dialogs);
        EXPECT_EQ(boxes_->texts(), std::vector<std::string>{"Save password-profile?"});
        EXPECT_EQ(IsWindow(mainWindow) == 0, c.leaves);
        if (!c.leaves) {
            EXPECT_EQ(caption(), newCaption);
        }
    }
    EXPECT_EQ(file("PWINDEX.INS"), indexRecord("Kept", "PW000001.QRL"));
}

TEST_F(ProfileJourney, NewWhileCleanAsksNothingAndYesOnASavedProfileSavesIt) {
    saveAs("Clean");
    boxes_->clear();
    command(IDM_NEW);
    EXPECT_TRUE(boxes_->boxes().empty());
    EXPECT_EQ(caption(), newCaption);
    EXPECT_EQ(documentState.isNew, 1);
    EXPECT_EQ(documentState.indexRecord, 0);
    EXPECT_STREQ(documentState.profileName.data(), "Clean");

    // A profile with an entry is saved over its own file, and the Exit goes on.
    boxes_->answer(IDNO);
    command(IDM_OPEN, {{"LISTBOX1", [](HWND d) { gui::doubleClickLine(d, 101, 0); }}});
    boxes_->clear();
    command(IDM_OPTIONS, {{"CONFIG", [](HWND d) {
                               gui::click(d, 118);
                               gui::click(d, IDOK);
                           }}});
    boxes_->answer(IDYES);
    command(IDM_EXIT);
    EXPECT_EQ(boxes_->texts(), std::vector<std::string>{"Save password-profile?"});
    EXPECT_FALSE(IsWindow(mainWindow));
    EXPECT_EQ(file("PW000001.QRL").substr(0, 11), std::string("0700110032\0", 11));
    EXPECT_EQ(file("PWINDEX.INS"), indexRecord("Clean", "PW000001.QRL"));
}

TEST_F(ProfileJourney, ExitAnsweredNoLeavesWithoutSaving) {
    boxes_->answer(IDNO);
    command(IDM_EXIT);
    EXPECT_FALSE(IsWindow(mainWindow));
    EXPECT_EQ(file("PWINDEX.INS"), "");
}

TEST_F(ProfileJourney, CounterAt999998SavesOnceMoreAndThenRefuses) {
    profileFileCounter = 999998;
    saveAs("Last");
    EXPECT_EQ(file("PW999999.QRL"), defaultFile());
    EXPECT_EQ(file("PWINDEX.INS"), indexRecord("Last", "PW999999.QRL"));
    command(IDM_NEW);
    boxes_->clear();
    // From the save question of New: the refused Save as keeps the document, New is not done.
    boxes_->answer(IDYES);
    command(IDM_NEW, {{"LAGRESOM", typeNameAndOk("Over")}});
    EXPECT_EQ(boxes_->texts(), (std::vector<std::string>{"Save password-profile?",
                                                         "Too many stored password-profiles."}));
    EXPECT_EQ(file("PWINDEX.INS"), indexRecord("Last", "PW999999.QRL"));
    EXPECT_EQ(caption(), newCaption);
    EXPECT_EQ(documentState.isNew, 1);
}

TEST_F(ProfileJourney, ADamagedProfileIsNotTakenOverByOpen) {
    saveAs("Good");
    directory_->dir().write("PW000001.QRL", file("PW000001.QRL").substr(0, 100));
    command(IDM_NEW);
    boxes_->clear();
    boxes_->answer(IDNO);
    dialogAccepted = 0;
    command(IDM_OPEN, {{"LISTBOX1", [](HWND d) {
                            gui::clickLine(d, 101, 0);
                            gui::click(d, IDOK);
                        }}});
    EXPECT_EQ(boxes_->texts(),
              (std::vector<std::string>{"Save password-profile?", damagedProfileMessage}));
    EXPECT_EQ(dialogAccepted, 0);
    EXPECT_EQ(caption(), newCaption);
    EXPECT_EQ(documentState.isNew, 1);
    EXPECT_STREQ(documentState.profileName.data(), "Good");
}

TEST_F(ProfileJourney, AFailedSaveFromTheExitQuestionKeepsTheProgramRunning) {
    saveAs("Kept");
    const std::string saved = file("PW000001.QRL");
    command(IDM_OPTIONS, {{"CONFIG", [](HWND d) {
                               gui::click(d, 102);
                               gui::click(d, IDOK);
                           }}});
    boxes_->clear();
    boxes_->answer(IDYES);
    {
        testing_support::FailingWriteLayer full(0);
        command(IDM_EXIT);
    }
    EXPECT_TRUE(IsWindow(mainWindow));
    EXPECT_EQ(boxes_->texts().front(), "Save password-profile?");
    EXPECT_GT(boxes_->texts().size(), 1u); // the library told why
    EXPECT_EQ(documentState.isDirty, 1);
}

} // namespace
