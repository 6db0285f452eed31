// Copies on the toolkit's CLIPBOARD (never the primary selection) with the password managers'
// hint, cleared by a single-shot timer when it still holds the copy.
#include "platform/qt/clipboard_qt.h"
#include "platform/secret_wipe.h"
#include "platform/text.h"
#include "platform/ui/clipboard_backend.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <string>
#include <utility>

namespace platform::qt {
int clipboardSecond = 1000;

namespace {

// Clipboard managers keep no history of data that carries this type with the value "secret".
constexpr const char* kSecretHint = "x-kde-passwordManagerHint";

// The copy's text is held here, in the program's own buffer, and overwritten when the clipboard
// lets go of it (cleared, or replaced by another copy); readers get it made afresh each time.
class SecretMimeData : public QMimeData {
  public:
    explicit SecretMimeData(std::string utf8) : utf8_(std::move(utf8)) {}
    ~SecretMimeData() override { wipeSecret(utf8_); }
    SecretMimeData(const SecretMimeData&) = delete;
    SecretMimeData& operator=(const SecretMimeData&) = delete;

    QStringList formats() const override {
        return {QStringLiteral("text/plain"), QString::fromLatin1(kSecretHint)};
    }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

  protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        if (type == QStringLiteral("text/plain")) {
            return QString::fromUtf8(utf8_.data(), static_cast<qsizetype>(utf8_.size()));
        }
        if (type == QString::fromLatin1(kSecretHint)) {
            return QByteArrayLiteral("secret");
        }
        return {};
    }

  private:
    std::string utf8_;
};

class QtClipboard : public ui::ClipboardBackend {
  public:
    void copy(const std::string& cp1252, uint32_t clearAfterSeconds) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard) {
            return;
        }
        auto* data = new SecretMimeData(cp1252ToUtf8(cp1252));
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

    std::string text() override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard) {
            return {};
        }
        return utf8ToCp1252(clipboard->text(QClipboard::Clipboard).toStdString())
            .value_or(std::string());
    }

    // The clipboard shows our own data while we own it; once another program (or another
    // copy) has taken it, what it shows is another object, and ours has been deleted.
    bool holdsCopy() override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        return copy_ && clipboard && clipboard->mimeData(QClipboard::Clipboard) == copy_.data();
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
