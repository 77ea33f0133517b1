// The finished puzzle (the completion test, the solved picture) and the table commands of the
// Game and Pockets menus.
#include "base/text_and_files.h"
#include "effects/piece_pixels.h"
#include "play/play_controller.h"
#include "play/win_layout.h"
#include "raster/compositing.h"
#include "raster/image_io.h"

#include <algorithm>
#include <cmath>

namespace quorl {

// Solved means that the pieces from 1 on share piece 0's group and have Rot 0. bSolved is set
// before anything is shown, so later calls return at once and the finish runs once for as long as
// the flag stays set.
void TPlayController::CheckSolved() {
    if (flags_.bSolved || !flags_.bGameLoaded) return;
    const int32_t n = g_.params.Cur.TotalTileNum;
    if (n <= 0) return;
    const int32_t g0 = g_.table.aJigs[0].Group;
    for (int32_t i = 1; i < n; ++i) {
        const JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(i)];
        if (j.Group != g0 || j.Rot != 0) return;
    }
    flags_.bSolved = true;
    // The assembled picture is centred on the part of its window the player sees: a table
    // larger than the play area may be scrolled anywhere. Piece 0 lies at its box's place in
    // the picture, which a frame moves away from the picture's corner.
    const JIG_ITEM& j0 = g_.table.aJigs[0];
    const TMyWin& w = g_.table.Wins[j0.Win];
    // j0.X - j0.BoxX is the picture's left edge on the table. With ViewX 50, a client 800 wide, a
    // picture 600 wide, X 120 and BoxX 20, dx is 50 + 100 - 100 = 50, which moves that edge from
    // 100 to 150. Every piece gets the same shift, so they stay fitted together.
    const int32_t dx = w.ViewX + (w.Client.Width - g_.params.Cur.ImageW) / 2 - (j0.X - j0.BoxX);
    const int32_t dy = w.ViewY + (w.Client.Height - g_.params.Cur.ImageH) / 2 - (j0.Y - j0.BoxY);
    for (int32_t i = 0; i < n; ++i) {
        g_.table.aJigs[static_cast<size_t>(i)].X += dx;
        g_.table.aJigs[static_cast<size_t>(i)].Y += dy;
    }
    flags_.MarkChanged();
    RequestFull();
    Redraw();
    // The time stops before the finish window, which shows it.
    if (observer_) observer_->Solved();
    if (params_.SoundPlay) ui_.PlaySound("win.wav");
    // A supplied finishDialog replaces the message box; either way the answer only decides whether
    // the picture is saved.
    const bool save = finish_.finishDialog
                          ? finish_.finishDialog()
                          : ui_.MessageBox({"Finish", "L_AskForSave", {}}, TMsgIcon::Information,
                                           TMsgButtons::OkCancel) == TMsgAnswer::Ok;
    if (save) SaveSolvedImage();
}

TResultOf<TMyBitmap> TPlayController::BuildSolvedImage() const {
    const int32_t W = g_.params.Cur.ImageW, H = g_.params.Cur.ImageH;
    TMyBitmap out;
    // The extra 2 columns and 52 rows hold a one-pixel black border, the line under the picture
    // and two white strips. The picture takes rows 1 to H, the strips H + 2 to H + 25 and H + 27
    // to H + 50, and the rows between and around them stay black.
    QUORL_TRY(out.Create24(W + 2, H + 52));
    FillBox(out, 0, 0, out.Width(), out.Height(), 0x000000);
    const TJigPaint paint = Paint();
    const int32_t reach = JigReach(paint);
    TMyRect clip;
    clip.InitSize(0, 0, out.Width(), out.Height());
    for (int32_t i = 0; i < g_.params.Cur.TotalTileNum; ++i) {
        // Drawn as it lies in the picture; a selection does not show.
        JIG_ITEM j = g_.table.aJigs[static_cast<size_t>(i)];
        // j is a copy, so the piece on the table keeps its selection.
        j.Selected = 0;
        DrawJigPixels(out, clip,
                      {j.SrcX + 1, j.SrcY + 1, j.RotW + reach, j.RotH + reach, j.SrcX, j.SrcY},
                      SurfacesOf(g_.draw, j.Rot), j, paint);
    }
    FillBox(out, 1, H + 2, W, 24, 0xFFFFFF);
    FillBox(out, 1, H + 27, W, 24, 0xFFFFFF);
    TSolvedText text;
    size_t pos = 0;
    const std::string& info = g_.table.InfoText;
    // Joins the lines that are not blank, each followed by three spaces: "Lake\r\n\r\nBy hand"
    // becomes "Lake   By hand   ". The <= also ends the loop for an empty text, which then gets
    // the fallback below.
    while (pos <= info.size()) {
        size_t e = info.find('\n', pos);
        if (e == std::string::npos) e = info.size();
        std::string line = info.substr(pos, e - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") != std::string::npos) text.info += line + "   ";
        pos = e + 1;
    }
    if (text.info.empty()) text.info = "Unknown image";
    text.pieces = g_.params.Cur.TotalTileNum;
    text.border = g_.params.Cur.BorderStyle != 0;
    text.rotation = g_.params.Cur.Rotate != 0;
    if (finish_.textPainter) finish_.textPainter(out, text);
    return out;
}

void TPlayController::SaveSolvedImage() {
    if (!flags_.bGameLoaded || !finish_.saveDialog) return;
    const std::string path = finish_.saveDialog();
    // An empty path saves nothing and shows no message.
    if (path.empty()) return;
    TResultOf<TMyBitmap> img = BuildSolvedImage();
    if (!img) {
        ui_.PlainMessage(path + ": " + img.message);
        return;
    }
    std::string error;
    // A name the player gave a ".png" gets a PNG file; every other name a bitmap.
    const TResult saved =
        EndsWithNoCase(path, ".png") ? SavePng(*img, path) : SaveBmp24(*img, path);
    if (!Succeeded(saved, error)) ui_.PlainMessage(path + ": " + error);
}

// Gives the group number 0 and moves the groups that were below it up by one, so the others keep
// their order among themselves. With groups 0, 1, 2, 3 and group 2 sent down, 0 becomes 1, 1
// becomes 2, 3 stays and the old 2 becomes 0. Numbers held elsewhere are stale afterwards.
void TPlayController::WeightToBottom(int32_t group) {
    const int32_t n = g_.params.Cur.TotalTileNum;
    for (int32_t i = 0; i < n; ++i) {
        JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(i)];
        // A mark above the group numbers in use, held until the second pass turns it into 0.
        if (j.Group == group)
            j.Group = n + 1000;
        else if (j.Group < group)
            ++j.Group;
    }
    for (int32_t i = 0; i < n; ++i) {
        JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(i)];
        if (j.Group == n + 1000) j.Group = 0;
    }
    g_.SortOrder();
}

// weight_ is a piece index, not a group number, because groups are renumbered; the piece's present
// group is looked up each time. An index past the last piece, as after a change to a smaller
// puzzle, takes the weight off.
void TPlayController::RefreshWeight() {
    if (weight_ >= g_.params.Cur.TotalTileNum) weight_ = -1;
    if (weight_ >= 0) WeightToBottom(g_.table.aJigs[static_cast<size_t>(weight_)].Group);
}

void TPlayController::CmdSelectAll() {
    if (!flags_.bGameLoaded) return;
    if (bSelection) ClearSelection();
    SelectAll();
    Redraw();
}

// Lays the selected loose pieces out as a shuffled grid whose corner is the top left of the
// selection. Selected pieces that belong to a larger group stay where they are. Without a
// selection nothing happens.
void TPlayController::CmdArrange() {
    if (!flags_.bGameLoaded || !bSelection) return;
    const TStepScope step(*this);
    const int32_t cur = g_.table.Wins.Current;
    int32_t W = g_.table.TableW, H = g_.table.TableH;
    if (cur >= MW_POCKET1 && cur <= MW_POCKET4) TableMinimum(W, H);
    // The scan for loose pieces below compares neighbours in aOrder, so pieces of one group have
    // to stand next to each other there.
    g_.SortOrder();
    const int32_t n = g_.params.Cur.TotalTileNum;
    // In a framed puzzle the last piece is the frame, which is never put in the grid.
    const int32_t frame = g_.IsFramed() ? n - 1 : -1;
    std::vector<int32_t> groupSize(static_cast<size_t>(n + 1), 0);
    std::vector<int32_t> cand;
    int32_t left = 0, top = 0;
    bool first = true;
    for (const ORDER_ITEM& o : g_.draw.aOrder) {
        const JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(o.Index)];
        if (!j.Selected) continue;
        // The corner is taken over the whole selection, including joined pieces that will not
        // move.
        left = first ? j.X : MinOf(left, j.X);
        top = first ? j.Y : MinOf(top, j.Y);
        first = false;
    }
    const size_t m = g_.draw.aOrder.size();
    for (size_t k = 0; k < m;) {
        // e runs to the end of the group that starts at k; a run of one is a loose piece.
        size_t e = k + 1;
        while (e < m && g_.draw.aOrder[e].Group == g_.draw.aOrder[k].Group)
            ++e;
        const int32_t i = g_.draw.aOrder[k].Index;
        if (e == k + 1 && i != frame && g_.table.aJigs[static_cast<size_t>(i)].Selected)
            cand.push_back(i);
        k = e;
    }
    const auto cn = static_cast<int32_t>(cand.size());
    if (cn == 0) return;
    for (int32_t k = 0; k < cn; ++k)
        std::swap(cand[static_cast<size_t>(k)], cand[static_cast<size_t>(g_.table.Rng.Random(cn))]);
    // At least one column and one row, even for a single piece on a narrow table.
    int32_t cols = MaxOf(RoundHalfEven(std::sqrt(static_cast<double>(W) * cn / H)), 1);
    int32_t rows = MaxOf(RoundHalfEven(std::sqrt(static_cast<double>(H) * cn / W)), 1);
    // Rounding can leave too few cells. Adding a row costs cols cells and adding a column costs
    // rows, so the cheaper one is taken, a column on a tie: 6 pieces on a square table give 2 by
    // 2, then 3 columns by 2 rows.
    if (cols * rows < cn) {
        if (cols * (rows + 1) < rows * (cols + 1))
            ++rows;
        else
            ++cols;
    }
    // One extra row or column is not enough on a very narrow table. For W 10, H 1000 and 200
    // pieces, cols is 1 and rows 141, then 142, and this loop takes it to 200.
    while (cols * rows < cn)
        ++rows;
    const int32_t cell = g_.params.Cur.MaskS + g_.params.Cur.TabS;
    // When the cells do not fit, the steps shrink and the pieces overlap instead of running on
    // past the width: 6 columns of 100 on a table 500 wide are placed 83 apart.
    const int32_t stepX = W < cols * cell ? W / cols : cell;
    const int32_t stepY = H < rows * cell ? H / rows : cell;
    for (int32_t k = 0; k < cn; ++k) {
        JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(cand[static_cast<size_t>(k)])];
        j.X = left + stepX * (k % cols);
        j.Y = top + stepY * (k / cols);
    }
    if (cur >= MW_POCKET1 && cur <= MW_POCKET4) FitContent(cur);
    flags_.MarkChanged();
    RequestFull();
    Redraw();
}

// Brings all pieces of the puzzle back to the first side once the player agrees, ending the
// selection and any piece drag, and hides the pockets. Any answer but Yes leaves the table as it
// was.
void TPlayController::CmdGather() {
    if (!flags_.bGameLoaded) return;
    if (ui_.Ask({"Main Form", "Q_Gather", {}}, TMsgButtons::YesNoDefaultNo) != TMsgAnswer::Yes)
        return;
    const TStepScope step(*this);
    for (JIG_ITEM& j : g_.table.aJigs)
        j.Selected = 0;
    bSelection = false;
    hold_.iDragMode = DM_NONE;
    hold_.iCurJig = -1;
    hold_.dragGroup = -1;
    const int32_t n = g_.params.Cur.TotalTileNum;
    // Only the window changes; X and Y still come from the old one, which is why PullBack runs on
    // this side at the end.
    for (int32_t i = 0; i < n; ++i)
        g_.table.aJigs[static_cast<size_t>(i)].Win = MW_SIDE0;
    g_.SortOrder();
    if (weight_ < 0) {
        // The largest group goes to the bottom, as the weight would.
        int32_t best = 0, bestGroup = -1;
        const size_t m = g_.draw.aOrder.size();
        for (size_t k = 0; k < m;) {
            size_t e = k + 1;
            while (e < m && g_.draw.aOrder[e].Group == g_.draw.aOrder[k].Group)
                ++e;
            const auto len = static_cast<int32_t>(e - k);
            // A single piece at the very end of the order is never the candidate.
            const bool lastSingle = e == m && len == 1;
            // The strict comparison keeps the first of equally large groups in drawing order.
            if (!lastSingle && len > best) {
                best = len;
                bestGroup = g_.draw.aOrder[k].Group;
            }
            k = e;
        }
        // The group has to hold at least half of the pieces, rounded down: 50 of 101 is enough.
        // Otherwise the order is left alone.
        if (bestGroup >= 0 && best >= n / 2) WeightToBottom(bestGroup);
    }
    ActivateWin(g_.table.Wins, glass_.Win, MW_SIDE0);
    for (int32_t p = MW_POCKET1; p <= MW_POCKET4; ++p) {
        TMyWin& w = g_.table.Wins[p];
        w.GroupCount = 0;
        ShowWin(g_.table.Wins, glass_.Win, p, false);
        RefreshCaption(w);
        FitContent(p);
    }
    ShowSide(g_.table.Wins, glass_.Win, 0);
    PullBack(MW_SIDE0, true);
    RequestFull();
    Redraw();
}

// The cases are tried in order: a held piece gets the weight, even if another had it; else a
// weight in place is taken off; else a placing under way is cancelled; else a placing starts. That
// last case returns early because no group changes yet.
void TPlayController::CmdWeight() {
    if (!flags_.bGameLoaded) return;
    if (hold_.iDragMode == DM_PIECES && hold_.iCurJig >= 0) {
        weight_ = hold_.iCurJig;
    } else if (weight_ >= 0) {
        weight_ = -1;
        weightPlacing_.End();
    } else if (weightPlacing_.Active()) {
        weightPlacing_.End();
    } else {
        // The weight appears at the pointer, or out of sight while the pointer is above or
        // left of the play area (on the toolbar, say) until it comes over the table.
        weightPlacing_.Begin(pointerX_, pointerY_);
        Redraw();
        return;
    }
    RefreshWeight();
    RequestFull();
    Redraw();
}

// Derives bSelection from the pieces' own marks, for use after the pieces were replaced as a
// whole. Only the first PieceCount() entries are looked at.
void TPlayController::SelectionFromPieces() {
    bSelection = std::any_of(g_.table.aJigs.begin(), g_.table.aJigs.begin() + g_.PieceCount(),
                             [](const JIG_ITEM& j) { return j.Selected != 0; });
}

void TPlayController::AdoptPieces() {
    hold_.iCurJig = -1;
    hold_.iDragMode = DM_NONE;
    SelectionFromPieces();
}

// Call it once the loaded pieces are in place: it reads their selection marks and windows. The
// history is emptied, so no step from before the load can be applied to these pieces. The weight
// goes to pendingWeight_, not weight_, and an index outside the puzzle becomes -1: with 500
// pieces, 499 is kept and 500 is not.
void TPlayController::AfterSavedLoad(int32_t weightPiece) {
    AdoptPieces();
    history_.Clear();
    for (int32_t p = MW_POCKET1; p <= MW_POCKET4; ++p) {
        FitContent(p);
        UpdatePocketCount(p);
    }
    for (int32_t win = 0; win < PIECE_WIN_COUNT; ++win)
        PullBack(win, true);
    pendingWeight_ =
        weightPiece >= 0 && weightPiece < g_.params.Cur.TotalTileNum ? weightPiece : -1;
}

void TPlayController::SetPointerPos(int32_t x, int32_t y) {
    pointerX_ = x;
    pointerY_ = y;
}

// A snapshot of what the commands can do now, which NotifyTableCommands compares with the last one
// reported. Without a loaded game the flags set through `on` are false and no window counts as
// shown.
TPlayController::TTableCommands TPlayController::TableCommands() const {
    const bool on = flags_.bGameLoaded;
    TTableCommands c{on && bSelection, on && weight_ >= 0, on && flags_.bSolved};
    c.current = CurrentPlayWin(g_.table.Wins);
    // Bit w stands for window w, so windows 0 and 2 give 1 + 4 = 5. The mask is cast to 8 bits, so
    // an index above 7 would be lost.
    for (int32_t w = 0; w < WIN_COUNT; ++w)
        if (on && g_.table.Wins[w].Visible) c.shown |= static_cast<uint8_t>(1u << w);
    c.glass = on && glass_.Win.Visible;
    c.undo = on && CanUndo();
    c.redo = on && CanRedo();
    c.ghost = on && params_.Ghost;
    c.progress = ProgressOf(g_, flags_.bGameLoaded, flags_.bSolved);
    return c;
}

// A new hook is called at once with the present state, so its owner need not wait for a change to
// be in step.
void TPlayController::SetTableCommandsHook(std::function<void(const TTableCommands&)> hook) {
    tableCommandsHook_ = std::move(hook);
    reported_ = TableCommands();
    if (tableCommandsHook_) tableCommandsHook_(reported_);
}

void TPlayController::NotifyTableCommands() {
    const TTableCommands now = TableCommands();
    if (now == reported_) return;
    // Stored before the hook runs, so if the hook leads back here with nothing changed, the call
    // ends above.
    reported_ = now;
    if (tableCommandsHook_) tableCommandsHook_(now);
}

// Tile and cascade: every pocket that holds pieces is shown, then the shown pockets get the
// frames `frameOf(k, count)` gives them, in pocket order.
void TPlayController::ArrangePockets(
    const std::function<TMyRect(int32_t k, int32_t count)>& frameOf) {
    std::vector<int32_t> shown;
    for (int32_t p = MW_POCKET1; p <= MW_POCKET4; ++p) {
        if (!g_.table.Wins[p].Visible && flags_.bGameLoaded && g_.CountJigsIn(p) > 0)
            ShowWin(g_.table.Wins, glass_.Win, p, true);
        if (g_.table.Wins[p].Visible) shown.push_back(p);
    }
    const auto j = static_cast<int32_t>(shown.size());
    // With no pocket to place, nothing is redrawn.
    if (j == 0) return;
    for (int32_t k = 0; k < j; ++k) {
        TMyWin& w = g_.table.Wins[shown[static_cast<size_t>(k)]];
        w.Frame = frameOf(k, j);
        LayoutWin(w);
        // Done in pocket order, so the last pocket ends in front of the others, which suits the
        // overlapping frames of a cascade.
        BringToFront(g_.table.Wins, glass_.Win, w.Index);
        FitContent(w.Index);
    }
    RequestFull();
    Redraw();
}

// Stacks the pockets in the right quarter of the field. For a field of 1200 by 900 and 3 pockets,
// each is 300 by 300 at x 900, with tops at 0, 300 and 600. Multiplying before dividing keeps
// rounding from adding up down the column.
void TPlayController::CmdTile() {
    const int32_t fw = g_.table.FieldW, fh = g_.table.FieldH;
    ArrangePockets([fw, fh](int32_t k, int32_t j) {
        TMyRect r;
        r.InitSize(fw - fw / 4, k * fh / j, fw / 4, fh / j);
        return r;
    });
}

// Each pocket lies 30 right of and 34 below the one before, and the last touches the field's right
// edge. For 1200 by 900 and 3 pockets, the lefts are 840, 870 and 900, the tops 0, 34 and 68, and
// the size 300 by 798.
void TPlayController::CmdCascade() {
    const int32_t fw = g_.table.FieldW, fh = g_.table.FieldH;
    ArrangePockets([fw, fh](int32_t k, int32_t j) {
        TMyRect r;
        r.InitSize(fw - fw / 4 - 30 * j + 30 + 30 * k, 34 * k, fw / 4, fh - 34 * j);
        return r;
    });
}

// Runs a command by name and returns false for a name neither the observer nor this chain knows.
// The observer is asked first and, by returning true, keeps the command from running here.
bool TPlayController::Command(std::string_view name) {
    NoteActivity();
    if (observer_ && observer_->Command(name)) return true;
    // These two return before the step scope is made; all names after this run inside it.
    if (name == "undo" || name == "redo") {
        name == "undo" ? CmdUndo() : CmdRedo();
        return true;
    }
    const TStepScope step(*this);
    if (name == "selectall")
        CmdSelectAll();
    else if (name == "arrange")
        CmdArrange();
    else if (name == "gather")
        CmdGather();
    else if (name == "weight")
        CmdWeight();
    else if (name == "tile")
        CmdTile();
    else if (name == "cascade")
        CmdCascade();
    else if (name == "thumb")
        CmdToggleThumb();
    else if (name == "glass")
        CmdToggleGlass();
    else if (name == "ghost")
        CmdToggleGhost();
    else if (name == "side0" || name == "side1") {
        // The selection is dropped before the side changes, so no selected pieces are left behind
        // on a side no longer shown.
        if (bSelection) ClearSelection();
        CmdShowSide(name == "side0" ? 0 : 1);
    } else if (name.size() == 7 && name.substr(0, 6) == "pocket" && name[6] >= '1' &&
               name[6] <= '4') {
        // The test above admits only digits 1 to 4, so "pocket3" gives MW_POCKET1 + 2 and the
        // index stays among the pockets.
        const int32_t p = MW_POCKET1 + (name[6] - '1');
        ShowPocket(p, !g_.table.Wins[p].Visible);
    } else if (name == "savesolved")
        SaveSolvedImage();
    else if (name == "findloose")
        CmdFindLoose();
    else if (name == "spreadloose")
        CmdSpreadLoose();
    else if (name == "edgestopocket")
        CmdEdgesToPocket();
    else if (name == "sortcolour")
        CmdSortColour();
    else if (name == "colourtopockets")
        CmdColourToPockets();
    else
        return false;
    return true;
}

} // namespace quorl
