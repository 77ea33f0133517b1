// quorl-man OUT_FOLDER VERSION DATE: writes the manual pages quorl.6 and quorl-tool.6 and the
// bash completion quorl-tool.bash from the tables `quorl-tool help` prints, and fails when a
// usage line names an option the tables do not describe (or the other way round).
#include "quorl_tool/help_text.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace quorl::tool;

namespace {

// Cuts text at each sep and leaves out empty parts, so doubled, leading and trailing separators
// add nothing: "a||b" cut at '|' gives "a" and "b". The parts are views into the caller's text,
// which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        const size_t end = text.find(sep);
        if (end != 0) parts.push_back(text.substr(0, end));
        // No separator is left, so the part just stored was the whole remainder. Going on to
        // remove_prefix with npos + 1, which wraps to 0, would loop for ever.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return parts;
}

// Text for roff: backslashes and hyphens escaped, no line starting with a control character.
std::string Roff(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // The zero-width \& prints nothing but keeps roff from reading the line as a request. It goes
    // in after the loop, which would otherwise escape its backslash too.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// The option names one usage form mentions ("--shape" out of "[--shape S]").
std::vector<std::string> OptionsIn(std::string_view form) {
    std::vector<std::string> names;
    for (std::string_view word : Split(form, ' ')) {
        // A word made only of brackets and bars gives npos here. The min turns that into the
        // word's length, because remove_prefix must not go past the end.
        word.remove_prefix(std::min(word.find_first_not_of("[|"), word.size()));
        if (!word.starts_with("--")) continue;
        // The name stops at a closing bracket or a bar, so "[--verbose]" gives "--verbose". In
        // "[--shape S]" the word "[--shape" has neither, end is npos and substr keeps all of it.
        const size_t end = word.find_first_of("]|");
        names.emplace_back(word.substr(0, end));
    }
    return names;
}

// A usage form with the command and option names bold and the rest as written.
std::string RoffForm(std::string_view form) {
    std::string out = "\\fBquorl\\-tool\\fR";
    bool first = true;
    for (std::string_view word : Split(form, ' ')) {
        out += ' ';
        // Each word falls into leading brackets, core and tail, so that only the core can turn
        // bold: "[--border" gives "[" and "--border", while "0|1]" gives the plain core "0" and
        // the tail "|1]".
        const size_t start = std::min(word.find_first_not_of("[|"), word.size());
        out += Roff(word.substr(0, start));
        word.remove_prefix(start);
        const size_t end = word.find_first_of("]|");
        const std::string_view core = word.substr(0, end);
        const std::string_view tail = end == std::string_view::npos ? "" : word.substr(end);
        // The first word of a form is the command's own name, which is bold although it has no
        // leading dashes.
        if (first || core.starts_with("--"))
            out += "\\fB" + Roff(core) + "\\fR";
        else
            out += Roff(core);
        out += Roff(tail);
        first = false;
    }
    return out;
}

// Builds the .TH line that has to open a man page: title in capitals, section 6 (games), date,
// version and manual name. "quorl-tool" becomes "QUORL\-TOOL".
std::string Header(std::string_view name, std::string_view version, std::string_view date) {
    std::string upper(name);
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char may hold.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return ".TH " + Roff(upper) + " 6 \"" + std::string(date) + "\" \"Quorl Jigsaw Zubrina " +
           std::string(version) + "\" \"Games\"\n";
}

// Finished roff shared by both pages. Its hyphens are escaped by hand and it must not pass through
// Roff, which would escape the markup as well. It ends in a newline so that the .SH written after
// it starts a line.
constexpr std::string_view kFiles =
    ".SH FILES\n"
    ".TP\n"
    ".I /usr/share/games/quorl/\n"
    "The data the game ships (jigsaws/, language/, bkg\\-pics/ and the rest). Programs installed "
    "elsewhere find it as share/quorl or share/games/quorl beside their own folder.\n"
    ".TP\n"
    ".I ~/Documents/Vantor/Quorl Jigsaw Zubrina/\n"
    "The player's jigsaws (Jigsaws/) and saved games (Saved Games/), in the XDG documents "
    "folder.\n"
    ".TP\n"
    ".I ~/.local/share/Quorl Jigsaw Zubrina/quorl.ini\n"
    "The settings, in the XDG data folder, with the game's temporary files.\n";

// Fixed passages are written as ready roff, while names, usage and summaries from the help tables
// go through Roff or RoffForm. Text added to the literals therefore needs its hyphens escaped by
// hand, and each request must start on a new line.
std::string ToolPage(std::string_view version, std::string_view date) {
    std::ostringstream m;
    m << Header("quorl-tool", version, date)
      << ".SH NAME\nquorl\\-tool \\- the command line of the Quorl Jigsaw Zubrina jigsaw game\n"
      << ".SH SYNOPSIS\n.B quorl\\-tool\n.I COMMAND\n.RI [ ARGUMENTS ]\n"
      << ".SH DESCRIPTION\n"
      << "quorl\\-tool does what the game does, without a window: it makes jigsaw files of "
         "pictures, cuts them, starts, plays and solves games, reads settings and language "
         "files, makes and downloads catalogues of extra jigsaws and writes the system report. "
         "Its results are the game's own, so it serves scripts, tests and support requests.\n"
      << ".SH COMMANDS\n";
    for (const CommandHelp& c : ToolCommands()) {
        // The first usage form opens a tagged paragraph with .TP and further forms join it with
        // .TQ, so a command with several forms lists them above one shared summary.
        bool first = true;
        for (std::string_view form : Split(c.usage, '\n')) {
            m << (first ? ".TP\n" : ".TQ\n") << RoffForm(form) << '\n';
            first = false;
        }
        m << Roff(c.summary) << '\n';
    }
    m << ".SH OPTIONS\n";
    // .BI sets its arguments in turn bold and italic without a space between them. The quotes keep
    // the blank after the name inside the first argument, which separates name and value on the
    // page.
    for (const OptionHelp& o : ToolOptions())
        m << ".TP\n.BI \"" << Roff(o.name) << " \" " << Roff(o.argument) << '\n'
          << Roff(o.text) << '\n';
    // These codes have to stay in step with what the subcommands return, such as the 2 from
    // UsageError.
    m << ".SH EXIT STATUS\n"
      << ".TP\n.B 0\nSuccess.\n"
      << ".TP\n.B 1\nThe work failed; the reason is on standard error.\n"
      << ".TP\n.B 2\nThe arguments were wrong; the usage is on standard error.\n"
      << kFiles << ".SH EXAMPLES\n"
      << ".nf\n"
      << "quorl\\-tool make\\-jigsaw holiday.jpg holiday.qrl \\-\\-info \"Our holiday\"\n"
      << "quorl\\-tool info holiday.qrl\n"
      << "quorl\\-tool levels 1600 1200 0 0\n"
      << "quorl\\-tool autoplay holiday.qrl \\-\\-shape 4 \\-\\-level 13\n"
      << ".fi\n"
      << ".SH SEE ALSO\n.BR quorl (6)\n";
    return m.str();
}

std::string GamePage(std::string_view version, std::string_view date) {
    std::ostringstream m;
    m << Header("quorl", version, date)
      << ".SH NAME\nquorl \\- Quorl Jigsaw Zubrina, a jigsaw puzzle game\n"
      << ".SH SYNOPSIS\n";
    // A synopsis in brackets is an optional argument and is not set in bold like a literal option.
    // The .br after each form keeps it on a line of its own.
    for (const GameArgumentHelp& a : GameArguments())
        m << ".B quorl\n"
          << (a.synopsis.starts_with("[") ? ".RI " : ".B ") << Roff(a.synopsis) << "\n.br\n";
    m << ".SH DESCRIPTION\n"
      << "Quorl Jigsaw Zubrina cuts a picture into a jigsaw puzzle (fourteen piece sizes up to "
         "4000 pieces; grid, irregular or figure pieces; an optional frame; rotation) and lets "
         "you put it together with the mouse on a table with two sides, four pockets, a "
         "thumbnail and a magnifying glass. Games are saved as you go. More jigsaws can be "
         "made with\n.BR quorl\\-tool (6).\n"
      << ".SH OPTIONS\n";
    // The option list shows a bracketed synopsis without its brackets: "[FILE]" has 6 characters,
    // and substr(1, 4) leaves "FILE". The last character is dropped unseen, so a synopsis that
    // opens with a bracket must also end with one.
    for (const GameArgumentHelp& a : GameArguments())
        m << ".TP\n"
          << (a.synopsis.starts_with("[") ? ".I " : ".B ")
          << Roff(a.synopsis.starts_with("[") ? a.synopsis.substr(1, a.synopsis.size() - 2)
                                              : a.synopsis)
          << '\n'
          << Roff(a.text) << '\n';
    m << kFiles << ".SH SEE ALSO\n.BR quorl\\-tool (6)\n";
    return m.str();
}

// What completes an option's argument, as bash code after the option's case label.
std::string CompleteArgument(const OptionHelp& o) {
    // The cases run from the most specific to the most general and the first that fits wins:
    // listed values, alternatives, a number range, a file extension, a folder, any file.
    std::string_view arg = o.argument;
    std::string words(o.values);
    // Alternatives written in the argument become the word list, without the placeholder NAME:
    // "new|all|NAME" offers "new all".
    if (words.empty() && arg.find('|') != std::string_view::npos)
        for (std::string_view w : Split(arg, '|'))
            if (w != "NAME") words += std::string(words.empty() ? "" : " ") + std::string(w);
    // A range is written out in full, so "0..3" offers "0 1 2 3". Both ends must be numbers, since
    // std::stoi throws on anything else and nothing here catches it.
    if (const size_t range = arg.find(".."); words.empty() && range != std::string_view::npos) {
        const int lo = std::stoi(std::string(arg.substr(0, range)));
        const int hi = std::stoi(std::string(arg.substr(range + 2)));
        for (int n = lo; n <= hi; ++n)
            words += (words.empty() ? "" : " ") + std::to_string(n);
    }
    // Returning here also keeps a range such as "0..3" from reaching the extension test below,
    // which would take its dots for a file name. The words stand in single quotes in the script,
    // so they must not contain one.
    if (!words.empty()) return "COMPREPLY=($(compgen -W '" + words + "' -- \"$cur\"))";
    // The part after the last dot is the extension to offer: "CUT.png" completes to png files and
    // folders.
    const size_t dot = arg.rfind('.');
    if (dot != std::string_view::npos) return "_filedir '" + std::string(arg.substr(dot + 1)) + "'";
    if (arg.ends_with("DIR") || arg.ends_with("FOLDER")) return "_filedir -d";
    if (arg == "FILE" || arg == "OUT") return "_filedir";
    return ":"; // a number, a size or a text: nothing to offer
}

// The generated function decides in order: the command name at the first position, then the value
// of the option just typed, then the options or files of the command in words[1]. The function and
// the complete line at the end are joined by &&.
std::string Completion() {
    std::ostringstream b;
    b << "# bash completion for quorl-tool, written by the build from the tool's help tables.\n"
      << "_quorl_tool() {\n"
      << "    local cur prev words cword\n"
      << "    _init_completion || return\n"
      << "    if ((cword == 1)); then\n"
      << "        COMPREPLY=($(compgen -W '";
    for (const CommandHelp& c : ToolCommands())
        b << c.name << ' ';
    b << "--help' -- \"$cur\"))\n"
      << "        return\n"
      << "    fi\n"
      << "    case $prev in\n";
    // Each case returns even when it offers nothing, so that after an option wanting a number the
    // script does not go on to suggest file names.
    for (const OptionHelp& o : ToolOptions())
        b << "    " << o.name << ") " << CompleteArgument(o) << "; return ;;\n";
    b << "    esac\n"
      << "    local opts='' files=''\n"
      << "    case ${words[1]} in\n";
    for (const CommandHelp& c : ToolCommands()) {
        // A set, because several usage forms of one command may name the same option. It also
        // sorts the names, so the script does not depend on their order in the usage text.
        std::set<std::string> opts;
        for (std::string_view form : Split(c.usage, '\n'))
            for (const std::string& o : OptionsIn(form))
                opts.insert(o);
        std::string joined;
        for (const std::string& o : opts)
            joined += (joined.empty() ? "" : " ") + o;
        // The files value steers the last part of the script: "dir" offers folders, "*" offers any
        // file, an empty value nothing, and anything else is a list of extensions parted by
        // blanks. There "png jpg" turns into the pattern @(png|jpg).
        b << "    " << c.name << ") opts='" << joined << "' files='" << c.files << "' ;;\n";
    }
    b << "    *) return ;;\n"
      << "    esac\n"
      << "    if [[ $cur == -* ]]; then\n"
      << "        COMPREPLY=($(compgen -W \"$opts\" -- \"$cur\"))\n"
      << "    elif [[ $files == dir ]]; then\n"
      << "        _filedir -d\n"
      << "    elif [[ $files == '*' ]]; then\n"
      << "        _filedir\n"
      << "    elif [[ -n $files ]]; then\n"
      << "        _filedir \"@(${files// /|})\"\n"
      << "    fi\n"
      << "} &&\n"
      << "    complete -F _quorl_tool quorl-tool\n";
    return b.str();
}

// Every option a usage line names is described, and every described option is used.
bool TablesAgree() {
    // Both sides are collected before comparing, so an option shared by several commands is
    // reported once. Names are compared whole, which means the tables must spell them with their
    // leading dashes.
    std::set<std::string> used, described;
    for (const CommandHelp& c : ToolCommands())
        for (std::string_view form : Split(c.usage, '\n'))
            for (const std::string& o : OptionsIn(form))
                used.insert(o);
    for (const OptionHelp& o : ToolOptions())
        described.insert(std::string(o.name));
    // The checks go on after a mismatch, so one run reports all of them.
    bool ok = true;
    for (const std::string& o : used)
        if (!described.contains(o)) {
            std::cerr << "quorl-man: option " << o << " is used but not described\n";
            ok = false;
        }
    for (const std::string& o : described)
        if (!used.contains(o)) {
            std::cerr << "quorl-man: option " << o << " is described but no command takes it\n";
            ok = false;
        }
    return ok;
}

bool Write(const std::string& path, const std::string& text) {
    // Binary mode keeps line ends as they are on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing comes before the test because buffered text may only reach the disk now. A failed
    // open, write or close all leave the stream in a failed state, so one test covers them.
    out.close();
    if (!out) std::cerr << "quorl-man: cannot write " << path << '\n';
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: quorl-man OUT_FOLDER VERSION DATE\n";
        return 2;
    }
    // Checked before anything is written, so tables that disagree leave the output folder
    // untouched.
    if (!TablesAgree()) return 1;
    const std::string dir = argv[1];
    // The && stops at the first file that fails, and files written before it stay. The folder must
    // already exist, because opening a file does not create it.
    return Write(dir + "/quorl.6", GamePage(argv[2], argv[3])) &&
                   Write(dir + "/quorl-tool.6", ToolPage(argv[2], argv[3])) &&
                   Write(dir + "/quorl-tool.bash", Completion())
               ? 0
               : 1;
}
