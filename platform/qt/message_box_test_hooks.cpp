// The test seam of test_hook.h over the open message boxes: a test reads, answers and saves the
// innermost one.
#include "platform/qt/message_box_qt.h"
#include "platform/test_hook.h"
#include <QAbstractButton>

namespace platform {
// Answers from the stack that showBox keeps: an entry is pushed before the box's loop runs and
// popped after it ends, so the last one is the innermost box.
bool messageBoxOpen() {
    return !qt::openBoxes().empty();
}

std::string openMessageBoxText() {
    // The text as requested, still in 1252, not the converted text on the box.
    return qt::openBoxes().empty() ? std::string() : qt::openBoxes().back().text;
}

std::string openMessageBoxCaption() {
    return qt::openBoxes().empty() ? std::string() : qt::openBoxes().back().caption;
}

UINT openMessageBoxFlags() {
    return qt::openBoxes().empty() ? 0 : qt::openBoxes().back().flags;
}

bool answerMessageBox(int16_t button) {
    if (qt::openBoxes().empty())
        return false;
    QMessageBox* box = qt::openBoxes().back().box;
    if (!box)
        return false;
    // Null when the box lacks that button, such as IDCANCEL on an MB_YESNO box.
    QAbstractButton* b = box->button(qt::standardOf(button));
    if (!b)
        return false;
    // The entry stays listed until showBox resumes and pops it.
    b->click();
    return true;
}

bool saveMessageBoxImage(const char* pngPath) {
    if (qt::openBoxes().empty() || !qt::openBoxes().back().box)
        return false;
    return qt::openBoxes().back().box->grab().save(QString::fromLocal8Bit(pngPath), "PNG");
}
} // namespace platform
