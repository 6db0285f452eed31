// A short timer that checks the watched launches and stops once none is left.
#include "platform/qt/launch_watch.h"
#include "platform/exec.h"

#include <QCoreApplication>
#include <QTimer>

namespace platform::qt {
namespace {
constexpr int checkEveryMs = 20;
} // namespace

void installLaunchWatch() {
    static QTimer* timer = nullptr;
    if (timer || !QCoreApplication::instance()) {
        return;
    }
    timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(checkEveryMs);
    QObject::connect(timer, &QTimer::timeout, timer, [] {
        if (!platform::checkLaunches()) {
            timer->stop();
        }
    });
    platform::setLaunchWatchStarted([] { timer->start(); });
}

} // namespace platform::qt
