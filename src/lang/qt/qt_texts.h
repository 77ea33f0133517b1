// Qt's own texts in the game's language: the standard buttons of message boxes and dialogs
// (OK, Cancel, Yes, No, ...), Qt's file dialog and the edit menu of text boxes. They come from
// the language file in force, group All; a key the file lacks leaves Qt's English text.
#pragma once

#include "lang/lang.h"

#include <QTranslator>

namespace quorl {

class TQtTexts : public QTranslator {
public:
    explicit TQtTexts(const TLangTexts& texts, QObject* parent = nullptr)
        : QTranslator(parent), texts_(texts) {}
    ~TQtTexts() override;

    // Installs the texts; called again after every language change, so every open window is
    // told (a language-change event) and shows Qt's parts in the new language.
    void Install();

    [[nodiscard]] bool isEmpty() const override { return false; }
    [[nodiscard]] QString translate(const char* context, const char* sourceText,
                                    const char* disambiguation, int n) const override;

private:
    const TLangTexts& texts_;
};

} // namespace quorl
