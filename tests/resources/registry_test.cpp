// registerProgramResources() hands every table and file to the platform's registry under the
// names the program loads them by.
#include "platform/paint.h"
#include "platform/ui/bmp.h"
#include "resources/images.h"
#include "resources/program_resources.h"
#include "resources/tables.h"
#include "tests/resources/bmp_reader.h"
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
        {"STRENGTH", &resources::strengthDialog()},
        {"PASSPHRASES", &resources::passphrasesDialog()},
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

// The window layer's own bitmap loading shows the very pixels the files hold.
TEST(ProgramResources, LoadedBitmapsShowThePixelsOfTheirFiles) {
    registerProgramResources();
    const HDC dc = CreateCompatibleDC(0);
    for (std::string_view name : resources::kBitmapNames) {
        SCOPED_TRACE(name);
        const bmp_reader::Picture file = bmp_reader::readBmp(resources::bitmapFile(name));
        ASSERT_EQ(file.error, "");
        const HBITMAP bitmap = LoadBitmap(0, std::string(name).c_str());
        ASSERT_NE(bitmap, 0);
        const HGDIOBJ old = SelectObject(dc, bitmap);
        int differing = 0;
        for (int y = 0; y < file.height; ++y) {
            for (int x = 0; x < file.width; ++x) {
                const auto& c = file.palette[file.at(x, y)];
                differing += GetPixel(dc, static_cast<int16_t>(x), static_cast<int16_t>(y)) !=
                             RGB(c[0], c[1], c[2]);
            }
        }
        EXPECT_EQ(differing, 0);
        SelectObject(dc, old);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
}
// The window layer reads the icon as the opaque 32 x 32 picture the file holds.
TEST(ProgramResources, IconDecodesToTheFilesOpaquePixels) {
    const bmp_reader::Picture file = bmp_reader::readIco(resources::iconFile());
    ASSERT_EQ(file.error, "");
    const auto image = platform::ui::decodeIco(resources::iconFile());
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width, 32);
    ASSERT_EQ(image->height, 32);
    int differing = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const auto& c = file.palette[file.at(x, y)];
            const uint32_t expected =
                0xFF000000u | (uint32_t{c[0]} << 16) | (uint32_t{c[1]} << 8) | c[2];
            differing += image->at(x, y) != expected;
        }
    }
    EXPECT_EQ(differing, 0);
}
} // namespace
