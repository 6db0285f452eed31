#pragma once
// Temporary directories for tests, and a fixture that points the DOS view into one.
#include <memory>
#include <string>

namespace testing_support {

// For a test that makes and removes thousands of files: from now on, temporary directories
// lie in memory (/dev/shm) when the machine has such a folder and TMPDIR names none other.
// True when they do.
bool preferMemoryBackedTemp();

// A fresh directory under $TMPDIR (or /tmp), removed with everything in it at the end.
class TempDirectory {
  public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& path() const { return path_; } // host path, no trailing slash
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const; // "" for a missing file
    bool exists(const std::string& name) const;
    void makeDirectory(const std::string& name) const;

  private:
    std::string path_;
};

// Makes a temporary directory the working directory and the current directory of drive C:,
// the current drive; drives mapped through it are removed again, and the working directory
// and the DOS view are restored at the end.
class DosDirectory {
  public:
    DosDirectory();
    ~DosDirectory();
    DosDirectory(const DosDirectory&) = delete;
    DosDirectory& operator=(const DosDirectory&) = delete;

    const TempDirectory& dir() const { return dir_; }
    const std::string& hostPath() const { return dir_.path(); }
    // "C:\tmp\quorrel-XXXXXX": the directory in its DOS form.
    std::string dosPath() const;
    // Maps a drive letter to a new temporary directory of its own and returns that directory.
    const TempDirectory& mapDrive(char letter);

  private:
    std::string previousCwd_;
    TempDirectory dir_;
    std::unique_ptr<TempDirectory> drives_[26];
};

} // namespace testing_support
