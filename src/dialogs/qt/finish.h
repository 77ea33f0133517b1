// The dialog shown when a puzzle is finished: congratulations and the offer to save the
// finished picture.
#pragma once

#include "dialogs/dialog_texts.h"
#include "stats/game_records.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace quorl {

class TF_Finish : public QDialog {
    Q_OBJECT
public:
    explicit TF_Finish(QWidget* parent = nullptr);
    // Takes the texts of the language in force; without one the designed English texts stay.
    void ApplyTexts(const TDialogTexts& texts);
    // The game's time and the best one before it (the labels stay hidden without a time).
    void SetTimes(const TFinishTimes& times, const TDialogTexts& texts);

    QLabel *L_Congratulations, *L_Solved, *L_Time, *L_BestTime, *L_AskForSave;
    QPushButton *B_Save, *B_Cancel;
};

// Shows the dialog modally: true when the player chose to save the picture.
bool AskSaveFinished(const TDialogTexts& texts, QWidget* parent, const TFinishTimes& times = {});

} // namespace quorl
