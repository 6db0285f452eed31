// The one-copy rule over a local socket in the user's private runtime directory.
#include "platform/qt/one_copy.h"
#include "platform/instance.h"
#include "platform/qt/qt_backend.h"
#include "platform/ui/window_table.h"
#include "platform/window.h"
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// A directory of the user's own that nobody else may enter (and not a link to one).
bool isPrivateDirectory(const std::string& path) {
    struct stat st {};
    if (path.empty() || lstat(path.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}
} // namespace

std::string privateRuntimeDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && isPrivateDirectory(runtime))
        return runtime;
    const std::string own = "/tmp/quorrel-" + std::to_string(getuid());
    if (mkdir(own.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    return isPrivateDirectory(own) ? own : std::string();
}

} // namespace platform

namespace platform::qt {

namespace {
constexpr int answerWaitMs = 3000;

bool sameUser(QLocalSocket* peer) {
    struct ucred cred {};
    socklen_t size = sizeof cred;
    const int fd = static_cast<int>(peer->socketDescriptor());
    return fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 &&
           cred.uid == getuid();
}

HWND handleOf(const QByteArray& text) {
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok);
    return ok && value <= 0xFFFF ? static_cast<HWND>(value) : 0;
}
} // namespace

QByteArray answerRequest(const QByteArray& request) {
    if (request.startsWith("CLASS ")) {
        const ui::WindowClass* c = ui::findClass(request.mid(6).toStdString());
        return c ? "WORD " + QByteArray::number(c->classWord) : QByteArray("NONE");
    }
    if (request.startsWith("OPENICON ")) {
        const HWND w = handleOf(request.mid(9));
        return ui::findWindow(w) && OpenIcon(w) ? "OK" : "NO";
    }
    if (request.startsWith("RAISE ")) {
        const HWND w = handleOf(request.mid(6));
        return ui::findWindow(w) && BringWindowToTop(w) ? "OK" : "NO";
    }
    return "NO";
}

OneCopy::OneCopy(const std::string& programName) {
    const std::string dir = privateRuntimeDirectory();
    if (dir.empty())
        return; // nowhere safe to meet: this copy runs alone
    const QString path = QString::fromStdString(dir + "/" + programName + ".copy");

    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(path);
    if (socket->waitForConnected(answerWaitMs)) {
        client_ = std::move(socket);
        setPreviousCopyLink([this](const QByteArray& request) { return ask(request); });
        return;
    }
    // No copy answers: a socket file left by a copy that ended is in the way.
    QLocalServer::removeServer(path);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        server_.reset();
        return;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection())
            serve(peer);
    });
}

OneCopy::~OneCopy() {
    setPreviousCopyLink({});
    if (server_)
        server_->close();
}

void OneCopy::serve(QLocalSocket* peer) {
    QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    if (!sameUser(peer)) {
        peer->abort();
        return;
    }
    QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer] {
        while (peer->canReadLine()) {
            const QByteArray line = peer->readLine().trimmed();
            peer->write(answerRequest(line) + '\n');
        }
        peer->flush();
    });
}

QByteArray OneCopy::ask(const QByteArray& request) {
    if (!client_ || client_->state() != QLocalSocket::ConnectedState)
        return {};
    client_->write(request + '\n');
    client_->flush();
    while (!client_->canReadLine())
        if (!client_->waitForReadyRead(answerWaitMs))
            return {};
    return client_->readLine().trimmed();
}

} // namespace platform::qt
