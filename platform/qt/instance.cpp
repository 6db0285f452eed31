// The entry into a program: the toolkit, the check for a display, and the one-copy rule.
#include "platform/instance.h"
#include "platform/qt/one_copy.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/toolkit_style.h"
#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <string>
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

// What the toolkit says while it starts, held back: a platform plugin that cannot start
// reports itself in several lines and then aborts, and the user should see one clear line and
// an exit code of 1 instead. Once the toolkit runs, what it said is passed on.
QStringList& heldMessages() {
    static QStringList held;
    return held;
}

void holdUntilStarted(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        std::fputs(noDisplay, stderr);
        std::fflush(stderr);
        _exit(1);
    }
    if (type != QtDebugMsg && type != QtInfoMsg)
        heldMessages().append(message);
}

bool makeApplication(const char* programName) {
    if (QCoreApplication::instance())
        return qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!hasDisplaySetting())
        return false;
    // The program reads no command line: the toolkit gets the program's name alone, so that no
    // argument can change how it starts. QApplication keeps references to the count and the
    // vector for its whole life.
    static int count = 1;
    static std::string name;
    name = programName ? programName : "tarvelin";
    static char* vector[] = {name.data(), nullptr};
    const QtMessageHandler previous = qInstallMessageHandler(holdUntilStarted);
    new QApplication(count, vector);
    qt::installToolkitStyle();
    qInstallMessageHandler(previous);
    for (const QString& message : heldMessages())
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    heldMessages().clear();
    return true;
}
} // namespace

bool startToolkit() {
    static bool started = false;
    if (started)
        return true;
    if (!makeApplication(nullptr))
        return false;
    qt::installQtBackend();
    started = true;
    return true;
}

int runProgram(int argc, char** argv, const char* programName, EntryFunction entry) {
    if (!makeApplication(argc > 0 && argv ? argv[0] : nullptr)) {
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
