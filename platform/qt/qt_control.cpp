// One widget per dialog control, kept in step with the layer's control state.
#include "platform/qt/qt_control.h"
#include "platform/dialog.h"
#include "platform/meter.h"
#include "platform/qt/accessibility_qt.h"
#include "platform/qt/client_area.h"
#include "platform/qt/dialog_palette.h"
#include "platform/qt/focus_mark.h"
#include "platform/qt/native_window.h"
#include "platform/qt/qt_control_widgets.h"
#include "platform/resource.h"
#include "platform/secret_memory.h"
#include "platform/text.h"
#include "platform/ui/control_state.h"
#include "platform/ui/dialog_state.h"
#include "platform/ui/input.h"

#include <QCheckBox>
#include <QEvent>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>
#include <algorithm>

namespace platform::qt {
namespace {

using ui::ControlKind;

QString fromCp1252(std::string_view text) {
    return QString::fromStdString(cp1252ToUtf8(text));
}

// A list line's 1252 text as UTF-16, made straight from the bytes: a list may show passwords or
// passphrases, and no copy is left on the way.
QString lineText(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    cp1252ToUtf16(bytes, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

// The toolkit frees its items' texts unwiped: before the list lets its lines go, each is
// overwritten where it lies, and so wherever the toolkit still shares it.
void wipeLines(QListWidget* l) {
    for (int row = 0; row < l->count(); ++row) {
        const QString text = l->item(row)->text();
        if (!text.isEmpty() && text.data_ptr().isMutable()) {
            wipe(const_cast<QChar*>(text.constData()),
                 static_cast<std::size_t>(text.size()) * sizeof(QChar));
        }
    }
}

std::string toCp1252(const QString& text) {
    return utf8ToCp1252(text.toStdString()).value_or(std::string());
}

bool isShape(ControlKind k) {
    return k == ControlKind::GroupBox || k == ControlKind::BlackFrame ||
           k == ControlKind::BlackRect || k == ControlKind::Icon || k == ControlKind::TextLeft ||
           k == ControlKind::TextCentre || k == ControlKind::TextLeftNoWrap ||
           k == ControlKind::Meter;
}

// The dialog manager's keys go to the layer whichever control has the focus, as keys of that
// control: Enter and Esc (so that a push button with the focus takes Enter), Tab and Shift+Tab,
// the caret keys of a list box, typed letters outside an edit and Alt with a letter anywhere
// (mnemonics). The arrows of an edit move its caret as the layer's edit control has them move.
// Meanwhile a push button with the focus shows itself as the default button, and the dialog's
// default button gets its look back when the focus moves on to a control that is not a push
// button.
class DialogKeys : public QObject {
  public:
    DialogKeys(HWND control, HWND dialog, ControlKind kind, QObject* parent)
        : QObject(parent), control_(control), dialog_(dialog), kind_(kind) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            showAsDefault(qobject_cast<QPushButton*>(watched), event->type() == QEvent::FocusIn);
            if (event->type() == QEvent::FocusIn) {
                ui::userFocused(control_);
            }
            return QObject::eventFilter(watched, event);
        }
        if (event->type() == QEvent::ShortcutOverride &&
            isAltLetter(*static_cast<QKeyEvent*>(event))) {
            // Alt with a letter is the dialog manager's mnemonic, not the toolkit's shortcut of
            // the button whose text has the letter: the key comes as a key press instead.
            event->accept();
            return true;
        }
        if (event->type() != QEvent::KeyPress) {
            return QObject::eventFilter(watched, event);
        }
        return forward(*static_cast<QKeyEvent*>(event));
    }

  private:
    static bool isAltLetter(const QKeyEvent& event) {
        const int key = event.key();
        return (event.modifiers() & Qt::AltModifier) &&
               !(event.modifiers() & Qt::ControlModifier) &&
               ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9));
    }

    // True when the key went to the layer.
    bool forward(const QKeyEvent& event) const {
        const int key = event.key();
        const BYTE modifiers = modifiersOf(event.modifiers());
        if (isAltLetter(event)) {
            ui::keyInput(control_, virtualKeyOf(key), modifiers);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::keyInput(control_, VK_RETURN);
            return true;
        }
        if (key == Qt::Key_Escape) {
            ui::keyInput(control_, VK_ESCAPE);
            return true;
        }
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(modifiers & (FCONTROL | FALT))) {
            ui::keyInput(control_, ui::vk::tab,
                         key == Qt::Key_Backtab ? static_cast<BYTE>(modifiers | FSHIFT)
                                                : modifiers);
            return true;
        }
        if (kind_ == ControlKind::ListBox && isListKey(key)) {
            ui::keyInput(control_, virtualKeyOf(key), modifiers);
            return true;
        }
        if (kind_ == ControlKind::Edit && isArrow(key)) {
            return moveEditCaret(event);
        }
        // Outside an edit and a list box the arrows are the dialog manager's (the toolkit's
        // buttons would move the focus as Tab does).
        if (kind_ != ControlKind::Edit && kind_ != ControlKind::ListBox && isArrow(key)) {
            ui::keyInput(control_, virtualKeyOf(key), modifiers);
            return true;
        }
        // A letter typed without Ctrl or Alt outside an edit; a button keeps its Space.
        const QString text = event.text();
        if (kind_ != ControlKind::Edit && !(modifiers & (FCONTROL | FALT)) && text.size() == 1 &&
            text[0].isPrint() && !text[0].isSpace()) {
            if (const auto byte = codePointToCp1252(text[0].unicode())) {
                ui::charInput(control_, *byte);
            }
            return true;
        }
        return false;
    }

    // The arrows of an edit move its caret as the layer's edit control has them move; true
    // when the key was used.
    bool moveEditCaret(const QKeyEvent& event) const {
        auto* e = qobject_cast<QLineEdit*>(parent());
        if (!e) {
            return false;
        }
        ui::EditCaret now{e->cursorPosition(), e->cursorPosition()};
        if (e->hasSelectedText()) {
            now.anchor = now.caret == e->selectionStart() ? e->selectionEnd() : e->selectionStart();
        }
        const auto next =
            ui::editCaretKey(now, static_cast<int32_t>(e->text().size()), virtualKeyOf(event.key()),
                             modifiersOf(event.modifiers()));
        if (!next) {
            return false;
        }
        if (next->anchor == next->caret) {
            e->setCursorPosition(next->caret);
        } else {
            e->setSelection(next->anchor, next->caret - next->anchor);
        }
        return true;
    }

    static bool isArrow(int key) {
        return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left ||
               key == Qt::Key_Right;
    }

    static bool isListKey(int key) {
        return isArrow(key) || key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp ||
               key == Qt::Key_PageDown || key == Qt::Key_Space;
    }

    void showAsDefault(QPushButton* button, bool focused) const {
        const ui::DialogState* d = ui::dialogState(dialog_);
        if (!button || !d) {
            return;
        }
        auto* dialogDefault =
            qobject_cast<QPushButton*>(controlWidget(GetDlgItem(dialog_, d->defaultId)));
        if (dialogDefault && dialogDefault != button) {
            dialogDefault->setDefault(!focused);
        }
        button->setDefault(focused || button == dialogDefault);
    }

    HWND control_;
    HWND dialog_;
    ControlKind kind_;
};

class ControlWindow : public NativeWindow {
  public:
    ControlWindow(ui::Window& w, QWidget* parentClient)
        : handle_(w.handle), kind_(ui::controlKind(w.className, w.style)) {
        widget_ = makeWidget(w, parentClient);
        widget_->setFont(dialogFont());
        widget_->setGeometry(w.rect.left, w.rect.top, w.rect.right - w.rect.left,
                             w.rect.bottom - w.rect.top);
        if (isShape(kind_)) {
            // Frames, group boxes and texts never take a click from the controls they hold.
            widget_->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget_->setFocusPolicy(Qt::NoFocus);
            widget_->lower();
        }
        widget_->installEventFilter(new DialogKeys(w.handle, w.parent, kind_, widget_));
        widget_->setEnabled(w.enabled);
        widget_->setVisible(w.visible);
    }
    // The widget has a second owner: its parent widget, the client area of the window that
    // holds the control, deletes its children with itself. Deleting it here relies on
    // DestroyWindow (platform/ui/window.cpp) destroying a window's children before the window
    // itself: this runs while the parent widget still stands, and takes the widget out of its
    // children, so the parent never deletes it a second time.
    ~ControlWindow() override {
        if (kind_ == ControlKind::ListBox) {
            wipeLines(static_cast<QListWidget*>(widget_));
        }
        delete widget_;
    }

    QWidget* outer() override { return widget_; }
    QWidget* clientWidget() override { return widget_; }
    void textChanged(ui::Window& w) override { sync(w); }
    void enabledChanged(ui::Window& w) override { widget_->setEnabled(w.enabled); }
    void visibilityChanged(ui::Window& w) override { widget_->setVisible(w.visible); }
    void focus(ui::Window&) override { widget_->setFocus(Qt::OtherFocusReason); }

    // Shows the layer's state: text, check, limit, lines and selection.
    void sync(const ui::Window& w);
    void lineInserted(int32_t line);
    void selectText(int32_t start, int32_t end);

  private:
    QWidget* makeWidget(const ui::Window& w, QWidget* parent);
    void listSelectionChanged();
    void syncList(const ui::ControlState& s);
    void reportPageLines();

    HWND handle_;
    ControlKind kind_;
    QWidget* widget_ = nullptr;
    bool syncing_ = false;
};

QWidget* ControlWindow::makeWidget(const ui::Window& w, QWidget* parent) {
    const HWND h = handle_;
    switch (kind_) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton: {
        auto* b = new MarkedPushButton(parent);
        b->setAutoDefault(false);
        b->setDefault(kind_ == ControlKind::DefaultPushButton);
        QObject::connect(b, &QPushButton::clicked, b, [h] { ui::userClicked(h); });
        return b;
    }
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
        QAbstractButton* b = nullptr;
        if (kind_ == ControlKind::CheckBox) {
            b = new MarkedCheckBox(parent);
        } else {
            auto* r = new MarkedRadioButton(parent);
            r->setAutoExclusive(false); // the dialog procedure keeps the groups
            b = r;
        }
        b->setFocusPolicy((w.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        QObject::connect(b, &QAbstractButton::clicked, b, [this, h] {
            if (!syncing_) {
                ui::userClicked(h);
            }
        });
        return b;
    }
    case ControlKind::GroupBox:
        return new GroupFrame(parent);
    case ControlKind::Edit: {
        auto* e = new QLineEdit(parent);
        e->setFrame((w.style & WS_BORDER) != 0);
        if (w.style & WS_BORDER) {
            // WS_BORDER is a thin black line round the field. A style sheet takes its colours
            // from the desktop unless it names them, so it names the dialogs' own.
            const QPalette p = dialogPalette();
            e->setStyleSheet(
                QStringLiteral("QLineEdit { border: 1px solid black; background: %1; color: %2; "
                               "selection-background-color: %3; selection-color: %4; "
                               "padding: 0px 1px; }")
                    .arg(p.color(QPalette::Base).name(), p.color(QPalette::Text).name(),
                         p.color(QPalette::Highlight).name(),
                         p.color(QPalette::HighlightedText).name()));
        }
        e->setValidator(new EditRules(e, ui::defaultEditLimit, (w.style & ES_UPPERCASE) != 0,
                                      (w.style & ES_AUTOHSCROLL) != 0));
        QObject::connect(e, &QLineEdit::textEdited, e, [this, h](const QString& text) {
            if (!syncing_) {
                ui::userEdited(h, toCp1252(text));
            }
        });
        return e;
    }
    case ControlKind::ListBox: {
        auto* l = new MarkedList(h, parent);
        l->setSelectionMode((w.style & LBS_EXTENDEDSEL) ? QAbstractItemView::ExtendedSelection
                                                        : QAbstractItemView::SingleSelection);
        l->setFrameShape((w.style & WS_BORDER) ? QFrame::Box : QFrame::NoFrame);
        l->setFrameShadow(QFrame::Plain); // a thin black line, as WS_BORDER draws it
        l->setLineWidth(1);
        l->setVerticalScrollBarPolicy((w.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                             : Qt::ScrollBarAlwaysOff);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Every line has the same height, so that a long list is laid out at once.
        l->setUniformItemSizes(true);
        QObject::connect(l, &QListWidget::itemSelectionChanged, l,
                         [this] { listSelectionChanged(); });
        QObject::connect(l, &QListWidget::itemDoubleClicked, l,
                         [l, h](QListWidgetItem* item) { ui::userDoubleClicked(h, l->row(item)); });
        return l;
    }
    case ControlKind::BlackFrame:
    case ControlKind::BlackRect:
        return new BlackShape(kind_ == ControlKind::BlackRect, parent);
    case ControlKind::Meter:
        return new MeterBar(parent);
    case ControlKind::Icon: {
        auto* label = new QLabel(parent);
        const auto bytes = platform::findIcon(w.text);
        QPixmap icon;
        icon.loadFromData(bytes.data(), static_cast<uint>(bytes.size()), "ICO");
        label->setPixmap(icon);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    default: {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(kind_ != ControlKind::TextLeftNoWrap);
        label->setAlignment((kind_ == ControlKind::TextCentre ? Qt::AlignHCenter : Qt::AlignLeft) |
                            Qt::AlignTop);
        return label;
    }
    }
}

void ControlWindow::listSelectionChanged() {
    if (syncing_) {
        return;
    }
    auto* l = static_cast<QListWidget*>(widget_);
    std::vector<int32_t> lines;
    for (const QModelIndex& index : l->selectionModel()->selectedIndexes()) {
        lines.push_back(index.row());
    }
    std::sort(lines.begin(), lines.end());
    ui::userSelectionChanged(handle_, lines, l->currentRow());
}

void ControlWindow::sync(const ui::Window& w) {
    const ui::ControlState* s = ui::controlState(handle_);
    syncing_ = true;
    widget_->setEnabled(w.enabled);
    switch (kind_) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
        static_cast<QPushButton*>(widget_)->setText(fromCp1252(w.text));
        break;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
        auto* b = static_cast<QAbstractButton*>(widget_);
        b->setText(fromCp1252(w.text));
        b->setChecked(s && s->checked);
        // A radio button is a tab stop while it is checked.
        b->setFocusPolicy((w.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        break;
    }
    case ControlKind::GroupBox:
        static_cast<GroupFrame*>(widget_)->setTitle(controlText(w.text, true));
        break;
    case ControlKind::Edit: {
        auto* e = static_cast<QLineEdit*>(widget_);
        if (s) {
            static_cast<EditRules*>(const_cast<QValidator*>(e->validator()))->setLimit(s->limit);
        }
        const QString text = fromCp1252(w.text);
        if (e->text() != text) {
            e->setText(text);
            // A text the program sets shows from its first character, the caret before it.
            e->setCursorPosition(0);
        }
        break;
    }
    case ControlKind::ListBox:
        if (s) {
            syncList(*s);
        }
        break;
    case ControlKind::TextLeft:
    case ControlKind::TextCentre:
    case ControlKind::TextLeftNoWrap:
        static_cast<QLabel*>(widget_)->setText(controlText(w.text, true));
        break;
    case ControlKind::Meter:
        if (s) {
            static_cast<MeterBar*>(widget_)->setMeter(s->meterPosition, s->meterRange,
                                                      s->meterColour, controlText(w.text, false));
        }
        meterChanged(widget_);
        break;
    default:
        break;
    }
    syncing_ = false;
}

void ControlWindow::syncList(const ui::ControlState& s) {
    auto* l = static_cast<QListWidget*>(widget_);
    if (l->count() != static_cast<int>(s.items.size())) {
        QStringList lines;
        lines.reserve(static_cast<qsizetype>(s.items.size()));
        for (const std::string& item : s.items) {
            lines.push_back(lineText(item));
        }
        wipeLines(l);
        l->clear();
        l->addItems(lines);
    }
    // The selection as runs of selected lines, set in one step.
    QItemSelection selection;
    const auto count = static_cast<int>(s.selected.size());
    for (int row = 0; row < count;) {
        if (!s.selected[static_cast<std::size_t>(row)]) {
            ++row;
            continue;
        }
        const int first = row;
        while (row < count && s.selected[static_cast<std::size_t>(row)]) {
            ++row;
        }
        selection.select(l->model()->index(first, 0), l->model()->index(row - 1, 0));
    }
    l->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (s.current >= 0 && s.current < l->count()) {
        l->selectionModel()->setCurrentIndex(l->model()->index(s.current, 0),
                                             QItemSelectionModel::NoUpdate);
        l->scrollToItem(l->item(s.current));
    }
    // The caret line's focus mark follows the layer's current line.
    l->viewport()->update();
    reportPageLines();
}

void ControlWindow::reportPageLines() {
    // The page keys of the layer move by the lines this view shows.
    auto* l = static_cast<QListWidget*>(widget_);
    if (auto* state = ui::controlState(handle_); state && l->count() > 0) {
        const int lineHeight = l->sizeHintForRow(0);
        if (lineHeight > 0) {
            state->pageLines = std::max(1, l->viewport()->height() / lineHeight);
        }
    }
}

void ControlWindow::lineInserted(int32_t line) {
    const ui::ControlState* s = ui::controlState(handle_);
    auto* l = static_cast<QListWidget*>(widget_);
    if (!s || kind_ != ControlKind::ListBox) {
        return;
    }
    syncing_ = true;
    if (l->count() + 1 == static_cast<int>(s->items.size())) {
        l->insertItem(line, lineText(s->items[static_cast<std::size_t>(line)]));
        if (l->count() == 1) {
            reportPageLines();
        }
    } else {
        syncList(*s);
    }
    syncing_ = false;
}

void ControlWindow::selectText(int32_t start, int32_t end) {
    auto* e = qobject_cast<QLineEdit*>(widget_);
    if (!e) {
        return;
    }
    syncing_ = true;
    const int length = static_cast<int>(e->text().size());
    const int from = std::min(static_cast<int>(start), length);
    const int to = std::min(static_cast<int>(end), length);
    if (from == 0 && to == length) {
        e->selectAll();
    } else {
        e->setSelection(from, to - from);
    }
    syncing_ = false;
}

// A dialog's frame must not be a child widget of its owner's frame: the toolkit disables
// child windows with their parent, and the dialog manager disables the owner while the dialog
// runs. The dialog stays in front of its owner as its transient window.
void detachFromOwner(HWND dialog) {
    QWidget* frame = widgetOf(dialog);
    if (!frame || !frame->isWindow() || !frame->parentWidget()) {
        return;
    }
    QWidget* owner = frame->parentWidget()->window();
    const Qt::WindowFlags flags = frame->windowFlags();
    frame->setParent(nullptr);
    frame->setWindowFlags(flags);
    frame->winId();
    owner->winId();
    if (frame->windowHandle() && owner->windowHandle()) {
        frame->windowHandle()->setTransientParent(owner->windowHandle());
    }
}

// A dialog without a caption has a modal frame but no frame of the window manager around it;
// the frame is drawn over the outermost pixels of its client area.
void showModalFrame(HWND dialog) {
    const ui::Window* w = ui::findWindow(dialog);
    QWidget* frame = widgetOf(dialog);
    if (!w || !frame || !(w->style & DS_MODALFRAME) || (w->style & WS_CAPTION) == WS_CAPTION) {
        return;
    }
    auto* border = new ModalFrameBorder(frame);
    border->setGeometry(0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top);
    border->raise();
    border->show();
}

ControlWindow* controlWindowOf(HWND control) {
    return dynamic_cast<ControlWindow*>(nativeOf(control));
}

// Mirrors every change of the program into the widgets.
class ControlsView : public ui::ControlView {
  public:
    void dialogCreated(HWND dialog) override {
        detachFromOwner(dialog);
        pinDialogColours(widgetOf(dialog));
        showModalFrame(dialog);
        for (HWND child : ui::childrenOf(dialog)) {
            controlChanged(child);
        }
        nameDialogControls(dialog);
    }
    void controlChanged(HWND control) override {
        ControlWindow* c = controlWindowOf(control);
        const ui::Window* w = ui::findWindow(control);
        if (c && w) {
            c->sync(*w);
        }
    }
    void focusControl(HWND control) override {
        if (QWidget* widget = controlWidget(control)) {
            widget->setFocus(Qt::OtherFocusReason);
        }
    }
    void listLineInserted(HWND control, int32_t line) override {
        if (ControlWindow* c = controlWindowOf(control)) {
            c->lineInserted(line);
        }
    }
    void editSelectionSet(HWND control, int32_t start, int32_t end) override {
        if (ControlWindow* c = controlWindowOf(control)) {
            c->selectText(start, end);
        }
    }
};

} // namespace

void installDialogControls() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    static ControlsView view;
    ui::setControlView(&view);
    for (const char* name : {"BUTTON", "EDIT", "STATIC", "LISTBOX", meterClassName}) {
        registerNativeFactory(name, [](ui::Window& w, QWidget* parentClient) {
            return std::unique_ptr<NativeWindow>(new ControlWindow(w, parentClient));
        });
    }
}

QWidget* controlWidget(HWND control) {
    ControlWindow* c = controlWindowOf(control);
    return c ? c->outer() : nullptr;
}

QFont dialogFont() {
    QFont font(QString::fromLatin1(platform::dialogFontFamily()));
    font.setPixelSize(platform::dialogFontPixelSize());
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QString controlText(std::string_view cp1252, bool mnemonics) {
    std::string out;
    for (std::size_t i = 0; i < cp1252.size(); ++i) {
        const char c = cp1252[i];
        if (c == '\r') {
            out.push_back('\n');
            if (i + 1 < cp1252.size() && cp1252[i + 1] == '\n') {
                ++i;
            }
        } else if (c == '&' && mnemonics) {
            if (i + 1 < cp1252.size() && cp1252[i + 1] == '&') {
                out.push_back('&');
                ++i;
            }
        } else {
            out.push_back(c);
        }
    }
    return fromCp1252(out);
}

} // namespace platform::qt
