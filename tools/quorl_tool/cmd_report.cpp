// quorl-tool report [--out FILE]: the system report of this machine with the default settings
// and no game, for a support request from a machine without a desktop. Without --out the lines
// go to stdout with plain line ends; with it the file is written as the game writes it.
#include "commands.h"
#include "console_ui.h"
#include "dialogs/linux_system_values.h"
#include "dialogs/report.h"
#include "dialogs/version.h"
#include "help_text.h"

#include <clocale>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

namespace quorl::tool {
namespace {

class StderrUi : public ConsoleUi {
public:
    StderrUi() : ConsoleUi(TMsgAnswer::Ok, "quorl-tool report: ") {}
};

std::string Now() {
    std::setlocale(LC_TIME, ""); // the user's date and time formats
    const std::time_t t = std::time(nullptr);
    char buf[64] = {};
    std::strftime(buf, sizeof buf, "%x %X", std::localtime(&t));
    return buf;
}

} // namespace

int CmdReport(std::span<const std::string_view> args) {
    std::string out;
    if (args.size() == 2 && args[0] == "--out")
        out = std::string(args[1]);
    else if (!args.empty()) {
        std::cerr << CommandUsage("report");
        return 2;
    }
    std::error_code ec;
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    const std::string program = std::filesystem::path(exe).parent_path().string();

    TReportInput in;
    in.dateText = Now();
    in.versionText = QUORL_VERSION_TEXT;
    in.releaseDateText = QUORL_RELEASE_DATE_TEXT;
    in.exePath = exe;
    in.system = ReadLinuxSystemValues({"", program, ""});
    if (out.empty()) {
        for (const std::string& line : BuildReportLines(in))
            std::cout << line << '\n';
        return 0;
    }
    TReportJob job;
    job.path = out;
    job.gather = [&in] { return in; };
    StderrUi ui;
    return CreateReport(job, ui) ? 0 : 1;
}

} // namespace quorl::tool
