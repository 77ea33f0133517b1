// The game's main window: the play area below a menu bar.
#pragma once

#include "game/game_state.h"
#include "game/player_ui.h"

#include <QMainWindow>
#include <memory>

namespace quorl {

class PlayField;
class QtPlayerUi;

class TF_Main : public QMainWindow {
    Q_OBJECT
public:
    // `programFolder` holds the shipped data (jigsaws, sounds, language files...).
    explicit TF_Main(QString programFolder, QWidget* parent = nullptr);
    ~TF_Main() override;

    [[nodiscard]] PlayField* Field() const { return field_; }
    [[nodiscard]] TGameState& Game() { return game_; }
    [[nodiscard]] IPlayerUi& Ui();

private:
    QString programFolder_;
    TGameState game_;
    PlayField* field_ = nullptr;
    std::unique_ptr<QtPlayerUi> ui_;
};

} // namespace quorl
