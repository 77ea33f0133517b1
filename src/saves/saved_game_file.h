// Saved games (".sv1"): the byte layout, its writer and its reader.
//
//   magic "QUORLSLV1.0" (11 bytes) | seed i32 | tail position i32 (at offset 15)
//   | name length N i32 | name (N bytes, zero-terminated) | JIG_P (120 bytes)
//   | thumbnail stream (PREVIEW_KEY) | picture stream | cut picture stream | info stream
//   | tail: background block (36) | PLAY_P (8) | pieces (TotalTileNum x 112)
//           | 4 pocket records (26 each) | extension (264: 56010, weight piece, 256 zeros)
//
// Every stream is plain-keyed (stream.h); the pictures are 24-bit BMP files. Older files may
// lack the cut picture's margin or end right after the pockets; both still load.
#pragma once

#include "game/game_state.h"
#include "game/jigsaw_file.h"
#include "raster/my_bitmap.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorl {

inline constexpr std::string_view SAVED_MAGIC = "QUORLSLV1.0";
inline constexpr int64_t SAVED_TAIL_POS_OFFSET = 15;
inline constexpr int32_t SAVED_EXT_MARKER = 56010;
inline constexpr int32_t SAVED_POCKETS = 4;
inline constexpr size_t SAVED_BKG_BYTES = 36;
inline constexpr size_t SAVED_PLAY_BYTES = 8;
inline constexpr size_t SAVED_POCKET_BYTES = 26;
inline constexpr size_t SAVED_EXT_BYTES = 264;
// Longest jigsaw name a saved game may carry (with its terminator).
inline constexpr int32_t SAVED_MAX_NAME = 1024;
// Largest stored thumbnail side; thumbnails are previews a few hundred pixels wide.
inline constexpr int32_t SAVED_MAX_THUMB_SIDE = 4096;
// Largest distance from the origin a piece position, pocket frame or view origin may have:
// far beyond any table, small enough that sums of coordinates and sizes never overflow.
inline constexpr int32_t SAVED_MAX_COORD = 1 << 24;

// One pocket as the file keeps it.
struct TSavedPocket {
    uint8_t Marker = 0; // 0: the view origin below is valid
    uint8_t Visible = 0;
    int32_t FrameL = 0, FrameT = 0, FrameR = 0, FrameB = 0;
    int32_t OriginX = 0, OriginY = 0;
    friend bool operator==(const TSavedPocket&, const TSavedPocket&) = default;
};

// The part of a saved game that the play engine and the settings own: the table backgrounds,
// the mouse scheme (the PLAY_P bytes in file order), the pockets and the weight piece.
struct TSavedPlay {
    std::array<int32_t, 2> BkgSettings{}; // written and read back unchanged
    int32_t lBkg = 0x989898;
    std::array<int32_t, 6> WinBkg{}; // windows 0..5: a colour or a background-picture tag
    // RotCW_Button, RotCW_Shift, RotCCW_Button, RotCCW_Shift, MoveOW_Button, MoveOW_Shift,
    // bSingleWin, bClickToDrag.
    std::array<uint8_t, SAVED_PLAY_BYTES> PlayP{};
    std::array<TSavedPocket, SAVED_POCKETS> Pockets{};
    int32_t WeightPiece = -1;
    friend bool operator==(const TSavedPlay&, const TSavedPlay&) = default;
};

// Everything a saved game carries besides the game state itself.
struct TSavedExtras {
    TMyBitmap Thumb;  // the stored thumbnail (24-bit)
    std::string Info; // the info text, UTF-8
    TSavedPlay Play;
};

// The bytes of a whole saved game (tail position filled in). These four take the whole game: a
// saved game holds the cutting choices, the table and the orientation-0 pictures.
std::vector<uint8_t> BuildSavedGame(const TGameState& g, const TSavedExtras& x);
// Everything before the tail: the header and the four streams, tail position filled in.
std::vector<uint8_t> BuildSavedHead(const TGameState& g, const TSavedExtras& x);
// The same head in parts, in file order: each part's bytes as they are before scrambling and the
// key they are scrambled with in the file (0: stored as they stand). Stops, with false, when
// `part` returns false.
using TSavedHeadPart = std::function<bool(std::span<const uint8_t> plain, uint8_t key)>;
bool ForEachSavedHeadPart(const TGameState& g, const TSavedExtras& x, const TSavedHeadPart& part);
// The tail alone, as it stands at the tail position (the piece count and the pieces).
std::vector<uint8_t> BuildSavedTail(const TGameState& g, const TSavedPlay& play);
[[nodiscard]] int64_t SavedTailBytes(int32_t pieces);

// What a read found beyond the game state.
struct TSavedRead {
    std::string Name;       // the jigsaw name stored in the file
    int32_t Seed = 0;       // the seed field of the header
    int32_t TailPos = 0;    // the tail position field
    bool HasWeight = false; // the file carries the extension record
};

// How a refused saved game's message begins, so that the window can tell the player in words of
// their language which of the two it was.
inline constexpr std::string_view SAVED_DAMAGED_PREFIX = "damaged saved game: ";
inline constexpr std::string_view SAVED_NOT_A_GAME = "not a saved game";

// What a header read finds.
struct TSavedHeader {
    JIG_P Params;    // as the open dialog keeps it: SideNum 1, SideIndex 0, SideOffset[1] the
                     // position after the thumbnail
    TMyBitmap Thumb; // the stored thumbnail (24-bit)
    TSavedRead Read; // HasWeight is false: the tail is not read
};

// Reads the header and the thumbnail of the saved game at `path`. The result says why when the
// file is refused (NotJigsaw: not a saved game at all; Failed: a damaged or hostile file).
TResultOf<TSavedHeader, TReadFailure> ReadSavedGameHeader(const std::string& path);

// Reads the whole saved game at `path` into a second state and, only when every field has passed
// its checks, makes it the current game: Pending and Cur (as the header read gives them), the
// pieces, the orientation-0 picture and cut picture (as stored: emboss offsets are the effects'
// to clear), the draw order, sJigName (the stored name), and all of x. The turned copies and the
// effects are the caller's to make, and so are the application's flags
// (TAppFlags::SavedGameLoaded) and the play controller's state. On failure neither g nor x
// changes and the result says why, as for the header read. A load entry point, so it takes the
// whole game.
TResultOf<TSavedRead, TReadFailure> ReadSavedGame(TGameState& g, const std::string& path,
                                                  TSavedExtras& x);

// Why a parameter record cannot belong to a saved game; empty when it can.
std::string CheckSavedParams(const JIG_P& p);

} // namespace quorl
