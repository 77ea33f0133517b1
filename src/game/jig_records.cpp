/*
 * Turns the two saved-game records into byte images and back. One field list per record serves
 * three visitors: a checker that runs at compile time, a writer and a reader, so both directions
 * agree on field order and width. The public conversions wrap a byte buffer in a visitor and run
 * the list over it once. The level choices are copied between JIG_P and their own struct field by
 * field.
 */
#include "game/jig_records.h"

#include <stdexcept>
#include <type_traits>

namespace quorl {
namespace {

// Each record's fields in file order, with the file offsets of the tables as checkpoints.
// Visitors see every field once; `At` checkpoints fail compilation (see the static_asserts)
// when a field is added, dropped or resized.
template <class P, class V>
constexpr void VisitJigP(P& p, V& v) {
    v(p.GameSeed), v(p.MaskS), v(p.TileS), v(p.TabS), v(p.SnapS), v(p.TilePX), v(p.TilePY);
    v.At(28), v(p.TileNum), v(p.PicPX), v(p.PicPY), v(p.PicNum), v(p.TotalTileNum);
    v.At(48), v(p.ImageW), v(p.ImageH), v(p.FitW), v(p.FitH);
    v.At(64), v(p.JigsL), v(p.JigsT), v(p.JigsR), v(p.JigsB), v(p.Level);
    v.At(84), v(p.Rotate), v(p.BorderStyle), v(p.ShapeStyle), v(p.SpreadOut), v(p.FitToScreen);
    // Five one-byte fields starting at 84 end at 89, and these three bytes bring the next int32 to
    // 92. They are carried along, so reading and writing a record returns them unchanged.
    v(p.Reserved89);
    v.At(92), v(p.SideNum), v(p.SideIndex), v(p.JigCode), v(p.Reserved104);
    v.At(108), v(p.SideOffset);
    v.At(JIG_P::kBytes);
}

template <class J, class V>
constexpr void VisitJigItem(J& j, V& v) {
    v(j.X), v(j.Y), v(j.Group);
    v.At(12), v(j.Win), v(j.Rot), v(j.Selected), v(j.Reserved15);
    v.At(16), v(j.CellX), v(j.CellY), v(j.CellW), v(j.CellH);
    v.At(32), v(j.BoxX), v(j.BoxY), v(j.BoxW), v(j.BoxH);
    v.At(48), v(j.SrcX), v(j.SrcY), v(j.RotW), v(j.RotH);
    v.At(64), v(j.WoodClass), v(j.WoodBit), v(j.CellR), v(j.CellB), v(j.SiteX), v(j.SiteY);
    v.At(88), v(j.IsFigure), v(j.Reserved89);
    // Nine int16 slots starting at 90 take 18 bytes, which gives the 108 checked next.
    v.At(90), v(j.Near);
    v.At(108), v(j.MaskId), v(j.Relief), v(j.Reserved110);
    v.At(JIG_ITEM::kBytes);
}

// Width on file, worked out from the element type: std::array<int16_t, 9> counts as 9 * 2 = 18.
template <class T>
constexpr size_t ByteSize() {
    if constexpr (std::is_integral_v<T>)
        return sizeof(T);
    else
        return ByteSize<typename T::value_type>() * std::tuple_size_v<T>;
}

struct OffsetChecker {
    size_t pos = 0;
    template <class T>
    constexpr void operator()(const T&) {
        pos += ByteSize<T>();
    }
    constexpr void At(size_t offset) const {
        // A throw reached during constant evaluation is not a constant expression, so a wrong
        // offset stops the build at the static_asserts.
        if (pos != offset) throw std::logic_error("record layout differs from the file format");
    }
};

template <class R, auto Visit>
constexpr bool LayoutMatches() {
    R r{};
    OffsetChecker c;
    Visit(r, c);
    return true;
}

static_assert(LayoutMatches<JIG_P, [](auto& r, auto& v) { VisitJigP(r, v); }>());
static_assert(LayoutMatches<JIG_ITEM, [](auto& r, auto& v) { VisitJigItem(r, v); }>());

// Stores each integer low byte first whatever the host's byte order; -2 as int32 becomes FE FF FF
// FF. `out` needs room for the record's kBytes, since nothing here checks the end.
struct Writer {
    uint8_t* out;
    size_t pos = 0;
    template <class T>
    void operator()(const T& value) {
        if constexpr (std::is_integral_v<T>) {
            auto u = static_cast<std::make_unsigned_t<T>>(value);
            for (size_t i = 0; i < sizeof(T); ++i)
                out[pos++] = static_cast<uint8_t>(u >> (8 * i));
        } else {
            for (const auto& e : value)
                (*this)(e);
        }
    }
    void At(size_t) const {}
};

// Mirror of Writer: `in` must hold kBytes bytes, which the fixed-size spans of FromBytes
// guarantee.
struct Reader {
    const uint8_t* in;
    size_t pos = 0;
    template <class T>
    void operator()(T& value) {
        if constexpr (std::is_integral_v<T>) {
            std::make_unsigned_t<T> u = 0;
            for (size_t i = 0; i < sizeof(T); ++i)
                u |= static_cast<std::make_unsigned_t<T>>(in[pos++]) << (8 * i);
            value = static_cast<T>(u);
        } else {
            for (auto& e : value)
                (*this)(e);
        }
    }
    void At(size_t) const {}
};

} // namespace

TLevelChoices ChoicesOf(const JIG_P& p) {
    // Positional, so it follows the declaration order of TLevelChoices, where ShapeStyle comes
    // before BorderStyle, unlike in JIG_P. Swapping the two would still compile.
    return {p.Level, p.ShapeStyle, p.BorderStyle, p.Rotate, p.SpreadOut, p.FitToScreen};
}

void SetChoices(JIG_P& p, const TLevelChoices& choices) {
    p.Level = choices.Level;
    p.ShapeStyle = choices.ShapeStyle;
    p.BorderStyle = choices.BorderStyle;
    p.Rotate = choices.Rotate;
    p.SpreadOut = choices.SpreadOut;
    p.FitToScreen = choices.FitToScreen;
}

JIG_P::Bytes JIG_P::ToBytes() const {
    Bytes b{};
    Writer w{b.data()};
    VisitJigP(*this, w);
    return b;
}

// Values are taken as they stand; range checks on them are the caller's.
JIG_P JIG_P::FromBytes(std::span<const uint8_t, kBytes> b) {
    JIG_P p;
    Reader r{b.data()};
    VisitJigP(p, r);
    return p;
}

JIG_ITEM::Bytes JIG_ITEM::ToBytes() const {
    Bytes b{};
    Writer w{b.data()};
    VisitJigItem(*this, w);
    return b;
}

JIG_ITEM JIG_ITEM::FromBytes(std::span<const uint8_t, kBytes> b) {
    JIG_ITEM j;
    Reader r{b.data()};
    VisitJigItem(j, r);
    return j;
}

} // namespace quorl
