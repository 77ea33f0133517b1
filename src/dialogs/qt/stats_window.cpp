/*
 * Builds a modal dialog that shows a statistics book as a few caption lines above a table with one
 * row per best-time record. The constructor makes the widgets and sets what does not depend on the
 * data, with stand-by captions that Fill replaces. Fill puts in the translated texts and the rows,
 * then works out the window's size from the filled table. ShowStatistics keeps the order the code
 * needs: construct, Fill, then exec.
 */
#include "dialogs/qt/stats_window.h"

#include "game/shape_styles.h"
#include "stats/stats_text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quorl {

TF_Stats::TF_Stats(QWidget* parent) : QDialog(parent) {
    setObjectName("TF_Stats");
    setWindowTitle("Statistics");
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        // Left to itself a QLabel guesses the format, and a text that looks like markup would be
        // drawn as rich text.
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    L_Started = label("L_Started");
    L_SolvedNum = label("L_SolvedNum");
    L_BestTimes = label("L_BestTimes");
    LV_Best = new QTableWidget(this);
    LV_Best->setObjectName("LV_Best");
    LV_Best->setColumnCount(7);
    LV_Best->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_Best->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_Best->verticalHeader()->hide();
    // Spare width belongs to column 0, which Fill stretches, so the last column must not claim it.
    LV_Best->horizontalHeader()->setStretchLastSection(false);
    LV_Best->setWordWrap(false);
    B_Ok = new QPushButton("OK", this);
    B_Ok->setObjectName("B_Ok");
    B_Ok->setDefault(true);
    connect(B_Ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(B_Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(L_Started);
    layout->addWidget(L_SolvedNum);
    layout->addSpacing(6);
    layout->addWidget(L_BestTimes);
    layout->addWidget(LV_Best, 1);
    layout->addLayout(buttons);
}

void TF_Stats::Fill(const TStatsBook& book, const TDialogTexts& t) {
    auto text = [&t](const char* group, std::string_view key) {
        return QString::fromStdString(t.Text(group, key));
    };
    // For example 3000000000 is brought down to 2147483647 before the cast, which would otherwise
    // turn it into another number.
    auto count = [&t](const char* key, int64_t n) {
        // Counts beyond what the formatter takes show as the largest it takes.
        return QString::fromStdString(
            t.FormatInt("Info", key, static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX))));
    };
    setWindowTitle(text("Info", "Stats_FormCaption"));
    L_Started->setText(count("Stats_Started", book.Started()));
    L_SolvedNum->setText(count("Stats_Solved", book.Solved()));
    L_BestTimes->setText(text("Info", book.best.empty() ? "Stats_NoGames" : "Stats_BestTimes"));
    B_Ok->setText(text("All", "B_Ok"));
    LV_Best->setHorizontalHeaderLabels(
        {text("Info", "Stats_ColJigsaw"), text("Info", "Stats_ColPieces"),
         text("Info", "Stats_ColShape"), text("Info", "Stats_ColRotation"),
         text("Info", "Stats_ColStarted"), text("Info", "Stats_ColSolved"),
         text("Info", "Stats_ColBest")});
    // Rows must exist before setItem can place cells in them.
    LV_Best->setRowCount(static_cast<int>(book.best.size()));
    int row = 0;
    for (const auto& [key, r] : book.best) {
        // The style is looked up only for a number known to be one; others show as the bare
        // number.
        const QString shape = IsShapeStyle(key.shape)
                                  ? text("Load/Save Form", ShapeStyleOf(key.shape).textKey)
                                  : QString::number(key.shape);
        // The order here must match the header labels above and the column count set in the
        // constructor.
        const QStringList cells{
            QString::fromUtf8(key.jigsaw.data(), static_cast<qsizetype>(key.jigsaw.size())),
            QString::number(key.pieces),
            shape,
            key.rotation ? QString::fromUtf8("\u2713") : QString(),
            QString::number(r.started),
            QString::number(r.solved),
            QString::fromStdString(FormatPlayTime(r.bestMs))};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Jigsaw and shape, columns 0 and 2, hold words and keep the default alignment.
            if (c != 0 && c != 2) item->setTextAlignment(Qt::AlignCenter);
            LV_Best->setItem(row, c, item);
        }
        ++row;
    }
    // Every column as wide as its texts; the jigsaw's name takes what room is left.
    QHeaderView* header = LV_Best->horizontalHeader();
    // Takes column 0 out of the Stretch mode an earlier Fill left it in, so the widths added up
    // below come from the contents.
    header->setSectionResizeMode(QHeaderView::Interactive);
    LV_Best->resizeColumnsToContents();
    int w = 2 * LV_Best->frameWidth() + LV_Best->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < LV_Best->columnCount(); ++c)
        w += LV_Best->columnWidth(c);
    // Stretching comes after the sum: it fits column 0 to the present window, and w would then
    // measure the old size.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    const QMargins m = layout()->contentsMargins();
    const QRect screen =
        this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // With rows 30 pixels high, 10 records ask for 170 + 300 = 470 and get it; 3 records ask for
    // 260 and are raised to 280. On the 1024 by 768 fallback the limits are 921 wide and 614 high.
    resize(std::clamp(w + m.left() + m.right(), 420, screen.width() * 9 / 10),
           std::clamp(170 + LV_Best->verticalHeader()->defaultSectionSize() * row, 280,
                      screen.height() * 8 / 10));
}

void ShowStatistics(const TStatsBook& book, const TDialogTexts& texts, QWidget* parent) {
    TF_Stats dialog(parent);
    dialog.Fill(book, texts);
    dialog.exec();
}

} // namespace quorl
