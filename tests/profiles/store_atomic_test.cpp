// Save, Save as and Delete with a failure, or the end of the process, at every write, flush,
// rename and delete they make: every profile file and every live index entry is the old one or
// the new one, never lost, and the caption tells whether the profile is saved.
#include "platform/dialog.h"
#include "profiles/profile_commands.h"
#include "tests/profiles/store_fixture.h"
#include "tests/support/file_event_layer.h"

#include <map>
#include <set>

namespace {

using store_test::caption;
using store_test::indexEntry;
using store_test::profileBytes;
using store_test::StoreTest;
using testing_support::FileEventLayer;

enum class Command { save, saveAs, remove };
const char* nameOf(Command command) {
    return command == Command::save ? "Save" : command == Command::saveAs ? "Save as" : "Delete";
}

// The list of the Delete dialog: two lines, the second ("beta") chosen.
LRESULT chosenListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LB_GETCOUNT:
        return 2;
    case LB_GETCURSEL:
    case LB_GETSELCOUNT:
        return 1;
    case LB_GETSEL:
        return wParam == 1 ? 1 : 0;
    case LB_GETTEXT:
        std::strcpy(bufferFromParam(lParam), wParam == 1 ? "beta" : "alpha");
        return 4;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

class AtomicTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = chosenListProc;
            wc.lpszClassName = "CHOSENLIST";
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        PasswordProfile profile = passwordProfile;
        profile.passwordLength = 9;
        oldAlpha = profileBytes(profile);
        profile.passwordLength = 10;
        oldBeta = profileBytes(profile);
    }

    // Two saved profiles and their index; the document as the command finds it.
    void prepare(Command command) {
        for (const char* leftover :
             {"PW000003.QRL", "PW000002.TMP", "PW000003.TMP", "PWTEMP.INS"}) {
            std::remove(dir().file(leftover).c_str());
        }
        writeIndex({indexEntry("alpha", "PW000001.QRL"), indexEntry("beta", "PW000002.QRL")});
        dir().write("PW000001.QRL", oldAlpha);
        dir().write("PW000002.QRL", oldBeta);
        dir().write("TARVELIN.INI", "[TARVELIN]\nUnique=000002\n");
        loadFileCounter();
        resetToDefaultProfile();
        passwordProfile.passwordLength = 12;
        newBytes = profileBytes(passwordProfile);
        documentState = DocumentState{};
        if (command == Command::save) {
            documentState.indexRecord = 1;
            SetWindowText(mainWindow, "Quorrel - beta - *");
            documentState.isDirty = 1;
        } else if (command == Command::saveAs) {
            SetWindowText(mainWindow, "Quorrel -  (new password-profile) - *");
            documentState.isNew = 1;
            documentState.isDirty = 1;
        } else {
            SetWindowText(mainWindow, "Quorrel - alpha");
        }
        boxes.clear();
    }

    // Runs the command as the program does; 1 when it reports the profile saved (or deleted).
    int run(Command command) {
        if (command == Command::save) {
            return saveProfile(1);
        }
        if (command == Command::saveAs) {
            return saveProfileAs("gamma");
        }
        const HWND dialog = CreateWindow("STORETEST", "list", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
        CreateWindow("CHOSENLIST", "", WS_CHILD, 0, 0, 10, 10, dialog, 101, 0, nullptr);
        listDialogMode = 2;
        PROCLISTBOX(dialog, WM_COMMAND, IDOK, 0);
        DestroyWindow(dialog);
        return documentState.isNew;
    }

    // The live entries of the index on disk: name -> file name.
    std::map<std::string, std::string> liveEntries() const {
        const std::string index = dir().read("PWINDEX.INS");
        std::map<std::string, std::string> live;
        for (std::size_t at = 0; at + 44 <= index.size(); at += 44) {
            if (index[at] != '\0') {
                const std::string name(index.c_str() + at);
                EXPECT_EQ(live.count(name), 0u) << "two live entries for " << name;
                live[name] = std::string(index.c_str() + at + 31);
            }
        }
        return live;
    }

    // What must hold after any failure or crash. `where` names the case.
    void expectNothingLost(Command command, const std::string& where) const {
        const std::map<std::string, std::set<std::string>> allowed = {
            {"PW000001.QRL", {oldAlpha}},
            {"PW000002.QRL",
             command == Command::save ? std::set{oldBeta, newBytes} : std::set{oldBeta}},
            // Empty: the new name reserved, which no entry names yet; the next change clears it.
            {"PW000003.QRL", {newBytes, ""}},
        };
        const std::map<std::string, std::string> files = {
            {"alpha", "PW000001.QRL"}, {"beta", "PW000002.QRL"}, {"gamma", "PW000003.QRL"}};
        const auto live = liveEntries();
        EXPECT_EQ(live.count("alpha"), 1u) << where;
        if (live.count("gamma") == 1) {
            EXPECT_EQ(dir().read("PW000003.QRL"), newBytes) << where;
        }
        if (command != Command::remove) {
            EXPECT_EQ(live.count("beta"), 1u) << where;
        }
        for (const auto& [name, fileName] : live) {
            ASSERT_EQ(files.count(name), 1u) << where << ": a live entry " << name;
            EXPECT_EQ(fileName, files.at(name)) << where;
            EXPECT_TRUE(dir().exists(fileName)) << where << ": " << name << " lost its file";
        }
        for (const auto& [fileName, contents] : allowed) {
            if (dir().exists(fileName)) {
                EXPECT_EQ(contents.count(dir().read(fileName)), 1u)
                    << where << ": " << fileName << " is neither old nor new";
            }
        }
    }

    std::string oldAlpha, oldBeta, newBytes;
};

std::string describe(Command command, unsigned long n, const FileEventLayer& layer) {
    std::string text = std::string(nameOf(command)) + ", event " + std::to_string(n) + ":";
    for (const auto& line : layer.log()) {
        text += " [" + line + "]";
    }
    return text;
}

TEST_F(AtomicTest, AFailureAtEveryFileEventLosesNothingAndTheCaptionTellsTheTruth) {
    for (const Command command : {Command::save, Command::saveAs, Command::remove}) {
        bool finished = false;
        for (unsigned long n = 1; !finished && n < 100; ++n) {
            prepare(command);
            int result = 0;
            std::string where;
            bool renamedBeforeFailure = false;
            {
                FileEventLayer layer(n, FileEventLayer::At::fail);
                result = run(command);
                finished = !layer.tripped();
                where = describe(command, n, layer);
                const auto& log = layer.log();
                renamedBeforeFailure = log.size() >= 2 && log.back() == "flush" &&
                                       log[log.size() - 2].rfind("rename PW", 0) == 0;
            }
            expectNothingLost(command, where);
            EXPECT_FALSE(dir().exists("PW000002.TMP")) << where;
            EXPECT_FALSE(dir().exists("PW000003.TMP")) << where;
            const auto live = liveEntries();
            if (command == Command::save) {
                if (result == 1) {
                    EXPECT_EQ(dir().read("PW000002.QRL"), newBytes) << where;
                    EXPECT_EQ(caption(), "Quorrel - beta") << where;
                    EXPECT_EQ(documentState.isDirty, 0) << where;
                } else {
                    if (!renamedBeforeFailure) {
                        EXPECT_EQ(dir().read("PW000002.QRL"), oldBeta) << where;
                    }
                    EXPECT_EQ(caption(), "Quorrel - beta - *") << where;
                    EXPECT_EQ(documentState.isDirty, 1) << where;
                    EXPECT_FALSE(boxes.boxes().empty()) << where;
                }
            } else if (command == Command::saveAs) {
                if (result == 1) {
                    EXPECT_EQ(live.count("gamma"), 1u) << where;
                    EXPECT_EQ(caption(), "Quorrel - gamma") << where;
                    EXPECT_EQ(documentState.isNew, 0) << where;
                    EXPECT_EQ(documentState.indexRecord, 2) << where;
                } else {
                    // Unsaved, and so the index lists no gamma.
                    EXPECT_EQ(live.count("gamma"), 0u) << where;
                    EXPECT_EQ(caption(), "Quorrel -  (new password-profile) - *") << where;
                    EXPECT_EQ(documentState.isNew, 1) << where;
                    EXPECT_FALSE(boxes.boxes().empty()) << where;
                }
            } else {
                // The document becomes new exactly when beta left the list.
                EXPECT_EQ(result == 1, live.count("beta") == 0) << where;
                EXPECT_EQ(caption(),
                          result == 1 ? "Quorrel -  (new password-profile) - *" : "Quorrel - alpha")
                    << where;
            }
            if (finished) {
                EXPECT_EQ(result, 1) << where;
                EXPECT_EQ(boxes.texts(),
                          command == Command::remove
                              ? std::vector<std::string>{"Delete password-profile: beta ?"}
                              : std::vector<std::string>{})
                    << where;
            }
        }
        EXPECT_TRUE(finished) << nameOf(command);
    }
}

TEST_F(AtomicTest, AProcessEndedAtEveryFileEventLosesNothing) {
    for (const Command command : {Command::save, Command::saveAs, Command::remove}) {
        bool finished = false;
        for (unsigned long n = 1; !finished && n < 100; ++n) {
            prepare(command);
            const int status = testing_support::runInChild([&] {
                FileEventLayer layer(n, FileEventLayer::At::kill);
                return run(command) == 1 ? 0 : 1;
            });
            const std::string where = std::string(nameOf(command)) + ", ended at event " +
                                      std::to_string(n) + ", status " + std::to_string(status);
            ASSERT_TRUE(status == 0 || status == FileEventLayer::killedStatus) << where;
            finished = status == 0;
            expectNothingLost(command, where);
            if (finished) {
                const auto live = liveEntries();
                if (command == Command::save) {
                    EXPECT_EQ(dir().read("PW000002.QRL"), newBytes) << where;
                } else if (command == Command::saveAs) {
                    EXPECT_EQ(live.count("gamma"), 1u) << where;
                } else {
                    EXPECT_EQ(live.count("beta"), 0u) << where;
                    EXPECT_FALSE(dir().exists("PW000002.QRL")) << where;
                }
            }
        }
        EXPECT_TRUE(finished) << nameOf(command);
    }
}

} // namespace
