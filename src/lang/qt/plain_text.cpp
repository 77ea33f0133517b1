/*
 * Shows text from outside the program in tooltips, message boxes and input prompts without letting
 * Qt read it as markup, and asks for file names with Qt's own dialog. The functions keep no state
 * between calls. Apart from the tooltip helper, each one runs a modal dialog and returns only once
 * the user has answered.
 */
#include "lang/qt/plain_text.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QTextDocument>

namespace quorl {

QString PlainToolTip(const QString& text) {
    // Qt's tooltip makes the same guess: what it would not take for markup stays as it is.
    if (!Qt::mightBeRichText(text)) return text;
    // Escaping turns "<b>" into "&lt;b&gt;", so the tag is shown as typed; the pre style keeps
    // line breaks and runs of spaces, which markup would otherwise fold together.
    return "<span style=\"white-space:pre\">" + text.toHtmlEscaped() + "</span>";
}

QMessageBox::StandardButton PlainMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                            const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton) {
    // The box starts with an empty text, so the outside text arrives only after the format is set
    // to plain.
    QMessageBox box(icon, title, QString(), buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString AskPlainText(QWidget* parent, const QString& title, const QString& prompt,
                     const QString& text, bool& ok, bool multiLine) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setOption(QInputDialog::UsePlainTextEditForTextInput, multiLine);
    // The prompt's label is made by the first setLabelText; it turns plain before it gets the
    // prompt.
    dialog.setLabelText(QString());
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    dialog.setLabelText(prompt);
    dialog.setTextValue(text);
    ok = dialog.exec() == QDialog::Accepted;
    // A cancelled dialog and a confirmed empty text both give an empty string; only `ok` tells
    // them apart.
    return ok ? dialog.textValue() : QString();
}

QString AskFileName(QWidget* parent, TFileAsk mode, const QString& title, const QString& start,
                    const QString& filter) {
    const QFileDialog::Options options = QFileDialog::DontUseNativeDialog;
    return mode == TFileAsk::Save
               ? QFileDialog::getSaveFileName(parent, title, start, filter, nullptr, options)
               : QFileDialog::getOpenFileName(parent, title, start, filter, nullptr, options);
}

} // namespace quorl
