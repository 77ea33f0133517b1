// The desktop library's test classes, one binary for all. Each class needs an application
// object of its own kind (none with widgets for the command line, the guarded one for the
// guard), and Qt allows one per process, so each runs alone: `desktop_tests NAME [Qt Test
// options]`, one CTest test per class.
#pragma once

namespace quorl::test {

int RunCommandLineTests(int argc, char** argv);
int RunGuardedApplicationTests(int argc, char** argv);
int RunPlatformFoldersTests(int argc, char** argv);

} // namespace quorl::test
