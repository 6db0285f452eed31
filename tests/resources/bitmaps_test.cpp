// The embedded bitmaps and icon: valid 4-bit files in the standard palette, the sizes and
// layout of the main picture, and the button pictures cut from it and pressed in.
#include "resources/images.h"
#include "tests/resources/bmp_reader.h"
#include <gtest/gtest.h>
#include <string>

namespace {
using bmp_reader::Picture;

constexpr uint8_t kBlack = 0;
constexpr uint8_t kDarkGrey = 8;
constexpr uint8_t kLightGrey = 7;
constexpr uint8_t kWhite = 15;

Picture load(std::string_view name) {
    return bmp_reader::readBmp(resources::bitmapFile(name));
}

const std::vector<std::array<uint8_t, 3>> kStandardPalette{
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

struct Size {
    const char* name;
    int width, height;
};
constexpr Size kSizes[] = {{"MAIN", 458, 250}, {"UP1", 436, 29},   {"UP2", 436, 29},
                           {"UP3", 151, 156},  {"DOWN1", 436, 29}, {"DOWN2", 436, 29},
                           {"DOWN3", 152, 156}};

TEST(Bitmaps, EachIsA4BitFileOfItsSizeInTheStandardPalette) {
    for (const Size& s : kSizes) {
        SCOPED_TRACE(s.name);
        const Picture p = load(s.name);
        ASSERT_EQ(p.error, "");
        EXPECT_EQ(p.width, s.width);
        EXPECT_EQ(p.height, s.height);
        EXPECT_EQ(p.palette, kStandardPalette);
    }
    EXPECT_TRUE(resources::bitmapFile("UP4").empty());
}

// The three button faces lie in the main picture exactly where the buttons are.
struct Face {
    const char* up;
    const char* down;
    int left, top;
};
constexpr Face kFaces[] = {
    {"UP1", "DOWN1", 11, 9}, {"UP2", "DOWN2", 11, 212}, {"UP3", "DOWN3", 11, 47}};

TEST(Bitmaps, EachUpPictureIsThePixelsOfMainUnderItsRectangle) {
    const Picture main = load("MAIN");
    for (const Face& f : kFaces) {
        SCOPED_TRACE(f.up);
        const Picture up = load(f.up);
        int differing = 0;
        for (int y = 0; y < up.height; ++y) {
            for (int x = 0; x < up.width; ++x) {
                differing += up.at(x, y) != main.at(f.left + x, f.top + y);
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

// Raised: black frame, white inside top and left, black inside bottom and right. Pressed:
// the inner lines exchanged. The corners where two inner lines meet are left out.
void expectEdges(const Picture& p, int width, uint8_t topLeft, uint8_t bottomRight) {
    const int h = p.height;
    int wrong = 0;
    for (int x = 0; x < width; ++x) {
        wrong += p.at(x, 0) != kBlack;
        wrong += p.at(x, h - 1) != kBlack;
    }
    for (int y = 0; y < h; ++y) {
        wrong += p.at(0, y) != kBlack;
        wrong += p.at(width - 1, y) != kBlack;
    }
    for (int x = 2; x < width - 2; ++x) {
        wrong += p.at(x, 1) != topLeft;
        wrong += p.at(x, h - 2) != bottomRight;
    }
    for (int y = 2; y < h - 2; ++y) {
        wrong += p.at(1, y) != topLeft;
        wrong += p.at(width - 2, y) != bottomRight;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Bitmaps, UpPicturesAreRaisedFaces) {
    for (const Face& f : kFaces) {
        SCOPED_TRACE(f.up);
        const Picture up = load(f.up);
        expectEdges(up, up.width, kWhite, kBlack);
    }
}

TEST(Bitmaps, EachDownPictureIsItsUpPictureMovedTwoRightAndTwoDownWithEdgesExchanged) {
    for (const Face& f : kFaces) {
        SCOPED_TRACE(f.down);
        const Picture up = load(f.up);
        const Picture down = load(f.down);
        // DOWN3 is one column wider; the left columns, as wide as its partner, are the face.
        expectEdges(down, up.width, kBlack, kWhite);
        int wrong = 0;
        for (int y = 2; y < up.height - 2; ++y) {
            for (int x = 2; x < up.width - 2; ++x) {
                const bool uncovered = x < 4 || y < 4;
                const uint8_t expected = uncovered ? kLightGrey : up.at(x - 2, y - 2);
                wrong += down.at(x, y) != expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(Bitmaps, MainHasALightGreyGroundAndAnEmptySunkenPanel) {
    const Picture main = load("MAIN");
    // Ground between and around the framed areas.
    const std::pair<int, int> ground[] = {{0, 0},     {10, 8},   {457, 249}, {5, 120},
                                          {172, 100}, {300, 44}, {300, 207}, {452, 100}};
    for (auto [x, y] : ground) {
        EXPECT_EQ(main.at(x, y), kLightGrey) << x << "," << y;
    }
    // Panel at (184, 47), 263 x 156: x 184 to 446, y 47 to 202.
    int wrong = 0;
    for (int x = 184; x <= 446; ++x) {
        wrong += main.at(x, 47) != kBlack;
        wrong += main.at(x, 202) != kBlack;
    }
    for (int y = 47; y <= 202; ++y) {
        wrong += main.at(184, y) != kBlack;
        wrong += main.at(446, y) != kBlack;
    }
    for (int x = 185; x <= 444; ++x) {
        wrong += main.at(x, 48) != kBlack;
        wrong += main.at(x, 201) != kWhite;
    }
    for (int y = 48; y <= 200; ++y) {
        wrong += main.at(185, y) != kBlack;
        wrong += main.at(445, y) != kWhite;
    }
    for (int y = 49; y <= 200; ++y) {
        for (int x = 186; x <= 444; ++x) {
            wrong += main.at(x, y) != kLightGrey;
        }
    }
    EXPECT_EQ(wrong, 0);
}

int count(const Picture& p, uint8_t colour) {
    int n = 0;
    for (uint8_t v : p.pixels) {
        n += v == colour;
    }
    return n;
}

TEST(Bitmaps, FacesCarryTheirLetteringAndTheSafe) {
    // Black letters inside the edge lines of both bars; a grey safe in the square.
    for (const char* bar : {"UP1", "UP2"}) {
        const Picture p = load(bar);
        int letters = 0;
        for (int y = 3; y < p.height - 3; ++y) {
            for (int x = 3; x < p.width - 3; ++x) {
                letters += p.at(x, y) == kBlack;
            }
        }
        EXPECT_GT(letters, 200) << bar;
    }
    EXPECT_GT(count(load("UP3"), kDarkGrey), 2000);
}

TEST(Icon, IsAnOpaque32By32SixteenColourIconOfAGreySafeOnLightGrey) {
    const Picture icon = bmp_reader::readIco(resources::iconFile());
    ASSERT_EQ(icon.error, "");
    EXPECT_EQ(icon.width, 32);
    EXPECT_EQ(icon.height, 32);
    EXPECT_EQ(icon.palette, kStandardPalette);
    EXPECT_EQ(count(icon, kLightGrey) + count(icon, kDarkGrey) + count(icon, kBlack) +
                  count(icon, kWhite),
              32 * 32);
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) {
        EXPECT_EQ(icon.at(x, y), kLightGrey);
    }
    EXPECT_GT(count(icon, kDarkGrey), 50);
    for (uint8_t m : icon.mask) {
        ASSERT_EQ(m, 0);
    }
}

TEST(BmpReader, RefusesFilesThatAreNot4BitPictures) {
    std::vector<unsigned char> bytes(resources::bitmapFile("UP1").begin(),
                                     resources::bitmapFile("UP1").end());
    auto broken = bytes;
    broken[28] = 8; // 8 bits a pixel
    EXPECT_NE(bmp_reader::readBmp(broken).error, "");
    broken = bytes;
    broken.pop_back();
    EXPECT_NE(bmp_reader::readBmp(broken).error, "");
    EXPECT_EQ(bmp_reader::readBmp(bytes).error, "");
}
} // namespace
