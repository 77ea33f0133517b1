// quorl-tool download --source URL [--ca CERT.pem] [--mode new|all|NAME] [--dest FOLDER]
// [--list JIGLIST.txt] [--timeout SECONDS]: the game's catalogue, transfer and installation,
// without a window.
#include "args.h"
#include "base/text_and_files.h"
#include "commands.h"
#include "console_ui.h"
#include "download/catalogue.h"
#include "download/download_list.h"
#include "download/net/download_run.h"
#include "game/file_names.h"
#include "help_text.h"
#include "lang/lang.h"
#include "raster/image_io.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <iostream>

namespace quorl::tool {

namespace {

// Messages go to stderr in the game's English texts; the question for another source is
// answered No (the tool was given the one source it may use).
class DownloadConsoleUi : public ConsoleUi {
public:
    DownloadConsoleUi() : ConsoleUi(TMsgAnswer::Ok, "quorl-tool download: ") {
        std::string error;
        // Missing texts are only reported and the tool carries on; MessageBox below then prints
        // the values of a message in place of its wording.
        if (!Succeeded(texts_.LoadFile(RunningProgramFolder() + "/language/english.lng"), error))
            std::cerr << "quorl-tool download: no English texts (" << error << ")\n";
    }
    TMsgAnswer MessageBox(const TUiText& t, TMsgIcon, TMsgButtons buttons) override {
        std::cerr << Prefix() << texts_.TextOf(t, true);
        // Lookup hands back the key itself when it has no text. The arguments would then be lost
        // with the missing sentence, so they are printed after it.
        if (texts_.Lookup(std::string_view(t.group), t.key) == t.key) // no text: show the values
            for (const std::string& a : t.args)
                std::cerr << ' ' << a;
        const bool question = buttons == TMsgButtons::YesNo;
        std::cerr << (question ? " No.\n" : "\n");
        return question ? TMsgAnswer::No : TMsgAnswer::Ok;
    }
    std::string LookUp(const TUiText& t) override { return texts_.TextOf(t, true); }

private:
    TLangTexts texts_;
};

} // namespace

// Works in stages: arguments, catalogue, plan, folders, then the transfer on Qt's event loop.
// Returns 2 for bad arguments, 1 when something failed or was not tried, and 0 when all that was
// planned got installed or there was nothing to do.
int CmdDownload(std::span<const std::string_view> args) {
    const auto usage = [] {
        std::cerr << CommandUsage("download");
        return 2;
    };
    std::string source, ca, mode = "new", dest = ".", listPath, timeout;
    for (size_t i = 0; i < args.size(); ++i) {
        // Takes the word after the option and moves i past it. It fails when the option stands
        // last, which ends in the usage text.
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = std::string(args[++i]);
            return true;
        };
        const std::string_view a = args[i];
        // The && calls value only for the option that matched, so no other comparison can consume
        // a word. An option given twice keeps its last value.
        if (!((a == "--source" && value(source)) || (a == "--ca" && value(ca)) ||
              (a == "--mode" && value(mode)) || (a == "--dest" && value(dest)) ||
              (a == "--list" && value(listPath)) || (a == "--timeout" && value(timeout))))
            return usage();
    }
    TTransferSetup transfer;
    if (!timeout.empty()) {
        const auto seconds = ParseInt<int32_t>(timeout);
        // At most one day: 24 * 3600 * 1000 is 86,400,000 milliseconds, which fits in 32 bits.
        if (!seconds || *seconds < 1 || *seconds > 24 * 3600) return usage();
        transfer.deadlineMs = *seconds * 1000;
    }
    TDownloadOptions options;
    if (source.empty() || !OptionsFromAddress(source, options)) return usage();

    int argc = 1;
    // QCoreApplication keeps references to argc and argv, so these are locals that outlive it, and
    // the name is a writable array because argv holds char*.
    char name[] = "quorl-tool";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    if (listPath.empty()) listPath = RunningProgramFolder() + "/thumb/jiglist.txt";
    TResultOf<std::vector<uint8_t>> read = ReadFileBytes(listPath);
    if (!read) {
        std::cerr << "quorl-tool download: " << read.message << '\n';
        return 1;
    }
    // Moved into a named variable so that the view given to ParseJigList points at bytes that stay
    // alive.
    const std::vector<uint8_t> listBytes = std::move(*read);
    const TJigList list = ParseJigList(
        std::string_view(reinterpret_cast<const char*>(listBytes.data()), listBytes.size()));
    // The jigsaws the game ships are never downloaded over (the game copies them back itself).
    const std::vector<std::string> shipped =
        LoadTextLines(RunningProgramFolder() + "/jigsaws/distjiglist.txt");
    // The plan and the entryDone signal refer to entries by their index in this vector, so its
    // order must not change from here on.
    std::vector<TDownloadEntry> entries = BuildDownloadList(list, "", dest, shipped);
    DownloadConsoleUi ui;
    int installed = 0, failed = 0;
    // A batch counts the list's refused names among its failures; they are never fetched.
    if (mode == "new" || mode == "all")
        for (const TJigListLine& line : list.refused) {
            ++failed;
            std::cout << "failed " << line.name << ": "
                      << ui.LookUp({"Download", "MS_NameRefused", {}}) << '\n';
        }

    TRunPlan plan;
    if (mode == "new" || mode == "all") {
        plan = PlanRun(mode == "new" ? TDownloadMode::New : TDownloadMode::All, entries, -1);
    } else {
        // Any other mode is the exact name of one jigsaw. The words new and all are taken as modes
        // first, so they cannot pick an entry.
        const auto it = std::find_if(entries.begin(), entries.end(),
                                     [&](const TDownloadEntry& e) { return e.name == mode; });
        if (it == entries.end()) {
            std::cerr << "quorl-tool download: '" << mode << "' is not in " << listPath << '\n';
            return 1;
        }
        plan = PlanRun(TDownloadMode::Selected, entries, int(it - entries.begin()));
    }
    // Has to come before the next test, which returns 0. With two refused names and nothing else
    // to fetch, this prints "0 installed, 2 failed" and returns 1.
    if (!plan.warningKey.empty() && failed > 0) {
        std::cout << "0 installed, " << failed << " failed\n";
        return 1;
    }
    if (!plan.warningKey.empty()) {
        if (plan.warningKey == "MS_ShippedJigsaw")
            std::cout << mode << ": " << ui.LookUp({"Download", plan.warningKey, {}}) << '\n';
        else
            std::cout << (plan.warningKey == "MS_NoNewJigs" ? "nothing new to download\n"
                                                            : "nothing to download\n");
        return 0;
    }

    if (!ca.empty()) {
        // Must be filled in before transfer is copied into the setup below. An empty list means
        // that the path gave no readable certificate.
        transfer.caCertificates = QSslCertificate::fromPath(QString::fromStdString(ca));
        if (transfer.caCertificates.isEmpty()) {
            std::cerr << "quorl-tool download: no certificate in " << ca << '\n';
            return 1;
        }
    }
    // Private (0700), removed at the end; named after this process, so that a game starting
    // later can tell it from one a killed tool left behind.
    QTemporaryDir transit(QDir::tempPath() + "/quorl-tool-" +
                          QString::number(QCoreApplication::applicationPid()) + "-XXXXXX");
    // mkpath creates missing parent folders as well and also succeeds when the folder is already
    // there.
    if (!transit.isValid() || !QDir().mkpath(QString::fromStdString(dest))) {
        std::cerr << "quorl-tool download: cannot prepare the folders\n";
        return 1;
    }
    // Declared after transit, so it is destroyed first and the temporary folder outlasts the run
    // that uses it.
    TDownloadRun run(ui, options);
    TRunSetup setup;
    setup.jigsawFolder = dest;
    setup.tempFolder = transit.path();
    setup.transfer = transfer;
    run.SetUp(setup);
    // Remembers the failures counted before the run, so that the sum at the end can tell them from
    // failed transfers.
    const int refused = failed;
    // Connected before Start, so that no entry finishing early is missed. The lambda changes the
    // counters by reference.
    QObject::connect(&run, &TDownloadRun::entryDone, [&](int index, bool ok, const QString& why) {
        const std::string& n = entries[size_t(index)].name;
        if (ok) {
            ++installed;
            std::cout << "installed " << n << '\n';
        } else {
            ++failed;
            std::cout << "failed " << n << ": " << why.toStdString() << '\n';
        }
    });
    QObject::connect(&run, &TDownloadRun::finished, &app, [&] { app.quit(); });
    run.Start(entries, plan);
    // A run may already be over when Start returns. Its quit would then have come before the loop
    // existed, and exec would wait for ever, hence the Busy test.
    if (run.Busy()) app.exec();
    // Refused names are not in the plan, so they are taken out of failed first. With 5 planned, 3
    // installed and 2 failed, 1 of them refused, 5 - 3 - (2 - 1) leaves 1 not tried.
    const int skipped = int(plan.indices.size()) - installed - (failed - refused);
    std::cout << installed << " installed, " << failed << " failed";
    if (skipped > 0) std::cout << ", " << skipped << " not tried";
    std::cout << '\n';
    return installed > 0 && failed == 0 && skipped == 0 ? 0 : 1;
}

} // namespace quorl::tool
