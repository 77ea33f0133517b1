/*
 * Collects the report's system values from two kinds of source: text files under paths.root, read
 * whole and cut into key and value maps by the Parse functions, and system calls that ask the
 * running system directly. ReadLinuxSystemValues joins both. No error is reported: a file that
 * cannot be read gives an empty text and so an empty map, and what is looked up in it comes out
 * empty or zero. The root prefix does not reach the system calls.
 */
#include "dialogs/linux_system_values.h"

#include "base/text_and_files.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>

namespace quorl {
namespace {

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

template <typename F>
void ForEachLine(std::string_view text, F&& f) {
    // A last line without a line break is still passed on, while a break at the very end adds no
    // empty line.
    while (!text.empty()) {
        const auto nl = text.find('\n');
        f(text.substr(0, nl));
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
}

// Reads digits up to the first other character, so "16384 kB" gives 16384; without leading digits,
// or on overflow, the result is 0.
uint64_t LeadingNumber(std::string_view s) {
    s = Trim(s);
    uint64_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// The mount point of the file system that holds `path`: the highest parent on the same device.
std::string MountPointOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return path;
    std::string cur = path;
    while (cur.size() > 1 && cur.ends_with('/'))
        cur.pop_back();
    // Climbs while the parent is on the same device. With /home on a disk of its own, "/home/a/b"
    // goes up to "/home" and stops there, because "/" has another device number.
    while (cur != "/") {
        const auto slash = cur.find_last_of('/');
        const std::string parent =
            slash == 0 || slash == std::string::npos ? "/" : cur.substr(0, slash);
        struct stat pst {};
        if (::stat(parent.c_str(), &pst) != 0 || pst.st_dev != st.st_dev) break;
        cur = parent;
    }
    return cur;
}

bool FreeSpace(const std::string& path, TDiskFree& out) {
    struct statvfs fs {};
    if (path.empty() || ::statvfs(path.c_str(), &fs) != 0) return false;
    out.drive = MountPointOf(path);
    // f_bavail counts the blocks open to ordinary users, without those reserved for root, in units
    // of f_frsize. The cast comes first so that the product is computed in 64 bits.
    out.freeBytes = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
    return true;
}

bool SameDevice(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    // A path that cannot be examined counts as the same device, so the caller adds no second disk
    // for it.
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return true;
    return sa.st_dev == sb.st_dev;
}

} // namespace

// Reads KEY=value lines, skipping blank lines, comments and lines without "=". When a key occurs
// twice, the later value wins.
std::map<std::string, std::string> ParseOsRelease(std::string_view text) {
    std::map<std::string, std::string> values;
    ForEachLine(text, [&values](std::string_view line) {
        line = Trim(line);
        if (line.empty() || line.front() == '#') return;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) return;
        std::string_view raw = line.substr(eq + 1);
        std::string value;
        char quote = 0;
        if (!raw.empty() && (raw.front() == '"' || raw.front() == '\'')) {
            quote = raw.front();
            raw.remove_prefix(1);
        }
        for (size_t i = 0; i < raw.size(); ++i) {
            // The test for the closing quote comes before the backslash step, which jumps over the
            // escaped character. So "a\"b" in double quotes gives a"b, and anything after the real
            // closing quote is ignored.
            if (quote && raw[i] == quote) break;
            if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
            value += raw[i];
        }
        values[std::string(line.substr(0, eq))] = value;
    });
    return values;
}

// Turns "Name: number kB" lines into bytes: "MemTotal: 16384 kB" is stored as 16777216. A number
// without the kB ending is kept as it is, and a value that is no number becomes 0.
std::map<std::string, uint64_t> ParseKilobyteTable(std::string_view text) {
    std::map<std::string, uint64_t> values;
    ForEachLine(text, [&values](std::string_view line) {
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) return;
        std::string_view rest = line.substr(colon + 1);
        uint64_t v = LeadingNumber(rest);
        if (Trim(rest).ends_with("kB")) v *= 1024;
        values[std::string(Trim(line.substr(0, colon)))] = v;
    });
    return values;
}

std::map<std::string, std::string> ParseCpuInfo(std::string_view text) {
    std::map<std::string, std::string> values;
    bool seenProcessor = false;
    bool stop = false;
    ForEachLine(text, [&](std::string_view line) {
        // ForEachLine cannot be ended early, so the remaining lines are passed over here.
        if (stop) return;
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) return;
        std::string key(Trim(line.substr(0, colon)));
        if (key == "processor") {
            // Only the first processor; later blocks repeat it.
            if (seenProcessor) {
                stop = true;
                return;
            }
            seenProcessor = true;
        }
        // emplace keeps the first value of a repeated key.
        values.emplace(std::move(key), std::string(Trim(line.substr(colon + 1))));
    });
    return values;
}

// "6.8.0-31-generic" gives 6 and 8. Without a dot right after the first number, minor stays 0.
void KernelVersionNumbers(std::string_view release, int32_t& major, int32_t& minor) {
    major = minor = 0;
    const char* p = release.data();
    const char* end = p + release.size();
    auto r = std::from_chars(p, end, major);
    if (r.ec != std::errc() || r.ptr == end || *r.ptr != '.') return;
    std::from_chars(r.ptr + 1, end, minor);
}

int32_t ProcessorTypeOf(std::string_view machine) {
    if (machine == "x86_64" || machine == "amd64") return 8664;
    if (machine == "i386") return 386;
    if (machine == "i486") return 486;
    if (machine == "i586" || machine == "i686") return 586;
    return 0;
}

TSystemValues ReadLinuxSystemValues(const TLinuxValuePaths& paths) {
    TSystemValues v;
    const std::string& root = paths.root;

    struct utsname un {};
    const bool haveUname = ::uname(&un) == 0;
    const std::string machine = haveUname ? un.machine : "";

    // OS
    auto os = ParseOsRelease(ReadWhole(root + "/etc/os-release"));
    if (os.empty()) os = ParseOsRelease(ReadWhole(root + "/usr/lib/os-release"));
    // operator[] on a missing key gives an empty text, so absent entries need no check.
    v.osTexts[0] = os.contains("PRETTY_NAME") ? os["PRETTY_NAME"] : os["NAME"];
    v.osTexts[1] = os["ID"];
    v.osTexts[2] = os["VARIANT_ID"];
    v.osTexts[3] = os.contains("VERSION") ? os["VERSION"] : os["VERSION_ID"];
    if (haveUname) {
        v.osTexts[4] = std::string(un.sysname) + " " + un.release;
        v.osTexts[5] = un.version;
        KernelVersionNumbers(un.release, v.osNumbers[0], v.osNumbers[1]);
    }

    // System
    const std::string dmi = root + "/sys/class/dmi/id/";
    v.SystemProductName = std::string(Trim(ReadWhole(dmi + "product_name")));
    v.SystemManufacturer = std::string(Trim(ReadWhole(dmi + "sys_vendor")));
    v.CPU = ProcessorTypeOf(machine);
    auto cpu = ParseCpuInfo(ReadWhole(root + "/proc/cpuinfo"));
    if (cpu.contains("cpu family")) {
        v.Identifier = machine + " Family " + cpu["cpu family"] + " Model " + cpu["model"] +
                       " Stepping " + cpu["stepping"];
        if (cpu.contains("vendor_id")) v.Identifier += ", " + cpu["vendor_id"];
    } else {
        v.Identifier = machine;
    }
    // The name of this entry differs between processor architectures; the first one with a text
    // wins, in this order.
    for (const char* key : {"model name", "Model", "Hardware", "cpu model", "cpu"}) {
        if (cpu.contains(key) && !cpu[key].empty()) {
            v.ProcessorNameString = cpu[key];
            break;
        }
    }

    // Memory. "Page file" is what can be committed: memory and swap together.
    auto mem = ParseKilobyteTable(ReadWhole(root + "/proc/meminfo"));
    v.TotalPhys = mem["MemTotal"];
    // Kernels that do not report MemAvailable get an estimate: free memory plus buffers and cache.
    v.AvailPhys = mem.contains("MemAvailable") ? mem["MemAvailable"]
                                               : mem["MemFree"] + mem["Buffers"] + mem["Cached"];
    // Keeps the unsigned subtraction below from wrapping round.
    if (v.AvailPhys > v.TotalPhys) v.AvailPhys = v.TotalPhys;
    // Guards the division when meminfo could not be read. With 16 GB in all and 4 GB available the
    // load is 75.
    if (v.TotalPhys > 0)
        v.MemoryLoad = static_cast<int32_t>((v.TotalPhys - v.AvailPhys) * 100 / v.TotalPhys);
    v.TotalPageFile = v.TotalPhys + mem["SwapTotal"];
    v.AvailPageFile = v.AvailPhys + mem["SwapFree"];
    // The process's own address space: the user half of a 64-bit (47-bit) or 32-bit space,
    // or a lower limit set on the process; available is what it has not mapped yet.
    v.TotalVirtual = sizeof(void*) == 8 ? (uint64_t{1} << 47) : (uint64_t{3} << 30);
    struct rlimit lim {};
    if (::getrlimit(RLIMIT_AS, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY &&
        lim.rlim_cur < v.TotalVirtual)
        v.TotalVirtual = lim.rlim_cur;
    // The other lines of this file go through the same parser, but only VmSize, the mapped address
    // space, is used.
    const uint64_t used = ParseKilobyteTable(ReadWhole(root + "/proc/self/status"))["VmSize"];
    v.AvailVirtual = used < v.TotalVirtual ? v.TotalVirtual - used : 0;

    // Disks
    TDiskFree d;
    // FreeSpace fills d only when it succeeds, so a folder that cannot be queried is left out of
    // the list.
    if (FreeSpace(paths.programDir, d)) v.disks.push_back(d);
    // The jigsaw folder gets an entry of its own only when it lies on another device, so that one
    // disk is not listed twice.
    if (!paths.jigsawDir.empty() && !SameDevice(paths.programDir, paths.jigsawDir) &&
        FreeSpace(paths.jigsawDir, d))
        v.disks.push_back(d);
    return v;
}

} // namespace quorl
