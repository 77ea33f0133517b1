/*
 * Tests how settings get from ini text into a TSettings and back. ReadSettingsFrom and
 * WriteSettingsTo work on a TIniLines in memory, ReadSettings and WriteSettings on a file. Reading
 * replaces unusable values by defaults and sorts recent files into the player's folders, while
 * writing keeps the lines it does not know. ListSettings turns a TSettings into name and value
 * pairs, which lets two of them be compared as a whole.
 */
#include "game/file_test_support.h"
#include "settings/ini_lines.h"
#include "settings/settings.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace quorl {
namespace {

using test::ReadText;
using test::TTempDir;
using test::WriteText;

// Both folders end in a slash, as the new path of a recent file is the folder followed directly by
// its name. The ini path stays unset because many tests hand over the text itself.
TSettingsPaths Paths() {
    TSettingsPaths p;
    p.sPlayerJigDir = "/home/p/Jigsaws/";
    p.sSolveDir = "/home/p/Saved Games/";
    return p;
}

// Reads into a fresh TSettings, so whatever differs from the defaults comes from the text or the
// paths. The paths are taken by value, and a test can pass its own to change the folders or mark a
// first run.
TSettings Read(std::string_view text, TSettingsPaths paths = Paths()) {
    TIniLines ini;
    ini.SetText(text);
    TSettings s;
    ReadSettingsFrom(ini, paths, s);
    return s;
}

// Pins the exact text of a default file, once in memory and once on disk. A changed default, a new
// setting or another order of writing needs the golden file changed with it.
TEST(SettingsFile, DefaultsWriteTheGoldenFile) {
    const std::string golden = ReadText(QUORL_TEST_DATA_DIR "/default_quorl.ini");
    ASSERT_FALSE(golden.empty());
    TIniLines ini;
    WriteSettingsTo(ini, TSettings{});
    EXPECT_EQ(ini.Text(), golden);

    const TTempDir dir;
    ASSERT_TRUE(WriteSettings(dir / "quorl.ini", TSettings{}));
    EXPECT_EQ(ReadText(dir / "quorl.ini"), golden);
    // Writing again over the same file changes nothing.
    ASSERT_TRUE(WriteSettings(dir / "quorl.ini", TSettings{}));
    // A write merges into the file already there, so one that failed to recognise its own lines
    // would double them here.
    EXPECT_EQ(ReadText(dir / "quorl.ini"), golden);
}

// A missing file is no error: ReadSettings returns true and leaves defaults behind.
TEST(SettingsFile, MissingFileAndMissingPartsGiveDefaults) {
    TSettingsPaths paths = Paths();
    const TTempDir dir;
    paths.sIniFile = dir / "none.ini";
    TSettings s;
    // Moved off its default first, to show that reading resets the target and does not just leave
    // it alone when there is no file.
    s.bSoundPlay = false;
    EXPECT_TRUE(ReadSettings(paths, s));
    EXPECT_EQ(ListSettings(s), ListSettings(TSettings{}));
    EXPECT_EQ(s.lBkg, 0x989898u);

    const TSettings t = Read("[Main]\n   <AutoSave>\n      Enabled=0\n");
    EXPECT_EQ(t.DefJig, TSettings::DefaultJigP());
    EXPECT_FALSE(t.AutoSave.bEnabled);
    // Text that is no number counts as no value, so the level is the default 6.
    EXPECT_EQ(Read("[Main]\n<DefJigP>\nLevel=abc\n").DefJig.Level, 6);
}

// Several values sit at the top of their range: Level 13, ShapeStyle 6, interval 60 and StuckKoef
// 30 are each one below what OutOfRangeValuesFallBack refuses.
TEST(SettingsFile, RoundTripOfEveryValue) {
    TSettings s;
    s.DefJig.Level = 13;
    s.DefJig.Rotate = 1;
    s.DefJig.BorderStyle = 1;
    s.DefJig.ShapeStyle = 6;
    s.DefJig.SpreadOut = 1;
    s.DefJig.FitToScreen = 0;
    s.AutoSave.bEnabled = false;
    s.AutoSave.SetInterval(60);
    s.bSoundPlay = false;
    s.Opt.EmbossStyle = 3;
    s.Opt.WoodStyle = 0;
    s.Opt.WoodDepth = 0;
    s.Opt.WoodColor = 0x123456;
    s.Opt.iStuckKoef = 30;
    s.Opt.sDnSrc = "downloads-a.invalid";
    s.Opt.bUseSecure = 0;
    s.Opt.iSecureMethodInd = 6;
    s.bVisualShowJoin = false;
    s.bFullScreen = true;
    s.Play = PLAY_SIMPLE;
    // The newest file goes to the front, so b.sv1, added first, ends at index 2 with tag 102. The
    // first two paths already lie in the folders of Paths(), so reading them back does not move
    // them.
    s.Recent.Add("/home/p/Saved Games/b.sv1");
    s.Recent.Add("/home/p/Jigsaws/a.qrl");
    s.Recent.Add("/tmp/pic ture.png");
    s.sCurLang = "german";
    s.bShowQuickHelp = false;

    TIniLines ini;
    WriteSettingsTo(ini, s);
    const TSettings back = Read(ini.Text());
    EXPECT_EQ(ListSettings(back), ListSettings(s));
    EXPECT_EQ(back.Opt, s.Opt);
    EXPECT_EQ(back.Play, s.Play);
    // Period is the interval in days: 60 minutes of 60 seconds over the 86400 seconds of a day,
    // about 0.0417.
    EXPECT_DOUBLE_EQ(back.AutoSave.Period, 60 * 60 / 86400.0);
    EXPECT_EQ(back.Recent.aLast[2].sName, "b.sv1");
    EXPECT_EQ(back.Recent.aLast[2].iTag, 102);
}

// A bad value gives way to its default and is not pulled to the nearest limit: StuckKoef 31
// becomes 12, not 30, and the intervals 0 and 61 both become 10.
TEST(SettingsFile, OutOfRangeValuesFallBack) {
    const TSettings s = Read("[Main]\n<DefJigP>\nLevel=14\nShapeStyle=7\nBorderStyle=2\n"
                             "SpreadOut=-1\n<AutoSave>\nInterval=0\n<Embossing>\nStyle=5\n"
                             "WoodStyle=3\n[Play]\n<StuckKoef> 31\n<RotCW>\nShift=3\n"
                             "[Files]\n<LastFileNum> 5\n<Last0> /x/a.qrl\n"
                             "[Download]\n<SecureMethodInd> 7\n");
    const TSettings def;
    EXPECT_EQ(s.DefJig, def.DefJig);
    EXPECT_EQ(s.AutoSave.iIntervalMin, 10);
    EXPECT_EQ(s.Opt.EmbossStyle, EMBOSS_PAPER);
    EXPECT_EQ(s.Opt.WoodStyle, WOOD_SHADOWS);
    EXPECT_EQ(s.Opt.iStuckKoef, 12);
    EXPECT_EQ(s.Play, PLAY_STANDARD);
    // A count of 5 exceeds the four places, so it is refused as a whole and Last0 is not taken,
    // although it is there.
    EXPECT_EQ(s.Recent.LastFileNum, 0);
    EXPECT_EQ(s.Opt.iSecureMethodInd, 5);
    EXPECT_EQ(Read("[Main]\n<AutoSave>\nInterval=61\n").AutoSave.iIntervalMin, 10);
    // A dollar sign marks a hexadecimal number: $D is 13, the highest level accepted.
    EXPECT_EQ(Read("[Main]\n<DefJigP>\nLevel=$D\n").DefJig.Level, 13);
    EXPECT_EQ(Read("[Play]\n<StuckKoef> 10\n").Opt.iStuckKoef, 10);
}

TEST(SettingsFile, MouseSchemesAreCheckedPairByPair) {
    // Any of the seven combinations is fine, even the same for two actions.
    const TSettings ok = Read("[Play]\n<RotCW>\nButton=0\nShift=2\n<RotCCW>\nButton=0\nShift=1\n"
                              "<MoveOW>\nButton=1\nShift=1\n<SingleMainWindow> 1\n");
    EXPECT_EQ(ok.Play.RotCW_Shift, 2);
    EXPECT_EQ(ok.Play.RotCCW_Shift, 1);
    EXPECT_EQ(ok.Play.MoveOW_Shift, 1);
    EXPECT_EQ(ok.Play.bSingleWin, 1);
    // Left without a modifier is no combination (it picks pieces up): the standard pairs.
    const TSettings bad = Read("[Play]\n<MoveOW>\nButton=0\nShift=0\n<ClickToDrag> 1\n");
    // MoveOW falls back to its standard pair, button 1 with shift 0, while the click-to-drag flag
    // beside it is still taken from the file.
    EXPECT_EQ(bad.Play.MoveOW_Button, 1);
    EXPECT_EQ(bad.Play.MoveOW_Shift, 0);
    EXPECT_EQ(bad.Play.bClickToDrag, 1);
    // 257 cut to its low eight bits would be 1 and could pass for a real button, so the range must
    // be judged on the full number.
    EXPECT_EQ(Read("[Play]\n<RotCW>\nButton=257\nShift=4\n").Play, PLAY_STANDARD);
    EXPECT_EQ(PLAY_P::FromBytes(PLAY_SIMPLE.ToBytes()), PLAY_SIMPLE);
}

// Style 4 stands for two settings at once: no embossing, and WOOD_WOOD with depth 3. It does so
// even with a WoodStyle line after it.
TEST(SettingsFile, EmbossStyleFour) {
    const TSettings s = Read("[Main]\n<Embossing>\nStyle=4\nWoodStyle=2\n");
    EXPECT_EQ(s.Opt.EmbossStyle, EMBOSS_NONE);
    EXPECT_EQ(s.Opt.WoodStyle, WOOD_WOOD);
    EXPECT_EQ(s.Opt.WoodDepth, 3);
    const TEffectOptions e = EffectOptionsOf(s.Opt);
    EXPECT_EQ(e.EmbossStyle, EMBOSS_NONE);
    EXPECT_EQ(e.WoodStyle, WOOD_WOOD);
    EXPECT_EQ(e.WoodColor, DEFAULT_WOOD_COLOR);
    EXPECT_EQ(Read("[Main]\n<Embossing>\nWoodColor=$7A6849\n").Opt.WoodColor, 0x7A6849u);
    // A new player's effects are the same whichever record they come from.
    const TEffectOptions fresh = EffectOptionsOf(OPT_P{});
    EXPECT_EQ(fresh.EmbossStyle, TEffectOptions{}.EmbossStyle);
    EXPECT_EQ(fresh.WoodStyle, TEffectOptions{}.WoodStyle);
    EXPECT_EQ(fresh.WoodColor, TEffectOptions{}.WoodColor);
}

// The ending picks the folder, in either letter case: .qrl goes to the jigsaw folder and .sv1 to
// the saved games, while the photo keeps its path. Only the name survives the move, so
// C:/Old/Place/Forest.QRL becomes /home/p/Jigsaws/Forest.QRL. A count of 4 covers Last0 to Last3,
// which leaves Last4 out.
TEST(SettingsFile, RecentFilesMoveToThePlayersFolders) {
    const TSettings s = Read("[Files]\n   <LastFileNum> 4\n"
                             "   <Last0>   C:/Old/Place/Forest.QRL  \n"
                             "   <Last1> /media/usb/game.sv1\n"
                             "   <Last2>\n"
                             "   <Last3> /pictures/photo.jpg\n"
                             "   <Last4> /never/read.qrl\n");
    ASSERT_EQ(s.Recent.LastFileNum, 3); // the empty entry is dropped
    EXPECT_EQ(s.Recent.aLast[0].sPath, "/home/p/Jigsaws/Forest.QRL");
    EXPECT_EQ(s.Recent.aLast[0].sName, "Forest.QRL");
    EXPECT_EQ(s.Recent.Caption(0), "&1. Forest.QRL");
    EXPECT_EQ(s.Recent.aLast[1].sPath, "/home/p/Saved Games/game.sv1");
    EXPECT_EQ(s.Recent.aLast[2].sPath, "/pictures/photo.jpg");
    EXPECT_EQ(s.Recent.aLast[2].iTag, 102);
    // Tags belong to the place, 100 plus the index, so even the unused fourth place has one.
    EXPECT_EQ(s.Recent.aLast[3].iTag, 103);
}

// A game the player opened from a folder of their own (handed over by a file manager, say)
// stays where it is while it exists and the player's folder has no file of that name; one that
// is gone is looked for in the player's folder as before.
TEST(SettingsFile, RecentFilesThatExistStayWhereTheyAre) {
    const TTempDir dir;
    std::filesystem::create_directories(dir / "Desktop");
    std::filesystem::create_directories(dir / "Saved Games");
    std::filesystem::create_directories(dir / "Jigsaws");
    WriteText(dir / "Desktop/mine.sv1", "a game");
    WriteText(dir / "Desktop/both.qrl", "a jigsaw");
    WriteText(dir / "Jigsaws/both.qrl", "the player's copy");
    TSettingsPaths paths;
    paths.sPlayerJigDir = dir / "Jigsaws/";
    paths.sSolveDir = dir / "Saved Games/";
    const std::string desk = dir / "Desktop/";
    // The three entries cover the choices: mine.sv1 exists only on the Desktop and stays, both.qrl
    // exists in both folders and the player's copy wins, and gone.sv1 gets its path in Saved Games
    // although no file is there either.
    const TSettings s = Read("[Files]\n<LastFileNum> 3\n<Last0> " + desk + "mine.sv1\n<Last1> " +
                                 desk + "both.qrl\n<Last2> " + desk + "gone.sv1\n",
                             paths);
    ASSERT_EQ(s.Recent.LastFileNum, 3);
    EXPECT_EQ(s.Recent.aLast[0].sPath, desk + "mine.sv1");
    EXPECT_EQ(s.Recent.aLast[1].sPath, paths.sPlayerJigDir + "both.qrl");
    EXPECT_EQ(s.Recent.aLast[2].sPath, paths.sSolveDir + "gone.sv1");
}

// Two stored entries that name the same file in the player's folder (a game once opened from
// elsewhere and then from the folder itself) are one recent file, as opening it twice leaves.
TEST(SettingsFile, RecentFilesNamingOneFileAreOneEntry) {
    // Entries are compared after the move and without regard to case. near.sv1 first becomes
    // /home/p/Saved Games/near.sv1, which the second entry then matches. The earlier entry keeps
    // its spelling and later ones close up, so the photo goes from Last2 to index 1.
    const TSettings s = Read("[Files]\n   <LastFileNum> 4\n"
                             "   <Last0> /tmp/near.sv1\n"
                             "   <Last1> /home/p/Saved Games/NEAR.sv1\n"
                             "   <Last2> /pictures/photo.jpg\n"
                             "   <Last3> /pictures/PHOTO.jpg\n");
    ASSERT_EQ(s.Recent.LastFileNum, 2);
    EXPECT_EQ(s.Recent.aLast[0].sPath, "/home/p/Saved Games/near.sv1");
    EXPECT_EQ(s.Recent.aLast[1].sPath, "/pictures/photo.jpg");
    EXPECT_EQ(s.Recent.aLast[1].iTag, 101);
    EXPECT_EQ(s.Recent.Caption(1), "&2. photo.jpg");
}

// On a first run the stored source and UseSecure give way to the defaults, while the method index
// and the language are still read. The same text without the flag is taken as it stands.
TEST(SettingsFile, FirstRunForgetsTheShippedDownloadChoice) {
    const std::string text = "[Download]\n<DnSrc> downloads-a.invalid\n<UseSecure> 0\n"
                             "<SecureMethodInd> 6\n[Lang]\n<Lang> german\n";
    const TSettings later = Read(text);
    EXPECT_EQ(later.Opt.sDnSrc, "downloads-a.invalid");
    EXPECT_EQ(later.Opt.bUseSecure, 0);
    TSettingsPaths first = Paths();
    first.bFirstRun = true;
    const TSettings s = Read(text, first);
    EXPECT_EQ(s.Opt.sDnSrc, "downloads-b.invalid");
    EXPECT_EQ(s.Opt.bUseSecure, 1);
    EXPECT_EQ(s.Opt.iSecureMethodInd, 6);
    EXPECT_EQ(s.sCurLang, "german");
    // A language name becomes part of a file path, so one with a separator or ".." is refused and
    // english takes its place.
    for (const char* bad : {"../german", "a/b", "a\\b", ".."})
        EXPECT_EQ(Read(std::string("[Lang]\n<Lang> ") + bad + "\n").sCurLang, "english") << bad;
}

// The old file has bare line feeds and the rewritten one ends its lines with carriage return and
// line feed, hence the endings searched for. Level is replaced where it stands, so Level=2 must be
// gone while Future=yes in the same group remains.
TEST(SettingsFile, UnknownLinesSurviveARewrite) {
    const TTempDir dir;
    const std::string path = dir / "quorl.ini";
    WriteText(path, "; kept comment\n[Main]\n   <Mystery> 42\n   <DefJigP>\n      Level=2\n"
                    "      Future=yes\n[Plugins]\n   <Thing>\n      A=1\n");
    TSettings s;
    TSettingsPaths paths = Paths();
    paths.sIniFile = path;
    ASSERT_TRUE(ReadSettings(paths, s));
    EXPECT_EQ(s.DefJig.Level, 2);
    s.DefJig.Level = 9;
    ASSERT_TRUE(WriteSettings(path, s));
    const std::string text = ReadText(path);
    for (const char* line : {"; kept comment\r\n", "   <Mystery> 42\r\n", "      Future=yes\r\n",
                             "[Plugins]\r\n   <Thing>\r\n      A=1\r\n", "      Level=9\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(text.find("Level=2"), std::string::npos);
}

// An empty path takes no place. Five adds leave e, d, c, b, with a dropped. /C.QRL then matches
// /c.qrl, which leaves third place and returns to the front in the new spelling: C, e, d, b.
TEST(RecentFiles, AddMovesAndDrops) {
    TRecentFiles r;
    r.Add("");
    EXPECT_EQ(r.LastFileNum, 0);
    for (const char* p : {"/a.qrl", "/b.qrl", "/c.qrl", "/d.qrl", "/e.qrl"})
        r.Add(p);
    EXPECT_EQ(r.LastFileNum, 4);
    EXPECT_EQ(r.aLast[0].sPath, "/e.qrl");
    EXPECT_EQ(r.aLast[3].sPath, "/b.qrl");
    r.Add("/C.QRL"); // already listed: moves up, keeps the count
    EXPECT_EQ(r.LastFileNum, 4);
    EXPECT_EQ(r.aLast[0].sPath, "/C.QRL");
    EXPECT_EQ(r.aLast[1].sPath, "/e.qrl");
    EXPECT_EQ(r.aLast[2].sPath, "/d.qrl");
    EXPECT_EQ(r.aLast[3].sPath, "/b.qrl");
    EXPECT_EQ(r.Caption(0), "&1. C.QRL");
}

// Fixed positions make a setting added in the middle show up here. The recent list is empty, so
// only three entries follow LastFileNum at 25, up to index 28.
TEST(SettingsFile, ListNamesEveryValueInWritingOrder) {
    const auto list = ListSettings(TSettings{});
    ASSERT_EQ(list.size(), 29u);
    EXPECT_EQ(list.front().first, "Main.DefJigP.Rotate");
    EXPECT_EQ(list[8], (std::pair<std::string, std::string>{"Main.Sound", "1"}));
    EXPECT_EQ(list[23].first, "Lang.Lang");
    EXPECT_EQ(list[25].first, "Files.LastFileNum");
    EXPECT_EQ(list.back(), (std::pair<std::string, std::string>{"Download.SecureMethodInd", "5"}));
}

} // namespace
} // namespace quorl
