// The progress panel shown over the play field during long work: a skinned card with a text
// and a bar. While it shows, the window's keys and commands are off.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>

class QLabel;

namespace quorl {

class ProgressPanel : public QWidget {
    Q_OBJECT
public:
    explicit ProgressPanel(QWidget* field);

    // Cuts the panel's background and both bars from the skin (colours only).
    void BuildSkin(const QImage& skin);

    void ShowProgress(const QString& text, int total);
    void StepProgress(int step);
    void HideProgress();

    [[nodiscard]] bool Shown() const { return shown_; }
    [[nodiscard]] int FillWidth() const { return fill_; }
    [[nodiscard]] QString Text() const;
    // Called with false when the panel appears and true when it goes (EnableCommands).
    std::function<void(bool)> onEnableCommands;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void Pump();

    QLabel* label_;
    QPixmap bkg_, empty_, full_;
    int total_ = 100;
    int step_ = 0;
    int fill_ = 0;
    bool shown_ = false;
};

} // namespace quorl
