// The game's main window: the play area below a menu bar.
#pragma once

#include "game/file_names.h"
#include "game/game_start.h"
#include "game/game_state.h"
#include "game/player_ui.h"
#include "play/play_controller.h"

#include <QMainWindow>
#include <memory>

namespace quorl {

class PlayField;
class QtPlayerUi;

class TF_Main : public QMainWindow {
    Q_OBJECT
public:
    // Computes every file name from the platform's folders and copies the shipped jigsaws into
    // the player's folders, then loads the cutting engine's shipped artwork.
    explicit TF_Main(const TPlatformFolders& folders, QWidget* parent = nullptr);
    ~TF_Main() override;

    [[nodiscard]] PlayField* Field() const { return field_; }
    [[nodiscard]] TGameState& Game() { return game_; }
    [[nodiscard]] const FILE_NAMES& FileNames() const { return fileNames_; }
    [[nodiscard]] IPlayerUi& Ui();
    [[nodiscard]] TPlayController& Play() { return *play_; }

    // The Open command: asks to save, then a file dialog (until the jigsaw browser exists).
    void CmdOpen();
    // Starts the newest jigsaw of the player's folder, as the start-up hand-off does.
    void StartFirstGame();
    // Starts `path` through the same road as Open (for the start-up hand-off and tests).
    bool StartPath(const std::string& path);

private:
    class GameFiles;
    TStartJob Job();

    FILE_NAMES fileNames_;
    TGameState game_;
    PlayField* field_ = nullptr;
    std::unique_ptr<QtPlayerUi> ui_;
    std::unique_ptr<TPlayController> play_;
    std::unique_ptr<GameFiles> files_;
};

} // namespace quorl
