// quorl-tool download --source URL [--ca CERT.pem] [--mode new|all|NAME] [--dest FOLDER]
// [--list JIGLIST.txt]: the game's catalogue, transfer and installation, without a window.
#include "args.h"
#include "base/text_and_files.h"
#include "commands.h"
#include "download/core/catalogue.h"
#include "download/core/download_list.h"
#include "download/download_run.h"
#include "game/player_ui.h"
#include "raster/image_io.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <iostream>

namespace quorl::tool {

namespace {

// Messages go to stderr; the question for another source is answered No (the tool was given
// the one source it may use).
class ConsoleUi : public IPlayerUi {
public:
    TMsgAnswer MessageBox(const TUiText& t, TMsgIcon, TMsgButtons buttons) override {
        std::cerr << "quorl-tool download: " << t.key;
        for (const std::string& a : t.args)
            std::cerr << ' ' << a;
        std::cerr << '\n';
        return buttons == TMsgButtons::YesNo ? TMsgAnswer::No : TMsgAnswer::Ok;
    }
    void PlainMessage(std::string_view text) override {
        std::cerr << "quorl-tool download: " << text << '\n';
    }
    void ShowProgress(const TUiText&, int) override {}
    void StepProgress(int) override {}
    void HideProgress() override {}
    void PlaySound(std::string_view) override {}
};

} // namespace

int CmdDownload(std::span<const std::string_view> args) {
    const auto usage = [] {
        std::cerr << "usage: quorl-tool download --source URL [--ca CERT.pem] "
                     "[--mode new|all|NAME] [--dest FOLDER] [--list JIGLIST.txt]\n"
                     "  URL: the catalogue folder (http or https), --list: the jigsaws to "
                     "offer (default: the installed game's list)\n";
        return 2;
    };
    std::string source, ca, mode = "new", dest = ".", listPath;
    for (size_t i = 0; i < args.size(); ++i) {
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = std::string(args[++i]);
            return true;
        };
        const std::string_view a = args[i];
        if (!((a == "--source" && value(source)) || (a == "--ca" && value(ca)) ||
              (a == "--mode" && value(mode)) || (a == "--dest" && value(dest)) ||
              (a == "--list" && value(listPath))))
            return usage();
    }
    TDownloadOptions options;
    if (source.empty() || !OptionsFromAddress(source, options)) return usage();

    int argc = 1;
    char name[] = "quorl-tool";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    if (listPath.empty())
        listPath = QCoreApplication::applicationDirPath().toStdString() +
                   "/../share/quorl/thumb/jiglist.txt";
    std::vector<uint8_t> listBytes;
    std::string error;
    if (!Succeeded(ReadFileBytes(listPath, listBytes), error)) {
        std::cerr << "quorl-tool download: " << error << '\n';
        return 1;
    }
    const TJigList list = ParseJigList(
        std::string_view(reinterpret_cast<const char*>(listBytes.data()), listBytes.size()));
    std::vector<TDownloadEntry> entries = BuildDownloadList(list, "", dest);

    TRunPlan plan;
    if (mode == "new" || mode == "all") {
        plan = PlanRun(mode == "new" ? TDownloadMode::New : TDownloadMode::All, entries, -1);
    } else {
        const auto it = std::find_if(entries.begin(), entries.end(),
                                     [&](const TDownloadEntry& e) { return e.name == mode; });
        if (it == entries.end()) {
            std::cerr << "quorl-tool download: '" << mode << "' is not in " << listPath << '\n';
            return 1;
        }
        plan = PlanRun(TDownloadMode::Selected, entries, int(it - entries.begin()));
    }
    if (!plan.warningKey.empty()) {
        std::cout << (plan.warningKey == "MS_NoNewJigs" ? "nothing new to download\n"
                                                        : "nothing to download\n");
        return 0;
    }

    TTransferSetup transfer;
    if (!ca.empty()) {
        transfer.caCertificates = QSslCertificate::fromPath(QString::fromStdString(ca));
        if (transfer.caCertificates.isEmpty()) {
            std::cerr << "quorl-tool download: no certificate in " << ca << '\n';
            return 1;
        }
    }
    QTemporaryDir transit; // private (0700), removed at the end
    if (!transit.isValid() || !QDir().mkpath(QString::fromStdString(dest))) {
        std::cerr << "quorl-tool download: cannot prepare the folders\n";
        return 1;
    }
    ConsoleUi ui;
    TDownloadRun run(ui, options);
    TRunSetup setup;
    setup.jigsawFolder = dest;
    setup.tempFolder = transit.path();
    setup.transfer = transfer;
    run.SetUp(setup);
    int installed = 0, failed = 0;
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
    if (run.Busy()) app.exec();
    const int skipped = int(plan.indices.size()) - installed - failed;
    std::cout << installed << " installed, " << failed << " failed";
    if (skipped > 0) std::cout << ", " << skipped << " not tried";
    std::cout << '\n';
    return installed > 0 && failed == 0 && skipped == 0 ? 0 : 1;
}

} // namespace quorl::tool
