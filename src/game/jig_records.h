// The game's fixed-layout records. JIG_P and JIG_ITEM are stored byte for byte in saved games,
// so their byte images are written and read explicitly (little-endian) below.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quorl {

// How the current jigsaw is cut (120 bytes on file).
struct JIG_P {
    int32_t GameSeed = 0;
    int32_t MaskS = 0;
    int32_t TileS = 0;
    int32_t TabS = 0;
    int32_t SnapS = 0;
    int32_t TilePX = 0;
    int32_t TilePY = 0;
    int32_t TileNum = 0;
    int32_t PicPX = 0;
    int32_t PicPY = 0;
    int32_t PicNum = 0; // offset 40: unnamed on file, always 0 in the game record
    int32_t TotalTileNum = 0;
    int32_t ImageW = 0;
    int32_t ImageH = 0;
    int32_t FitW = 0;
    int32_t FitH = 0;
    int32_t JigsL = 0;
    int32_t JigsT = 0;
    int32_t JigsR = 0;
    int32_t JigsB = 0;
    int32_t Level = 0;
    uint8_t Rotate = 0;
    uint8_t BorderStyle = 0;
    uint8_t ShapeStyle = 0;
    uint8_t SpreadOut = 0;
    uint8_t FitToScreen = 0;
    std::array<uint8_t, 3> Reserved89{};
    int32_t SideNum = 0;
    int32_t SideIndex = 0;
    int32_t JigCode = 0;
    int32_t Reserved104 = 0;
    std::array<int32_t, 3> SideOffset{};

    static constexpr size_t kBytes = 120;
    using Bytes = std::array<uint8_t, kBytes>;
    [[nodiscard]] Bytes ToBytes() const;
    static JIG_P FromBytes(std::span<const uint8_t, kBytes> b);
    friend bool operator==(const JIG_P&, const JIG_P&) = default;
};

// The cutting choices the level page offers, remembered in the settings and kept in JIG_P.
struct TLevelChoices {
    int32_t Level = 0;
    uint8_t ShapeStyle = 0;
    uint8_t BorderStyle = 0;
    uint8_t Rotate = 0;
    uint8_t SpreadOut = 1;
    uint8_t FitToScreen = 1;
};
TLevelChoices ChoicesOf(const JIG_P& p);
// Writes the six choices into `p`; its grid is then the caller's to lay out again.
void SetChoices(JIG_P& p, const TLevelChoices& choices);

inline constexpr int NEAR_SLOTS = 9;
enum NearSlot { NEAR_LEFT = 0, NEAR_UP = 1, NEAR_RIGHT = 2, NEAR_DOWN = 3 };

// One piece (112 bytes on file).
struct JIG_ITEM {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Group = 0;
    uint8_t Win = 0;
    uint8_t Rot = 0;
    uint8_t Selected = 0;
    uint8_t Reserved15 = 0;
    int32_t CellX = 0;
    int32_t CellY = 0;
    int32_t CellW = 0;
    int32_t CellH = 0;
    int32_t BoxX = 0;
    int32_t BoxY = 0;
    int32_t BoxW = 0;
    int32_t BoxH = 0;
    int32_t SrcX = 0;
    int32_t SrcY = 0;
    int32_t RotW = 0;
    int32_t RotH = 0;
    int32_t WoodClass = 0;
    int32_t WoodBit = 0;
    int32_t CellR = 0;
    int32_t CellB = 0;
    int32_t SiteX = 0;
    int32_t SiteY = 0;
    uint8_t IsFigure = 0;
    uint8_t Reserved89 = 0;
    std::array<int16_t, NEAR_SLOTS> Near{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    uint8_t MaskId = 0;
    uint8_t Relief = 0;
    std::array<uint8_t, 2> Reserved110{};

    static constexpr size_t kBytes = 112;
    using Bytes = std::array<uint8_t, kBytes>;
    [[nodiscard]] Bytes ToBytes() const;
    static JIG_ITEM FromBytes(std::span<const uint8_t, kBytes> b);
    friend bool operator==(const JIG_ITEM&, const JIG_ITEM&) = default;
};

// One entry of the draw-order list: ascending Group is drawing order.
struct ORDER_ITEM {
    int32_t Group = 0;
    int32_t Index = 0;
    friend bool operator==(const ORDER_ITEM&, const ORDER_ITEM&) = default;
};

} // namespace quorl
