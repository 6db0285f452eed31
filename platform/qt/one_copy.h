#pragma once
// The one-copy rule. The copies of a program meet in a directory of the user's alone
// (oneCopyDirectory in platform/instance.h): the copy that holds an exclusive lock on
// "<program>.lock" there is the one copy; it holds the lock for its whole life and serves a Unix
// socket "<program>.copy" beside it. A later copy finds the lock taken, connects, and reaches the
// first copy's class record and main window through the socket. The server answers only peers of
// the same user, and hangs up on a peer that stays silent for idlePeerMilliseconds, so that idle
// connections cannot keep later copies out.
#include <QByteArray>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;

namespace platform::qt {

class OneCopy {
  public:
    explicit OneCopy(const std::string& programName);
    ~OneCopy();
    OneCopy(const OneCopy&) = delete;
    OneCopy& operator=(const OneCopy&) = delete;
    // Whether another copy of the program ran first (this copy is then its client).
    bool previousRuns() const { return client_ >= 0; }

    struct Peer;

  private:
    bool serve();
    void acceptPeers();
    void readPeer(const std::shared_ptr<Peer>& peer);
    void handleLines(const std::shared_ptr<Peer>& peer);
    void answerLine(const std::shared_ptr<Peer>& peer, const QByteArray& line);
    void drop(const std::shared_ptr<Peer>& peer);
    QByteArray ask(const QByteArray& request);

    std::string socketPath_;
    int lock_ = -1;
    int listener_ = -1;
    int client_ = -1;
    QSocketNotifier* listening_ = nullptr;
    std::vector<std::shared_ptr<Peer>> peers_;
};

// The longest request line a peer may send, without its line end; a peer that sends a longer
// one is cut off.
constexpr int maxRequestLine = 300;
// How long a peer may send nothing (while no request of its own waits in the loop).
constexpr int idlePeerMilliseconds = 2000;
// The time a peer may be silent now: idlePeerMilliseconds, or for tests the time set (on the
// toolkit's thread; for the peers that connect afterwards).
extern int idlePeerMs;
void setIdlePeerTimeForTests(int milliseconds);

} // namespace platform::qt
