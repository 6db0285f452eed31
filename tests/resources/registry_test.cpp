// registerProgramResources() hands every table and file to the platform's registry under the
// names the program loads them by.
#include "resources/images.h"
#include "resources/program_resources.h"
#include "resources/tables.h"
#include <gtest/gtest.h>

namespace {
TEST(ProgramResources, AreFoundByTheirNamesAfterRegistration) {
    registerProgramResources();
    EXPECT_EQ(platform::findMenu("TARVELIN").data(), resources::mainMenu().data());
    EXPECT_EQ(platform::findAccelerators("ACCTABLE").size(), 6u);
    const std::pair<const char*, const DialogTemplate*> dialogs[] = {
        {"CONFIG", &resources::configDialog()},
        {"LAGRESOM", &resources::saveAsDialog()},
        {"LISTBOX1", &resources::openListDialog()},
        {"LISTBOX2", &resources::deleteListDialog()},
        {"HELP", &resources::helpDialog()},
        {"ABOUT", &resources::aboutDialog()},
        {"VALGFRITT", &resources::optionalReseedDialog()},
    };
    for (auto [name, dialog] : dialogs) {
        const DialogTemplate* found = platform::findDialog(name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->items.data(), dialog->items.data()) << name;
    }
    for (std::string_view name : resources::kBitmapNames) {
        EXPECT_EQ(platform::findBitmap(name).data(), resources::bitmapFile(name).data()) << name;
        EXPECT_FALSE(platform::findBitmap(name).empty()) << name;
    }
    EXPECT_EQ(platform::findIcon("TARVELIN").data(), resources::iconFile().data());
}
} // namespace
