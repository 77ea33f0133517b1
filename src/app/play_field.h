// The play area: forwards mouse input to the game controller and paints the rectangles of its
// surface that changed. Game pixels are logical pixels, so high-DPI screens scale them.
#pragma once

#include "raster/my_bitmap.h"

#include <QCursor>
#include <QWidget>

namespace quorl {

class TPlayController;

class PlayField : public QWidget {
    Q_OBJECT
public:
    explicit PlayField(QWidget* parent = nullptr);

    // The controller whose surface is shown and which gets the input; none shows a surface set
    // with SetSurface, or the table colour.
    void SetController(TPlayController* controller);
    // A surface to show at the top-left corner without a controller; it must outlive the
    // widget or be replaced.
    void SetSurface(const TMyBitmap* surface);
    // Repaints at once what the controller changed since the last call.
    void ShowChanges();
    // The folder of the drag cursors ("skin/dragaaa.png", "skin/dragbbb.png").
    void SetCursorFolder(const QString& programDir);
    // A line shown over the table at the top of the play area, where a window without a
    // caption (full screen) keeps the progress in sight; empty shows none.
    void SetNote(const QString& text);
    [[nodiscard]] const QString& Note() const { return note_; }
    [[nodiscard]] QRect NoteRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    [[nodiscard]] const TMyBitmap* Shown() const;
    void FollowPointer();

    TPlayController* controller_ = nullptr;
    const TMyBitmap* surface_ = nullptr;
    QCursor dragCursor_, panCursor_;
    int shownPointer_ = -1; // the TPointer the cursor shows (-1: none set yet)
    int wheelSum_ = 0;      // angle delta not yet turned into steps
    QString note_;
};

// Paints `r` (widget coordinates) of a bottom-up surface upright, straight from its memory.
void PaintSurface(QPainter& painter, const TMyBitmap& surface, const QRect& r);

} // namespace quorl
