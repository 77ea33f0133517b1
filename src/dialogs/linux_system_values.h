// The system report's machine values on Linux: the operating system from /etc/os-release and
// uname, the processor from /proc/cpuinfo, memory from /proc/meminfo, free space from statvfs,
// the machine's name and maker from /sys/class/dmi/id. The screen is the window system's
// business, so the Qt side fills those four values in.
#pragma once

#include "dialogs/system_values.h"

#include <map>
#include <string>
#include <string_view>

namespace quorl {

struct TLinuxValuePaths {
    std::string root;       // prefix of /proc, /sys and /etc; empty for the running machine
    std::string programDir; // free space is reported here ...
    std::string jigsawDir;  // ... and here when it is on another file system
};

TSystemValues ReadLinuxSystemValues(const TLinuxValuePaths& paths);

// Parsers of the files above, on their text.
// "KEY=value" lines, quotes and backslash escapes removed.
std::map<std::string, std::string> ParseOsRelease(std::string_view text);
// "Name:   123 kB" lines of /proc/meminfo and /proc/self/status, in bytes.
std::map<std::string, uint64_t> ParseKilobyteTable(std::string_view text);
// "name\t: value" lines of the first processor in /proc/cpuinfo.
std::map<std::string, std::string> ParseCpuInfo(std::string_view text);

// "6.1.0-18-amd64" → 6 and 1 (0 for parts that are not numbers).
void KernelVersionNumbers(std::string_view release, int32_t& major, int32_t& minor);
// The processor type number support desks know: 8664 for x86-64, 386/486/586 for the 32-bit
// x86 family, 0 for others.
int32_t ProcessorTypeOf(std::string_view machine);

} // namespace quorl
