#pragma once
// Programs measured from outside: started in a folder of their own with a private runtime
// directory, their output read, their processor time and peak memory taken from the kernel.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// A temporary folder to run programs in, with a runtime directory of its own, so that a copy
// of the program the user runs meanwhile does not turn every start into a second start.
// Without a display the toolkit's offscreen platform is used.
class ProgramHome {
  public:
    explicit ProgramHome(const std::string& tag);
    ~ProgramHome();
    ProgramHome(const ProgramHome&) = delete;
    ProgramHome& operator=(const ProgramHome&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The folder the benchmark itself was started from, where the programs it runs are built.
std::filesystem::path ownFolder();
// The platform the toolkit uses here, for the report.
std::string platformName();

struct ChildRun {
    bool ok = false;     // it ran, printed the marker (when one was asked) and ended with 0
    int status = -1;     // its exit code; -1 when it did not end by exiting
    double wallMs = 0;   // from the start to its end
    double markerMs = 0; // from the start to the marker on standard output
    double cpuMs = 0;    // user and system time of the whole run
    long peakKb = 0;     // its peak resident memory
    std::string output;  // all it wrote on standard output
};
// Runs `program` in `folder` with the extra NAME=VALUE settings, its standard error dropped (the
// toolkit's chatter would bury the figures), and waits for its end.
ChildRun runChild(const std::string& program, const std::filesystem::path& folder,
                  const std::vector<std::pair<std::string, std::string>>& environment,
                  const std::string& marker = {});
// The same for a command line: the program and its arguments.
ChildRun runCommand(const std::vector<std::string>& command, const std::filesystem::path& folder,
                    const std::vector<std::pair<std::string, std::string>>& environment,
                    const std::string& marker = {});

} // namespace bench
