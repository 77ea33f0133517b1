/*
 * Checks how Linux system facts are read, first as text and then as files. The parsers get literal
 * strings in the os-release, meminfo and cpuinfo layouts, while ReadLinuxSystemValues gets a root
 * to look up its files under and two folders whose file systems become the disk list. Most
 * expected values come from a made-up tree in a temporary folder, so they do not depend on the
 * machine. The last test reads the real system and checks only what holds on an ordinary one.
 */
#include "dialogs/linux_system_values.h"
#include "game/file_test_support.h"

#include <gtest/gtest.h>

using namespace quorl;
using quorl::test::TTempDir;
using quorl::test::WriteText;

namespace {

TEST(LinuxSystemValues, Parsers) {
    // Both quote styles are stripped and \" is unescaped. The comment, the blank line and the line
    // without "=" must not upset the entries around them.
    auto os = ParseOsRelease("# comment\nNAME=\"Debian GNU/Linux\"\nID=debian\n"
                             "VERSION='12 (bookworm)'\nQUOTED=\"say \\\"hi\\\"\"\n\nBROKEN\n");
    EXPECT_EQ(os["NAME"], "Debian GNU/Linux");
    EXPECT_EQ(os["ID"], "debian");
    EXPECT_EQ(os["VERSION"], "12 (bookworm)");
    EXPECT_EQ(os["QUOTED"], "say \"hi\"");
    EXPECT_FALSE(os.contains("BROKEN"));

    auto kb = ParseKilobyteTable("MemTotal:       16303460 kB\nHugePages_Total:       0\n"
                                 "VmSize:\t  123 kB\n");
    // The product is 16694743040, beyond 32 bits, so the multiplication has to start from a
    // uint64_t.
    EXPECT_EQ(kb["MemTotal"], uint64_t{16303460} * 1024);
    EXPECT_EQ(kb["HugePages_Total"], 0u);
    EXPECT_EQ(kb["VmSize"], 123u * 1024);

    // Only the first processor's block counts.
    auto cpu = ParseCpuInfo("processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: First\n\n"
                            "processor\t: 1\nmodel name\t: Second\n");
    EXPECT_EQ(cpu["model name"], "First");
    EXPECT_EQ(cpu["vendor_id"], "GenuineIntel");

    struct Kernel {
        const char* release;
        int32_t major, minor;
    };
    for (const Kernel& k : {Kernel{"6.1.0-18-amd64", 6, 1},
                            {"5.10", 5, 10},
                            {"7", 7, 0},
                            {"weird", 0, 0},
                            {"", 0, 0}}) {
        // Starting from -1 shows that both outputs are written even when the text holds no
        // version: "weird" and "" must give 0, 0, and "7" must give minor 0.
        int32_t major = -1, minor = -1;
        KernelVersionNumbers(k.release, major, minor);
        EXPECT_EQ(major, k.major) << k.release;
        EXPECT_EQ(minor, k.minor) << k.release;
    }
    EXPECT_EQ(ProcessorTypeOf("x86_64"), 8664);
    EXPECT_EQ(ProcessorTypeOf("i686"), 586);
    EXPECT_EQ(ProcessorTypeOf("aarch64"), 0);
}

TEST(LinuxSystemValues, ReadsTheFilesUnderItsRoot) {
    TTempDir root;
    WriteText(root / "etc/os-release", "PRETTY_NAME=\"Test OS 1\"\nID=testos\nVARIANT_ID=kiosk\n"
                                       "VERSION=\"1 (alpha)\"\n");
    WriteText(root / "sys/class/dmi/id/product_name", "Model 7\n");
    WriteText(root / "sys/class/dmi/id/sys_vendor", "Maker Ltd\n");
    WriteText(root / "proc/cpuinfo", "processor\t: 0\nvendor_id\t: AuthenticAMD\ncpu family\t: 25\n"
                                     "model\t\t: 33\nmodel name\t: Test CPU\nstepping\t: 2\n");
    // With 1024 of 4096 kB available the load is (4096 - 1024) / 4096 = 75 %. MemFree is 1 kB so
    // that using it instead of MemAvailable would show. The page file figures add swap to memory:
    // 4096 + 2048 = 6144 and 1024 + 512 = 1536.
    WriteText(root / "proc/meminfo", "MemTotal: 4096 kB\nMemFree: 1 kB\nMemAvailable: 1024 kB\n"
                                     "SwapTotal: 2048 kB\nSwapFree: 512 kB\n");
    WriteText(root / "proc/self/status", "Name:\tquorl\nVmSize:\t1024 kB\n");

    const TSystemValues v = ReadLinuxSystemValues({root.Path(), root.Path(), root.Path()});
    EXPECT_EQ(v.osTexts[0], "Test OS 1");
    EXPECT_EQ(v.osTexts[1], "testos");
    EXPECT_EQ(v.osTexts[2], "kiosk");
    EXPECT_EQ(v.osTexts[3], "1 (alpha)");
    EXPECT_EQ(v.SystemProductName, "Model 7");
    EXPECT_EQ(v.SystemManufacturer, "Maker Ltd");
    EXPECT_EQ(v.ProcessorNameString, "Test CPU");
    // Only the tail is compared, which is built from four separate cpuinfo lines.
    EXPECT_NE(v.Identifier.find(" Family 25 Model 33 Stepping 2, AuthenticAMD"), std::string::npos);
    EXPECT_EQ(v.TotalPhys, 4096u * 1024);
    EXPECT_EQ(v.AvailPhys, 1024u * 1024);
    EXPECT_EQ(v.MemoryLoad, 75);
    EXPECT_EQ(v.TotalPageFile, 6144u * 1024);
    EXPECT_EQ(v.AvailPageFile, 1536u * 1024);
    EXPECT_EQ(v.AvailVirtual, v.TotalVirtual - 1024 * 1024);
    ASSERT_EQ(v.disks.size(), 1u); // program and jigsaws on one file system
    EXPECT_FALSE(v.disks[0].drive.empty());
}

TEST(LinuxSystemValues, WithoutTheFilesTheLinesStayEmpty) {
    TTempDir root;
    // A total of 0 must still give a load of 0, without a division by zero, and empty folder names
    // add no disk.
    const TSystemValues v = ReadLinuxSystemValues({root.Path(), "", ""});
    EXPECT_EQ(v.osTexts[0], "");
    EXPECT_EQ(v.SystemProductName, "");
    EXPECT_EQ(v.TotalPhys, 0u);
    EXPECT_EQ(v.MemoryLoad, 0);
    EXPECT_TRUE(v.disks.empty());
}

TEST(LinuxSystemValues, TheRunningMachine) {
    const TSystemValues v = ReadLinuxSystemValues({"", "/", "/"});
    EXPECT_GT(v.TotalPhys, 0u);
    EXPECT_LE(v.AvailPhys, v.TotalPhys);
    EXPECT_FALSE(v.osTexts[4].empty()); // uname
    ASSERT_EQ(v.disks.size(), 1u);
    EXPECT_EQ(v.disks[0].drive, "/");
}

} // namespace
