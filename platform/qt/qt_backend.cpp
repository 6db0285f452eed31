// The Qt backend: native windows for the layer's windows, the event loop, text and the screen.
#include "platform/qt/qt_backend.h"
#include "platform/paint.h"
#include "platform/qt/accessibility_qt.h"
#include "platform/qt/clipboard_qt.h"
#include "platform/qt/context_menu_qt.h"
#include "platform/qt/glyph_cells.h"
#include "platform/qt/launch_watch.h"
#include "platform/qt/manual_window_qt.h"
#include "platform/qt/message_box_qt.h"
#include "platform/qt/native_window.h"
#include "platform/qt/qt_control.h"
#include "platform/qt/tooltip_qt.h"
#include "platform/secret_memory.h"
#include "platform/text.h"
#include "platform/ui/backend.h"
#include <QApplication>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>
#include <algorithm>
#include <cctype>
#include <map>
#include <string>

namespace platform::qt {

namespace {
std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::map<std::string, NativeFactory>& factories() {
    static std::map<std::string, NativeFactory> f;
    return f;
}
std::map<HWND, std::unique_ptr<NativeWindow>>& natives() {
    static std::map<HWND, std::unique_ptr<NativeWindow>> n;
    return n;
}
PreviousCopyLink& previousLink() {
    static PreviousCopyLink link;
    return link;
}

QByteArray askPrevious(const QByteArray& request) {
    return previousLink() ? previousLink()(request) : QByteArray();
}

bool previousAnswersOk(const char* verb, HWND window) {
    return askPrevious(QByteArray(verb) + ' ' + QByteArray::number(window)) == "OK";
}

class QtBackend : public ui::Backend {
  public:
    void createWindow(ui::Window& w) override {
        QWidget* parentClient = (w.style & WS_CHILD) ? clientWidgetOf(w.parent) : nullptr;
        std::unique_ptr<NativeWindow> n;
        auto it = factories().find(lower(w.className));
        if (it != factories().end())
            n = it->second(w, parentClient);
        if (!n)
            n = std::make_unique<StandardWindow>(w, parentClient);
        w.native = n.get();
        natives()[w.handle] = std::move(n);
    }
    void destroyWindow(ui::Window& w) override {
        w.native = nullptr;
        natives().erase(w.handle);
    }
    void textChanged(ui::Window& w) override { with(w, &NativeWindow::textChanged); }
    void geometryChanged(ui::Window& w) override { with(w, &NativeWindow::geometryChanged); }
    void visibilityChanged(ui::Window& w) override { with(w, &NativeWindow::visibilityChanged); }
    void enabledChanged(ui::Window& w) override { with(w, &NativeWindow::enabledChanged); }
    void topmostChanged(ui::Window& w) override { with(w, &NativeWindow::topmostChanged); }
    void raise(ui::Window& w) override { with(w, &NativeWindow::raise); }
    void focus(ui::Window& w) override { with(w, &NativeWindow::focus); }
    void captureChanged(HWND captured) override {
        if (captured_ != 0)
            if (NativeWindow* n = nativeOf(captured_))
                n->captureChanged(false);
        captured_ = captured;
        if (captured != 0)
            if (NativeWindow* n = nativeOf(captured))
                n->captureChanged(true);
    }
    void present(ui::Window& w, const RECT& area) override {
        if (NativeWindow* n = nativeOf(w.handle))
            n->present(w, area);
    }

    bool waitForEvents() override {
        if (!QCoreApplication::instance())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return true;
    }
    void processEvents() override {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    RECT drawText(ui::Image& target, const ui::FontSpec& wanted, int16_t x, int16_t y,
                  std::string_view text, COLORREF foreground, COLORREF background) override {
        if (target.width <= 0 || target.height <= 0)
            return RECT{0, 0, 0, 0};
        MadeFont& made = madeFont(wanted);
        QPainter painter(&imageOver(target));
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        auto colour = [](COLORREF c) {
            return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        };
        int width = 0;
        // A line of a fixed-pitch font goes from its characters' glyphs, found once each:
        // the glyphs and places the layout of the line gives, without shaping it anew.
        if (GlyphLine glyphs; made.cells.lay(text, &glyphs)) {
            width = qRound(glyphs.advance);
            // Opaque cells: the background first, then the glyphs.
            painter.fillRect(QRect(x, y, width, made.height), colour(background));
            if (!glyphs.glyphs.isEmpty()) {
                painter.setPen(colour(foreground));
                QGlyphRun run;
                run.setRawFont(made.cells.rawFont());
                run.setRawData(glyphs.glyphs.constData(), glyphs.positions.constData(),
                               static_cast<int>(glyphs.glyphs.size()));
                painter.drawGlyphRun(QPointF(x, y + made.ascent - glyphs.ascent), run);
            }
        } else {
            // Laid out once, for both its width and its glyphs: the same pixels as measuring
            // the text and drawing it at its baseline, at half the shaping. The text may be a
            // password: it is made straight from the bytes into a string of this function's,
            // wiped in place once the layout that shares it is gone.
            QString shown(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
            platform::cp1252ToUtf16(text, reinterpret_cast<char16_t*>(shown.data()));
            {
                QTextLayout layout(shown, made.font);
                layout.beginLayout();
                QTextLine line = layout.createLine();
                line.setLineWidth(1e6);
                line.setPosition(QPointF(0, 0));
                layout.endLayout();
                width = qRound(line.horizontalAdvance());
                painter.setFont(made.font);
                painter.fillRect(QRect(x, y, width, made.height), colour(background));
                painter.setPen(colour(foreground));
                layout.draw(&painter, QPointF(x, y + made.ascent - line.ascent()));
            }
            platform::wipe(const_cast<QChar*>(shown.constData()),
                           static_cast<std::size_t>(shown.size()) * sizeof(QChar));
        }
        return RECT{x, y, static_cast<int16_t>(x + width), static_cast<int16_t>(y + made.height)};
    }

    void screenSize(int16_t* width, int16_t* height) override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return ui::Backend::screenSize(width, height);
        const QRect g = screen->geometry();
        *width = static_cast<int16_t>(std::min(g.width(), 32767));
        *height = static_cast<int16_t>(std::min(g.height(), 32767));
    }

    bool saveWindowImage(ui::Window& w, const char* pngPath) override {
        QWidget* widget = widgetOf(w.handle);
        return widget && widget->grab().save(QString::fromLocal8Bit(pngPath), "PNG");
    }

    bool previousClassWord(std::string_view className, int16_t* word) override {
        const QByteArray answer = askPrevious(
            "CLASS " + QByteArray(className.data(), static_cast<qsizetype>(className.size())));
        if (!answer.startsWith("WORD "))
            return false;
        bool ok = false;
        const int value = answer.mid(5).toInt(&ok);
        if (!ok)
            return false;
        *word = static_cast<int16_t>(value);
        return true;
    }
    bool previousOpenIcon(HWND window) override { return previousAnswersOk("OPENICON", window); }
    bool previousBringToTop(HWND window) override { return previousAnswersOk("RAISE", window); }
    bool raiseMessageBox() override { return raiseOpenMessageBox(); }

  private:
    // The toolkit's font for the last font asked for, with its metrics: text is drawn line
    // after line in one font, and making a font is dearer than drawing a line with it.
    struct MadeFont {
        explicit MadeFont(const ui::FontSpec& wanted)
            : asked(wanted), font(qtFont(wanted)), cells(font) {
            const QFontMetrics metrics(font);
            ascent = metrics.ascent();
            height = metrics.height();
        }
        ui::FontSpec asked; // the font it was made for
        QFont font;
        int ascent = 0;
        int height = 0;
        GlyphCells cells;
    };
    static MadeFont& madeFont(const ui::FontSpec& wanted) {
        static MadeFont* made = nullptr; // kept to the end, past the toolkit's own
        const auto same = [](const ui::FontSpec& a, const ui::FontSpec& b) {
            return a.height == b.height && a.width == b.width && a.weight == b.weight &&
                   a.italic == b.italic && a.underline == b.underline && a.face == b.face;
        };
        if (made == nullptr || !same(made->asked, wanted)) {
            delete made;
            made = new MadeFont(wanted);
        }
        return *made;
    }

    // The toolkit's image over the pixels of `target`, kept for the lines drawn after it into
    // the same pixels: the toolkit keeps its paint engine with the image.
    static QImage& imageOver(ui::Image& target) {
        static QImage* image = new QImage; // kept to the end, past the toolkit's own
        uchar* pixels = reinterpret_cast<uchar*>(target.pixels.data());
        if (image->constBits() != pixels || image->width() != target.width ||
            image->height() != target.height)
            *image = QImage(pixels, target.width, target.height,
                            static_cast<qsizetype>(target.width) * 4, QImage::Format_RGB32);
        return *image;
    }

    template <typename F> void with(ui::Window& w, F f) {
        if (NativeWindow* n = nativeOf(w.handle))
            (n->*f)(w);
    }
    HWND captured_ = 0;
};
} // namespace

void registerNativeFactory(std::string_view className, NativeFactory factory) {
    factories()[lower(className)] = std::move(factory);
}

NativeWindow* nativeOf(HWND window) {
    auto it = natives().find(window);
    return it == natives().end() ? nullptr : it->second.get();
}

QWidget* widgetOf(HWND window) {
    NativeWindow* n = nativeOf(window);
    return n ? n->outer() : nullptr;
}

QWidget* clientWidgetOf(HWND window) {
    NativeWindow* n = nativeOf(window);
    return n ? n->clientWidget() : nullptr;
}

HWND windowOfWidget(const QWidget* widget) {
    for (const auto& [h, n] : natives())
        if (n->outer() == widget || n->clientWidget() == widget)
            return h;
    return 0;
}

QFont qtFont(const ui::FontSpec& wanted) {
    QFont font;
    if (lower(wanted.face) == "fixedsys") {
        // 8 x 15 cells, hinted to the pixel grid and drawn without smoothing, so that the
        // passwords read as crisply as a bitmap font.
        font = QFont(QString::fromLatin1(platform::passwordFontFamily()));
        font.setPixelSize(13);
        font.setStyleStrategy(QFont::NoAntialias);
        font.setHintingPreference(QFont::PreferFullHinting);
        font.setFixedPitch(true);
        return font;
    }
    font = QFont(QString::fromStdString(platform::cp1252ToUtf8(wanted.face)));
    font.setPixelSize(wanted.height == 0 ? 13 : std::abs(wanted.height));
    font.setWeight(wanted.weight >= 700 ? QFont::Bold : QFont::Normal);
    font.setItalic(wanted.italic);
    font.setUnderline(wanted.underline);
    return font;
}

void setPreviousCopyLink(PreviousCopyLink link) {
    previousLink() = std::move(link);
}

void installQtBackend() {
    static QtBackend backend;
    ui::setBackend(&backend);
    installMessageBoxBackend();
    installDialogControls();
    installClipboard();
    installContextMenu();
    installAccessibility();
    installLaunchWatch();
    installManualWindow();
    installTooltips();
}

} // namespace platform::qt
