// What a test reads of the open manual window, and its closing.
#include "platform/manual_window.h"
#include "platform/qt/manual_window_qt.h"
#include <QTextBlock>
#include <QTextDocument>

namespace platform {
using qt::openFrame;
using qt::openView;

// Each hook looks the window up afresh through openFrame or openView and gives false or an empty
// result when there is none, so no widget pointer is kept between calls.
bool manualWindowOpen() {
    return openFrame() && openFrame()->isVisible();
}

std::string manualWindowTitle() {
    return openFrame() ? openFrame()->windowTitle().toStdString() : std::string();
}

std::string manualWindowText() {
    return openView() ? openView()->toPlainText().toStdString() : std::string();
}

std::vector<std::string> manualWindowHeadings() {
    std::vector<std::string> out;
    if (QTextEdit* view = openView()) {
        for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) {
            // fill sets level 1 or 2 on titles and headings and 0 on other paragraphs.
            if (b.blockFormat().headingLevel() > 0) {
                out.push_back(b.text().toStdString());
            }
        }
    }
    return out;
}

bool saveManualWindowImage(const char* pngPath) {
    return openFrame() && openFrame()->grab().save(QString::fromUtf8(pngPath), "PNG");
}

void closeManualWindow() {
    if (openFrame()) {
        // Deleted directly, so the guarded pointer is already null when this returns.
        delete openFrame().data();
    }
}
} // namespace platform
