// The toolkit's tooltip window shows both: an area's tooltip when the toolkit asks for one over
// a client area, and a note at once, for its time.
#include "platform/qt/tooltip_qt.h"
#include "platform/qt/native_window.h"
#include "platform/text.h"
#include "platform/tooltip.h"
#include "platform/ui/tooltip_backend.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace platform::qt {
namespace {
QString unicode(const std::string& cp1252) {
    return QString::fromStdString(cp1252ToUtf8(cp1252));
}

class QtTooltips : public ui::TooltipBackend, public QObject {
  public:
    void showNote(HWND window, int16_t x, int16_t y, const std::string& cp1252,
                  uint32_t milliseconds) override {
        QWidget* client = clientWidgetOf(window);
        if (client == nullptr || !client->isVisible()) {
            return;
        }
        QToolTip::showText(client->mapToGlobal(QPoint(x, y)), unicode(cp1252), client, QRect(),
                           static_cast<int>(milliseconds));
    }
    bool noteShowing() override { return QToolTip::isVisible(); }

  protected:
    // The toolkit asks the widget under the pointer for its tooltip.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || !object->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(object);
        const HWND window = windowOfWidget(widget);
        if (window == 0 || clientWidgetOf(window) != widget) {
            return false;
        }
        const QPoint at = static_cast<QHelpEvent*>(event)->pos();
        const std::string text =
            areaTooltipAt(window, static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()));
        if (text.empty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), unicode(text), widget);
        }
        return true;
    }
};
} // namespace

void installTooltips() {
    static QtTooltips* tooltips = nullptr;
    if (tooltips != nullptr || QApplication::instance() == nullptr) {
        return;
    }
    tooltips = new QtTooltips;
    QApplication::instance()->installEventFilter(tooltips);
    ui::setTooltipBackend(tooltips);
}

} // namespace platform::qt
