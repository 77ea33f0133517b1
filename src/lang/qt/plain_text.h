// Showing outside text (language files, file names, a jigsaw's info, a catalogue) where Qt would
// otherwise guess at markup: a label, tooltip or message box in Qt's automatic mode reads a text
// that looks like HTML as HTML, and `<img src=...>` in it makes Qt read that file. These show
// such texts exactly as written.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace quorl {

// A tooltip always takes a text that looks like markup as markup: such a text becomes our own
// markup with the outside text escaped, lines kept; any other text stays as it is.
QString PlainToolTip(const QString& text);

// A message box with the text shown as plain text; returns the button pressed. `defaultButton`
// NoButton leaves Qt's choice.
QMessageBox::StandardButton
PlainMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// A line (or, with `multiLine`, a text) asked for with a plain-text prompt; `ok` tells whether
// it was confirmed.
QString AskPlainText(QWidget* parent, const QString& title, const QString& prompt,
                     const QString& text, bool& ok, bool multiLine = false);

// Qt's own file dialog rather than the desktop's, so its texts follow the game's language (see
// TQtTexts). Returns the chosen file, empty on Cancel.
enum class TFileAsk : uint8_t { Open, Save };
QString AskFileName(QWidget* parent, TFileAsk mode, const QString& title, const QString& start,
                    const QString& filter);

} // namespace quorl
