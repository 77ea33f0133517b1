/*
 * Builds the image-info dialog and puts the picture, the description and the state of the game
 * into it. The constructor creates each widget with its designed English text. After that the
 * thumbnail, the description, the captions and the game's labels are each replaced by their own
 * method, and each keeps what it was last given. ShowImageInfo refreshes only the game's labels
 * before it runs the dialog, so the other parts must be set beforehand.
 */
#include "dialogs/qt/info.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorl {
namespace {

// The object name matters beyond styling: Label() finds a label by it. The parent owns the label.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* text = "") {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText); // names from files are never markup
    return l;
}

} // namespace

TF_Info::TF_Info(QWidget* parent) : QDialog(parent) {
    setObjectName("TF_Info");
    setWindowTitle("Info");
    I_ShowThumb = MakeLabel(this, "I_ShowThumb");
    I_ShowThumb->setFixedSize(256, 192);
    I_ShowThumb->setAlignment(Qt::AlignCenter);
    I_ShowThumb->setFrameShape(QFrame::StyledPanel);
    M_Info = new QPlainTextEdit(this);
    M_Info->setObjectName("M_Info");
    M_Info->setReadOnly(true);
    M_Info->setFixedHeight(96);
    // The filter sees the text box's keys before the box does; without it Enter and Escape would
    // go to the box first.
    M_Info->installEventFilter(this);

    L_JigCap = MakeLabel(this, "L_JigCap", "Jigsaw:");
    L_Jig = MakeLabel(this, "L_Jig");
    L_Jig1 = MakeLabel(this, "L_Jig1");
    L_PieceNum = MakeLabel(this, "L_PieceNum");
    l_UnsolvedNum = MakeLabel(this, "l_UnsolvedNum");
    L_SolvedPercent = MakeLabel(this, "L_SolvedPercent");
    L_Shapes = MakeLabel(this, "L_Shapes");
    L_Borders = MakeLabel(this, "L_Borders");
    L_Rotation = MakeLabel(this, "L_Rotation", "Rotation");
    QFont bold = L_Jig->font();
    bold.setBold(true);
    L_Jig->setFont(bold);

    B_Ok = new QPushButton("OK", this);
    B_Ok->setObjectName("B_Ok");
    B_Ok->setDefault(true);
    connect(B_Ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* panel = new QGridLayout;
    panel->addWidget(L_JigCap, 0, 0);
    panel->addWidget(L_Jig, 0, 1);
    panel->addWidget(L_Jig1, 1, 1);
    // Rows 0 and 1 hold the jigsaw caption and its two lines; the six labels fill rows 2 to 7
    // across both columns.
    int row = 2;
    for (QLabel* l : {L_PieceNum, l_UnsolvedNum, L_SolvedPercent, L_Shapes, L_Borders, L_Rotation})
        panel->addWidget(l, row++, 0, 1, 2);
    panel->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(I_ShowThumb, 0, Qt::AlignHCenter);
    layout->addWidget(M_Info);
    layout->addLayout(panel);
    layout->addWidget(B_Ok, 0, Qt::AlignHCenter);
    setMinimumWidth(300);
}

// The proportions are kept, so 800 x 300 becomes 256 x 96 and 1024 x 1024 becomes 192 x 192.
// Smaller pictures are enlarged. A null picture empties the label, so no earlier thumbnail
// remains.
void TF_Info::SetThumb(const QImage& picture) {
    if (picture.isNull()) {
        I_ShowThumb->clear();
        return;
    }
    I_ShowThumb->setPixmap(QPixmap::fromImage(
        picture.scaled(256, 192, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TF_Info::SetInfoText(const QString& text) {
    M_Info->setPlainText(text);
}

// Sets the fixed captions only. The labels with values keep their old wording until Fill runs with
// labels made from the new texts.
void TF_Info::ApplyTexts(const TDialogTexts& t) {
    if (!t.lookup) return; // no language in force: the designed texts stay
    B_Ok->setText(QString::fromStdString(t.Text("All", "B_Ok")));
    setWindowTitle(QString::fromStdString(t.Text("Info", "FormCaption")));
    L_Rotation->setText(QString::fromStdString(t.Text("Info", "L_Rotation")));
    L_JigCap->setText(QString::fromStdString(t.Text("Info", "L_JigCap")));
}

void TF_Info::Fill(const TInfoLabels& l) {
    L_PieceNum->setText(QString::fromStdString(l.L_PieceNum));
    l_UnsolvedNum->setText(QString::fromStdString(l.l_UnsolvedNum));
    L_SolvedPercent->setText(QString::fromStdString(l.L_SolvedPercent));
    L_Shapes->setText(QString::fromStdString(l.L_Shapes));
    L_Borders->setText(QString::fromStdString(l.L_Borders));
    L_Borders->setEnabled(l.L_BordersEnabled);
    // Rotation is shown by greying the caption; its words come from ApplyTexts.
    L_Rotation->setEnabled(l.L_RotationEnabled);
    L_Jig->setText(QString::fromStdString(l.L_Jig));
    L_Jig1->setText(QString::fromStdString(l.L_Jig1));
    L_Jig1->setVisible(l.L_Jig1Visible);
}

// Null when no label has this name, also for a widget of another type such as "M_Info".
QLabel* TF_Info::Label(const char* name) const {
    return findChild<QLabel*>(name);
}

bool TF_Info::eventFilter(QObject* watched, QEvent* event) {
    // Enter or Escape in the read-only text closes the dialog, as the OK button would.
    if (watched == M_Info && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ShowImageInfo(TF_Info& dialog, const TInfoSource& game, const TDialogTexts& texts) {
    dialog.Fill(InfoLabelsOf(game, texts));
    dialog.exec();
}

} // namespace quorl
