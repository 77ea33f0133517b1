/*
 * Turns a record of collected values into text lines, joins them and writes them to a file.
 * CreateReport drives the path: it calls the job's gather, passes the result through
 * BuildReportLines and JoinReportLines, and hands the text to SaveReportText. A step that fails
 * shows the player one message and ends the run with false. BuildReportLines works from its input
 * and the OS name tables alone, so equal inputs give equal lines; ReportGameOf is the function
 * that looks at a live game.
 */
#include "dialogs/report.h"

#include "game/game_state.h"
#include "game/player_ui.h"
#include "settings/atomic_file.h"

#include <charconv>
#include <exception>

namespace quorl {
namespace {

// The parentheses matter: with braces the string would hold two characters, code 40 and '=',
// instead of forty signs.
const std::string kRule(40, '=');
const std::string kDash(10, '-');

std::string Int(int64_t v) {
    return std::to_string(v);
}
std::string Bool(bool b) {
    return b ? "1" : "0";
}

} // namespace

// to_chars writes lower-case digits without a prefix, and the loop raises a to f. So 0x0000FF
// gives "FF" and 0 gives "0". A 32-bit value needs at most 8 digits, so the buffer cannot run out.
std::string ReportHex(uint32_t v) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
    std::string s(buf, r.ptr);
    for (char& c : s)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A number outside 0 to 2 still gets its line in the report, with nothing after the equals sign.
std::string ReportMouseButton(int32_t button) {
    switch (button) {
    case 0:
        return "mbLeft";
    case 1:
        return "mbRight";
    case 2:
        return "mbMiddle";
    default:
        return {};
    }
}

// Bit i picks name i, so the order of the table is the meaning of the bits and must not change. 5
// has bits 0 and 2 set and gives " ssShift ssCtrl"; 0 gives an empty text, and bits above the
// seventh are ignored.
std::string ReportModifierSet(int32_t bits) {
    static constexpr const char* kNames[] = {" ssShift", " ssAlt",    " ssCtrl",  " ssLeft",
                                             " ssRight", " ssMiddle", " ssDouble"};
    std::string s;
    for (int i = 0; i < 7; ++i)
        if (bits & (1 << i)) s += kNames[i];
    return s;
}

std::string ReportMegabytes(uint64_t bytes, int decimals) {
    // Whole kilobytes first, then megabytes as a real number. to_chars keeps the decimal point
    // a point whatever locale the desktop set.
    const double mb = static_cast<double>(bytes / 1024) / 1024.0;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, mb, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

std::vector<std::string> BuildReportLines(const TReportInput& in) {
    std::vector<std::string> L;
    L.reserve(128);
    auto add = [&L](std::string s) { L.push_back(std::move(s)); };
    auto heading = [&add](const char* name) {
        add("");
        add(std::string("------ ") + name + " ------");
        add("");
    };

    add(kRule);
    add("Quorl Jigsaw Zubrina System Report");
    add("");
    add("Date: " + in.dateText);
    heading("Program");
    add(in.versionText);
    add(in.releaseDateText);
    add("Exe path = " + in.exePath);
    // Without a date the line is left out, not printed empty.
    if (in.exeDate) add("Exe date = " + *in.exeDate);

    // Without a game the whole section goes, its heading included.
    if (in.game) {
        const TReportGame& g = *in.game;
        const JIG_P& p = g.Cur;
        heading("Jigsaw");
        add("sJig: " + g.sJig);
        add("sSolve: " + g.sSolve);
        add("sJigName: " + g.sJigName);
        add("GameSeed = " + Int(p.GameSeed));
        add("ImageW = " + Int(p.ImageW) + ", ImageH = " + Int(p.ImageH));
        add("JigsL = " + Int(p.JigsL) + ", JigsT = " + Int(p.JigsT));
        add("MaskS = " + Int(p.MaskS) + ", TileS = " + Int(p.TileS));
        add("TilePX = " + Int(p.TilePX) + ", TilePY = " + Int(p.TilePY));
        add("PicPX = " + Int(p.PicPX) + ", PicPY = " + Int(p.PicPY));
        add("TileNum = " + Int(p.TileNum) + ", TotalTileNum = " + Int(p.TotalTileNum));
        add("Level = " + Int(p.Level));
        add("Rotate = " + Int(p.Rotate));
        add("BorderStyle = " + Int(p.BorderStyle));
        add("ShapeStyle = " + Int(p.ShapeStyle));
        add("SpreadOut = " + Int(p.SpreadOut));
        add("FitToScreen = " + Int(p.FitToScreen));
        add("SideNum = " + Int(p.SideNum));
        add("Jigs in MW_SIDE0 = " + Int(g.JigsIn[0]));
        add("Jigs in MW_SIDE1 = " + Int(g.JigsIn[1]));
        // The pockets follow the two sides in JigsIn, so pocket 0 is index 2 and pocket 3 is index
        // 5, the last.
        for (int i = 0; i < 4; ++i)
            add("Jigs in MW_POCKET" + Int(i) + " = " + Int(g.JigsIn[static_cast<size_t>(2 + i)]));
        add("iUnsolvedNum = " + Int(g.iUnsolvedNum));
        add("iSolvedPercent = " + Int(g.iSolvedPercent));
    }

    const TReportSettings& s = in.settings;
    heading("Options");
    add("lBkg = " + ReportHex(s.lBkg));
    add(kDash);
    add("AutoSave");
    add("AutoSave_bEnabled = " + Bool(s.AutoSave_bEnabled));
    add("AutoSave_iIntervalMin = " + Int(s.AutoSave_iIntervalMin));
    add(kDash);
    add("Sound");
    add("CB_SoundPlay = " + Bool(s.CB_SoundPlay));
    add(kDash);
    add("Visual");
    add("EmbossStyle = " + Int(s.EmbossStyle));
    add("WoodStyle = " + Int(s.WoodStyle));
    add("WoodColor = " + ReportHex(s.WoodColor));
    add("CB_VisualShowJoin = " + Bool(s.CB_VisualShowJoin));
    add("FullScreen = " + Bool(s.FullScreen));
    add(kDash);
    add("Play");
    add("RotCW_Button = " + ReportMouseButton(s.RotCW_Button));
    add("RotCW_Shift = " + ReportModifierSet(s.RotCW_Shift));
    add("RotCCW_Button = " + ReportMouseButton(s.RotCCW_Button));
    add("RotCCW_Shift = " + ReportModifierSet(s.RotCCW_Shift));
    add("MoveOW_Button = " + ReportMouseButton(s.MoveOW_Button));
    add("MoveOW_Shift = " + ReportModifierSet(s.MoveOW_Shift));
    add("bSingleWin = " + Bool(s.bSingleWin));
    add("bClickToDrag = " + Bool(s.bClickToDrag));
    add("iStuckKoef = " + Int(s.iStuckKoef));
    add(kDash);
    add("Language");
    add("sCurLang = " + s.sCurLang);
    add("ShowQuickHelp = " + Bool(s.ShowQuickHelp));
    add(kDash);
    add("Download");
    add("sDnSrc = " + s.sDnSrc);
    add("bUseSecure = " + Bool(s.bUseSecure));
    add("iSecureMethodInd = " + Int(s.iSecureMethodInd));

    const TSystemValues& v = in.system;
    heading("Screen");
    add("ScreenW = " + Int(v.ScreenW) + ", ScreenH = " + Int(v.ScreenH));
    add("BitsPerPixel = " + Int(v.BitsPerPixel));
    add("Planes = " + Int(v.Planes));

    heading("OS");
    // The loop counts the values but also indexes the names, so the array in TSystemValues and its
    // name table must grow together and keep one order; a value without a name would read past the
    // table's end. The numbers below follow the same rule.
    for (size_t i = 0; i < v.osTexts.size(); ++i)
        add(std::string(OS_TEXT_NAMES[i]) + " = " + v.osTexts[i]);
    for (size_t i = 0; i < v.osNumbers.size(); ++i)
        add(std::string(OS_NUMBER_NAMES[i]) + " = " + Int(v.osNumbers[i]));
    if (v.WinDir) add("WinDir = " + *v.WinDir);
    if (v.SysDir) add("SysDir = " + *v.SysDir);

    heading("System");
    add("SystemProductName = " + v.SystemProductName);
    add("SystemManufacturer = " + v.SystemManufacturer);
    add("CPU = " + Int(v.CPU));
    add("CentralProcessor0");
    add("Identifier = " + v.Identifier);
    add("ProcessorNameString = " + v.ProcessorNameString);

    heading("Memory");
    add("Memory Load = " + Int(v.MemoryLoad) + "%");
    // Available physical and virtual memory keep three decimals; the other amounts, disks
    // included, are rounded to whole megabytes.
    add("Total Physical = " + ReportMegabytes(v.TotalPhys, 0) + " Mb");
    add("Avail Physical = " + ReportMegabytes(v.AvailPhys, 3) + " Mb");
    add("Total Virtual  = " + ReportMegabytes(v.TotalVirtual, 0) + " Mb");
    add("Avail Virtual  = " + ReportMegabytes(v.AvailVirtual, 3) + " Mb");
    add("Total PageFile = " + ReportMegabytes(v.TotalPageFile, 0) + " Mb");
    add("Avail PageFile = " + ReportMegabytes(v.AvailPageFile, 0) + " Mb");
    for (const TDiskFree& d : v.disks)
        add("\"" + d.drive + "\" drive free space = " + ReportMegabytes(d.freeBytes, 0) + " Mb");
    add("");
    add(kRule);
    return L;
}

std::string JoinReportLines(const std::vector<std::string>& lines) {
    std::string text;
    // Adds up the final size first, two bytes per line for CR LF, so the text is allocated once.
    // The lines "ab" and "" need 4 + 2 = 6 bytes.
    size_t n = 0;
    for (const std::string& l : lines)
        n += l.size() + 2;
    text.reserve(n);
    for (const std::string& l : lines) {
        text += l;
        text += "\r\n";
    }
    return text;
}

TReportGame ReportGameOf(const TGameState& game, const TAppFlags& flags) {
    // The braces fill the TInfoSource base first and then JigsIn, which starts as zeros.
    TReportGame g{InfoSourceOf(game, flags), {}};
    // The window number serves as the index too, so the windows' numbering must stay the order in
    // which BuildReportLines prints them: sides 0 and 1, then pockets 2 to 5.
    for (int32_t w = 0; w < 6; ++w)
        g.JigsIn[static_cast<size_t>(w)] = game.CountJigsIn(w);
    return g;
}

TResult SaveReportText(const std::string& path, std::string_view text) {
    // Replaced whole or not at all: a full disk or a cut-off write never leaves half a report
    // where the last whole one was.
    return WriteFileAtomically(path, text);
}

bool CreateReport(const TReportJob& job, IPlayerUi& ui) {
    std::string text;
    try {
        // Gathering and building finish before the file is touched, so an exception here leaves an
        // earlier report as it was.
        text = JoinReportLines(BuildReportLines(job.gather()));
    } catch (const std::exception& e) {
        ui.MessageBox({"Main Form", "MS_CantMakeReport", {e.what()}}, TMsgIcon::Warning,
                      TMsgButtons::Ok);
        return false;
    } catch (...) {
        // Something other than a std::exception carries no text to show, so the message gets an
        // empty argument in its place.
        ui.MessageBox({"Main Form", "MS_CantMakeReport", {""}}, TMsgIcon::Warning, TMsgButtons::Ok);
        return false;
    }
    std::string error;
    if (!Succeeded(SaveReportText(job.path, text), error)) {
        ui.MessageBox({"Main Form", "MS_CantSaveReport", {job.path, error}}, TMsgIcon::Warning,
                      TMsgButtons::Ok);
        return false;
    }
    if (job.open && !job.open(job.path, error)) {
        ui.MessageBox({"Main Form", "MS_CantShowReport", {job.path, error}}, TMsgIcon::Warning,
                      TMsgButtons::Ok);
        return false;
    }
    return true;
}

} // namespace quorl
