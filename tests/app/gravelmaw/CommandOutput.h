#pragma once
// A command run to its end, as the tests of the executables run the game and its tools: the
// exit status and everything it printed (standard output and error together), line by line.
#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace testing_support {

struct CommandOutput {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string output;
    std::vector<std::string> lines;
};

inline CommandOutput RunCommand(const std::string& command) {
    CommandOutput run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) run.output.append(buf, n);
    int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) run.lines.push_back(line);
    return run;
}

}  // namespace testing_support
