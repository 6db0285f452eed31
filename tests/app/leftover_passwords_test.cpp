// After fifty batches under each way of making passwords and each generator, with copies of a
// line and of all lines, programs pasting them and a screen reader reading the panel, none of
// the earlier batches' passwords is left anywhere in the program's memory, freed blocks and
// the toolkit's memory included: only the batch shown and the copy still on the clipboard.
#include "app/panel_commands.h"
#include "generator/batch/password_batch.h"
#include "generator/engines/random_source.h"
#include "generator/rules/password_profile.h"
#include "platform/clipboard.h"
#include "platform/message.h"
#include "platform/qt/native_window.h"
#include "shell/shell_state.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/memory_scan.h"

#include <QAccessible>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <Qt>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using shell_testing::MainWindowTest;

struct Setting {
    const char* name;
    RandomSource source;
    int16_t createMethod;
    int16_t passwordLength;
    int16_t uniqueAll;
};

constexpr Setting kSettings[] = {
    {"classic, random lengths", RandomSource::classic, 1, 25, 0},
    {"classic, fixed length", RandomSource::classic, 2, 12, 0},
    {"classic, fixed length, all unique", RandomSource::classic, 2, 12, 1},
    {"classic, mask", RandomSource::classic, 3, 7, 0},
    {"system, fixed length", RandomSource::system, 2, 12, 0},
    {"system, fixed length, all unique", RandomSource::system, 2, 12, 1},
    {"system, mask", RandomSource::system, 3, 7, 0},
    // Last, so that the die its characters come from is still in use when memory is read.
    {"system, random lengths", RandomSource::system, 1, 25, 0},
};
constexpr int kBatches = 50;

class LeftoverPasswordsTest : public MainWindowTest {
  protected:
    // Another program pasting: the text the clipboard hands out, dropped again.
    static void paste() {
        if (const QMimeData* data = QGuiApplication::clipboard()->mimeData()) {
            static_cast<void>(data->data(QStringLiteral("text/plain")).size());
        }
        QCoreApplication::processEvents();
    }
    // A screen reader reading every line of the panel.
    static void readAloud() {
        QAccessibleInterface* client =
            QAccessible::queryAccessibleInterface(platform::qt::clientWidgetOf(mainWindow));
        ASSERT_NE(client, nullptr);
        for (int i = 0; i < client->childCount(); ++i) {
            QAccessibleInterface* part = client->child(i);
            if (part && part->role() == QAccessible::List) {
                for (int line = 0; line < part->childCount(); ++line) {
                    static_cast<void>(part->child(line)->text(QAccessible::Name).size());
                }
            }
        }
    }
};

TEST_F(LeftoverPasswordsTest, OnlyTheBatchShownAndTheCopyOnTheClipboardAreInMemory) {
    testing_support::MemoryScan scan;
    for (const Setting& s : kSettings) {
        resetToDefaultProfile();
        passwordProfile.createMethod = s.createMethod;
        passwordProfile.passwordLength = s.passwordLength;
        passwordProfile.uniqueAll = s.uniqueAll;
        selectRandomSource(s.source);
        for (int batch = 0; batch < kBatches; ++batch) {
            command(IDB_NEXT);
            for (int slot = 0; slot < kBatchSlots; ++slot) {
                scan.add(shownPassword(slot), std::string(s.name) + ", batch " +
                                                  std::to_string(batch) + ", line " +
                                                  std::to_string(slot));
            }
            copyLine(batch % kBatchSlots);
            if (batch == 0) {
                ASSERT_TRUE(platform::clipboardText() == shownPassword(0)) << s.name;
            }
            paste();
            if (batch % 5 == 0) {
                command(IDM_COPY_ALL);
                paste();
            }
            readAloud();
        }
    }
    ASSERT_GT(scan.looked(), 2000u);
    expectOnlyTheBatchAndTheCopy(scan);
}

} // namespace
