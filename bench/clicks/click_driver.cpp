#include "bench/clicks/click_driver.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
BatchCheck batchCheck = nullptr;
IdleCheck idleCheck = nullptr;

long peakKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

long long cpuNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long environmentNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::atol(v) : fallback;
}

// The client area: the one visible widget of the picture's size.
QWidget* clientArea() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) {
            continue;
        }
        for (QWidget* w : top->findChildren<QWidget*>()) {
            if (w->isVisible() && w->width() == 458 && w->height() == 250) {
                return w;
            }
        }
    }
    return nullptr;
}

class Driver : public QObject {
  public:
    Driver(long clicks, long gapMicroseconds, long rate, QPoint at)
        : clicks_(clicks), gap_(static_cast<int>(gapMicroseconds / 1000)), rate_(rate), at_(at) {
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start(20); // look for the window until it shows
    }

  private:
    void tick() {
        if (target_ == nullptr) {
            target_ = clientArea();
            if (target_ == nullptr || !target_->window()->windowHandle() ||
                !target_->window()->windowHandle()->isExposed()) {
                target_ = nullptr;
                return;
            }
            // Let the first paint settle before the count starts.
            settle_ = 10;
            timer_.start(gap_);
            return;
        }
        if (settle_ > 0) {
            if (--settle_ == 0) {
                peakBefore_ = peakKb();
                cpuBefore_ = cpuNanoseconds();
                burstStart_.start();
            }
            return;
        }
        if (gap_ == 0) {
            burst();
            return;
        }
        // The next click comes 2 ms after the last, once the last has drawn its batch.
        if (done_ > 0 && batchCheck != nullptr) {
            if (!batchCheck() && ++waited_ < 1000) {
                return;
            }
            batches_ += waited_ < 1000 ? 1 : 0;
            waited_ = 0;
        }
        if (done_ == clicks_) {
            finish();
            return;
        }
        click();
    }

    // The clicks due by now at the burst's rate; once all are given, the end when idle.
    void burst() {
        if (done_ == clicks_) {
            if (idleCheck == nullptr || idleCheck()) {
                batches_ = done_;
                finish();
            }
            return;
        }
        const long due =
            static_cast<long>(std::min<long long>(clicks_, (burstStart_.elapsed() + 1) * rate_));
        while (done_ < due) {
            click();
        }
    }

    void click() {
        QTest::mouseClick(target_, Qt::LeftButton, Qt::NoModifier, at_);
        ++done_;
    }

    void finish() {
        timer_.stop();
        const long long cpu = cpuNanoseconds() - cpuBefore_;
        const long peakAfter = peakKb();
        if (batchCheck == nullptr) {
            batches_ = done_;
        }
        std::printf("clicks %ld batches %ld cpu-ns-per-click %lld peak-kb-before %ld "
                    "peak-kb-after %ld\n",
                    done_, batches_, clicks_ > 0 ? cpu / clicks_ : 0, peakBefore_, peakAfter);
        std::fflush(stdout);
        // The figures are out; what the program does at its end is not measured.
        ::_exit(batches_ == done_ ? 0 : 1);
    }

    QTimer timer_;
    long clicks_;
    int gap_;
    long rate_;
    QPoint at_;
    QElapsedTimer burstStart_;
    QWidget* target_ = nullptr;
    int settle_ = 0;
    long done_ = 0;
    long batches_ = 0;
    int waited_ = 0;
    long peakBefore_ = 0;
    long long cpuBefore_ = 0;
};

void startDriver() {
    const long clicks = environmentNumber("QUORREL_CLICKS", 0);
    if (clicks <= 0) {
        return;
    }
    QPoint at(80, 120);
    if (const char* v = std::getenv("QUORREL_CLICK_AT")) {
        int x = 0;
        int y = 0;
        if (std::sscanf(v, "%d,%d", &x, &y) == 2) {
            at = QPoint(x, y);
        }
    }
    new Driver(clicks, environmentNumber("QUORREL_CLICK_GAP_US", 0),
               std::max(1L, environmentNumber("QUORREL_CLICK_RATE", 5)), at);
}
} // namespace

void useBatchCheck(BatchCheck check) {
    batchCheck = check;
}

void useIdleCheck(IdleCheck check) {
    idleCheck = check;
}

Q_COREAPP_STARTUP_FUNCTION(startDriver)
