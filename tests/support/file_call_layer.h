#pragma once
// A file layer that records every call of the file work in order, and makes the calls chosen
// fail, as a broken disk, a full one or a network file system can, which a test that runs as
// root cannot arrange otherwise: "the 2nd read of PWINDEX.INS fails with EIO", "every close of
// a file ending in .TMP fails". Every other call does the real thing. Installed while it lives.
#include "platform/file.h"

#include <string>
#include <vector>

namespace testing_support {

// The kinds of call of the file layer.
enum class FileCall { open, read, write, flush, close, fstat, rename, remove, flushDirectory };
const char* nameOf(FileCall kind);

struct RecordedCall {
    FileCall kind;
    // The name of the file (the last element of its path) the call is about; for a rename the
    // old name, for a directory flush the directory's.
    std::string file;
    std::string to;      // a rename's new name
    long result = 0;     // what the call returned
    bool failed = false; // whether it was one of the chosen failures
    bool operator==(const RecordedCall&) const = default;
};

class FileCallLayer final : public platform::FileLayer {
  public:
    FileCallLayer();
    ~FileCallLayer() override;
    FileCallLayer(const FileCallLayer&) = delete;
    FileCallLayer& operator=(const FileCallLayer&) = delete;

    // Makes the `n`-th call of `kind` fail with `error` and change nothing (a failing close
    // still releases its descriptor). Calls count from 1; with a `file`, only calls about files
    // whose name ends with it count ("PWINDEX.INS", ".TMP"; for a rename, its old or new name);
    // n 0 makes every such call fail.
    // Several failures may be chosen at once.
    void fail(FileCall kind, unsigned long n, int error, std::string file = {});
    // Forgets the failures chosen and the counts of calls; the record stays.
    void reset();

    const std::vector<RecordedCall>& calls() const { return calls_; }
    // The calls about files whose name ends with `file` (all of them for an empty one).
    std::vector<RecordedCall> callsAbout(const std::string& file) const;
    // One line per call, for a failure's message: "write PW000003.TMP 256", "rename a b".
    std::string describe() const;
    // Whether a chosen failure has happened.
    bool tripped() const { return tripped_; }

    int open(const char* path, int flags, unsigned mode) override;
    long read(int fd, void* buffer, unsigned long count) override;
    long write(int fd, const void* buffer, unsigned long count) override;
    int flush(int fd) override;
    int close(int fd) override;
    int fstat(int fd, struct stat* status) override;
    int rename(const char* from, const char* to, bool replace) override;
    int remove(const char* path) override;
    int flushDirectory(const char* directory) override;

  private:
    struct Chosen {
        FileCall kind;
        unsigned long n;
        int error;
        std::string file;
        unsigned long seen = 0;
    };
    // Counts the call and says whether it is to fail; then sets errno to the failure's error.
    bool failsNow(FileCall kind, const std::string& path, const std::string& to = {});
    // Records a call and hands its result back.
    template <typename Result>
    Result record(FileCall kind, const std::string& path, Result result, bool failed,
                  const std::string& to = {});

    std::vector<Chosen> chosen_;
    std::vector<RecordedCall> calls_;
    bool tripped_ = false;
    platform::FileLayer* previous_;
};

} // namespace testing_support
