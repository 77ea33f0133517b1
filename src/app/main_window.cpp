#include "app/main_window.h"

#include "app/play_field.h"
#include "app/qt_player_ui.h"
#include "cut/tab_sheet.h"
#include "dialogs/about.h"
#include "dialogs/credits.h"
#include "dialogs/help.h"
#include "dialogs/quick_help.h"
#include "dialogs/report_command.h"
#include "figures/figures.h"

#include <QApplication>
#include <QMenuBar>

namespace quorl {

TF_Main::TF_Main(const TPlatformFolders& folders, QWidget* parent) : QMainWindow(parent) {
    InitFileNames(fileNames_, folders);
    setWindowTitle(QString::fromUtf8(PRODUCT_TITLE.data(), PRODUCT_TITLE.size()));
    setObjectName("TF_Main");
    field_ = new PlayField(this);
    field_->setObjectName("P_Field");
    setCentralWidget(field_);

    QMenu* game = menuBar()->addMenu(tr("&Game"));
    QAction* quit = game->addAction(tr("E&xit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    ui_ = std::make_unique<QtPlayerUi>(this, QString::fromStdString(fileNames_.sProgramDir));

    // Help, the report and the small windows (default settings and texts until those exist).
    SetHelpLanguage(fileNames_.sLanguageDir, "english");
    const TDialogArt art = LoadDialogArt(fileNames_.sProgramDir);
    quickHelp_ = new TF_Help(this, art);
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(tr("&Contents"), this, [] { ShowHelpPage("cont-zub.htm"); })
        ->setShortcut(Qt::Key_F1);
    help->addAction(tr("&Quick Help"), quickHelp_, &QWidget::show);
    help->addAction(tr("Create &Report"), this,
                    [this] { CreateReportCommand(game_, {}, fileNames_, *ui_); });
    help->addAction(tr("C&redits"), this, [this] { ShowCredits({}, this); });
    help->addAction(tr("&About"), this, [this, about = art.about] { ShowAbout({}, this, about); });
    resize(1280, 800);

    std::string error;
    if (!LoadTabSheet(fileNames_.sProgramDir, &error))
        ui_->PlainMessage("The game's data is incomplete (" + error + "); please reinstall.");
}

TF_Main::~TF_Main() {
    DoneFileNames(fileNames_);
}

IPlayerUi& TF_Main::Ui() {
    return *ui_;
}

} // namespace quorl
