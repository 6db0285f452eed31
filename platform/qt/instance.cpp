// The entry into a program: the toolkit, the check for a display, and the one-copy rule.
#include "platform/instance.h"
#include "platform/qt/one_copy.h"
#include "platform/qt/qt_backend.h"
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace platform {

namespace {
constexpr const char* noDisplay =
    "tarvelin: no display found (set DISPLAY or run under a desktop session)\n";

bool hasDisplaySetting() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        if (v && *v)
            return true;
    }
    return false;
}

// A platform plugin that cannot start is fatal inside the toolkit; say it in one line and end
// with 1 instead of aborting.
void fatalToOneLine(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        std::fputs(noDisplay, stderr);
        std::fflush(stderr);
        _exit(1);
    }
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

bool makeApplication(int argc, char** argv) {
    if (QCoreApplication::instance())
        return qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!hasDisplaySetting())
        return false;
    // QApplication keeps references to the count and the vector for its whole life.
    static int count = 1;
    static char name[] = "tarvelin";
    static char* fallback[] = {name, nullptr};
    static char** vector = fallback;
    if (argc > 0 && argv) {
        count = argc;
        vector = argv;
    }
    const QtMessageHandler previous = qInstallMessageHandler(fatalToOneLine);
    new QApplication(count, vector);
    qInstallMessageHandler(previous);
    return true;
}
} // namespace

bool startToolkit() {
    static bool started = false;
    if (started)
        return true;
    if (!makeApplication(0, nullptr))
        return false;
    qt::installQtBackend();
    started = true;
    return true;
}

int runProgram(int argc, char** argv, const char* programName, EntryFunction entry) {
    if (!makeApplication(argc, argv)) {
        std::fputs(noDisplay, stderr);
        return 1;
    }
    startToolkit();
    qt::OneCopy copy(programName ? programName : "program");
    const HINSTANCE instance = 1;
    const HINSTANCE previous = copy.previousRuns() ? 2 : 0;
    const int16_t result = entry ? entry(instance, previous, "", SW_SHOWNORMAL) : 0;
    return result;
}

} // namespace platform
