#include "app/main/command_line.h"

namespace {
ProgramCommandLine refusal(std::string reason) {
    return {ProgramRequest::refused, std::move(reason)};
}

ProgramCommandLine refusalOf(const std::string& arg) {
    return refusal((arg.rfind('-', 0) == 0 ? "unknown option '" : "unexpected argument '") + arg +
                   "'");
}
} // namespace

ProgramCommandLine readProgramCommandLine(const std::vector<std::string>& args) {
    if (args.empty()) {
        return {};
    }
    const std::string& first = args.front();
    ProgramCommandLine line;
    std::size_t used = 1;
    if (first == "--help" || first == "-h") {
        line.request = ProgramRequest::help;
    } else if (first == "--version") {
        line.request = ProgramRequest::version;
    } else if (first == "--show-message") {
        if (args.size() < 2) {
            return refusal("--show-message takes a text");
        }
        line = {ProgramRequest::showMessage, args[1]};
        used = 2;
    } else if (first.rfind("--show-message=", 0) == 0) {
        line = {ProgramRequest::showMessage, first.substr(sizeof "--show-message=" - 1)};
    } else {
        return refusalOf(first);
    }
    // One request at a time.
    return args.size() > used ? refusalOf(args[used]) : line;
}
