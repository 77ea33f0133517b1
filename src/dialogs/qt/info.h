// The image-info dialog: the picture, its description and how far the game has got.
#pragma once

#include "dialogs/dialog_texts.h"
#include "dialogs/info_labels.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quorl {

class TF_Info : public QDialog {
    Q_OBJECT
public:
    explicit TF_Info(QWidget* parent = nullptr);

    // Filled by the code that opens a jigsaw or a saved game.
    void SetThumb(const QImage& picture); // shown fitted and centred in 256 x 192
    void SetInfoText(const QString& text);
    // The captions of the language in force.
    void ApplyTexts(const TDialogTexts& texts);
    // The labels for the game on the table.
    void Fill(const TInfoLabels& labels);

    [[nodiscard]] QLabel* Label(const char* name) const;
    [[nodiscard]] QPlainTextEdit* InfoText() const { return M_Info; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* I_ShowThumb;
    QPlainTextEdit* M_Info;
    QLabel *L_JigCap, *L_Jig, *L_Jig1, *L_PieceNum, *l_UnsolvedNum, *L_SolvedPercent;
    QLabel *L_Shapes, *L_Borders, *L_Rotation;
    QPushButton* B_Ok;
};

// Image info: fills the labels from the game and shows the dialog modally.
void ShowImageInfo(TF_Info& dialog, const TInfoSource& game, const TDialogTexts& texts);

} // namespace quorl
