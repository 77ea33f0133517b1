// The machine's values for the system report, gathered by a source the caller picks: the Linux
// source reads them from /proc, /sys, /etc/os-release, uname and statvfs; tests fill the record
// themselves.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorl {

struct TDiskFree {
    std::string drive; // the mount point of the file system that holds the folder
    uint64_t freeBytes = 0;
};

struct TSystemValues {
    // Screen
    int32_t ScreenW = 0, ScreenH = 0;
    int32_t BitsPerPixel = 0;
    int32_t Planes = 1;
    // OS: the six named texts and the two named numbers (OS_TEXT_NAMES, OS_NUMBER_NAMES) keep
    // their support-desk names; which Linux value stands behind each name is the source's
    // business.
    std::array<std::string, 6> osTexts;
    std::array<int32_t, 2> osNumbers{};
    std::optional<std::string> WinDir, SysDir;
    // System
    std::string SystemProductName, SystemManufacturer;
    int32_t CPU = 0;
    std::string Identifier, ProcessorNameString;
    // Memory, in bytes
    int32_t MemoryLoad = 0; // percent
    uint64_t TotalPhys = 0, AvailPhys = 0;
    uint64_t TotalVirtual = 0, AvailVirtual = 0;
    uint64_t TotalPageFile = 0, AvailPageFile = 0;
    // Free space where the program lies, then where the jigsaws lie when that is elsewhere.
    std::vector<TDiskFree> disks;
};

// The names of the OS lines, in the report's order.
inline constexpr const char* OS_TEXT_NAMES[] = {"ProductName",          "EditionID",
                                                "CompositionEditionID", "DisplayVersion",
                                                "CurrentBuild",         "CurrentBuildNumber"};
inline constexpr const char* OS_NUMBER_NAMES[] = {"CurrentMajorVersionNumber",
                                                  "CurrentMinorVersionNumber"};

} // namespace quorl
