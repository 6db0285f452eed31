// The one-copy rule over a lock file and a Unix socket in a directory of the user's alone.
#include "platform/qt/one_copy.h"
#include "platform/instance.h"
#include "platform/qt/qt_backend.h"
#include "platform/ui/copy_request.h"
#include "platform/ui/window_table.h"
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {
// Whether the path is a directory of the user's own that nobody else may enter, looked at
// through the directory itself (a link in its place is not followed). With `tighten`, a
// directory of the user's own that others may enter is made 0700 first.
bool isPrivateDirectory(const std::string& path, bool tighten) {
    if (path.empty())
        return false;
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid();
    if (ok && (st.st_mode & 077) != 0)
        ok = tighten && fchmod(fd, 0700) == 0;
    close(fd);
    return ok;
}

// The user's state folder: $XDG_STATE_HOME when it is an absolute path, else
// $HOME/.local/state, with the home folder of the user's account when HOME is not set.
std::string stateHome() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return state;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/state";
    const passwd* account = getpwuid(getuid());
    if (account && account->pw_dir && account->pw_dir[0] == '/')
        return std::string(account->pw_dir) + "/.local/state";
    return {};
}

// Makes the directory and those above it that are missing, each 0700.
void makeDirectories(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0700);
        if (slash == std::string::npos)
            return;
    }
}
} // namespace

std::string oneCopyDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && isPrivateDirectory(runtime, false))
        return runtime;
    // Not /tmp: there another user could make the folder first. Nobody else can make one in the
    // user's own state folder, and the folder is checked to be the user's all the same.
    const std::string state = stateHome();
    if (state.empty())
        return {};
    const std::string own = state + "/quorrel";
    makeDirectories(own);
    return isPrivateDirectory(own, true) ? own : std::string();
}

} // namespace platform

namespace platform::qt {

struct OneCopy::Peer {
    int fd = -1;
    QSocketNotifier* readable = nullptr;
    QTimer* idle = nullptr; // runs while the peer owes the next request
    QByteArray buffer;
    bool waiting = false; // a request of this peer waits in the loop: read no more meanwhile
    ~Peer() {
        // Still set only when the server itself ends, outside their slots.
        delete readable;
        delete idle;
        if (fd >= 0)
            close(fd);
    }
};

int idlePeerMs = idlePeerMilliseconds;

namespace {
constexpr int answerWaitMs = 3000;
constexpr std::size_t maxPeers = 32;
// How long a later copy waits for the lock's holder to serve its socket before it gives up
// and runs by itself (the holder takes the lock just before it binds).
constexpr auto serveWait = std::chrono::seconds(5);

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

void say(const std::string& programName, const char* what) {
    std::fprintf(stderr, "%s: %s; this copy runs as the only one\n", lower(programName).c_str(),
                 what);
    std::fflush(stderr);
}

bool socketAddress(const std::string& path, sockaddr_un* address) {
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof address->sun_path)
        return false;
    path.copy(address->sun_path, path.size());
    return true;
}

// A connection to the copy that serves the socket, or -1. It does not wait: a copy that takes
// no connections now (its queue of them full) is asked again by the caller.
int connectTo(const std::string& path) {
    sockaddr_un address{};
    if (!socketAddress(path, &address))
        return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The lock file, opened without following a link and only when it is a plain file of the
// user's own.
int openLock(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
        close(fd);
        return -1;
    }
    return fd;
}

bool sameUser(int fd) {
    struct ucred cred {};
    socklen_t size = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == getuid();
}

HWND handleOf(const QByteArray& text) {
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok);
    return ok && value <= 0xFFFF ? static_cast<HWND>(value) : 0;
}

// Writes a whole answer line; false when the peer does not take it (gone, or not reading).
bool sendLine(int fd, const QByteArray& line) {
    const QByteArray data = line + '\n';
    return send(fd, data.constData(), static_cast<std::size_t>(data.size()),
                MSG_NOSIGNAL | MSG_DONTWAIT) == data.size();
}
} // namespace

OneCopy::OneCopy(const std::string& programName) {
    const std::string dir = oneCopyDirectory();
    if (dir.empty()) {
        say(programName, "no private directory for the one-copy check");
        return;
    }
    socketPath_ = dir + "/" + programName + ".copy";
    sockaddr_un unused{};
    lock_ = socketAddress(socketPath_, &unused) ? openLock(dir + "/" + programName + ".lock") : -1;
    if (lock_ < 0) {
        say(programName, ("the one-copy lock in " + dir + " cannot be had").c_str());
        return;
    }
    // The decision is the lock's: of copies started together exactly one gets it. The others
    // meet it through the socket it serves once it holds the lock.
    const auto deadline = std::chrono::steady_clock::now() + serveWait;
    for (;;) {
        if (flock(lock_, LOCK_EX | LOCK_NB) == 0) {
            if (!serve()) {
                close(lock_); // nobody is served: let the others decide for themselves
                lock_ = -1;
                say(programName, "the one-copy socket cannot be served");
            }
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            say(programName, "the one-copy lock cannot be taken");
            break;
        }
        client_ = connectTo(socketPath_);
        if (client_ >= 0) {
            setPreviousCopyLink([this](const QByteArray& request) { return ask(request); });
            return;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            say(programName, "the copy that runs first does not answer");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    close(lock_);
    lock_ = -1;
}

OneCopy::~OneCopy() {
    setPreviousCopyLink({});
    peers_.clear();
    if (listening_) {
        listening_->setEnabled(false);
        delete listening_;
    }
    if (listener_ >= 0) {
        close(listener_);
        unlink(socketPath_.c_str()); // still this copy's: the lock is held until below
    }
    if (client_ >= 0)
        close(client_);
    if (lock_ >= 0)
        close(lock_);
}

bool OneCopy::serve() {
    sockaddr_un address{};
    if (!socketAddress(socketPath_, &address))
        return false;
    // A socket file left by a copy that ended is in the way; with the lock held nobody else
    // serves it.
    unlink(socketPath_.c_str());
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener_ < 0)
        return false;
    if (bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        chmod(socketPath_.c_str(), 0600) != 0 || listen(listener_, 16) != 0) {
        close(listener_);
        listener_ = -1;
        unlink(socketPath_.c_str());
        return false;
    }
    listening_ = new QSocketNotifier(listener_, QSocketNotifier::Read);
    QObject::connect(listening_, &QSocketNotifier::activated, listening_,
                     [this] { acceptPeers(); });
    return true;
}

void OneCopy::acceptPeers() {
    for (;;) {
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        // Later copies ask and go; more than a few at once are not copies of the program.
        if (!sameUser(fd) || peers_.size() >= maxPeers) {
            close(fd);
            continue;
        }
        auto peer = std::make_shared<Peer>();
        peer->fd = fd;
        peer->readable = new QSocketNotifier(fd, QSocketNotifier::Read);
        peer->idle = new QTimer;
        peer->idle->setSingleShot(true);
        peer->idle->setInterval(idlePeerMs);
        std::weak_ptr<Peer> weak = peer;
        QObject::connect(peer->readable, &QSocketNotifier::activated, peer->readable, [this, weak] {
            if (auto p = weak.lock())
                readPeer(p);
        });
        QObject::connect(peer->idle, &QTimer::timeout, peer->idle, [this, weak] {
            auto p = weak.lock();
            if (!p)
                return;
            // What came while the loop was busy is read first; a silent peer only holds a
            // place that a later copy needs.
            pollfd ready{p->fd, POLLIN, 0};
            if (poll(&ready, 1, 0) > 0)
                readPeer(p);
            else
                drop(p);
        });
        peer->idle->start();
        peers_.push_back(std::move(peer));
    }
}

void OneCopy::readPeer(const std::shared_ptr<Peer>& peer) {
    char chunk[512];
    const ssize_t n = read(peer->fd, chunk, sizeof chunk);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        drop(peer);
        return;
    }
    if (n > 0) {
        peer->buffer.append(chunk, static_cast<qsizetype>(n));
        peer->idle->start();
    }
    handleLines(peer);
}

void OneCopy::handleLines(const std::shared_ptr<Peer>& peer) {
    while (!peer->waiting) {
        const qsizetype end = peer->buffer.indexOf('\n');
        if (end > maxRequestLine || (end < 0 && peer->buffer.size() > maxRequestLine)) {
            drop(peer); // a line longer than any request: not a copy of the program
            return;
        }
        if (end < 0)
            break;
        const QByteArray line = peer->buffer.left(end).trimmed();
        peer->buffer.remove(0, end + 1);
        answerLine(peer, line);
        if (peer->fd < 0)
            return;
    }
    if (peer->readable)
        peer->readable->setEnabled(!peer->waiting);
    if (peer->idle && peer->waiting)
        peer->idle->stop();
    else if (peer->idle && !peer->idle->isActive())
        peer->idle->start(); // answered: the peer's next request is due within the time
}

void OneCopy::answerLine(const std::shared_ptr<Peer>& peer, const QByteArray& line) {
    auto reply = [this, &peer](const QByteArray& answer) {
        if (!sendLine(peer->fd, answer))
            drop(peer);
    };
    if (line.startsWith("CLASS ")) {
        const ui::WindowClass* c = ui::findClass(line.mid(6).toStdString());
        reply(c ? "WORD " + QByteArray::number(c->classWord) : QByteArray("NONE"));
        return;
    }
    const bool open = line.startsWith("OPENICON ");
    if (!open && !line.startsWith("RAISE ")) {
        reply("NO");
        return;
    }
    const HWND window = handleOf(line.mid(open ? 9 : 6));
    // The window is restored or raised by the loop, which answers the peer when it has done so.
    peer->waiting = true;
    std::weak_ptr<Peer> weak = peer;
    ui::postCopyRequest(window, open ? ui::CopyRequest::openIcon : ui::CopyRequest::bringToTop,
                        [this, weak](bool done) {
                            auto p = weak.lock();
                            if (!p || p->fd < 0)
                                return;
                            p->waiting = false;
                            if (!sendLine(p->fd, done ? "OK" : "NO")) {
                                drop(p);
                                return;
                            }
                            handleLines(p);
                        });
}

void OneCopy::drop(const std::shared_ptr<Peer>& peer) {
    const std::shared_ptr<Peer> keep = peer; // the caller's reference may be the vector's own
    std::erase(peers_, keep);
    if (keep->readable) {
        keep->readable->setEnabled(false);
        keep->readable->deleteLater();
        keep->readable = nullptr;
    }
    if (keep->idle) {
        keep->idle->stop();
        keep->idle->deleteLater();
        keep->idle = nullptr;
    }
    if (keep->fd >= 0) {
        close(keep->fd);
        keep->fd = -1;
    }
}

QByteArray OneCopy::ask(const QByteArray& request) {
    if (client_ < 0 || request.size() > maxRequestLine)
        return {};
    const QByteArray data = request + '\n';
    if (send(client_, data.constData(), static_cast<std::size_t>(data.size()), MSG_NOSIGNAL) !=
        data.size())
        return {};
    QByteArray answer;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(answerWaitMs);
    while (!answer.contains('\n') && answer.size() <= maxRequestLine) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return {};
        pollfd p{client_, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return {};
        char chunk[256];
        const ssize_t n = read(client_, chunk, sizeof chunk);
        if (n <= 0)
            return {};
        answer.append(chunk, static_cast<qsizetype>(n));
    }
    return answer.left(answer.indexOf('\n')).trimmed();
}

} // namespace platform::qt
