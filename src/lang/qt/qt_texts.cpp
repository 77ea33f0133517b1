/*
 * Answers Qt's requests for its own interface texts from the game's language file. A fixed table
 * ties each Qt context and source text to a key of the group All; translate looks the pair up and
 * fetches the key's text at that moment, so nothing is cached here. The language texts are held by
 * reference and must outlive the translator. After their content changes, Install has to run again
 * for open windows to ask anew.
 */
#include "lang/qt/qt_texts.h"

#include <QCoreApplication>
#include <array>
#include <cstring>

namespace quorl {

namespace {

// One row of the table. Context and source together form the lookup key and must match Qt's
// strings exactly, including the "&" of a mnemonic: "&Open" and "Open" are different rows.
struct TQtText {
    const char* context;
    const char* source; // as Qt 6 writes it
    const char* key;    // in the group All
};

// Several rows may share a key, as both edit controls do for undo and copy. A source text missing
// here stays as Qt has it.
constexpr std::array kQtTexts{
    TQtText{"QPlatformTheme", "OK", "B_Ok"},
    TQtText{"QPlatformTheme", "Cancel", "B_Cancel"},
    TQtText{"QPlatformTheme", "Close", "B_Close"},
    TQtText{"QPlatformTheme", "Help", "B_Help"},
    TQtText{"QPlatformTheme", "&Yes", "B_Yes"},
    TQtText{"QPlatformTheme", "&No", "B_No"},
    TQtText{"QPlatformTheme", "Save", "B_SaveFile"},
    TQtText{"QPlatformTheme", "Open", "B_OpenFile"},
    TQtText{"QFileDialog", "&Open", "B_OpenFile"},
    TQtText{"QFileDialog", "&Save", "B_SaveFile"},
    TQtText{"QFileDialog", "Look in:", "FD_LookIn"},
    TQtText{"QFileDialog", "File &name:", "FD_FileName"},
    TQtText{"QFileDialog", "Files of type:", "FD_FileType"},
    TQtText{"QFileDialog", "Back", "FD_Back"},
    TQtText{"QFileDialog", "Forward", "FD_Forward"},
    TQtText{"QFileDialog", "Parent Directory", "FD_Parent"},
    TQtText{"QFileDialog", "Create New Folder", "FD_NewFolder"},
    TQtText{"QFileDialog", "&New Folder", "FD_NewFolder"},
    TQtText{"QFileDialog", "List View", "FD_ListView"},
    TQtText{"QFileDialog", "Detail View", "FD_DetailView"},
    TQtText{"QFileDialog", "All Files (*)", "FD_AllFiles"},
    TQtText{"QFileDialog", "&Rename", "FD_Rename"},
    TQtText{"QFileDialog", "&Delete", "FD_Delete"},
    TQtText{"QFileDialog", "Show &hidden files", "FD_ShowHidden"},
    TQtText{"QFileSystemModel", "Name", "FD_Name"},
    TQtText{"QFileSystemModel", "Size", "FD_Size"},
    TQtText{"QFileSystemModel", "Type", "FD_Type"},
    TQtText{"QFileSystemModel", "Date Modified", "FD_Date"},
    TQtText{"QFileSystemModel", "Computer", "FD_Computer"},
    TQtText{"QAbstractFileIconProvider", "Folder", "FD_Folder"},
    TQtText{"QAbstractFileIconProvider", "File", "FD_File"},
    TQtText{"QAbstractFileIconProvider", "%1 File", "FD_FileOfType"},
    // Key names, as in menus' shortcut columns and the toolbar's hints.
    TQtText{"QShortcut", "Ctrl", "K_Ctrl"},
    TQtText{"QShortcut", "Shift", "K_Shift"},
    TQtText{"QShortcut", "Alt", "K_Alt"},
    TQtText{"QShortcut", "Space", "K_Space"},
    TQtText{"QLineEdit", "&Undo", "ED_Undo"},
    TQtText{"QLineEdit", "&Redo", "ED_Redo"},
    TQtText{"QLineEdit", "Cu&t", "ED_Cut"},
    TQtText{"QLineEdit", "&Copy", "ED_Copy"},
    TQtText{"QLineEdit", "&Paste", "ED_Paste"},
    TQtText{"QLineEdit", "Delete", "ED_Delete"},
    TQtText{"QLineEdit", "Select All", "ED_SelectAll"},
    TQtText{"QWidgetTextControl", "&Undo", "ED_Undo"},
    TQtText{"QWidgetTextControl", "&Redo", "ED_Redo"},
    TQtText{"QWidgetTextControl", "Cu&t", "ED_Cut"},
    TQtText{"QWidgetTextControl", "&Copy", "ED_Copy"},
    TQtText{"QWidgetTextControl", "&Paste", "ED_Paste"},
    TQtText{"QWidgetTextControl", "Delete", "ED_Delete"},
    TQtText{"QWidgetTextControl", "Select All", "ED_SelectAll"},
};

} // namespace

// Qt holds a bare pointer to an installed translator, so it is taken out before the object and its
// reference to the texts are gone.
TQtTexts::~TQtTexts() {
    QCoreApplication::removeTranslator(this);
}

// Removing first keeps the translator from standing in Qt's list twice; installing it again is
// what sends the language-change event.
void TQtTexts::Install() {
    QCoreApplication::removeTranslator(this);
    QCoreApplication::installTranslator(this);
}

// Compares by content, since Qt passes its own string pointers. The disambiguation and the plural
// count are ignored, so one source text has one translation per context.
QString TQtTexts::translate(const char* context, const char* sourceText, const char*, int) const {
    if (context == nullptr || sourceText == nullptr) return {};
    for (const TQtText& t : kQtTexts) {
        if (std::strcmp(t.context, context) != 0 || std::strcmp(t.source, sourceText) != 0)
            continue;
        // A null string tells Qt that this translator has no answer; Qt then tries other installed
        // translators and finally shows the source text.
        if (!texts_.Has(LG_ALL, t.key)) return {};
        const std::string text = texts_.Lookup(LG_ALL, t.key);
        // The file's placeholder is the game's own "%s"; Qt fills "%1".
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
            .replace("%s", "%1");
    }
    return {};
}

} // namespace quorl
