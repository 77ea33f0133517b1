// Running the built quorl-tool from a test.
#pragma once

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace quorl::test {

// Runs quorl-tool with `args` (each quoted for the shell) and the shell redirections in
// `redirect`; its exit code, or 128 + the signal that ended it.
inline int RunToolWith(const std::vector<std::string>& args, const std::string& redirect) {
    std::string command = "'" QUORL_TOOL "'";
    for (const std::string& a : args)
        command += " '" + a + "'";
    command += redirect;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace quorl::test
