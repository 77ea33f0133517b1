// The credits dialog: the people whose pictures, sounds and other work the game uses.
#pragma once

#include "dialogs/dialog_texts.h"

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace quorl {

class TF_Credits : public QDialog {
    Q_OBJECT
public:
    explicit TF_Credits(const std::vector<std::string>& names, QWidget* parent = nullptr);
    void ApplyTexts(const TDialogTexts& texts);

    QLabel* L_Thanks;
    QListWidget* M_Names;
    QPushButton* B_Ok;

protected:
    void showEvent(QShowEvent* e) override;
};

// The list built into the program from the credits file.
std::vector<std::string> BuiltInCreditsList();
// Creates the dialog, shows it modally and releases it.
void ShowCredits(const TDialogTexts& texts, QWidget* parent);

} // namespace quorl
