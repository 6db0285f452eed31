// Copies on the toolkit's CLIPBOARD (never the primary selection) with the password managers'
// hint, cleared by a single-shot timer when it still holds the copy.
#include "platform/qt/clipboard_qt.h"
#include "platform/clipboard_managers.h"
#include "platform/secret_memory.h"
#include "platform/text.h"
#include "platform/ui/clipboard_backend.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <xcb/xcb.h>

namespace platform::qt {
int clipboardSecond = 1000;

namespace {

// Clipboard managers keep no history of data that carries this type with the value "secret".
constexpr const char* kSecretHint = "x-kde-passwordManagerHint";

// The copy's text is held here, in secret memory, and wiped when the clipboard lets go of it
// (cleared, or replaced by another copy). The toolkit is handed the text only when a program
// asks for it (a paste): as a byte array made for that request, which the toolkit sends on at
// once, and which is wiped as soon as the loop has finished with the request.
class SecretMimeData : public QMimeData {
  public:
    explicit SecretMimeData(SecretText utf8) : utf8_(std::move(utf8)) {}
    ~SecretMimeData() override { wipeGiven(); }
    SecretMimeData(const SecretMimeData&) = delete;
    SecretMimeData& operator=(const SecretMimeData&) = delete;

    QStringList formats() const override {
        return {QStringLiteral("text/plain"), QString::fromLatin1(kSecretHint)};
    }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

  protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        if (type == QStringLiteral("text/plain")) {
            wipeGiven();
            given_ = QByteArray(utf8_.data(), static_cast<qsizetype>(utf8_.size()));
            QTimer::singleShot(0, this, [this] { wipeGiven(); });
            return given_;
        }
        if (type == QString::fromLatin1(kSecretHint)) {
            return QByteArrayLiteral("secret");
        }
        return {};
    }

  private:
    // In place: whoever still shares the array is done with it, and it goes out wiped.
    void wipeGiven() const {
        if (!given_.isEmpty()) {
            wipe(const_cast<char*>(given_.constData()), static_cast<std::size_t>(given_.size()));
        }
        given_ = QByteArray();
    }

    SecretText utf8_;
    mutable QByteArray given_;
};

// Whether some program owns the X selection of that name; false off X.
bool selectionOwned(const char* name) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return false;
    }
    // Only an atom that exists: a selection nobody has named has no owner.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t selection = atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(atom);
    if (selection == XCB_ATOM_NONE) {
        return false;
    }
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}

std::string environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

class QtClipboard : public ui::ClipboardBackend {
  public:
    void copy(std::string_view cp1252, uint32_t clearAfterSeconds) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard) {
            return;
        }
        auto* data = new SecretMimeData(cp1252ToUtf8Secret(cp1252));
        clipboard->setMimeData(data, QClipboard::Clipboard); // the clipboard owns it now
        copy_ = data;
        timer().stop();
        if (clearAfterSeconds != 0) {
            timer().start(static_cast<int>(std::min<uint32_t>(clearAfterSeconds, 2000000u) *
                                           static_cast<uint32_t>(clipboardSecond)));
        }
    }

    void clearIfHeld() override {
        timer().stop();
        if (holdsCopy()) {
            QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
        }
        copy_ = nullptr;
    }

    SecretText text() override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        const QMimeData* data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
        if (!data) {
            return {};
        }
        // Taken as a program pasting it takes it: the bytes of the text/plain offer.
        QByteArray utf8 = data->data(QStringLiteral("text/plain"));
        std::optional<SecretText> text = utf8ToCp1252Secret(
            std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
        if (utf8.isDetached()) {
            wipe(utf8.data(), static_cast<std::size_t>(utf8.size()));
        }
        return text ? std::move(*text) : SecretText();
    }

    // The clipboard shows our own data while we own it; once another program (or another
    // copy) has taken it, what it shows is another object, and ours has been deleted.
    bool holdsCopy() override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        return copy_ && clipboard && clipboard->mimeData(QClipboard::Clipboard) == copy_.data();
    }

    // Under X a program that owns CLIPBOARD_MANAGER takes copies; under X and Wayland the known
    // managers that ignore the hint are looked for. Another platform (offscreen) keeps the
    // clipboard in the program, where no manager sees it.
    bool managerMayKeepCopies() override {
        const QString platform = QGuiApplication::platformName();
        if (platform == QStringLiteral("xcb")) {
            return selectionOwned("CLIPBOARD_MANAGER") ||
                   !hintIgnoringManagers("DISPLAY", environmentText("DISPLAY")).empty();
        }
        if (platform.startsWith(QStringLiteral("wayland"))) {
            return !hintIgnoringManagers("WAYLAND_DISPLAY", environmentText("WAYLAND_DISPLAY"))
                        .empty();
        }
        return false;
    }

  private:
    QTimer& timer() {
        if (!timer_) {
            timer_ = new QTimer(QCoreApplication::instance());
            timer_->setSingleShot(true);
            QObject::connect(timer_, &QTimer::timeout, timer_, [this] { clearIfHeld(); });
        }
        return *timer_;
    }

    QPointer<QMimeData> copy_;
    QPointer<QTimer> timer_;
};

QtClipboard& theClipboard() {
    static QtClipboard clipboard;
    return clipboard;
}

} // namespace

void installClipboard() {
    ui::setClipboardBackend(&theClipboard());
}

} // namespace platform::qt
