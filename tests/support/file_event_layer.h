#pragma once
// A file layer that counts the file events of the store and the library (every write, flush of
// a file or directory, rename and delete) and, at the chosen one, makes it fail or ends the process
// there, as a crash or a pulled plug would. Installed while it lives.
#include "platform/file.h"

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class FileEventLayer final : public platform::FileLayer {
  public:
    enum class At {
        fail, // the chosen event reports a failure and changes nothing; later ones go through
        kill, // the process ends at the chosen event (a write stores its first half first)
    };
    // The exit status of a process that ended at its chosen event.
    static constexpr int killedStatus = 77;

    // Events count from 1; with 0 none is chosen and the layer only counts.
    FileEventLayer(unsigned long chosen, At at);
    ~FileEventLayer() override;
    FileEventLayer(const FileEventLayer&) = delete;
    FileEventLayer& operator=(const FileEventLayer&) = delete;

    long write(int fd, const void* buffer, unsigned long count) override;
    int flush(int fd) override;
    int flushDirectory(const char* directory) override;
    int rename(const char* from, const char* to, bool replace) override;
    int remove(const char* path) override;

    unsigned long events() const { return events_; }
    bool tripped() const { return tripped_; }
    // One line per event seen, for a failure's message ("write 44", "rename PWTEMP.INS").
    const std::vector<std::string>& log() const { return log_; }

  private:
    // True when this event is the chosen one (after a kill it does not return).
    bool chosen(const std::string& what);
    // As chosen; a chosen event then fails with EIO or ends the process.
    bool stops(const std::string& what);

    unsigned long chosen_;
    At at_;
    unsigned long events_ = 0;
    bool tripped_ = false;
    std::vector<std::string> log_;
    platform::FileLayer* previous_;
};

// Runs `body` in a child process and returns its exit status: the body's result, or
// FileEventLayer::killedStatus when it ended at its chosen event; -1 when it died otherwise.
int runInChild(const std::function<int()>& body);

} // namespace testing_support
