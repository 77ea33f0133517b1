/*
 * Runs the archive installer on archives built in memory and compares the folders before and
 * after. A fixture writes the archive to disk, optionally cut short, and calls InstallArchive on a
 * folder that already holds a jigsaw. The parameterised tests repeat each check for RAR v4, RAR v5
 * and ZIP. The plain tests cover input that is no archive, the limit on unpacked size and the rule
 * for entry names.
 */
#include "archive_builders.h"
#include "download/core/installer.h"
#include "download_fixtures.h"

#include <gtest/gtest.h>

namespace quorl::test {
namespace {

using Kind = TArcEntry::Kind;
namespace fs = std::filesystem;

// A jigsaw folder holding one installed jigsaw, and beside it a folder that no archive may touch.
struct InstallFixture {
    // Has to stay first: the paths below are built from it in declaration order.
    TTempDir dir;
    std::string folder = dir / "jigsaws";
    std::string outside = dir / "outside";
    std::string archive = dir / "download.arc";

    InstallFixture() {
        WriteText(folder + "/owned.qrl", SmallJigsaw());
        // Differs from the jigsaw bytes in the archives, so an overwrite from outside the folder
        // would show.
        WriteText(outside + "/victim.qrl", "keep me");
    }
    TInstallReport Install(TArcFormat format, const std::vector<TArcEntry>& entries,
                           size_t cutBytes = 0) {
        std::string bytes = BuildArchive(format, entries);
        // The cut is limited to the archive's length, because the unsigned subtraction would
        // otherwise wrap to a huge size.
        bytes.resize(bytes.size() - std::min(cutBytes, bytes.size()));
        WriteArchiveFile(archive, bytes);
        return InstallArchive(archive, folder);
    }
};

class InstallerFormats : public ::testing::TestWithParam<TArcFormat> {};

TEST_P(InstallerFormats, InstallsJigsawsAndSkipsOtherPlainFiles) {
    // The upper-case name must arrive in lower case, an existing jigsaw may be replaced, and the
    // text file counts as skipped, not as a failure.
    InstallFixture f;
    const TInstallReport r = f.Install(GetParam(), {{"readme.txt", "hello"},
                                                    {"Meadow.QRL", SmallJigsaw()},
                                                    {"owned.qrl", SmallJigsaw() + ""}});
    EXPECT_TRUE(r.Ok()) << r.Reason();
    EXPECT_EQ(r.installed, (std::vector<std::string>{"meadow.qrl", "owned.qrl"}));
    EXPECT_EQ(r.skipped, 1);
    const auto files = Snapshot(f.folder);
    EXPECT_EQ(files.size(), 2u) << "no readme, no temporary files";
    EXPECT_EQ(files.at("meadow.qrl"), SmallJigsaw());
}

// rarOnly marks a case that depends on a false declared size, which the ZIP builder cannot write.
struct HostileCase {
    const char* what;
    std::vector<TArcEntry> entries;
    size_t cutBytes = 0;
    bool rarOnly = false;
};

// Each hostile archive fails, leaves the folder beside the jigsaw folder and the installed
// jigsaw alone, and leaves no temporary file behind.
TEST_P(InstallerFormats, HostileArchivesChangeNothingAndFail) {
    const std::string jig = SmallJigsaw();
    InstallFixture probe; // only for the absolute path below
    // The truncated case removes half the jigsaw plus 30 bytes. The RAR v4 end block is 7 bytes,
    // so the cut reaches well into the entry's data instead of only losing the end mark.
    const std::vector<HostileCase> cases = {
        {"parent folder", {{"../outside/victim.qrl", jig}}},
        {"absolute path", {{"/" + probe.outside + "/victim.qrl", jig}}},
        {"backslash path", {{"sub\\..\\..\\outside\\victim.qrl", jig, Kind::File, -1, true}}},
        {"symlink then file through it",
         {{"owned.qrl", "../outside/victim.qrl", Kind::Symlink}, {"owned.qrl", "not a jigsaw"}}},
        {"symlink to a folder outside",
         {{"link", "../outside", Kind::Symlink}, {"link/victim.qrl", jig}}},
        {"directory entry", {{"sub", "", Kind::Directory}, {"sub/x.qrl", jig}}},
        {"collision with a non-jigsaw", {{"owned.qrl", std::string(5000, 'x')}}},
        {"not a jigsaw", {{"fresh.qrl", "QUORL1.0 but nothing more"}}},
        {"truncated entry", {{"owned.qrl", jig}}, jig.size() / 2 + 30},
        {"declared 10 GiB", {{"owned.qrl", jig, Kind::File, int64_t{10} << 30}}, 0, true},
        {"hidden name", {{".owned.qrl", jig}}},
        {"no jigsaw at all", {{"readme.txt", "hello"}}},
    };
    for (const HostileCase& c : cases) {
        if (c.rarOnly && GetParam() == TArcFormat::Zip) continue;
        SCOPED_TRACE(c.what);
        InstallFixture f;
        // Covers the whole temporary folder, the neighbour included. Links are recorded by their
        // target, so a jigsaw replaced by a link would show as well.
        const auto before = Snapshot(f.dir.Path());
        std::vector<TArcEntry> entries = c.entries;
        // The table was built with the folder of `probe`, but the snapshots watch this fixture, so
        // the absolute name is pointed at a file they cover.
        for (TArcEntry& e : entries) // the absolute case names this fixture's own folder
            if (e.name.starts_with("/")) e.name = "/" + f.outside + "/victim.qrl";
        const TInstallReport r = f.Install(GetParam(), entries, c.cutBytes);
        EXPECT_FALSE(r.Ok());
        EXPECT_FALSE(r.Reason().empty());
        auto after = Snapshot(f.dir.Path());
        // Install itself wrote the archive after the first snapshot, so it must not count as a
        // change.
        after.erase("download.arc");
        auto expected = before;
        expected.erase("download.arc");
        EXPECT_EQ(after, expected);
    }
}

// Runs each TEST_P above once per format and names the runs after it, as in
// "Formats/InstallerFormats.…/rar5".
INSTANTIATE_TEST_SUITE_P(Formats, InstallerFormats,
                         ::testing::Values(TArcFormat::Rar4, TArcFormat::Rar5, TArcFormat::Zip),
                         [](const auto& info) { return FormatName(info.param); });

TEST(Installer, RefusesWhatIsNotAnArchiveAndStaysWithinTheSizeLimit) {
    InstallFixture f;
    // An error page saved in place of the archive and a missing file both have to come back as
    // failed reports.
    WriteText(f.archive, "<html><title>500 Oops</title></html>");
    EXPECT_FALSE(InstallArchive(f.archive, f.folder).Ok());
    EXPECT_FALSE(InstallArchive(f.dir / "missing.rar", f.folder).Ok());

    // Two jigsaws where the limit allows one: the first is installed, the second refused.
    WriteArchiveFile(f.archive, BuildArchive(TArcFormat::Rar5,
                                             {{"a.qrl", SmallJigsaw()}, {"b.qrl", SmallJigsaw()}}));
    TInstallLimits limits;
    // One and a half times the jigsaw's size: the first entry fits, and the second would bring the
    // total to twice that size.
    limits.maxUnpacked = int64_t(SmallJigsaw().size()) * 3 / 2;
    const TInstallReport r = InstallArchive(f.archive, f.folder, limits);
    // A failure does not undo earlier entries: "a.qrl" stays installed although the report also
    // holds a failure.
    EXPECT_EQ(r.installed, std::vector<std::string>{"a.qrl"});
    EXPECT_EQ(r.failures.size(), 1u);
    EXPECT_FALSE(fs::exists(f.folder + "/b.qrl"));
}

TEST(Installer, EntryNames) {
    // Dots inside the name are fine, and the extension matches in either case.
    for (const char* good : {"a.qrl", "My-Jigsaw_2.QRL", "x.y.qrl"})
        EXPECT_TRUE(IsInstallableEntryName(good)) << good;
    // Refused are an empty stem, path separators of both kinds, another extension, a blank, a
    // leading dot and non-ASCII bytes.
    for (const char* bad : {"", ".qrl", "a.qrl/", "../a.qrl", "a\\b.qrl", "/a.qrl", "a.txt",
                            "a b.qrl", ".hidden.qrl", "caf\xc3\xa9.qrl"})
        EXPECT_FALSE(IsInstallableEntryName(bad)) << bad;
}

} // namespace
} // namespace quorl::test
