/*
 * Shows a list of names under a line of thanks, with an OK button that closes the dialog.
 * ShowCredits reads the list from the resource built into the program, fills the dialog with it,
 * puts the translated texts over the English ones and runs it modally.
 */
#include "dialogs/qt/credits.h"

#include "dialogs/credits_list.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorl {

TF_Credits::TF_Credits(const std::vector<std::string>& names, QWidget* parent) : QDialog(parent) {
    setObjectName("TF_Credits");
    setWindowTitle("Credits");
    L_Thanks = new QLabel("Many thanks to:", this);
    L_Thanks->setObjectName("L_Thanks");
    L_Thanks->setTextFormat(Qt::PlainText);
    L_Thanks->setAlignment(Qt::AlignHCenter);
    L_Thanks->setWordWrap(true);

    M_Names = new QListWidget(this);
    M_Names->setObjectName("M_Names");
    M_Names->setSelectionMode(QAbstractItemView::NoSelection);
    M_Names->setFocusPolicy(Qt::NoFocus);
    // Giving the list widget as the item's parent appends the item and hands over its ownership.
    for (const std::string& n : names) {
        auto* item = new QListWidgetItem(QString::fromStdString(n), M_Names);
        item->setTextAlignment(Qt::AlignHCenter);
        item->setFlags(Qt::ItemIsEnabled);
    }
    // Section headings (the line after an empty one, and the first) in bold.
    for (int i = 0; i < M_Names->count(); ++i) {
        // Looks back one row, so all rows must be in place first: for "A", "b", "", "C" the rows 0
        // and 3 turn bold.
        if (i == 0 || M_Names->item(i - 1)->text().isEmpty()) {
            QFont f = M_Names->item(i)->font();
            f.setBold(true);
            M_Names->item(i)->setFont(f);
        }
    }

    B_Ok = new QPushButton("OK", this);
    B_Ok->setObjectName("B_Ok");
    B_Ok->setDefault(true);
    connect(B_Ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(L_Thanks);
    layout->addWidget(M_Names);
    layout->addWidget(B_Ok, 0, Qt::AlignHCenter);
    resize(420, 420);
}

void TF_Credits::ApplyTexts(const TDialogTexts& t) {
    if (!t.lookup) return;
    B_Ok->setText(QString::fromStdString(t.Text("All", "B_Ok")));
    setWindowTitle(QString::fromStdString(t.Text("Credits", "FormCaption")));
    L_Thanks->setText(QString::fromStdString(t.Text("Credits", "L_Thanks")));
}

void TF_Credits::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The list takes no focus, so the button gets it at each showing and the keyboard can close
    // the dialog at once.
    B_Ok->setFocus();
}

std::vector<std::string> BuiltInCreditsList() {
    QFile file(":/quorl/CREDITS.md");
    // A resource that cannot be opened gives an empty list; the dialog still opens, just without
    // names.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray text = file.readAll();
    // The view points into the byte array, which therefore has to outlive this call.
    return CreditsListOf(std::string_view(text.constData(), static_cast<size_t>(text.size())));
}

void ShowCredits(const TDialogTexts& texts, QWidget* parent) {
    TF_Credits dialog(BuiltInCreditsList(), parent);
    dialog.ApplyTexts(texts);
    dialog.exec();
}

} // namespace quorl
