/*
 * Takes a chosen file to a game on the table. OpenGame settles unsaved changes and picks the
 * request, and StartGame sends it by file extension to StartJigsaw or to the job's loadSaved.
 * StartJigsaw reads, fits, cuts, scatters and finishes the pieces in a fixed order, since each
 * step uses sizes or pieces the one before has set. It reports its outcome through bGameLoaded,
 * which StartGame reads to show the table or abort. PrepareJigsaw builds a request without the
 * dialog, laying out the grid for the size ApplyFit later scales to.
 */
#include "start/game_start.h"

#include "base/text_and_files.h"
#include "cut/levels.h"
#include "effects/effects.h"
#include "game/jigsaw_file.h"
#include "raster/compositing.h"
#include "start/cut_game.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <optional>

namespace quorl {

namespace {

bool FileExists(const std::string& path) {
    // With an error code the check answers false instead of throwing when the path cannot be
    // examined. A folder is not a regular file and gives false too.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The jigsaw start: from the request (the header as the open dialog read it, the choices and
// their grid) to the pieces cut, turned, scattered and given their effects. Leaves bGameLoaded
// false on failure, with the progress display hidden.
void StartJigsaw(TStartJob& job, const TStartRequest& request) {
    TGameState& g = job.g;
    const std::string& path = request.path;
    TAppFlags& flags = job.flags;
    flags.bGameLoaded = false;
    const bool effects = job.options.Effects.EmbossStyle != 0 || job.options.Effects.WoodStyle != 0;
    const bool rotate = request.jigsaw.Rotate != 0;
    // Rotation and effects together make 19 + 4 = 23 steps. Three are advanced in this function;
    // SetUpCutPieces and ApplyEffects take the same counter by reference and go on from it, so a
    // step added anywhere must be added to this total.
    int32_t steps = rotate ? 19 : 13;
    if (effects) steps += rotate ? 4 : 1;
    job.ui.ShowProgress({"Main Form", "Prog_OpenJig", {}}, steps);
    int32_t step = 0;
    auto advance = [&] { job.ui.StepProgress(++step); };
    try {
        g.params.Cur = request.jigsaw;
        // Released even when the request has no preview, or the previous game's thumbnail would
        // stay.
        g.table.StoredThumb.Release();
        if (request.preview.Width() > 0) g.table.StoredThumb.CopyFromBitmap(request.preview);

        TResultOf<TJigsawContent, TReadFailure> read =
            ReadJigsawPicture(g.params.Cur, job.options.TempFile, path);
        if (!read) {
            job.ui.HideProgress();
            job.ui.PlainMessage(read.message);
            return;
        }
        TJigsawContent& content = *read;
        g.table.InfoText = std::move(content.info);
        if (content.picture.Width() != g.params.Cur.ImageW ||
            content.picture.Height() != g.params.Cur.ImageH) {
            // The grid was laid out for the header's size; another picture would not fit it.
            job.ui.HideProgress();
            job.ui.MessageBox({"Main Form", "MS_PictureNotAsHeader", {}}, TMsgIcon::Warning,
                              TMsgButtons::Ok);
            return;
        }
        // Has to follow the size check above, because it may replace ImageW and ImageH with the
        // fit size. The table, the thumbnail window and the cut below all use the new values.
        if (const TResult fit = ApplyFit(g.params.Cur, content.picture); !fit) {
            job.ui.HideProgress();
            job.ui.PlainMessage(fit.message);
            return;
        }

        job.table.SetUpTable(g.params.Cur.ImageW, g.params.Cur.ImageH);
        advance();
        job.table.SetUpThumbWin(g.params.Cur.ImageW, g.params.Cur.ImageH);
        advance();

        if (const TResult cut = CutGame(g, job.ui, request.seed, job.assets); !cut) {
            job.ui.HideProgress();
            job.ui.PlainMessage(cut.message);
            return;
        }
        advance();
        // Clears every orientation of the previous game before the new picture goes into entry 0,
        // where SetUpCutPieces expects it. The content's picture is moved from and must not be
        // read after this.
        for (auto& pic : g.draw.Picture)
            pic.Release();
        g.draw.Picture[0] = std::move(content.picture);

        SetUpCutPieces(g, job.ui, step, std::nullopt);
        ScatterPieces(g, MW_SIDE0, g.params.Cur.SpreadOut != 0);
        // The frame is the last piece. ScatterPieces passes over it, and SetUpCutPieces may have
        // turned it, so it is centred and set upright here: a picture 800 wide on a table 1000
        // wide puts it at X 100.
        if (g.IsFramed()) {
            const int32_t f = g.params.Cur.TotalTileNum - 1;
            JIG_ITEM& frame = g.table.aJigs[static_cast<size_t>(f)];
            frame.X = (g.table.TableW - g.params.Cur.ImageW) / 2;
            frame.Y = (g.table.TableH - g.params.Cur.ImageH) / 2;
            frame.Rot = 0;
            g.UpdateJigGeometry(f);
        }
        ApplyEffects(g, job.options.Effects, job.ui, step);
        job.table.ResetPockets();
        job.ui.HideProgress();
    } catch (const std::exception& e) {
        job.ui.HideProgress();
        job.ui.PlainMessage(e.what());
        return;
    }
    g.table.sJigName = std::filesystem::path(path).stem().string();
    flags.sJig = path;
    // A game started from a jigsaw has no save file yet, so the next save asks for a name.
    flags.sSolve.clear();
    // Set only after all steps have succeeded; the early returns and the catch leave it false.
    flags.bGameLoaded = true;
}

} // namespace

bool AskSaveChanges(TStartJob& job, IGameFiles& files) {
    TAppFlags& flags = job.flags;
    if (!flags.bModified) return true;
    const TMsgAnswer a = job.ui.Ask({"Main Form", "Q_SaveChanges", {}}, TMsgButtons::YesNoCancel);
    if (a == TMsgAnswer::Cancel) return false;
    if (a == TMsgAnswer::No) return true;
    // The auto-save file does not count as the player's own save. Clearing the name leads to the
    // dialog below, and it stays cleared if the player cancels there.
    if (EqualsNoCase(flags.sSolve, job.options.AutoSaveFile)) flags.sSolve.clear();
    // A failed save answers false: the open or close must not go ahead and lose the changes.
    if (!flags.sSolve.empty()) return files.SaveGame(flags.sSolve);
    const std::string chosen = files.SaveDialog();
    if (chosen.empty() || !files.SaveGame(chosen)) return false;
    // The name is taken over only once the save has succeeded.
    flags.sSolve = chosen;
    return true;
}

void OpenGame(TStartJob& job, IGameFiles& files, const std::string& path, bool direct) {
    if (!AskSaveChanges(job, files)) return;
    // The conditions run from left to right, so the header is read only for an existing ".sv1"
    // file. If one fails, the open dialog comes up with the same path preselected.
    if (direct && FileExists(path) && LowerExtension(path) == ".sv1" &&
        files.ReadSavedHeader(path)) {
        StartGame(job, RequestFor(path));
        return;
    }
    std::string pre = path;
    // Without a path the dialog preselects the current save, else the current jigsaw, else
    // nothing; a file that is gone is passed over.
    if (pre.empty())
        pre = FileExists(job.flags.sSolve) ? job.flags.sSolve
                                           : (FileExists(job.flags.sJig) ? job.flags.sJig : "");
    if (const std::optional<TStartRequest> chosen = files.OpenDialog(pre)) StartGame(job, *chosen);
}

bool StartGame(TStartJob& job, const TStartRequest& request) {
    TGameState& g = job.g;
    // The table is hidden from here on, so each failing branch must call AbortStart before it
    // returns.
    job.table.HideForStart();
    const std::string ext = LowerExtension(request.path);
    int32_t side = MW_SIDE0;
    if (ext == ".qrl") {
        StartJigsaw(job, request);
        if (!job.flags.bGameLoaded) {
            job.table.AbortStart();
            return false;
        }
    } else if (ext == ".sv1") {
        if (!job.loadSaved || !job.loadSaved(request.path)) {
            job.table.AbortStart();
            return false;
        }
        // All pieces on one side: show that side.
        bool first = true;
        int32_t only = -1;
        // The first piece sets the window to compare with, and one that differs turns it into -1.
        // Mixed windows, no pieces, or all pieces in some window other than side 1 lead to side 0.
        for (int32_t i = 0; i < g.params.Cur.TotalTileNum; ++i) {
            const int32_t w = g.table.aJigs[static_cast<size_t>(i)].Win;
            if (first)
                only = w;
            else if (w != only)
                only = -1;
            first = false;
        }
        side = only == MW_SIDE1 ? MW_SIDE1 : MW_SIDE0;
    } else {
        job.table.AbortStart();
        return false;
    }
    // A saved game may hold a finished puzzle: its picture can be saved at once, and the next
    // drop does not congratulate again.
    job.flags.bSolved = ext == ".sv1" && g.PiecesAssembled();
    job.table.ShowNewGame(side);
    // Cleared after the table is shown, so a change flagged during the start does not make the new
    // game ask for saving.
    job.flags.bModified = false;
    job.flags.bAutoDirty = false;
    return true;
}

TResult ApplyFit(JIG_P& cur, TMyBitmap& picture) {
    if (!cur.FitToScreen || cur.FitW <= 0 || cur.FitH <= 0) return TResult::Success();
    if (cur.FitW == picture.Width() && cur.FitH == picture.Height()) return TResult::Success();
    TMyBitmap scaled;
    // The scaled copy is a separate bitmap, so when it cannot be created the picture and the
    // record both keep their old size.
    if (TResult made = scaled.Create24(cur.FitW, cur.FitH); !made) return made;
    ScaleBilinear(scaled, picture);
    picture = std::move(scaled);
    cur.ImageW = cur.FitW;
    cur.ImageH = cur.FitH;
    return TResult::Success();
}

void ScatterPieces(TGameState& g, int32_t win, bool spread) {
    std::vector<int32_t> cand;
    const int32_t n0 = g.params.Cur.TotalTileNum;
    const int32_t frame = g.IsFramed() ? n0 - 1 : -1;
    // One entry more than there are pieces, so group numbers 0 to n0 can be counted. A number
    // outside that range is not counted, and its piece is taken as loose below.
    std::vector<int32_t> groupSize(static_cast<size_t>(n0 + 1), 0);
    for (int32_t i = 0; i < n0; ++i) {
        const int32_t grp = g.table.aJigs[static_cast<size_t>(i)].Group;
        if (grp >= 0 && grp <= n0) ++groupSize[static_cast<size_t>(grp)];
    }
    for (int32_t i = 0; i < n0; ++i) {
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        if (i == frame || j.Win != win) continue;
        const bool alone =
            j.Group < 0 || j.Group > n0 || groupSize[static_cast<size_t>(j.Group)] == 1;
        if (alone) cand.push_back(i);
    }
    const auto n = static_cast<int32_t>(cand.size());
    if (n == 0) return;
    const int32_t m = g.params.Cur.TabS, w = g.table.TableW, h = g.table.TableH;
    if (spread) {
        for (int32_t j = 0; j < n; ++j)
            std::swap(cand[static_cast<size_t>(j)],
                      cand[static_cast<size_t>(g.table.Rng.Random(n))]);
        // Columns over rows should be near FieldW over FieldH with about n cells, which makes the
        // column count the root of n * FieldW / FieldH. For 12 pieces on 800 x 600 that is the
        // root of 16: 4 columns and 3 rows.
        const int32_t q = g.table.FieldH > 0 ? n * g.table.FieldW / g.table.FieldH : n;
        // A play area far taller than wide would give no column at all.
        int32_t cols = MaxOf(RoundHalfEven(std::sqrt(static_cast<double>(q))), 1);
        int32_t rows = n / cols;
        if (cols * rows < n) {
            if (rows * (cols + 1) < cols * (rows + 1))
                ++cols;
            else
                ++rows;
        }
        for (int32_t j = 0; j < n; ++j) {
            JIG_ITEM& p = g.table.aJigs[static_cast<size_t>(cand[static_cast<size_t>(j)])];
            // Multiplying before dividing keeps rounding from adding up across the columns. With w
            // 1000, m 20 and 4 columns, column 1 starts at 1 * 960 / 4 + 20 = 260.
            p.X = (j % cols) * (w - 2 * m) / cols + m;
            p.Y = (j / cols) * (h - 2 * m) / rows + m;
        }
    } else {
        // A table smaller than a piece would give an empty or negative range.
        const int32_t rw = MaxOf(w - 2 * m - g.params.Cur.TileS - 2 * m, 1);
        const int32_t rh = MaxOf(h - 2 * m - g.params.Cur.TileS - 2 * m, 1);
        for (int32_t i : cand) {
            JIG_ITEM& p = g.table.aJigs[static_cast<size_t>(i)];
            p.X = g.table.Rng.Random(rw) + m;
            p.Y = g.table.Rng.Random(rh) + m;
        }
    }
}

TResultOf<TStartRequest> PrepareJigsaw(const std::string& tempFile, const std::string& path,
                                       const TLevelChoices& choices, int32_t availW,
                                       int32_t availH) {
    TResultOf<TJigsawHeader, TReadFailure> read = ReadJigsawHeader(tempFile, path);
    if (!read) return TResult::Failure(read.message.empty() ? "not a jigsaw file" : read.message);
    JIG_P p{};
    SetJigsawHeader(p, *read);
    FitPicture(p, availW, availH);
    SetChoices(p, choices);
    // Read after FitPicture and SetChoices, which set the fit size and the switch. The grid must
    // be laid out for the size the picture will have when it is cut.
    const int32_t w = p.FitToScreen ? p.FitW : p.ImageW;
    const int32_t h = p.FitToScreen ? p.FitH : p.ImageH;
    TLevelTable levels{};
    BuildLevels(levels, w, h, p.ShapeStyle, p.BorderStyle);
    // Too many pieces and no pieces at all are separate failures: ApplyLevel reports the first,
    // while the second shows only as TileNum 0.
    if (!ApplyLevel(levels, p, w, h))
        return TResult::Failure("level " + std::to_string(p.Level) + " gives " +
                                std::to_string(p.TotalTileNum) + " pieces, more than " +
                                std::to_string(MAX_PIECES));
    if (p.TileNum == 0)
        return TResult::Failure("the picture is too small for level " + std::to_string(p.Level));
    TStartRequest request;
    request.path = path;
    request.jigsaw = p;
    request.preview = std::move(read->preview);
    return request;
}

} // namespace quorl
