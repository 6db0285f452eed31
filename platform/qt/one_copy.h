#pragma once
// The one-copy rule: the first copy of a program listens on a local socket in the user's
// private runtime directory; a later copy connects and reaches the first copy's class record
// and main window through it. The server answers only peers of the same user.
#include <QByteArray>
#include <memory>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace platform::qt {

class OneCopy {
  public:
    explicit OneCopy(const std::string& programName);
    ~OneCopy();
    OneCopy(const OneCopy&) = delete;
    OneCopy& operator=(const OneCopy&) = delete;
    // Whether another copy of the program ran first (this copy is then its client).
    bool previousRuns() const { return client_ != nullptr; }

  private:
    QByteArray ask(const QByteArray& request);
    void serve(QLocalSocket* peer);

    std::unique_ptr<QLocalServer> server_;
    std::unique_ptr<QLocalSocket> client_;
};

// One request of a later copy, answered by this copy: "CLASS name" gives "WORD n",
// "OPENICON n" and "RAISE n" give "OK" or "NO".
QByteArray answerRequest(const QByteArray& request);

} // namespace platform::qt
