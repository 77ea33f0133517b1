/*
 * Builds jigsaw files in memory with MakeJigsawParts and EncodeJigsaw and reads them back whole,
 * patched at chosen offsets or mutated at random. Many tests go through TReader, which keeps the
 * order the reader needs: the header read fills a JIG_P record and the picture read works from it.
 * Failures come in two kinds, NotJigsaw for a wrong name, header or preview format and Failed for
 * a file that starts out as a jigsaw but cannot be read to its end. The patches rely on the
 * layout, a fixed header followed by preview, info text and picture, each behind a four-byte count
 * with its low byte first.
 */
#include "file_test_support.h"
#include "game/file_keys.h"
#include "game/file_names.h"
#include "game/jigsaw_file.h"
#include "game/jigsaw_writer.h"
#include "game/stream.h"
#include "raster/image_io.h"

#include <gtest/gtest.h>
#include <random>

using namespace quorl;
using quorl::test::MakeGradient;
using quorl::test::MeanDifference;
using quorl::test::TTempDir;
using quorl::test::WriteBytes;

namespace {

std::vector<uint8_t> GradientJpeg(int32_t w, int32_t h) {
    TMyBitmap pic;
    MakeGradient(pic, w, h);
    return EncodeJpeg(pic, 90);
}

using TRead = TResultOf<void, TReadFailure>;

// Reads a jigsaw file's header and then its picture, as the open dialog and the game start do.
struct TReader {
    // Holds the jigsaws a test writes and also ~ajtemp.bmp, the file the reader extracts streams
    // to.
    TTempDir dir;
    JIG_P record; // what the header read fills and the picture read reads
    TJigsawHeader header;
    TJigsawContent content;

    TRead Header(const std::string& path) {
        // A failure leaves the method here, before SetJigsawHeader, so `record` and `header` keep
        // their old values unless the whole header read worked.
        header = QUORL_TRY(ReadJigsawHeader(dir / "~ajtemp.bmp", path));
        SetJigsawHeader(record, header);
        return TRead::Success();
    }
    TRead Picture(const std::string& path) {
        // Needs the `record` that Header filled. On failure `content` is not assigned, which is
        // how the tests can demand that nothing half-read remains.
        content = QUORL_TRY(ReadJigsawPicture(record, dir / "~ajtemp.bmp", path));
        return TRead::Success();
    }
    // Writes `bytes` as a jigsaw file and reads its header (and, when that works, the rest).
    TRead Both(const std::vector<uint8_t>& bytes, const std::string& name = "j.qrl") {
        WriteBytes(dir / name, bytes);
        TRead r = Header(dir / name);
        return r ? Picture(dir / name) : r;
    }
};

TJigsawParts ValidParts() {
    // The result is checked before it is unpacked, so a writer that fails gives a recorded failure
    // and empty parts instead of a read through an empty result.
    TResultOf<TJigsawParts> parts = MakeJigsawParts(GradientJpeg(64, 48), "Info", "q");
    EXPECT_TRUE(parts);
    return parts ? std::move(*parts) : TJigsawParts();
}

// Position of the first byte of marker `m` in a JPEG.
size_t FindMarker(const std::vector<uint8_t>& jpeg, uint8_t m) {
    // Starts behind the two bytes of the start marker. This is a plain byte search that does not
    // follow the segments, so it returns the first matching pair wherever that lies.
    for (size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == m) return i;
    ADD_FAILURE() << "marker not found";
    return 0;
}

} // namespace

struct RoundTripCase {
    const char* name;
    // A plain function pointer, so the lambdas in the case list must not capture anything.
    std::vector<uint8_t> (*encode)(const TMyBitmap&);
    int bytesPerPixel;
    // True when the writer stores the file's own bytes, as it does for a JPEG. PNG and BMP input
    // is encoded anew, and the test sees that by comparing the stored length with the file's.
    bool storedAsIs;
};

class JigsawRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(JigsawRoundTrip, WriterAndReaderAgree) {
    const RoundTripCase& c = GetParam();
    TMyBitmap source;
    MakeGradient(source, 300, 200, c.bytesPerPixel);
    const std::vector<uint8_t> file = c.encode(source);
    const TResultOf<TJigsawParts> parts =
        MakeJigsawParts(file, "Dandelions\nby someone, CC0 ü", "seed");
    ASSERT_TRUE(parts) << parts.message;

    TReader r;
    const std::vector<uint8_t> bytes = EncodeJigsaw(*parts);
    WriteBytes(r.dir / "pic.qrl", bytes);
    ASSERT_TRUE(r.Header(r.dir / "pic.qrl"));
    const JIG_P& p = r.record;
    EXPECT_EQ(p.ImageW, 300);
    EXPECT_EQ(p.ImageH, 200);
    // The last character of the short text "seed".
    EXPECT_EQ(p.JigCode, 'd');
    EXPECT_EQ(p.SideNum, 1);
    EXPECT_EQ(p.SideIndex, 0);
    // Side 1 starts behind the header, the preview's four-byte count and the preview itself, which
    // is where the count of the info text stands.
    EXPECT_EQ(p.SideOffset[1], JIGSAW_HEADER_BYTES + 4 + int64_t(parts->preview.size()));
    // 300 x 200 fitted into 240 x 180: height first gives 270 x 180, too wide, so 240 x 160.
    EXPECT_EQ(r.header.preview.Width(), 240);
    EXPECT_EQ(r.header.preview.Height(), 160);
    EXPECT_EQ(r.header.previewBytes, parts->preview.size());

    ASSERT_TRUE(r.Picture(r.dir / "pic.qrl"));
    EXPECT_EQ(r.content.info, "Dandelions\nby someone, CC0 ü");
    EXPECT_TRUE(r.content.pictureIsJfif);
    ASSERT_EQ(r.content.picture.Width(), 300);
    ASSERT_EQ(r.content.picture.Height(), 200);
    EXPECT_EQ(r.content.picture.bytesPerPixel(), 3);
    // JPEG is lossy, so a mean error below 2 out of 255 per channel counts as the same picture.
    EXPECT_LT(MeanDifference(r.content.picture, source), 2.0);
    EXPECT_EQ(r.content.pictureBytes == file.size(), c.storedAsIs);

    // A header read of another copy, as the thumbnails take it, gives the same preview.
    TTempDir again;
    // The file has to be written again: `again` is named after the same test as r.dir, and making
    // it has emptied that shared folder.
    WriteBytes(again / "pic.qrl", bytes);
    const TResultOf<TJigsawHeader, TReadFailure> preview =
        ReadJigsawHeader(again / "t", again / "pic.qrl");
    ASSERT_TRUE(preview) << preview.message;
    // Exactly zero is right here, since both previews are decoded from the same bytes.
    EXPECT_EQ(MeanDifference(preview->preview, r.header.preview), 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, JigsawRoundTrip,
    ::testing::Values(
        RoundTripCase{"Jpeg", [](const TMyBitmap& s) { return EncodeJpeg(s, 95); }, 3, true},
        RoundTripCase{"PngWithAlpha", [](const TMyBitmap& s) { return EncodePng(s); }, 4, false},
        RoundTripCase{"Bmp", [](const TMyBitmap& s) { return EncodeBmp24(s); }, 3, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JigsawFile, JigCodeIsTheLastCharacterOfTheShortText) {
    // An empty text gives 0, and nine characters are the most the header field holds.
    const std::vector<std::pair<std::string, int32_t>> cases{
        {"", 0}, {"a", 'a'}, {"ab", 'b'}, {"123456789", '9'}};
    for (const auto& [text, code] : cases) {
        TJigsawParts parts = ValidParts();
        parts.shortText = text;
        TReader r;
        WriteBytes(r.dir / "j.qrl", EncodeJigsaw(parts));
        ASSERT_TRUE(r.Header(r.dir / "j.qrl"));
        EXPECT_EQ(r.record.JigCode, code) << text;
    }
}

TEST(JigsawFile, UpperCaseExtensionIsAccepted) {
    TReader r;
    EXPECT_TRUE(r.Both(EncodeJigsaw(ValidParts()), "Upper.QRL"));
}

TEST(JigsawFile, BrokenHeadersAndPreviewsAreNotJigsaws) {
    const std::vector<uint8_t> valid = EncodeJigsaw(ValidParts());
    // Overwrites bytes in place and keeps the file's length, so the patch has to fit between `at`
    // and the end.
    auto with = [&](size_t at, std::vector<uint8_t> patch) {
        std::vector<uint8_t> b = valid;
        std::copy(patch.begin(), patch.end(), b.begin() + static_cast<ptrdiff_t>(at));
        return b;
    };
    // The preview is swapped before encoding, so its count fits and only its content is wrong.
    auto withPreview = [](std::vector<uint8_t> preview) {
        TJigsawParts parts = ValidParts();
        parts.preview = std::move(preview);
        return EncodeJigsaw(parts);
    };
    // The offsets follow the header: magic in bytes 0 to 8, width at 9, height at 13, the short
    // text's length at 17 and its nine characters up to 26. Numbers have their low byte first, so
    // 01 40 00 00 is 0x4001 = 16385. In the 16384 x 16384 case each side alone is still allowed
    // and only the product is too large.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases{
        {"ninth magic byte not zero", with(8, {'!'})},
        {"other version", with(7, {'1'})},
        {"cut inside the magic", std::vector<uint8_t>(valid.begin(), valid.begin() + 5)},
        {"cut inside the header", std::vector<uint8_t>(valid.begin(), valid.begin() + 20)},
        {"zero width", with(9, {0, 0, 0, 0})},
        {"width beyond the limit", with(9, {0x01, 0x40, 0, 0})},      // 16385
        {"too many pixels", with(9, {0, 0x40, 0, 0, 0, 0x40, 0, 0})}, // 16384 x 16384
        {"negative height", with(13, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"short text longer than its field", with(17, {10})},
        {"GIF preview", withPreview({'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0})},
        {"PNG preview", withPreview(EncodePng([] {
             // This is a sound 8 x 8 picture, so the refusal can only come from its format.
             TMyBitmap s;
             MakeGradient(s, 8, 8);
             return s;
         }()))},
        {"empty preview", withPreview({})},
    };
    for (const auto& [name, bytes] : cases) {
        TReader r;
        // A mark that has to survive: a failed header read must not touch the record, so 5 is
        // expected again below.
        r.record.ImageW = 5;
        const TRead result = r.Both(bytes);
        EXPECT_FALSE(result) << name;
        EXPECT_EQ(result.kind, TReadFailure::NotJigsaw) << name << ": " << result.message;
        EXPECT_FALSE(result.message.empty()) << name;
        EXPECT_EQ(r.record.ImageW, 5) << name;
    }

    TReader r;
    for (const char* name : {"missing.qrl", "j.jpg"}) {
        // j.jpg gets valid jigsaw bytes, so only its extension can be the reason for the refusal.
        // missing.qrl is never written.
        if (std::string_view(name) == "j.jpg") WriteBytes(r.dir / name, valid);
        const TRead result = r.Header(r.dir / name);
        EXPECT_FALSE(result) << name;
        EXPECT_EQ(result.kind, TReadFailure::NotJigsaw) << name;
    }
}

TEST(JigsawFile, DamagedStreamsAndPicturesFailWithAReason) {
    const TJigsawParts good = ValidParts();
    const std::vector<uint8_t> valid = EncodeJigsaw(good);
    auto withPreview = [&](std::vector<uint8_t> preview) {
        TJigsawParts parts = good;
        parts.preview = std::move(preview);
        return EncodeJigsaw(parts);
    };
    auto withPicture = [&](std::vector<uint8_t> picture) {
        TJigsawParts parts = good;
        parts.picture = std::move(picture);
        return EncodeJigsaw(parts);
    };
    std::vector<uint8_t> previewPastEnd = valid;
    previewPastEnd[27] = 0xF0; // the preview's count, low byte
    previewPastEnd[30] = 0x7F; // ... and high byte: about 2 GB
    // A JPEG whose frame header claims 30000 x 30000: refused before the decoder allocates.
    std::vector<uint8_t> hugeJpeg = GradientJpeg(16, 16);
    // In a frame header the height stands 5 and the width 7 bytes after the start of the marker,
    // each with its high byte first: 0x75, 0x30 is 30000.
    const size_t sof = FindMarker(hugeJpeg, 0xC0);
    for (const size_t at : {sof + 5, sof + 7})
        hugeJpeg[at] = 0x75, hugeJpeg[at + 1] = 0x30;
    // A JPEG with an Exif header instead of JFIF is read as a BMP, which it is not.
    std::vector<uint8_t> exifJpeg = good.picture;
    // Byte 3 turns the first segment's marker from APP0 into APP1, and bytes 6 to 9 held "JFIF".
    // The picture data behind stay untouched, so the header alone decides.
    exifJpeg[3] = 0xE1;
    std::copy_n("Exif", 4, exifJpeg.begin() + 6);
    std::vector<uint8_t> brokenJpeg = GradientJpeg(16, 16);
    // The count in the jigsaw will match the shortened length, so the damage lies inside the JPEG
    // and not in the stream around it.
    brokenJpeg.resize(brokenJpeg.size() / 2);

    // Each of these files has a sound header, which is why Failed is expected and not NotJigsaw.
    // The cut before the info keeps 27 header bytes, 4 count bytes and the preview, so the file
    // ends exactly where the next count should begin.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases{
        {"preview count past the end", previewPastEnd},
        {"file cut inside the picture", std::vector<uint8_t>(valid.begin(), valid.end() - 9)},
        {"file cut before the info",
         std::vector<uint8_t>(valid.begin(), valid.begin() + 31 + int64_t(good.preview.size()))},
        {"huge JPEG preview", withPreview(hugeJpeg)},
        {"huge JPEG picture", withPicture(hugeJpeg)},
        {"truncated JPEG preview", withPreview(brokenJpeg)},
        {"Exif picture", withPicture(exifJpeg)},
        {"empty picture", withPicture({})},
    };
    for (const auto& [name, bytes] : cases) {
        TReader r;
        const TRead result = r.Both(bytes);
        EXPECT_FALSE(result) << name;
        EXPECT_EQ(result.kind, TReadFailure::Failed) << name << ": " << result.message;
        EXPECT_FALSE(result.message.empty()) << name;
        EXPECT_EQ(r.content.picture.Width(), 0) << name;
        EXPECT_TRUE(r.content.info.empty()) << name;
    }
}

TEST(JigsawFile, PictureReadNeedsTheHeaderFirst) {
    TReader r;
    WriteBytes(r.dir / "j.qrl", EncodeJigsaw(ValidParts()));
    // The file is valid, but no header read has filled the record, so the picture read has nothing
    // to go by and must report that.
    const TRead result = r.Picture(r.dir / "j.qrl");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.kind, TReadFailure::Failed);
}

TEST(JigsawFile, SniffAndJfifLookAtTheFirstBytes) {
    TTempDir dir;
    // "BM" alone is enough for a BMP, while a GIF needs the 8 after its three letters and FF D8
    // without a further byte is not yet a JPEG. PNG has no kind of its own here and comes out as
    // unknown.
    const std::vector<std::pair<std::vector<uint8_t>, TSniff>> cases{
        {{0xFF, 0xD8, 0xFF, 0xE1}, SNIFF_JPEG}, {{'B', 'M', 0}, SNIFF_BMP},
        {{'G', 'I', 'F', '8'}, SNIFF_GIF},      {{'G', 'I', 'F', '7'}, SNIFF_UNKNOWN},
        {{0x89, 'P', 'N', 'G'}, SNIFF_UNKNOWN}, {{0xFF, 0xD8}, SNIFF_UNKNOWN},
    };
    for (const auto& [bytes, kind] : cases) {
        WriteBytes(dir / "p", bytes);
        EXPECT_EQ(SniffPicture(dir / "p"), kind);
    }
    EXPECT_EQ(SniffPicture(dir / "missing"), SNIFF_UNKNOWN);

    std::vector<uint8_t> jfif = GradientJpeg(8, 8);
    WriteBytes(dir / "p", jfif);
    EXPECT_TRUE(IsJfif(dir / "p"));
    // Byte 11 is the major version; it follows the identifier, "JFIF" and a zero, in bytes 6 to
    // 10.
    jfif[11] = 2; // JFIF version 2
    WriteBytes(dir / "p", jfif);
    EXPECT_FALSE(IsJfif(dir / "p"));
}

TEST(JigsawFile, InfoTextEncodings) {
    // A byte-order mark decides the encoding. Without one, valid UTF-8 is kept and anything else
    // is read as Windows-1252: FC 80 is not valid UTF-8, so it becomes ü and the euro sign. The
    // UTF-16 pair D83D DE00 joins to U+1F600, which takes four bytes in UTF-8.
    const std::vector<std::pair<std::vector<uint8_t>, std::string>> cases{
        {{'a', 0xC3, 0xBC}, "a\xC3\xBC"},                                    // UTF-8 as it is
        {{0xEF, 0xBB, 0xBF, 'a'}, "a"},                                      // UTF-8 with its mark
        {{0xFF, 0xFE, 'a', 0, 0xFC, 0}, "a\xC3\xBC"},                        // UTF-16LE
        {{0xFE, 0xFF, 0, 'a', 0xD8, 0x3D, 0xDE, 0x00}, "a\xF0\x9F\x98\x80"}, // UTF-16BE pair
        {{'a', 0xFC, 0x80}, "a\xC3\xBC\xE2\x82\xAC"},                        // Windows-1252
        {{}, ""},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(InfoTextFromBytes(bytes), text);
}

TEST(JigsawWriter, RefusesWhatItCannotMakeAJigsawOf) {
    const TResultOf<TJigsawParts> gif =
        MakeJigsawParts(std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a'}, "", "");
    EXPECT_FALSE(gif);
    EXPECT_FALSE(gif.message.empty());
    EXPECT_FALSE(MakeJigsawParts(std::vector<uint8_t>{}, "", ""));
    // Ten characters, one more than the header field can hold; the message has to name the short
    // text as the cause.
    const TResultOf<TJigsawParts> longText = MakeJigsawParts(GradientJpeg(8, 8), "", "0123456789");
    EXPECT_FALSE(longText);
    EXPECT_NE(longText.message.find("short text"), std::string::npos);
}

// A few thousand random mutations of a valid file: every read must end in a clear result.
TEST(JigsawFile, MutatedFilesNeverCrashTheReader) {
    const TResultOf<TJigsawParts> parts = MakeJigsawParts(GradientJpeg(40, 30), "Some info", "abc");
    ASSERT_TRUE(parts);
    const std::vector<uint8_t> valid = EncodeJigsaw(*parts);
    // The fixed seed lets a failing round be repeated with the same build.
    std::mt19937 rng(20240611);
    // Gives 0 to n - 1, so n must not be 0: n - 1 would wrap round to the largest size_t.
    auto below = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    // Among these are zero, the largest signed and unsigned 32-bit values and the sign bit alone,
    // where careless size arithmetic overflows or turns negative.
    const std::array<uint32_t, 6> interesting{0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 50001};

    TReader r;
    std::array<int, 3> outcomes{};
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> b = valid;
        switch (round % 4) {
        case 0: // a few random bytes
            for (size_t k = 1 + below(8); k > 0; --k)
                b[below(b.size())] = uint8_t(below(256));
            break;
        case 1: // cut short
            // The new size is below the old one, so at least one byte goes, and the file may even
            // end up empty.
            b.resize(below(b.size()));
            break;
        case 2: { // an interesting count somewhere
            // Taking 4 off the size keeps all four bytes of the value inside the file. They are
            // written low byte first, as the format stores its counts.
            const size_t at = below(b.size() - 4);
            const uint32_t v = interesting[below(interesting.size())];
            for (int i = 0; i < 4; ++i)
                b[at + i] = uint8_t(v >> (8 * i));
            break;
        }
        default: { // bytes inserted or removed
            // Inserting or removing 1 to 16 bytes shifts everything behind, so later counts are
            // read from the wrong place. The erase is capped at the end of the file.
            const size_t at = below(b.size());
            if (rng() & 1)
                b.insert(b.begin() + int64_t(at), 1 + below(16), uint8_t(rng()));
            else
                b.erase(b.begin() + int64_t(at),
                        b.begin() + int64_t(std::min(b.size(), at + 1 + below(16))));
        }
        }
        // The reader object is reused for all rounds, so without this reset a picture from an
        // earlier success would still be there after a failure.
        r.record = JIG_P();
        r.content = TJigsawContent();
        const TRead result = r.Both(b);
        // Slot 0 counts successes, and a failure goes to 1 plus its kind. The three slots
        // therefore only have room for kinds with the values 0 and 1.
        ++outcomes[result ? 0 : 1 + static_cast<size_t>(result.kind)];
        if (result) {
            EXPECT_LE(r.content.picture.Width(), MAX_JIGSAW_SIDE);
            EXPECT_GT(r.content.picture.Width(), 0);
        } else {
            EXPECT_FALSE(result.message.empty());
        }
    }
    // The mutations reach every outcome, so the loop tests what it claims to.
    EXPECT_GT(outcomes[0], 30);
    EXPECT_GT(outcomes[1], 30);
    EXPECT_GT(outcomes[2], 30);
}

// The jigsaws the build makes from data/photos: all listed, all readable, all with their credit.
TEST(ShippedJigsaws, EveryListedJigsawReads) {
    // QUORL_BUILD_DATA_DIR has to be a string literal, because it is joined with the literal
    // behind it at compile time.
    const std::string jigsaws = QUORL_BUILD_DATA_DIR "/jigsaws/";
    const std::vector<std::string> shipped = LoadTextLines(jigsaws + "distjiglist.txt");
    // Also keeps the test from passing on an empty or missing list, where the loop would check
    // nothing.
    EXPECT_GE(shipped.size(), 8u);
    for (const std::string& name : shipped) {
        TReader r;
        r.record = JIG_P();
        ASSERT_TRUE(r.Header(jigsaws + name)) << name;
        ASSERT_TRUE(r.Picture(jigsaws + name)) << name;
        EXPECT_EQ(r.content.picture.Width(), r.record.ImageW) << name;
        EXPECT_EQ(r.content.picture.Height(), r.record.ImageH) << name;
        EXPECT_LE(MaxOf(r.content.picture.Width(), r.content.picture.Height()), 1600) << name;
        EXPECT_LE(r.header.preview.Width(), PREVIEW_W) << name;
        EXPECT_LE(r.header.preview.Height(), PREVIEW_H) << name;
        // "icen" is found in "Licence" and "license" alike, whatever the spelling or the case of
        // the first letter.
        EXPECT_NE(r.content.info.find("icen"), std::string::npos) << name << ": no licence";
    }
    // The list also names the extra jigsaws, which the build's download catalogue offers.
    const std::string thumbs = QUORL_BUILD_DATA_DIR "/thumb/";
    const std::string extras = QUORL_BUILD_DATA_DIR "/../../catalogue/server/quorl/jigsaws_zub/";
    // These names carry no extension. Each must exist as a shipped .qrl or as a .zip in the
    // catalogue, and in both cases needs its .jpg thumbnail.
    for (const std::string& name : LoadTextLines(thumbs + "jiglist.txt")) {
        EXPECT_TRUE(std::filesystem::exists(jigsaws + name + ".qrl") ||
                    std::filesystem::exists(extras + name + ".zip"))
            << name;
        EXPECT_TRUE(std::filesystem::exists(thumbs + name + ".jpg")) << name;
    }
}

// A stream count far beyond what a picture or text can need is refused before anything is
// extracted, even when the file really is that long (sparse here, so it costs no disk).
TEST(JigsawFile, StreamsLongerThanAnyPictureNeedsAreRefusedUnread) {
    const TJigsawParts parts = ValidParts();
    const std::vector<uint8_t> valid = EncodeJigsaw(parts);
    // The counts are found by walking the layout: each one stands directly before its stream, so
    // the next lies 4 bytes plus the stream's length further on.
    const size_t previewAt = JIGSAW_HEADER_BYTES;
    const size_t infoAt = previewAt + 4 + parts.preview.size();
    const size_t pictureAt = infoAt + 4 + parts.info.size();
    const struct {
        const char* name;
        size_t countAt;
        uint32_t count;
    } cases[] = {
        {"preview of 600 MB", previewAt, 600'000'000},
        {"info text of 100 MB", infoAt, 100'000'000},
        {"picture of 600 MB", pictureAt, 600'000'000},
        {"picture just too long", pictureAt, MAX_PICTURE_STREAM_BYTES + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReader r;
        std::vector<uint8_t> bytes = valid;
        for (size_t i = 0; i < 4; ++i)
            bytes[c.countAt + i] = static_cast<uint8_t>(c.count >> (8 * i));
        const std::string path = r.dir / "big.qrl";
        WriteBytes(path, bytes);
        // The file is stretched to 64 bytes past the claimed end of the stream, so the count does
        // fit the file and only the length limit can refuse it.
        std::filesystem::resize_file(path, c.countAt + 4 + uint64_t{c.count} + 64);
        TRead result = r.Header(path);
        // The picture read follows only when the header read let the file through, so `result`
        // holds the first failure, whichever read met the bad count.
        if (result) result = r.Picture(path);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.kind, TReadFailure::Failed);
        EXPECT_NE(result.message.find("longer than"), std::string::npos) << result.message;
        std::error_code ec;
        const uintmax_t extracted = std::filesystem::file_size(r.dir / "~ajtemp.bmp", ec);
        // Either nothing was extracted and file_size reports an error, or the file holds at most
        // something small, such as the sound preview read before the bad count.
        EXPECT_TRUE(ec || extracted < 1'000'000u) << extracted;
        EXPECT_EQ(r.content.picture.Width(), 0);
    }
}

// Info text that is not plain ASCII carries a UTF-8 byte-order mark, so a reader that takes
// unmarked text as single-byte text still shows it right; plain ASCII and marked text stay.
TEST(JigsawWriter, MarksNonAsciiInfoText) {
    // The literal is split because a hex escape takes in every hex digit that follows: written in
    // one piece, \xA4 would swallow the f and e of "fer".
    const std::string beetle = "Marienk\xC3\xA4"
                               "fer"; // 12 bytes
    // The three bytes of the mark make 12 + 3 = 15 for the unmarked name. The marked one also
    // stays at 15, not 18, as it gets no second mark. The ASCII text is 15 bytes long by itself,
    // and an empty text stays empty.
    const struct {
        std::string info;
        uint32_t storedBytes;
    } cases[] = {
        {"Dandelions, CC0", 15},
        {beetle, 15},
        {"\xEF\xBB\xBF" + beetle, 15}, // already marked
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info);
        TJigsawParts parts = ValidParts();
        parts.info = c.info;
        TReader r;
        ASSERT_TRUE(r.Both(EncodeJigsaw(parts)));
        EXPECT_EQ(r.content.infoBytes, c.storedBytes);
        // The mark belongs to the stored bytes only, so the text read back comes without it.
        EXPECT_EQ(r.content.info, c.info.starts_with("\xEF\xBB\xBF") ? beetle : c.info);
    }
}
