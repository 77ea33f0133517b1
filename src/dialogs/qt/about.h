// The about window, which also serves as the splash while the program starts: a picture with
// the version, author, web address, e-mail address and date written over it in shadowed
// labels.
#pragma once

#include "dialogs/dialog_texts.h"
#include "dialogs/qt/dialog_art.h"

#include <QDialog>
#include <memory>

class QElapsedTimer;
class QFrame;
class QLabel;

namespace quorl {

enum class TAboutMode { Dialog, Splash };

class TF_AboutQuorlZub : public QDialog {
    Q_OBJECT
public:
    TF_AboutQuorlZub(TAboutMode mode, const QPixmap& picture, QWidget* parent = nullptr);
    // The caption of the about dialog (the splash has none).
    void ApplyTexts(const TDialogTexts& texts);

    [[nodiscard]] TAboutMode Mode() const { return mode_; }
    [[nodiscard]] QLabel* Label(const char* name) const;
    [[nodiscard]] QFrame* Frame() const { return B_Frame; }
    [[nodiscard]] QLabel* Picture() const { return I_Bkg; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QLabel* ShadowedLabel(const char* name, const QString& text, int x, int y, bool bold);

    TAboutMode mode_;
    QLabel* I_Bkg;
    QFrame* B_Frame;
};

// The about dialog: created for this showing, shown modally, released.
void ShowAbout(const TDialogTexts& texts, QWidget* parent, const QPixmap& picture = {});

// The splash: the about window without border, always on top, shown and painted at once.
std::unique_ptr<TF_AboutQuorlZub> ShowSplash(const QPixmap& picture = {});
// Keeps the splash up until `minimumMs` have passed since `since` started (handling events
// meanwhile), then releases it. A start that took longer releases it at once.
void CloseSplashWhenDue(std::unique_ptr<TF_AboutQuorlZub>& splash, const QElapsedTimer& since,
                        int minimumMs = 2000);

} // namespace quorl
