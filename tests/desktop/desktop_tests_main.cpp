#include "desktop_suites.h"

#include <cstdio>
#include <string_view>

namespace {

struct TSuite {
    std::string_view name;
    int (*run)(int argc, char** argv);
};

constexpr TSuite SUITES[] = {
    {"command_line", quorl::test::RunCommandLineTests},
    {"guarded_application", quorl::test::RunGuardedApplicationTests},
    {"platform_folders", quorl::test::RunPlatformFoldersTests},
};

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2) {
        for (const TSuite& s : SUITES) {
            if (argv[1] != s.name) continue;
            // The class sees the command line without its name, as if it had a binary of its own.
            argv[1] = argv[0];
            return s.run(argc - 1, argv + 1);
        }
    }
    std::fputs("usage: desktop_tests command_line|guarded_application|platform_folders "
               "[Qt Test options]\n",
               stderr);
    return 2;
}
