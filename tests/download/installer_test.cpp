/*
 * Checks that installing from an archive writes the asked jigsaw and nothing else, and that a
 * refused archive leaves the disk as it was. The fixture builds an archive, saves it beside a
 * temporary jigsaw folder and hands it to InstallArchive; snapshots taken before and after then
 * show any file added, changed or left behind. The parameterised tests repeat this for Rar4, Rar5
 * and Zip. The plain tests cover a very large archive, the size limit and the rule for entry
 * names.
 */
#include "archive_builders.h"
#include "download/installer.h"
#include "download_fixtures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quorl::test {
namespace {

using Kind = TArcEntry::Kind;
namespace fs = std::filesystem;

// A jigsaw folder holding one installed jigsaw and a shipped one, and beside it a folder that no
// archive may touch.
struct InstallFixture {
    // Must stay the first member: the paths below are built from it, and members are initialised
    // in the order they are declared.
    TTempDir dir;
    std::string folder = dir / "jigsaws";
    std::string outside = dir / "outside";
    std::string archive = dir / "download.arc";

    InstallFixture() {
        WriteText(folder + "/owned.qrl", SmallJigsaw());
        WriteText(folder + "/ladybird.qrl", "the shipped ladybird");
        WriteText(outside + "/victim.qrl", "keep me");
    }
    // cutBytes shortens the finished archive from its end, as a broken transfer would. It is
    // capped at the archive's size, since the unsigned subtraction would otherwise wrap to a huge
    // length.
    TInstallReport Install(TArcFormat format, const std::string& name,
                           const std::vector<TArcEntry>& entries, size_t cutBytes = 0) {
        std::string bytes = BuildArchive(format, entries);
        bytes.resize(bytes.size() - std::min(cutBytes, bytes.size()));
        WriteArchiveFile(archive, bytes);
        return InstallArchive(archive, folder, name);
    }
};

// Sets the process umask for one scope.
class TUmask {
public:
    // umask returns the mask it replaces, which the destructor puts back. The mask belongs to the
    // whole process, so without this later tests would create their files under it.
    explicit TUmask(mode_t mask) : old_(::umask(mask)) {}
    ~TUmask() { ::umask(old_); }

private:
    mode_t old_;
};

class InstallerFormats : public ::testing::TestWithParam<TArcFormat> {};

// Only the asked jigsaw is written, whatever else the archive holds: no readme, no second
// jigsaw, nothing over the shipped one; it gets the mode the umask gives the player's files.
TEST_P(InstallerFormats, InstallsExactlyTheAskedJigsaw) {
    for (const mode_t mask : {mode_t(022), mode_t(002)}) {
        SCOPED_TRACE(mask);
        // Set before the fixture is made, so it covers the installation and is restored only after
        // the fixture is gone.
        const TUmask umask(mask);
        InstallFixture f;
        const auto before = Snapshot(f.folder);
        // The entries for ladybird and owned differ from the files on disk, the latter by one
        // added byte, so writing over either would show in the snapshot.
        const TInstallReport r = f.Install(GetParam(), "meadow",
                                           {{"readme.txt", "hello"},
                                            {"ladybird.qrl", SmallJigsaw()},
                                            {"Meadow.QRL", SmallJigsaw()},
                                            {"owned.qrl", SmallJigsaw() + "x"}});
        EXPECT_TRUE(r.Ok()) << r.Reason().key;
        EXPECT_EQ(r.installed, "meadow.qrl");
        auto expected = before;
        expected["meadow.qrl"] = SmallJigsaw();
        EXPECT_EQ(Snapshot(f.folder), expected) << "one new file, no temporary ones";
        const auto perms = fs::status(f.folder + "/meadow.qrl").permissions();
        // Mask 022 gives 0644 and 002 gives 0664. A file still carrying the private 0600 mode
        // usual for temporary files would fail here.
        EXPECT_EQ(unsigned(perms), 0666u & ~unsigned(mask));
    }
}

// An asked name in other letters is matched; a file that differs from the asked name only in
// letter case is somebody else's and stays as it is.
TEST_P(InstallerFormats, LetterCase) {
    InstallFixture f;
    WriteText(f.folder + "/keep.qrl", "the player's keep");
    const auto before = Snapshot(f.folder);
    // The archive's only jigsaw is not the asked one, so nothing is written, neither as other.qrl
    // nor over keep.qrl.
    TInstallReport r = f.Install(GetParam(), "other", {{"Keep.QRL", SmallJigsaw()}});
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(Snapshot(f.folder), before);

    WriteText(f.folder + "/Case.qrl", "a jigsaw named in capitals");
    // The new file takes the asked name in lower case, not the entry's spelling. Case.qrl and
    // case.qrl then exist side by side, which needs a file system that tells letter case apart.
    r = f.Install(GetParam(), "CASE", {{"cAsE.qrl", SmallJigsaw()}});
    EXPECT_TRUE(r.Ok()) << r.Reason().key;
    EXPECT_EQ(r.installed, "case.qrl");
    EXPECT_EQ(ReadText(f.folder + "/Case.qrl"), "a jigsaw named in capitals");
    EXPECT_EQ(ReadText(f.folder + "/case.qrl"), SmallJigsaw());
}

// One archive that must be refused: a label for the failure message, the jigsaw asked for, the
// entries in archive order, and how the archive is damaged.
struct HostileCase {
    const char* what;
    const char* ask;
    std::vector<TArcEntry> entries;
    size_t cutBytes = 0;
    bool rarOnly = false;
};

// Each hostile archive fails, leaves the folder beside the jigsaw folder and the installed
// jigsaws alone, and leaves no temporary file behind.
TEST_P(InstallerFormats, HostileArchivesChangeNothingAndFail) {
    const std::string jig = SmallJigsaw();
    InstallFixture probe; // only for the absolute path below
    // Order matters in some rows. The symlink rows place the link before the entry that would be
    // written through it, and "fails half-way" puts two other jigsaws ahead of the asked one, so a
    // late failure must not leave either behind.
    const std::vector<HostileCase> cases = {
        {"parent folder", "victim", {{"../outside/victim.qrl", jig}}},
        {"absolute path", "victim", {{"/" + probe.outside + "/victim.qrl", jig}}},
        {"backslash path",
         "victim",
         {{"sub\\..\\..\\outside\\victim.qrl", jig, Kind::File, -1, true}}},
        {"symlink then file through it",
         "owned",
         {{"owned.qrl", "../outside/victim.qrl", Kind::Symlink}, {"owned.qrl", "not a jigsaw"}}},
        {"symlink to a folder outside",
         "victim",
         {{"link", "../outside", Kind::Symlink}, {"link/victim.qrl", jig}}},
        {"directory entry", "x", {{"sub", "", Kind::Directory}, {"sub/x.qrl", jig}}},
        {"collision with a non-jigsaw", "owned", {{"owned.qrl", std::string(5000, 'x')}}},
        {"not a jigsaw", "fresh", {{"fresh.qrl", "QUORL1.0 but nothing more"}}},
        {"truncated entry", "owned", {{"owned.qrl", jig}}, jig.size() / 2 + 30},
        {"fails half-way",
         "wanted",
         {{"ladybird.qrl", jig}, {"early.qrl", jig}, {"wanted.qrl", jig}},
         jig.size() / 2 + 30},
        {"declared 10 GiB", "owned", {{"owned.qrl", jig, Kind::File, int64_t{10} << 30}}, 0, true},
        {"hidden name", "owned", {{".owned.qrl", jig}}},
        {"no jigsaw at all", "readme", {{"readme.txt", "hello"}}},
        {"only other jigsaws", "wanted", {{"ladybird.qrl", jig}, {"meadow.qrl", jig}}},
        {"asked name is a path", "../outside/victim", {{"victim.qrl", jig}}},
    };
    for (const HostileCase& c : cases) {
        if (c.rarOnly && GetParam() == TArcFormat::Zip) continue;
        SCOPED_TRACE(c.what);
        InstallFixture f;
        // The whole temporary folder is compared, not just the jigsaw folder, because several
        // entries aim at the victim file outside it.
        const auto before = Snapshot(f.dir.Path());
        std::vector<TArcEntry> entries = c.entries;
        // The table was built with the probe's path. Left alone, the entry would aim at a folder
        // that this snapshot does not cover.
        for (TArcEntry& e : entries) // the absolute case names this fixture's own folder
            if (e.name.starts_with("/")) e.name = "/" + f.outside + "/victim.qrl";
        const TInstallReport r = f.Install(GetParam(), c.ask, entries, c.cutBytes);
        EXPECT_FALSE(r.Ok());
        EXPECT_TRUE(r.installed.empty());
        EXPECT_FALSE(r.Reason().key.empty());
        auto after = Snapshot(f.dir.Path());
        // The archive itself is written after the first snapshot and would count as a change.
        // Erasing a name that is not in the map does nothing, so both sides can be treated alike.
        after.erase("download.arc");
        auto expected = before;
        expected.erase("download.arc");
        EXPECT_EQ(after, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, InstallerFormats,
                         ::testing::Values(TArcFormat::Rar4, TArcFormat::Rar5, TArcFormat::Zip),
                         [](const auto& info) { return FormatName(info.param); });

// Ten thousand entries, a hundred of them jigsaws, the asked one last: one file is written.
TEST(Installer, ManyEntriesInstallOne) {
    InstallFixture f;
    const auto before = Snapshot(f.folder);
    std::vector<TArcEntry> entries;
    // Multiples of 100 from 0 to 9900 get real jigsaw bytes, which makes the hundred; the rest
    // hold a single letter under a jigsaw's name.
    for (int i = 0; i < 9999; ++i)
        entries.push_back({"j" + std::to_string(i) + ".qrl", i % 100 == 0 ? SmallJigsaw() : "x"});
    entries.push_back({"wanted.qrl", SmallJigsaw()});
    const TInstallReport r = f.Install(TArcFormat::Rar5, "wanted", entries);
    EXPECT_TRUE(r.Ok()) << r.Reason().key;
    // The count covers each entry passed over, real jigsaw or not.
    EXPECT_EQ(r.skipped, 9999);
    auto expected = before;
    expected["wanted.qrl"] = SmallJigsaw();
    EXPECT_EQ(Snapshot(f.folder), expected);
}

TEST(Installer, RefusesWhatIsNotAnArchiveAndStaysWithinTheSizeLimit) {
    InstallFixture f;
    WriteText(f.archive, "<html><title>500 Oops</title></html>");
    EXPECT_FALSE(InstallArchive(f.archive, f.folder, "a").Ok());
    EXPECT_FALSE(InstallArchive(f.dir / "missing.rar", f.folder, "a").Ok());

    WriteArchiveFile(f.archive, BuildArchive(TArcFormat::Rar5, {{"a.qrl", SmallJigsaw()}}));
    TInstallLimits limits;
    // Half the jigsaw's size is too little for the one entry. The same archive installs under the
    // default limits at the end, which shows that the limit caused the refusal.
    limits.maxUnpacked = int64_t(SmallJigsaw().size()) / 2;
    EXPECT_FALSE(InstallArchive(f.archive, f.folder, "a", limits).Ok());
    EXPECT_FALSE(fs::exists(f.folder + "/a.qrl"));
    EXPECT_TRUE(InstallArchive(f.archive, f.folder, "a").Ok());
}

TEST(Installer, EntryNames) {
    // The ending may be in capitals, and further dots within the name are allowed.
    for (const char* good : {"a.qrl", "My-Jigsaw_2.QRL", "x.y.qrl"})
        EXPECT_TRUE(IsInstallableEntryName(good)) << good;
    // Refused are names with nothing before the ending, either kind of slash, another ending, a
    // blank, a leading dot, or a letter outside ASCII.
    for (const char* bad : {"", ".qrl", "a.qrl/", "../a.qrl", "a\\b.qrl", "/a.qrl", "a.txt",
                            "a b.qrl", ".hidden.qrl", "caf\xc3\xa9.qrl"})
        EXPECT_FALSE(IsInstallableEntryName(bad)) << bad;
}

} // namespace
} // namespace quorl::test
