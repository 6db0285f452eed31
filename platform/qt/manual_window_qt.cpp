// The manual window: a read-only text view filled from the Write reader's paragraphs. A title
// or heading (a bold paragraph in a larger size) becomes a heading block, so that screen
// readers can move by headings.
#include "platform/qt/manual_window_qt.h"
#include "platform/exec.h"
#include "platform/manual_window.h"
#include "platform/text.h"
#include "platform/write_document_reader.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace platform {
namespace qt {
QPointer<QWidget>& openFrame() {
    static QPointer<QWidget> frame;
    return frame;
}

QTextEdit* openView() {
    return openFrame() ? openFrame()->findChild<QTextEdit*>() : nullptr;
}
} // namespace qt

using qt::openFrame;
using qt::openView;

namespace {
constexpr int kWidth = 640;
constexpr int kHeight = 720;
constexpr double kTwipsPerPixel = 15.0; // 1440 twips an inch, 96 pixels an inch
constexpr uint8_t kBodyHalfPoints = 24;
constexpr int kMargin = 12;

// 1 for a title (centred), 2 for a heading: bold and larger than the body text throughout.
int headingLevel(const WriteParagraph& p) {
    if (p.runs.empty()) {
        return 0;
    }
    const bool heading = std::all_of(p.runs.begin(), p.runs.end(), [](const WriteRun& r) {
        return r.bold && r.halfPoints > kBodyHalfPoints;
    });
    return heading ? (p.justification == 1 ? 1 : 2) : 0;
}

Qt::Alignment alignment(uint8_t justification) {
    switch (justification) {
    case 1:
        return Qt::AlignHCenter;
    case 2:
        return Qt::AlignRight;
    case 3:
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}

void fill(QTextEdit* view, const std::vector<WriteParagraph>& paragraphs) {
    auto* document = new QTextDocument(view);
    QTextCursor cursor(document);
    bool first = true;
    for (const WriteParagraph& p : paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(alignment(p.justification));
        block.setHeadingLevel(headingLevel(p));
        block.setLeftMargin(p.leftIndent / kTwipsPerPixel);
        block.setTextIndent(p.firstLineIndent / kTwipsPerPixel);
        if (first) {
            cursor.setBlockFormat(block);
            first = false;
        } else {
            cursor.insertBlock(block);
        }
        for (const WriteRun& run : p.runs) {
            QTextCharFormat look;
            look.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
            look.setFontItalic(run.italic);
            look.setFontPointSize(std::max(1, int{run.halfPoints}) / 2.0);
            cursor.insertText(QString::fromStdString(cp1252ToUtf8(run.text)), look);
        }
    }
    document->setDocumentMargin(kMargin);
    view->setDocument(document);
    view->moveCursor(QTextCursor::Start);
}

QWidget* makeFrame() {
    auto* frame = new QWidget(nullptr, Qt::Window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setAccessibleName("User manual");
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new QTextEdit(frame);
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    view->setAccessibleName("User manual");
    layout->addWidget(view);
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), frame);
    QObject::connect(close, &QShortcut::activated, frame, &QWidget::close);
    QSize size(kWidth, kHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        size = size.boundedTo(screen->availableSize());
    }
    frame->resize(size);
    return frame;
}
} // namespace

bool showManualWindow(const std::string& hostPath) {
    const auto paragraphs = readWriteFile(hostPath);
    if (!paragraphs || !QApplication::instance()) {
        return false;
    }
    if (!openFrame()) {
        openFrame() = makeFrame();
    }
    QWidget* frame = openFrame();
    frame->setWindowTitle(QFileInfo(QString::fromStdString(hostPath)).fileName() + " - Quorrel");
    fill(openView(), *paragraphs);
    frame->show();
    frame->raise();
    frame->activateWindow();
    return true;
}

namespace qt {
void installManualWindow() {
    setOwnDocumentViewer(showManualWindow);
}
} // namespace qt
} // namespace platform
