// artwork DIR [PREVIEW_DIR]: draws the main picture, the six button pictures and the icon and
// writes them to DIR as 4-bit BMP and ICO files (main.bmp, up1.bmp ... down3.bmp,
// tarvelin.ico); with PREVIEW_DIR also as PNG files to look at.
// artwork --icons DIR [PREVIEW_FILE]: draws the desktop's icon at each size a desktop asks for
// and writes it as DIR/<n>x<n>/apps/quorrel.png; with PREVIEW_FILE also one PNG with every size
// enlarged to 256 pixels, side by side on grey, to look at.
#include "tools/artwork/desktop_icon.h"
#include "tools/artwork/faces.h"
#include "tools/artwork/image_files.h"
#include "tools/artwork/pictures.h"
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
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

int writeDesktopIcons(const std::string& dir, const std::string& preview) {
    constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};
    QImage sheet(256 * 6, 256, QImage::Format_RGB32);
    sheet.fill(QColor(208, 208, 208));
    QPainter painter(&sheet);
    int column = 0;
    for (const int size : kSizes) {
        const QImage icon = desktopIcon(size);
        const QString folder = QString::fromStdString(dir) + QString("/%1x%1/apps").arg(size);
        if (!QDir().mkpath(folder) || !icon.save(folder + "/quorrel.png", "PNG")) {
            std::fprintf(stderr, "artwork: cannot write the icons into %s\n", dir.c_str());
            return 1;
        }
        painter.drawImage(QRect(256 * column++, 0, 256, 256), icon);
    }
    painter.end();
    if (!preview.empty()) {
        sheet.save(QString::fromStdString(preview), "PNG");
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: artwork DIR [PREVIEW_DIR] | artwork --icons DIR\n");
        return 2;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QGuiApplication app(argc, argv);
    if (std::string(argv[1]) == "--icons") {
        return argc >= 3 ? writeDesktopIcons(argv[2], argc > 3 ? argv[3] : "") : 2;
    }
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
