#pragma once
// Records the top-level widgets raised while it lives (a raise sends them a z-order change).
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace testing_support {

struct RaiseLog : QObject {
    std::vector<QWidget*> raised;
    RaiseLog() { qApp->installEventFilter(this); }
    ~RaiseLog() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::ZOrderChange && widget && widget->isWindow())
            raised.push_back(widget);
        return false;
    }
    bool saw(const QWidget* w) const {
        return std::find(raised.begin(), raised.end(), w) != raised.end();
    }
    bool sawMessageBox() const {
        return std::any_of(raised.begin(), raised.end(),
                           [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; });
    }
};

} // namespace testing_support
