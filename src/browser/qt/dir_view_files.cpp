// The open dialog's file actions: the pop-up menus, deleting, new jigsaws, Extra Jigsaws.
#include "base/text_and_files.h"
#include "browser/qt/dir_view.h"
#include "browser/qt/dir_view_parts.h"
#include "game/jigsaw_writer.h"
#include "raster/image_io.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>
#include <QValidator>
#include <filesystem>

namespace quorl {

namespace {

// Bytes of the title as the jigsaw file stores it: trimmed, UTF-8.
qsizetype StoredBytes(const QString& title) {
    // NewJigsaw trims the title before passing it on, so outer blanks are not counted here either.
    // The limit is in bytes, not letters: "é" takes two.
    return title.trimmed().toUtf8().size();
}

// Refuses every edit that would make the title longer than a jigsaw file stores, so the
// player learns the limit while typing rather than after the whole dialog.
class TTitleLimit : public QValidator {
public:
    using QValidator::QValidator;
    // Invalid makes the line edit drop the edit, while Intermediate would let the text grow past
    // the limit. An empty title is Acceptable here and is turned down later by
    // MakeJigsawFromPicture.
    State validate(QString& input, int&) const override {
        return StoredBytes(input) <= static_cast<qsizetype>(SHORT_TEXT_MAX) ? Acceptable : Invalid;
    }
};

// The longest start of `name` that fits, cut between characters.
QString FittingTitle(QString name) {
    // A character outside the basic plane is two UTF-16 units. Both go at once, since half a pair
    // is no valid text. The loop ends at the latest with the empty name, which has 0 bytes.
    while (StoredBytes(name) > static_cast<qsizetype>(SHORT_TEXT_MAX))
        name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
    return name;
}

} // namespace

// The menu is built anew at each showing, so its entries match the selection and the mode of that
// moment. List 0 holds the jigsaws, list 1 the saved games.
void TF_DirView::ShowMenu(int list, const QPoint& at) {
    QMenu* m = list == 0 ? pmJigs_ : pmGames_;
    m->clear();
    const bool sel = SelectedRow(list) >= 0;
    QAction* open = m->addAction(Tx(list == 0 ? "PMI_JigsOpen" : "PMI_GamesOpen"), this,
                                 [this, list] { ItemChosen(list, true); });
    open->setEnabled(sel);
    QAction* del = m->addAction(Tx(list == 0 ? "PMI_JigsDel" : "PMI_GamesDel"), this,
                                [this, list] { DeleteSelected(list); });
    del->setEnabled(sel);
    QAction* all = m->addAction(Tx(list == 0 ? "PMI_JigsDelAll" : "PMI_GamesDelAll"), this,
                                [this, list] { DeleteAllOf(list); });
    all->setEnabled(list == 0 || !Model(1)->files.empty());
    if (list == 0 && mode_ == MODE_OPEN) {
        m->addSeparator();
        m->addAction(Tx("PMI_JigsNew"), this, &TF_DirView::NewJigsaw);
    }
    // popup returns at once and the choice comes later, which is why the actions above capture
    // `list` by value.
    m->popup(at);
}

void TF_DirView::DeleteSelected(int list) {
    const int row = SelectedRow(list);
    if (row < 0) return;
    // A copy, because the message boxes below run their own event loops and the entry must outlast
    // whatever happens to the model's list meanwhile.
    const TListedFile f = Model(list)->files[static_cast<size_t>(row)];
    const QString caption = FromBytes(f.caption);
    if (list == 0 && IsShippedJigsaw(fn_, f.name)) {
        PlainMessageBox(this, QMessageBox::Warning, windowTitle(),
                        Tx("MS_CantDeleteFile").replace("%s", caption));
        return;
    }
    // Deleting is the one answer a stray Return must not give.
    if (PlainMessageBox(this, QMessageBox::Question, windowTitle(),
                        Tx("Q_DeleteFile").replace("%s", caption),
                        QMessageBox::Ok | QMessageBox::Cancel,
                        QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // A file that is already gone counts as deleted, since its row has to leave the list either
    // way. After a refusal the list and the index stay as they were.
    switch (DeleteListedFile(ctx_.flags, f.path)) {
    case TDeleteResult::Refused:
        PlainMessageBox(this, QMessageBox::Warning, windowTitle(),
                        Tx("MS_CantDeleteFile").replace("%s", FromBytes(f.name)));
        return;
    case TDeleteResult::Missing:
    case TDeleteResult::Deleted:
        break;
    }
    // The path can come into use again, for instance when MakeJigsawFromPicture writes a jigsaw of
    // the same name.
    index_.Forget(f.path);
    Model(list)->RemoveRow(row);
    const auto n = static_cast<int>(Model(list)->files.size());
    if (n == 0) {
        eFileName_->clear();
        PreviewFile({});
    } else {
        // The selection stays at the same row, which now holds the next file, or moves to the new
        // last one. With five files, deleting row 1 selects row 1 again; deleting row 4 leaves n =
        // 4 and selects row 3.
        SelectPath(list, Model(list)->files[static_cast<size_t>(std::min(row, n - 1))].path);
    }
    timer_->start();
}

void TF_DirView::DeleteAllOf(int list) {
    if (PlainMessageBox(this, QMessageBox::Question, windowTitle(),
                        Tx(list == 0 ? "Q_DelAllJigs" : "Q_DelAllGames"),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    const auto files = Model(list)->files;
    // The callback is true for shipped jigsaws, the same ones DeleteSelected turns down, and false
    // for every saved game.
    const TDeleteAllResult r = DeleteAll(ctx_.flags, files, [this, list](const TListedFile& f) {
        return list == 0 && IsShippedJigsaw(fn_, f.name);
    });
    // The disk decides: a file that was kept or refused still exists and keeps its index entry.
    for (const TListedFile& f : files)
        if (!std::filesystem::exists(f.path)) index_.Forget(f.path);
    if (!r.refused.empty())
        PlainMessageBox(this, QMessageBox::Warning, windowTitle(),
                        Tx("MS_CantDeleteFile").replace("%s", FromBytes(r.refused)));
    FillLists({});
}

void TF_DirView::Extra() {
    if (!ctx_.extraJigsaws) return;
    ctx_.extraJigsaws();
    // Asked only after the download dialog has returned. An empty name means there is nothing new
    // to show, and the lists stay untouched.
    const std::string first = ctx_.installed ? ctx_.installed() : std::string();
    if (first.empty()) return;
    // A bare name is in the player's jigsaw folder.
    std::filesystem::path file(first);
    // The folder is joined as plain text, so JigDir() must end in a separator. The extension is
    // then replaced: "cats.zip" and "cats" both lead to "cats.qrl" in that folder.
    if (file.is_relative()) file = JigDir() + first;
    const std::string path = file.replace_extension(".qrl").string();
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) FillLists(path);
}

// Title, file name and picture kind are checked before anything is written, and each failure
// returns its own text. The title serves twice: CheckSaveName derives the file name from it, and
// it goes into the jigsaw itself.
TResult TF_DirView::MakeJigsawFromPicture(const std::string& picture, const std::string& title,
                                          const std::string& info) {
    const QString shown = FromBytes(picture);
    if (title.empty()) return TResult::Failure(Tx("MS_NewEnterTitle").toStdString());
    const TSaveName name = CheckSaveName(title);
    if (!name.errorKey.empty()) return TResult::Failure(Tx(name.errorKey.c_str()).toStdString());
    TResultOf<std::vector<uint8_t>> read = ReadFileBytes(picture);
    if (!read)
        return TResult::Failure(
            Tx("MS_NewCantMake").replace("%s", shown).replace("%s", "").toStdString() +
            read.message);
    const std::vector<uint8_t> bytes = std::move(*read);
    // The kind is read from the content, so a wrong file extension does not matter.
    const TPictureKind kind = SniffPictureBytes(bytes);
    if (kind != TPictureKind::Jpeg && kind != TPictureKind::Png)
        return TResult::Failure(Tx("MS_NewNotPicture").replace("%s", shown).toStdString());
    const std::string path = JigDir() + name.name + ".qrl";
    std::error_code ec;
    // An error here is not reported by itself: without the folder the write below fails and its
    // reason reaches the player.
    std::filesystem::create_directories(JigDir(), ec);
    const TResultOf<TJigsawParts> parts = MakeJigsawParts(bytes, info, title);
    std::string why = parts.message;
    // The order matters: `*parts` may be used only once `parts` is known to hold a value.
    if (!parts || !Succeeded(WriteJigsawFile(path, *parts), why)) {
        QString msg = Tx("MS_NewCantMake");
        // The first place takes the picture, the second the reason. They are filled one at a time
        // because replacing by text would put the picture's name into both.
        msg.replace(msg.indexOf("%s"), 2, shown);
        msg.replace(msg.indexOf("%s"), 2, QString::fromStdString(why));
        return TResult::Failure(msg.toStdString());
    }
    index_.Forget(path);
    FillLists(path);
    tabs_->setCurrentWidget(tsJigs_);
    return TResult::Success();
}

bool TF_DirView::AskTitle(const QString& picture, QString& title) {
    QInputDialog dlg(this);
    dlg.setObjectName("Cap_NewJigsaw");
    dlg.setWindowTitle(Tx("Cap_NewJigsaw"));
    dlg.setLabelText(Tx("L_NewTitle"));
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setMinimumWidth(360); // room for its title in every language
    // The proposal is set before the validator is attached, so it has to fit by itself.
    // "cat.old.jpg" proposes "cat.old".
    dlg.setTextValue(FittingTitle(QFileInfo(picture).completeBaseName()));
    for (QLabel* l : dlg.findChildren<QLabel*>())
        l->setTextFormat(Qt::PlainText); // a language text, never markup
    // The line edit is the validator's parent and deletes it.
    if (auto* edit = dlg.findChild<QLineEdit*>()) edit->setValidator(new TTitleLimit(edit));
    if (dlg.exec() != QDialog::Accepted) return false;
    title = dlg.textValue();
    return true;
}

void TF_DirView::NewJigsaw() {
    const QString file = AskFileName(this, TFileAsk::Open, Tx("OD_NewPicture"),
                                     FromBytes(fn_.sPicturesDir), Tx("OD_NewPictureFilter"));
    if (file.isEmpty()) return;
    QString title;
    if (!AskTitle(file, title)) return;
    bool ok = false;
    // `ok` tells Cancel from an empty text: a jigsaw without info is allowed.
    const QString info = AskPlainText(this, Tx("Cap_NewJigsaw"), Tx("L_NewInfo"), {}, ok, true);
    if (!ok) return;
    // The path is encoded as the file system expects it, title and info as UTF-8. A title of
    // blanks becomes empty here and fails with the request to enter one.
    const TResult made = MakeJigsawFromPicture(QFile::encodeName(file).toStdString(),
                                               title.trimmed().toStdString(), info.toStdString());
    if (!made)
        PlainMessageBox(this, QMessageBox::Warning, windowTitle(),
                        QString::fromStdString(made.message));
}

} // namespace quorl
