/*
 * Congratulates the player and asks whether to save the finished picture. The constructor builds
 * the dialog with English texts and hidden time labels; ApplyTexts then replaces the fixed texts,
 * and SetTimes fills and shows the time labels. The two buttons end the dialog as accepted or
 * rejected, which AskSaveFinished turns into its yes or no.
 */
#include "dialogs/qt/finish.h"

#include "dialogs/qt/title_bar.h"
#include "lang/text_format.h"
#include "stats/stats_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace quorl {
namespace {
// The least width of the dialog; a wider title bar raises it, so 400 from TitleBarWidth gives 400,
// while 200 still gives 340.
constexpr int kDesignedWidth = 340;
} // namespace

TF_Finish::TF_Finish(QWidget* parent) : QDialog(parent) {
    setObjectName("TF_Finish");
    setWindowTitle("Finish the puzzle");
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignHCenter);
        l->setWordWrap(true);
        return l;
    };
    L_Congratulations = label("L_Congratulations", "Congratulations!");
    QFont big = L_Congratulations->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    L_Congratulations->setFont(big);
    QPalette blue = L_Congratulations->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    L_Congratulations->setPalette(blue);
    L_Solved = label("L_Solved", "You've solved the puzzle.");
    L_Time = label("L_Time", "");
    L_BestTime = label("L_BestTime", "");
    // Hidden widgets take no room in the layout, so a dialog without times shows no gap here.
    L_Time->hide();
    L_BestTime->hide();
    L_AskForSave = label("L_AskForSave", "Would you like to save it as a Bitmap file?");

    B_Save = new QPushButton("Save", this);
    B_Save->setObjectName("B_Save");
    B_Save->setDefault(true);
    B_Cancel = new QPushButton("Cancel", this);
    B_Cancel->setObjectName("B_Cancel");
    connect(B_Save, &QPushButton::clicked, this, &QDialog::accept);
    connect(B_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(B_Save);
    buttons->addWidget(B_Cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 14);
    layout->setSpacing(10);
    layout->addWidget(L_Congratulations);
    layout->addWidget(L_Solved);
    layout->addWidget(L_Time);
    layout->addWidget(L_BestTime);
    layout->addWidget(L_AskForSave);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    setMinimumWidth(std::max(kDesignedWidth, TitleBarWidth(*this)));
}

// Leaves the two time labels alone, because their texts hold values that only SetTimes knows.
void TF_Finish::ApplyTexts(const TDialogTexts& t) {
    if (!t.lookup) return;
    auto text = [&t](const char* group, const char* key) {
        return QString::fromStdString(t.Text(group, key));
    };
    setWindowTitle(text("Finish", "FormCaption"));
    // Computed again after the new caption is set, since a translated caption can need more or
    // less room than the English one.
    setMinimumWidth(std::max(kDesignedWidth, TitleBarWidth(*this)));
    L_Congratulations->setText(text("Finish", "L_Congratulations"));
    L_Solved->setText(text("Finish", "L_Solved"));
    L_AskForSave->setText(text("Finish", "L_AskForSave"));
    B_Save->setText(text("Finish", "B_Save"));
    B_Cancel->setText(text("All", "B_Cancel"));
}

// A negative time means that there is none: both labels are hidden and their texts stay as they
// were. Zero counts as a time and is shown.
void TF_Finish::SetTimes(const TFinishTimes& times, const TDialogTexts& t) {
    L_Time->setVisible(times.ms >= 0);
    L_BestTime->setVisible(times.ms >= 0);
    if (times.ms < 0) return;
    auto withTime = [&t](const char* key, int64_t ms) {
        // The play time goes in as the only argument of the translated text, so the language
        // decides where in the sentence it stands.
        const std::array<std::string, 1> args{FormatPlayTime(ms)};
        return QString::fromStdString(FormatText(t.Text("Finish", key), args));
    };
    L_Time->setText(withTime("L_Time", times.ms));
    // A new best (the first solve of this jigsaw at this size is one) says so; else the best
    // time stands beside this one.
    L_BestTime->setText(times.newBest ? QString::fromStdString(t.Text("Finish", "L_NewBest"))
                                      : withTime("L_BestTime", times.previousBestMs));
}

// Only the Save button's accept gives true; Cancel, Escape and closing the window all count as no.
// The saving itself is left to the caller.
bool AskSaveFinished(const TDialogTexts& texts, QWidget* parent, const TFinishTimes& times) {
    TF_Finish dialog(parent);
    dialog.ApplyTexts(texts);
    dialog.SetTimes(times, texts);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace quorl
