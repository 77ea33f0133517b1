// Inclusive rectangles used for every area on screen and in pictures.
#pragma once

#include <cstdint>

namespace quorl {

// Corner value that marks an empty rectangle.
inline constexpr int32_t EMPTY_COORD = -10000;

// A plain (left, top, right, bottom) box; what TMyRect hands out as `Bounds`.
struct TPlainRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const TPlainRect&, const TPlainRect&) = default;
};

// Right and Bottom are inclusive: a 5 x 3 box at (10, 20) has Right 14 and Bottom 22.
// Empty means Width or Height is 0; Clear() also puts every corner at EMPTY_COORD.
struct TMyRect {
    int32_t Left = EMPTY_COORD;
    int32_t Top = EMPTY_COORD;
    int32_t Right = EMPTY_COORD;
    int32_t Bottom = EMPTY_COORD;
    int32_t Width = 0;
    int32_t Height = 0;
    TPlainRect Bounds{EMPTY_COORD, EMPTY_COORD, EMPTY_COORD, EMPTY_COORD};

    void Init(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        Left = left;
        Top = top;
        Right = right;
        Bottom = bottom;
        Width = Right - Left + 1;
        Height = Bottom - Top + 1;
        RefreshBounds();
    }

    void InitSize(int32_t left, int32_t top, int32_t width, int32_t height) {
        Left = left;
        Top = top;
        Width = width;
        Height = height;
        Right = left + width - 1;
        Bottom = top + height - 1;
        RefreshBounds();
    }

    void Clear() {
        Init(EMPTY_COORD, EMPTY_COORD, EMPTY_COORD, EMPTY_COORD);
        Width = 0;
        Height = 0;
    }

    // Grows the rectangle to cover the given corners; an empty rectangle becomes exactly them.
    void Include(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        if (left < Left || Left == EMPTY_COORD) Left = left;
        if (top < Top || Top == EMPTY_COORD) Top = top;
        if (right > Right || Right == EMPTY_COORD) Right = right;
        if (bottom > Bottom || Bottom == EMPTY_COORD) Bottom = bottom;
        Width = Right - Left + 1;
        Height = Bottom - Top + 1;
        RefreshBounds();
    }

    [[nodiscard]] bool IsEmpty() const { return Width == 0 || Height == 0; }

    [[nodiscard]] bool Contains(int32_t x, int32_t y) const {
        return Left <= x && x <= Right && Top <= y && y <= Bottom;
    }

    // True when the rectangles overlap (sharing one edge column or row counts). The overlap
    // goes to `result`, which is cleared first and must be a third record.
    bool Intersect(const TMyRect& other, TMyRect* result = nullptr) const {
        if (result) result->Clear();
        if (other.Left > Right || Left > other.Right || Bottom < other.Top || Top > other.Bottom)
            return false;
        if (result)
            result->Init(Left > other.Left ? Left : other.Left, Top > other.Top ? Top : other.Top,
                         Right < other.Right ? Right : other.Right,
                         Bottom < other.Bottom ? Bottom : other.Bottom);
        return true;
    }

    void MoveTo(int32_t x, int32_t y) {
        Left = x;
        Top = y;
        Right = x + Width - 1;
        Bottom = y + Height - 1;
    }

    void SetBottomRight(int32_t right, int32_t bottom) {
        Right = right;
        Bottom = bottom;
        Width = Right - Left + 1;
        Height = Bottom - Top + 1;
    }

    void Resize(int32_t dLeft, int32_t dTop, int32_t dWidth, int32_t dHeight) {
        Left += dLeft;
        Top += dTop;
        Width += dWidth;
        Height += dHeight;
        Right = Left + Width - 1;
        Bottom = Top + Height - 1;
        RefreshBounds();
    }

    void Adjust(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom) {
        Left += dLeft;
        Top += dTop;
        Right += dRight;
        Bottom += dBottom;
        Width = Right - Left + 1;
        Height = Bottom - Top + 1;
        RefreshBounds();
    }

    // The corners unchanged (inclusive); callers wanting an exclusive box add 1 themselves.
    TPlainRect AsRect() {
        RefreshBounds();
        return Bounds;
    }

private:
    void RefreshBounds() { Bounds = {Left, Top, Right, Bottom}; }
};

} // namespace quorl
