#include "app/main_window.h"

#include "app/play_field.h"
#include "app/qt_player_ui.h"
#include "cut/tab_sheet.h"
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
