// artwork DIR [PREVIEW_DIR]: draws the main picture, the six button pictures and the icon and
// writes them to DIR as 4-bit BMP and ICO files (main.bmp, up1.bmp ... down3.bmp,
// tarvelin.ico); with PREVIEW_DIR also as PNG files to look at.
#include "tools/artwork/faces.h"
#include "tools/artwork/image_files.h"
#include "tools/artwork/pictures.h"
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
using namespace artwork;

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Area {
    int left, top, width, height;
};
constexpr Area kTopBar{11, 9, 436, 29};
constexpr Area kSafe{11, 47, 151, 156};
constexpr Area kPanel{184, 47, 263, 156};
constexpr Area kBottomBar{11, 212, 436, 29};

// A raised face's content lies 2 pixels inside its rectangle.
void fillFace(IndexImage& main, const Area& a, const IndexImage& content) {
    paste(main, content, a.left + 2, a.top + 2);
    drawRaisedFrame(main, a.left, a.top, a.width, a.height);
}

QImage toQImage(const IndexImage& image) {
    QImage out(image.width, image.height, QImage::Format_RGB32);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb c = kPalette[image.at(x, y)];
            out.setPixel(x, y, qRgb(c.r, c.g, c.b));
        }
    }
    return out;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: artwork DIR [PREVIEW_DIR]\n");
        return 2;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QGuiApplication app(argc, argv);
    if (!QFile::exists(kFontFile)) {
        std::fprintf(stderr, "artwork: the font %s is missing (package fonts-dejavu-core)\n",
                     kFontFile);
        return 1;
    }
    IndexImage main(458, 250, kLightGrey);
    fillFace(main, kTopBar,
             lettering(kTopBar.width - 4, kTopBar.height - 4, kFontFile, "QUORREL", 24, 10));
    fillFace(main, kSafe, safePicture(kSafe.width - 4, kSafe.height - 4));
    fillFace(main, kBottomBar,
             lettering(kBottomBar.width - 4, kBottomBar.height - 4, kFontFile, "PASSWORD OPTIONS",
                       16, 4));
    drawSunkenFrame(main, kPanel.left, kPanel.top, kPanel.width, kPanel.height);

    const IndexImage up1 = crop(main, kTopBar.left, kTopBar.top, kTopBar.width, kTopBar.height);
    const IndexImage up2 =
        crop(main, kBottomBar.left, kBottomBar.top, kBottomBar.width, kBottomBar.height);
    const IndexImage up3 = crop(main, kSafe.left, kSafe.top, kSafe.width, kSafe.height);
    const struct {
        const char* name;
        IndexImage image;
    } bitmaps[] = {
        {"main", main},
        {"up1", up1},
        {"up2", up2},
        {"up3", up3},
        {"down1", pressedForm(up1, up1.width)},
        {"down2", pressedForm(up2, up2.width)},
        // One column wider than its partner; only the left 151 columns are ever drawn.
        {"down3", pressedForm(up3, up3.width + 1)},
    };
    const std::string dir = argv[1];
    const std::string preview = argc > 2 ? argv[2] : "";
    bool ok = true;
    for (const auto& b : bitmaps) {
        ok = writeFile(dir + "/" + b.name + ".bmp", bmpFile(b.image)) && ok;
        if (!preview.empty()) {
            toQImage(b.image).save(QString::fromStdString(preview + "/" + b.name + ".png"));
        }
    }
    const IndexImage icon = iconPicture();
    ok = writeFile(dir + "/tarvelin.ico", icoFile(icon)) && ok;
    if (!preview.empty()) {
        toQImage(icon).scaled(128, 128).save(QString::fromStdString(preview + "/tarvelin.png"));
    }
    if (!ok) {
        std::fprintf(stderr, "artwork: cannot write the files into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
