// The options dialog: auto-save, sound, play, effects (with a live preview), language and
// download pages. Made once with the main window and shown again for every options command; it
// moves a TOptionsRecord in and out of its controls and leaves the applying to its caller. The
// sound and show-join boxes are live switches: they change the settings as they are clicked.
#pragma once

#include "game/player_ui.h"
#include "lang/lang.h"
#include "lang/qt/captions.h"
#include "settings/options_record.h"

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QToolButton;
class QWidget;

namespace quorl {

class TSurfaceView;

// The pages in their order, with the help pages and help contexts they open.
enum TOptionsPage : int32_t { OP_AUTOSAVE, OP_SOUND, OP_PLAY, OP_VISUAL, OP_LANG, OP_DN };

class TF_Options : public QDialog {
    Q_OBJECT
public:
    // `settings` receives the live switches; `ui` shows the warnings on OK; `texts` is the
    // language in force (the wood colour picker's captions).
    TF_Options(TSettings& settings, IPlayerUi& ui, const LANG_P& lang, QWidget* parent = nullptr);
    ~TF_Options() override;

    // The controls from the record (Fill), then what every showing refreshes (Activate): the
    // preview, the scheme name, the language list from `langDir` with the current language
    // chosen, the download and test panel values.
    void Fill(const TOptionsRecord& r);
    void Activate(const std::string& langDir, const std::string& curLang);
    // The record the controls hold now.
    [[nodiscard]] TOptionsRecord Record() const;

    // This dialog's captions, for the registry of every window.
    [[nodiscard]] TCaptionTable CaptionTable();

    // The help page of the active page ("save.htm" ...) and its help context (180 ...).
    [[nodiscard]] std::string HelpPage() const;
    [[nodiscard]] int32_t HelpContext() const;
    std::function<void(const std::string& page)> onHelp;

    // Tests and the screenshots reach the controls by these.
    [[nodiscard]] QTabWidget* Pages() const { return pages_; }
    [[nodiscard]] const TMyBitmap& Preview() const { return preview_; }
    void ToggleTestPanel();
    // The wood colour as the swatch holds it, and the picker the swatch opens (for tests).
    void SetWoodColour(TColor c);
    std::function<void(class TF_ColorPicker&)> onPickerShown;

public slots:
    void accept() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* MakeAutoSavePage();
    QWidget* MakeSoundPage();
    QWidget* MakePlayPage();
    QWidget* MakeVisualPage();
    QWidget* MakeLangPage();
    QWidget* MakeDnPage();
    void RedrawPreview();
    void SchemeChosen(int index);
    void PlayChanged();
    void LanguageChosen();
    void PickWoodColour();
    void UpdateLabels();

    TSettings& settings_;
    IPlayerUi& ui_;
    const LANG_P& lang_;
    std::string langDir_;
    std::string curLang_;
    std::string chosenLang_;
    std::vector<LANG_INFO> langs_;
    QString intervalFormat_ = "%d";
    QString stuckFormat_ = "%d";
    TColor woodColour_ = DEFAULT_WOOD_COLOR;
    bool filling_ = false;
    int designedHeight_ = 0;

    TMyBitmap preview_, mask_, picture_;

    QTabWidget* pages_ = nullptr;
    QCheckBox* autoSave_ = nullptr;
    QSlider* autoChange_ = nullptr;
    QLabel* autoInterval_ = nullptr;
    QCheckBox* soundPlay_ = nullptr;
    QComboBox* playModes_ = nullptr;
    QComboBox* rotCW_ = nullptr;
    QComboBox* rotCCW_ = nullptr;
    QComboBox* moveOW_ = nullptr;
    QLabel* moveOWLabel_ = nullptr;
    QCheckBox* singleWin_ = nullptr;
    QCheckBox* clickToDrag_ = nullptr;
    QSlider* stuckKoef_ = nullptr;
    QLabel* stuckLabel_ = nullptr;
    QGroupBox* embossBox_ = nullptr;
    QGroupBox* woodBox_ = nullptr;
    QRadioButton* emboss_[4] = {};
    QRadioButton* wood_[3] = {};
    QToolButton* woodSwatch_ = nullptr;
    QCheckBox* showJoin_ = nullptr;
    QCheckBox* ghost_ = nullptr;
    QSpinBox* ghostOpacity_ = nullptr;
    TSurfaceView* previewView_ = nullptr;
    QListWidget* langList_ = nullptr;
    QLabel* langName_ = nullptr;
    QLabel* langAuthor_ = nullptr;
    QLabel* langNoHelp_ = nullptr;
    QComboBox* dnSrc_ = nullptr;
    int placeholderSources_ = 0; // the list's fixed entries, before the host in use
    QCheckBox* useSecure_ = nullptr;
    QComboBox* secureMethod_ = nullptr;
    QWidget* testPanel_ = nullptr;
    QLineEdit* testThumbPath_ = nullptr;
    QLineEdit* testSiteDir_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
    std::vector<std::pair<std::string, QObject*>> captioned_; // key → control, group Options
};

} // namespace quorl
