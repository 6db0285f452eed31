// Message boxes as modal QMessageBox widgets. The opened hook runs once the box is on the
// screen; message_box_test_hooks.cpp lets a test read and answer the box that is open.
#include "platform/qt/message_box_qt.h"
#include "platform/message_box.h"
#include "platform/qt/native_window.h"
#include "platform/test_hook.h"
#include "platform/text.h"
#include "platform/ui/copy_request.h"
#include "platform/ui/opened_hook.h"
#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <vector>

namespace platform::qt {

std::vector<OpenBox>& openBoxes() {
    static std::vector<OpenBox> boxes;
    return boxes;
}

QMessageBox::StandardButton standardOf(int16_t id) {
    switch (id) {
    case IDOK:
        return QMessageBox::Ok;
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    default:
        return QMessageBox::NoButton;
    }
}

namespace {
QString fromCp1252(const std::string& s) {
    return QString::fromStdString(platform::cp1252ToUtf8(s));
}

int16_t idOf(QMessageBox::StandardButton b) {
    switch (b) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

QMessageBox::Icon iconOf(UINT flags) {
    switch (flags & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// A button's mnemonic (its letter, with Alt or without) moves the focus to the button and then
// pushes it, as the dialog manager does with the buttons of a dialog.
class BoxMnemonics : public QObject {
  public:
    explicit BoxMnemonics(QMessageBox* box) : QObject(box), box_(box) {
        box->installEventFilter(this);
        for (QAbstractButton* b : box->buttons())
            b->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        QAbstractButton* button = buttonOf(*key);
        if (!button)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // The key comes as a key press, not as the toolkit's shortcut of the button.
            event->accept();
            return true;
        }
        button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return true;
    }

  private:
    QAbstractButton* buttonOf(const QKeyEvent& key) const {
        if (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            return nullptr;
        for (QAbstractButton* b : box_->buttons()) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(b->text());
            if (!mnemonic.isEmpty() && mnemonic[0].key() == key.key() && b->isEnabled())
                return b;
        }
        return nullptr;
    }

    QMessageBox* box_;
};

// The box's own modal loop. Like the dialog loop it is a loop of the layer: besides the
// toolkit's events it carries out the requests of a later copy of the program, so that a second
// start while the box is open brings the box to the front. Other messages wait for the loop
// that runs when the box has gone.
void runModally(QMessageBox& box) {
    bool finished = false;
    QObject::connect(&box, &QDialog::finished, &box, [&finished] { finished = true; });
    box.setAttribute(Qt::WA_ShowModal, true);
    box.show();
    while (!finished && box.isVisible()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ui::answerWaitingCopyRequests();
    }
}

int16_t showBox(const MessageBoxRequest& request) {
    QWidget* parent = widgetOf(ui::topLevelOf(request.owner));
    QMessageBox box(iconOf(request.flags), fromCp1252(request.caption), fromCp1252(request.text),
                    QMessageBox::NoButton, parent);
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton escape = QMessageBox::Ok;
    switch (request.flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        escape = QMessageBox::Cancel;
        break;
    case MB_YESNOCANCEL:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        escape = QMessageBox::Cancel;
        break;
    case MB_YESNO:
        buttons = QMessageBox::Yes | QMessageBox::No;
        escape = QMessageBox::NoButton; // such a box has no way out but its two buttons
        break;
    default:
        break;
    }
    box.setStandardButtons(buttons);
    box.setDefaultButton(standardOf(platform::defaultButton(request.flags)));
    if (escape != QMessageBox::NoButton)
        box.setEscapeButton(escape);
    new BoxMnemonics(&box);
    openBoxes().push_back(OpenBox{&box, request.text, request.caption, request.flags});
    QTimer::singleShot(0, &box, [] { ui::notifyOpened(OpenedWindow{0, nullptr}); });
    runModally(box);
    openBoxes().pop_back();
    QAbstractButton* clicked = box.clickedButton();
    if (!clicked)
        return escape == QMessageBox::NoButton ? platform::defaultButton(request.flags)
                                               : idOf(escape);
    return idOf(box.standardButton(clicked));
}
} // namespace

bool raiseOpenMessageBox() {
    if (openBoxes().empty() || !openBoxes().back().box)
        return false;
    QMessageBox* box = openBoxes().back().box;
    box->raise();
    box->activateWindow();
    return true;
}

void installMessageBoxBackend() {
    platform::setMessageBoxBackend(showBox);
}

} // namespace platform::qt
