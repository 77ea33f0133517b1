// The statistics window: games started and solved, and the best times by jigsaw and size.
#pragma once

#include "dialogs/dialog_texts.h"
#include "stats/stats_book.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace quorl {

class TF_Stats : public QDialog {
    Q_OBJECT
public:
    explicit TF_Stats(QWidget* parent = nullptr);
    // The captions of the language in force and the records to show.
    void Fill(const TStatsBook& book, const TDialogTexts& texts);

    QLabel *L_Started, *L_SolvedNum, *L_BestTimes;
    QTableWidget* LV_Best;
    QPushButton* B_Ok;
};

// Fills the window and shows it modally.
void ShowStatistics(const TStatsBook& book, const TDialogTexts& texts, QWidget* parent);

} // namespace quorl
