// The game's one file dialog: the jigsaws and saved games with thumbnails, the level page, and
// save mode. It returns what was chosen (a start request, a path to save to); the game start or
// the save acts on it. While the player browses it writes nothing of the game.
#pragma once

#include "browser/file_list.h"
#include "browser/level_page.h"
#include "browser/thumb_queue.h"
#include "browser/thumb_worker.h"
#include "game/app_flags.h"
#include "game/file_names.h"
#include "game/game_state.h"
#include "game/jigsaw_file.h"
#include "game/shape_styles.h"
#include "game/start_request.h"
#include "lang/lang.h"

#include <QDialog>
#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractItemView;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;

namespace quorl {

class TCaptionRegistry;
class TFileListModel;

// What the dialog works with. The saved-game reader is handed in: it fills `thumb`, and
// `header` too when one is given. Without a header it is called on the thumbnail worker
// thread, so it must touch no shared state.
struct TDirViewContext {
    // Read only: the dialog writes nothing of the game. Save mode shows the table's stored preview
    // and the piece count; open mode asks whether pieces lie on the table.
    const TGameState& g;
    TAppFlags& flags;    // the game on the table's files; deleting its saved game marks it changed
    const FILE_NAMES& fn;
    const TLangTexts& texts;
    std::function<bool(const std::string& path, TMyBitmap& thumb, JIG_P* header)> readSaved;
    std::function<void()> extraJigsaws;     // the download dialog; may be empty
    std::function<std::string()> installed; // the first jigsaw the download installed
    int32_t availW = 1600, availH = 900;    // the table area pictures are fitted to
};

class TF_DirView : public QDialog {
    Q_OBJECT
public:
    enum TMode { MODE_OPEN = 1, MODE_SAVE = 2 };
    TF_DirView(TDirViewContext ctx, QWidget* parent = nullptr);
    ~TF_DirView() override;
    // Cancel: the thumbnail timer stops with the dialog.
    void reject() override;

    // Shows the dialog modally; the chosen path, empty on Cancel. With `levelPage` a
    // preselected jigsaw is shown on the level page, also one from outside the jigsaw folder
    // (a file named on the command line).
    std::string Run(TMode mode, const std::string& preselect, bool levelPage = false);
    // Open mode: what the player chose to start, none on Cancel.
    std::optional<TStartRequest> Open(const std::string& preselect, bool levelPage = false);
    // The cutting choices the level page starts from. Every change on the page goes into them
    // at once, and they stay when the dialog is cancelled.
    void SetRemembered(const TLevelChoices& choices) { SetChoices(remembered_, choices); }
    [[nodiscard]] TLevelChoices Remembered() const { return ChoicesOf(remembered_); }
    // The table area a jigsaw's picture is fitted to.
    void SetFitArea(int32_t w, int32_t h);
    void RegisterCaptions(TCaptionRegistry& registry);
    // The help page of the mode in force ("open.htm" or "save.htm"); Help and F1 hand it to
    // onHelp.
    [[nodiscard]] std::string HelpPage() const;
    std::function<void(const std::string& page)> onHelp;
    // After a save: the list thumbnail of `path` follows the game's stored thumbnail.
    void RefreshThumb(const std::string& path, const TMyBitmap& thumb);

    // For tests and the look under Xvfb.
    [[nodiscard]] QListView* JigsList() const { return lvJigs_; }
    [[nodiscard]] QListView* GamesList() const { return lvGames_; }
    [[nodiscard]] QTabWidget* Tabs() const { return tabs_; }
    [[nodiscard]] QPushButton* OkButton() const { return bOk_; }
    [[nodiscard]] QPushButton* HelpButton() const { return bHelp_; }
    [[nodiscard]] QPushButton* ExtraButton() const { return bExtra_; }
    [[nodiscard]] QLineEdit* FileNameEdit() const { return eFileName_; }
    [[nodiscard]] QScrollBar* PieceSizeBar() const { return sbPieceSize_; }
    [[nodiscard]] TLevelPage& Page() { return page_; }
    [[nodiscard]] QWidget* LevelPreview() const { return previewArea_; }
    [[nodiscard]] QLabel* PieceSizeLabel() const { return lPieceSize_; }
    [[nodiscard]] bool ThumbsDone() const { return worker_->Idle(); }
    [[nodiscard]] size_t ThumbBytes() const;
    // The cached list thumbnail an item shows (its model's UserRole names it).
    [[nodiscard]] const QImage& ThumbImage(int image) const {
        return thumbs_.at(static_cast<size_t>(image));
    }
    // One tick of the thumbnail timer: takes over the thumbnails the worker has finished (the
    // timer calls it; tests may too).
    void ThumbTick();
    // The longest a tick has taken so far, in microseconds.
    [[nodiscard]] int64_t LongestTickUs() const { return longestTickUs_; }
    // Writes a jigsaw file from a picture into the jigsaw folder, lists and selects it; fails
    // with the text for the player when it cannot be made.
    TResult MakeJigsawFromPicture(const std::string& picture, const std::string& title,
                                  const std::string& info);

protected:
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QString Tx(const char* key) const;
    void BuildUi();
    void BuildLevelPage(QWidget* page);
    void FillLists(const std::string& preselectPath);
    void TabChanged();
    void ItemChosen(int list, bool confirm);
    void PreviewFile(const std::string& path);
    void ShowLevelChoices();
    void FitLevelCaptions();
    // The name under the picture, shortened in the middle to the picture's width.
    void SetThumbName(const QString& name);
    void EnableOk(bool on);
    void Accept();
    void DeleteSelected(int list);
    void DeleteAllOf(int list);
    void NewJigsaw();
    // The new jigsaw's title, proposed from the picture's name; the field takes no more than a
    // jigsaw file stores. False on Cancel.
    bool AskTitle(const QString& picture, QString& title);
    void Extra();
    void ShowMenu(int list, const QPoint& at);
    void PostThumbJobs();
    void Adopt(TThumbResult& r);
    void FirstLayout();
    void ShowSaveModePicture();
    void SelectPath(int list, const std::string& path);
    void UpdatePieceSizePicture();
    std::string JigDir() const { return fn_.sPlayerJigDir; }
    std::string SolveDir() const { return fn_.sSolveDir; }
    [[nodiscard]] TFileListModel* Model(int list) const;
    [[nodiscard]] int SelectedRow(int list) const;

    const TGameState& g_;
    const FILE_NAMES& fn_;
    const TLangTexts& texts_;
    TDirViewContext ctx_;
    TMode mode_ = MODE_OPEN;
    std::string chosen_;
    std::optional<TStartRequest> request_; // open mode, set by OK
    std::string previewPath_;
    TMyBitmap preview_;
    TMyBitmap saveIconBmp_;
    // The previewed file's record and the remembered choices: the level page's two records.
    JIG_P pending_{};
    JIG_P remembered_{};
    TLevelPage page_;
    std::unique_ptr<TThumbWorker> worker_;
    TThumbIndex index_;
    int64_t longestTickUs_ = 0;
    std::vector<QImage> thumbs_; // 0 is the placeholder
    QImage saveIcon_, shapeMasks_, shapeBkg_;

    QTabWidget* tabs_ = nullptr;
    QWidget *tsJigs_ = nullptr, *tsGames_ = nullptr, *tsLevel_ = nullptr;
    QListView *lvJigs_ = nullptr, *lvGames_ = nullptr;
    std::unique_ptr<TFileListModel> models_[2];
    QLineEdit* eFileName_ = nullptr;
    QWidget* pFileName_ = nullptr;
    QLabel* lFileNameCap_ = nullptr;
    QPushButton *bOk_ = nullptr, *bCancel_ = nullptr, *bHelp_ = nullptr, *bExtra_ = nullptr,
                *bNew_ = nullptr;
    QWidget* pSeed_ = nullptr;
    QLineEdit* eSeed_ = nullptr;
    QLabel* lSeed_ = nullptr;
    QTimer* timer_ = nullptr;
    // The level page.
    QLabel *iThumb_ = nullptr, *lThumb_ = nullptr, *lComment_ = nullptr;
    QScrollBar* sbPieceSize_ = nullptr;
    QLabel *lPieceSize_ = nullptr, *iPieceSize_ = nullptr;
    QToolButton* shapes_[SHAPE_STYLE_COUNT] = {};
    QToolButton* borders_[2] = {};
    QToolButton* mixes_[2] = {};
    QToolButton *rotation_ = nullptr, *fit_ = nullptr;
    QLabel *lShapes_ = nullptr, *lBorders_ = nullptr, *lMix_ = nullptr, *lRotation_ = nullptr,
           *lFit_ = nullptr;
    QWidget* levelGroups_ = nullptr;
    QWidget* previewArea_ = nullptr;
    QMenu *pmJigs_ = nullptr, *pmGames_ = nullptr;
    bool shown_ = false;
};

// A surface as a QImage (a deep copy).
QImage ToQImage(const TMyBitmap& b);

} // namespace quorl
