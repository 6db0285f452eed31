// The desktop's icons in resources/icons: one PNG a size, each drawn at its own size (none is a
// smaller one enlarged), on a clear ground, and the same as what the artwork tool draws now.
#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_directory.h"

namespace {
constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};

std::string iconPath(const std::string& root, int size) {
    const std::string side = std::to_string(size);
    return root + "/" + side + "x" + side + "/apps/quorrel.png";
}

std::string committed() {
    return std::string(std::getenv("QUORREL_SOURCE_DIR")) + "/resources/icons";
}

QImage load(const std::string& path) {
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_ARGB32);
}

class DesktopIcons : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "desktop_icons_test";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
    }
};

TEST_F(DesktopIcons, EachSizeIsThereWithAClearGround) {
    for (const int size : kSizes) {
        SCOPED_TRACE(size);
        const QImage icon = load(iconPath(committed(), size));
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.width(), size);
        EXPECT_EQ(icon.height(), size);
        EXPECT_EQ(qAlpha(icon.pixel(0, size - 1)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(size - 1, size - 1)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    }
}

TEST_F(DesktopIcons, NoSizeIsASmallerOneEnlarged) {
    for (const int small : kSizes) {
        for (const int large : kSizes) {
            if (large <= small || large % small != 0) {
                continue;
            }
            SCOPED_TRACE(std::to_string(small) + " in " + std::to_string(large));
            const QImage enlarged = load(iconPath(committed(), small)).scaled(large, large);
            const QImage drawn = load(iconPath(committed(), large));
            int differing = 0;
            for (int y = 0; y < large; ++y) {
                for (int x = 0; x < large; ++x) {
                    differing += enlarged.pixel(x, y) != drawn.pixel(x, y) ? 1 : 0;
                }
            }
            EXPECT_GT(differing, large * large / 50);
        }
    }
}

TEST_F(DesktopIcons, TheCommittedFilesAreWhatTheToolDraws) {
    testing_support::TempDirectory out;
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen '" +
                                std::string(std::getenv("QUORREL_BIN_DIR")) +
                                "/artwork' --icons '" + out.path() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const int size : kSizes) {
        SCOPED_TRACE(size);
        EXPECT_EQ(load(iconPath(out.path(), size)), load(iconPath(committed(), size)));
    }
}
} // namespace
