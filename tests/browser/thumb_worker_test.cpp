#include "browser/thumb_queue.h"
#include "browser/thumb_worker.h"
#include "browser_fixture.h"
#include "game/jigsaw_writer.h"
#include "raster/image_io.h"

#include <cstdlib>
#include <future>
#include <gtest/gtest.h>

namespace quorl {
namespace {

TMyBitmap Plain(int32_t w, int32_t h, TColor c) {
    TMyBitmap b;
    EXPECT_TRUE(b.Create24(w, h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            b.SetPixel(x, y, c);
    return b;
}

// Whether the thumbnail holds `c` exactly on the box and white around it.
::testing::AssertionResult BoxIs(const TMyBitmap& t, int32_t x, int32_t y, int32_t w, int32_t h,
                                 TColor c) {
    if (t.Width() != THUMB_W || t.Height() != THUMB_H)
        return ::testing::AssertionFailure() << "size";
    for (int32_t py = 0; py < THUMB_H; ++py)
        for (int32_t px = 0; px < THUMB_W; ++px) {
            const bool in = px >= x && px < x + w && py >= y && py < y + h;
            const TColor want = in ? c : 0xFFFFFF;
            if ((t.GetPixel(px, py) & 0xFFFFFF) != want)
                return ::testing::AssertionFailure() << "pixel " << px << "," << py;
        }
    return ::testing::AssertionSuccess();
}

// JPEG pictures come back close to their colour, not exactly.
bool Near(TColor got, TColor want) {
    for (int shift : {0, 8, 16})
        if (std::abs(((got >> shift) & 0xFF) - ((want >> shift) & 0xFF)) > 4) return false;
    return true;
}

class ThumbWorkerTest : public test::ScratchFolder {
protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        std::filesystem::create_directories(dir_ / "thumb");
        sources_.thumbDir = Folder() + "thumb/";
        sources_.tempFile = Path("temp.thumb");
    }
    // A worker takes its own copy of the sources.
    TThumbSources Copy() const {
        TThumbSources s{sources_.thumbDir, sources_.tempFile, sources_.readSaved, {}};
        s.saveIcon.CopyFromBitmap(sources_.saveIcon);
        return s;
    }
    void MakeJigsaw(const std::string& caption, TColor c) const {
        const TResultOf<TJigsawParts> parts =
            MakeJigsawParts(EncodePng(Plain(400, 300, c)), "info", caption);
        ASSERT_TRUE(parts);
        ASSERT_TRUE(WriteJigsawFile(Path(caption + ".qrl"), *parts));
    }
    TThumbJob Jig(const std::string& caption) const { return {0, Path(caption + ".qrl"), caption}; }

    TThumbSources sources_;
};

TEST_F(ThumbWorkerTest, JigsawsTakeTheThumbnailFolderFirstThenTheirPreview) {
    MakeJigsaw("own", 0x204080);
    MakeJigsaw("shadowed", 0x204080);
    // A big picture in the thumbnail folder is decoded reduced and fitted all the same.
    ASSERT_TRUE(WriteFileAtomic(sources_.thumbDir + "shadowed.jpg",
                                EncodeJpeg(Plain(1600, 1200, 0x00FF00))));
    std::ofstream(dir_ / "broken.qrl") << "not a jigsaw";

    TMyBitmap t;
    ASSERT_TRUE(MakeListThumb(sources_, Jig("own"), Path("temp"), t));
    EXPECT_TRUE(Near(t.GetPixel(90, 67), 0x204080));
    ASSERT_TRUE(MakeListThumb(sources_, Jig("shadowed"), Path("temp"), t));
    EXPECT_TRUE(Near(t.GetPixel(90, 67), 0x00FF00)); // the folder's picture
    EXPECT_FALSE(MakeListThumb(sources_, Jig("broken"), Path("temp"), t));
    EXPECT_FALSE(MakeListThumb(sources_, Jig("missing"), Path("temp"), t));
}

TEST_F(ThumbWorkerTest, PicturesAreFittedOrCopiedAndSavedGamesGetTheIcon) {
    struct Case {
        int32_t w, h;
        int32_t x, y, bw, bh;
    };
    const Case cases[] = {
        {180, 135, 0, 0, 180, 135}, // exactly the cell: 1:1
        {360, 135, 0, 34, 180, 67}, // wide: fitted
        {100, 400, 73, 0, 33, 135}, // tall: fitted
        {90, 60, 45, 37, 90, 60},   // small: centred, not enlarged
    };
    for (const Case& c : cases) {
        sources_.readSaved = [&c](const std::string&, TMyBitmap& thumb) {
            thumb = Plain(c.w, c.h, 0x102030);
            return true;
        };
        TMyBitmap t;
        ASSERT_TRUE(MakeListThumb(sources_, {1, Path("g.sv1"), "g"}, Path("temp"), t));
        EXPECT_TRUE(BoxIs(t, c.x, c.y, c.bw, c.bh, 0x102030)) << c.w << "x" << c.h;
    }
    // The save icon sits one pixel up and left of the box's corner.
    sources_.saveIcon = Plain(16, 16, 0xFF0000);
    TMyBitmap t;
    ASSERT_TRUE(MakeListThumb(sources_, {1, Path("g.sv1"), "g"}, Path("temp"), t));
    EXPECT_EQ(t.GetPixel(44, 36) & 0xFFFFFF, 0xFF0000);
    EXPECT_EQ(t.GetPixel(60, 52) & 0xFFFFFF, 0x102030);
    sources_.readSaved = [](const std::string&, TMyBitmap&) { return false; };
    EXPECT_FALSE(MakeListThumb(sources_, {1, Path("g.sv1"), "g"}, Path("temp"), t));
}

TEST_F(ThumbWorkerTest, WorkerHandsOverResultsInOrderAndCancelDropsWaitingJobs) {
    MakeJigsaw("a", 0x204080);
    for (int threads : {1, 2}) {
        {
            TThumbWorker w(Copy(), threads);
            w.Post({Jig("a"), Jig("missing"), Jig("a")});
            w.WaitDone();
            EXPECT_FALSE(w.Idle()); // results wait to be taken
            const auto got = w.Take(10);
            ASSERT_EQ(got.size(), 3u);
            // One thread keeps the order; side by side they may finish in any order.
            if (threads == 1) {
                EXPECT_EQ(got[1].path, Path("missing.qrl"));
            }
            for (const TThumbResult& r : got) // a missing file keeps the placeholder
                EXPECT_EQ(r.thumb.Width(), r.path == Path("missing.qrl") ? 0 : THUMB_W) << r.path;
            EXPECT_TRUE(w.Idle());
        }
        // Each thread's stream file goes with it.
        for (int i = 0; i < threads; ++i)
            EXPECT_FALSE(std::filesystem::exists(sources_.tempFile + std::to_string(i)));
    }
    // A saved game that blocks holds the worker: the job in hand finishes, the waiting ones go.
    std::promise<void> entered, release;
    auto releasing = release.get_future().share();
    sources_.readSaved = [&entered, releasing](const std::string&, TMyBitmap& thumb) {
        entered.set_value();
        releasing.wait();
        thumb = Plain(20, 20, 0);
        return true;
    };
    TThumbWorker w(Copy());
    w.Post({{1, Path("slow.sv1"), "slow"}, Jig("a"), Jig("a")});
    entered.get_future().wait();
    w.Cancel();
    release.set_value();
    w.WaitDone();
    const auto got = w.Take(10);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].path, Path("slow.sv1"));
}

} // namespace
} // namespace quorl
