// What the table tells its observer (the playing time and the records hang on it): games shown,
// the player's activity, the completion before the finish window, and the commands it answers.
#include "play/event_script.h"
#include "play_fixtures.h"

#include <gtest/gtest.h>
#include <sstream>

namespace quorl::test {
namespace {

struct TListener : IPlayObserver {
    std::vector<std::string> heard;
    int activity = 0;
    void GameShown(const JIG_P& cur, const std::string& name, bool fromSave, bool solved) override {
        heard.push_back("shown " + name + " " + std::to_string(cur.TotalTileNum) +
                        (fromSave ? " saved" : " new") + (solved ? " solved" : ""));
    }
    void Activity() override { ++activity; }
    void Solved() override { heard.emplace_back("solved"); }
    bool Command(std::string_view name) override {
        if (name != "playtime") return false;
        heard.emplace_back("playtime");
        return true;
    }
};

TEST(PlayObserver, HearsTheGameTheActivityAndTheCompletionBeforeTheFinishWindow) {
    TTempDir dir;
    MakeTestJigsaw(dir / "pic.qrl", 480, 320);
    TTable t(900, 700, dir / "t.tmp");
    TPlayParams p;
    p.StarDelayMs = 0;
    t.play.SetParams(p);
    TListener l;
    t.play.SetPlayObserver(&l);
    TFinishHooks hooks;
    hooks.finishDialog = [&l] {
        l.heard.emplace_back("finish window");
        return false;
    };
    t.play.SetFinishHooks(std::move(hooks));
    ASSERT_TRUE(t.Start(dir / "pic.qrl", {13, 0, 0, 0, 1, 0}));
    const int32_t n = t.g.params.Cur.TotalTileNum;
    ASSERT_EQ(l.heard, std::vector<std::string>{"shown pic " + std::to_string(n) + " new"});

    // The observer's command goes through the table's; the table's own still work.
    EXPECT_EQ(FeedEventScript(t.play, "command playtime\ncommand selectall\n"), 0);
    EXPECT_EQ(l.heard.back(), "playtime");
    EXPECT_TRUE(t.play.CanArrange()); // a selection exists
    EXPECT_FALSE(t.play.Command("nosuchcommand"));
    const int before = l.activity;
    EXPECT_EQ(FeedEventScript(t.play, "move 10 10\nkey space\nkey space\n"), 0);
    EXPECT_EQ(l.activity, before + 3);

    // Every piece at home in one group but piece 0, dropped beside its place: it joins and
    // completes the puzzle, which the observer hears before the finish window shows.
    t.play.ClearSelection();
    for (int32_t i = 0; i < n; ++i) {
        JIG_ITEM& j = t.g.table.aJigs[static_cast<size_t>(i)];
        j.Win = 0;
        j.Group = i == 0 ? 0 : 1;
        j.X = 100 + j.BoxX + (i == 0 ? 3 : 0);
        j.Y = 100 + j.BoxY;
    }
    t.g.SortOrder();
    t.play.RequestFull();
    t.play.Redraw();
    int32_t x = 0, y = 0;
    ASSERT_TRUE(t.play.PressPointOf(0, x, y));
    std::ostringstream drag;
    drag << "down " << x << ' ' << y << " left\nmove " << x - 3 << ' ' << y << "\nup " << x - 3
         << ' ' << y << " left\n";
    EXPECT_EQ(FeedEventScript(t.play, drag.str()), 0);
    ASSERT_TRUE(t.flags.bSolved);
    const std::vector<std::string> tail(l.heard.end() - 2, l.heard.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"solved", "finish window"}));
}

} // namespace
} // namespace quorl::test
