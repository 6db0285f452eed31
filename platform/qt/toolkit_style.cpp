// The toolkit's own style with one change of timing. Every menu bar makes a hidden extension
// button for items that do not fit, and the style reads its picture from files at once; reading
// a picture by file name has the toolkit load every image format plugin it has (gif, jpeg, ico
// and their libraries) to ask each whether it knows the file. The program's menu bar always fits,
// so the picture is read only if the button is ever shown, and nothing else changes.
#include "platform/qt/toolkit_style.h"
#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QToolButton>

namespace platform::qt {

namespace {
constexpr const char* extensionButtonName = "qt_menubar_ext_button";

// Gives the extension button its picture when it is first shown.
class PictureOnShow : public QObject {
  public:
    PictureOnShow(QToolButton* button, const QStyle* base) : QObject(button), base_(base) {
        button->installEventFilter(this);
    }
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* button = qobject_cast<QToolButton*>(object);
        if (button && event->type() == QEvent::Show && base_) {
            button->removeEventFilter(this);
            button->setIcon(base_->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton,
                                                nullptr, button->parentWidget()));
            deleteLater();
        }
        return false;
    }

  private:
    QPointer<const QStyle> base_;
};

class ToolkitStyle : public QProxyStyle {
  public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton && qobject_cast<const QMenuBar*>(widget)) {
            // Asked by the button being made, which is already the menu bar's child.
            for (QToolButton* button : widget->findChildren<QToolButton*>(
                     QString::fromLatin1(extensionButtonName), Qt::FindDirectChildrenOnly)) {
                if (button->icon().isNull() && !button->findChild<PictureOnShow*>())
                    new PictureOnShow(button, baseStyle());
            }
            return QIcon();
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }
};
} // namespace

void installToolkitStyle() {
    // Without a base the proxy stands for the style the toolkit would have chosen (the desktop's,
    // or the one named by -style or QT_STYLE_OVERRIDE).
    QApplication::setStyle(new ToolkitStyle);
}

} // namespace platform::qt
