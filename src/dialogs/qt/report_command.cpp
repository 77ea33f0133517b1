/*
 * Gathers the values of a problem report from the running program, the settings and the machine,
 * and hands them to CreateReport as a job. The job holds a path, a function that gathers the
 * values and a function that opens the finished file.
 */
#include "dialogs/qt/report_command.h"

#include "dialogs/linux_system_values.h"
#include "dialogs/version.h"
#include "game/file_names.h"
#include "game/game_state.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QUrl>

namespace quorl {
namespace {

std::string DateTimeText(const QDateTime& t) {
    const QLocale locale = QLocale::system();
    return (locale.toString(t.date(), QLocale::ShortFormat) + " " +
            locale.toString(t.time(), QLocale::LongFormat))
        .toStdString();
}

} // namespace

// fromLocalFile escapes the path; read as a plain URL, a "#" in a file name would cut it short.
TResult OpenWithDesktop(const std::string& path) {
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path))))
        return TResult::Success();
    return TResult::Failure({}); // the desktop gives no reason; the message names the report's path
}

TReportInput GatherReportInput(const TGameState& game, const TAppFlags& flags,
                               const TReportSettings& settings, const FILE_NAMES& names) {
    TReportInput in;
    in.dateText = DateTimeText(QDateTime::currentDateTime());
    in.versionText = QUORL_VERSION_TEXT;
    in.releaseDateText = QUORL_RELEASE_DATE_TEXT;
    const QString exe = QCoreApplication::applicationFilePath();
    in.exePath = exe.toStdString();
    const QFileInfo exeInfo(exe);
    // Without such a file the date keeps its default value.
    if (exeInfo.exists()) in.exeDate = DateTimeText(exeInfo.lastModified());
    if (flags.bGameLoaded) in.game = ReportGameOf(game, flags);
    in.settings = settings;

    // This assigns the whole of in.system, so it must come before the screen values below, which
    // it would otherwise overwrite.
    in.system = ReadLinuxSystemValues({"", names.sProgramDir, names.sPlayerJigDir});
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Physical pixels, as the display device counts them.
        const QSize size = screen->size() * screen->devicePixelRatio();
        // A 1920 x 1080 screen with a pixel ratio of 2 is reported as 3840 x 2160.
        in.system.ScreenW = size.width();
        in.system.ScreenH = size.height();
        in.system.BitsPerPixel = screen->depth();
        in.system.Planes = 1;
    }
    return in;
}

bool CreateReportCommand(const TGameState& game, const TAppFlags& flags,
                         const TReportSettings& settings, const FILE_NAMES& names, IPlayerUi& ui,
                         const TFileOpener& open) {
    TReportJob job;
    // The name is appended directly, so the documents folder must end with a separator.
    job.path = !names.sReportFile.empty() ? names.sReportFile
                                          : names.sDocumentsDir + std::string(REPORT_FILE_NAME);
    // Captures the parameters by reference, so it may be called only until this function returns.
    job.gather = [&] { return GatherReportInput(game, flags, settings, names); };
    job.open = open;
    return CreateReport(job, ui);
}

} // namespace quorl
