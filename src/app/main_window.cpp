#include "app/main_window.h"

#include "app/play_field.h"
#include "app/qt_player_ui.h"

#include <QApplication>
#include <QMenuBar>

namespace quorl {

TF_Main::TF_Main(QString programFolder, QWidget* parent)
    : QMainWindow(parent), programFolder_(std::move(programFolder)) {
    setWindowTitle(kProductTitle);
    setObjectName("TF_Main");
    field_ = new PlayField(this);
    field_->setObjectName("P_Field");
    setCentralWidget(field_);

    QMenu* game = menuBar()->addMenu(tr("&Game"));
    QAction* quit = game->addAction(tr("E&xit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    ui_ = std::make_unique<QtPlayerUi>(this, programFolder_);
    resize(1280, 800);
}

TF_Main::~TF_Main() = default;

IPlayerUi& TF_Main::Ui() {
    return *ui_;
}

} // namespace quorl
