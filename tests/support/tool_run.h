#pragma once
// tarvelin-gen run as a program, without a display and without a usable Qt platform, as a
// terminal user runs it: its exit status, what it wrote, line by line, and its messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct ToolRun {
    int status = -1;
    std::string out;                // all it wrote
    std::vector<std::string> lines; // the same, line by line
    std::string err;
};

inline std::string shellQuotedArgument(const std::string& arg) {
    std::string q = "'";
    for (const char c : arg) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

// env: words for env(1) before the tool's own settings, such as "-u", "NAME" (which come first)
// and NAME=VALUE.
inline ToolRun runTarvelinGen(const std::vector<std::string>& args,
                              const std::vector<std::string>& env = {}) {
    const char* bin = std::getenv("QUORREL_BIN_DIR");
    const std::string dir = ::testing::TempDir();
    const std::string outPath = dir + "/tool_run_out_" + std::to_string(getpid());
    const std::string errPath = dir + "/tool_run_err_" + std::to_string(getpid());
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY";
    for (const std::string& e : env) {
        command += " " + shellQuotedArgument(e);
    }
    command += " QT_QPA_PLATFORM=none " +
               shellQuotedArgument(std::string(bin != nullptr ? bin : ".") + "/tarvelin-gen");
    for (const std::string& a : args) {
        command += " " + shellQuotedArgument(a);
    }
    command += " >" + outPath + " 2>" + errPath;
    ToolRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    run.out = read(outPath);
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) {
        run.lines.push_back(line);
    }
    run.err = read(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return run;
}
