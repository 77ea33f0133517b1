/*
 * Turns a folder of jigsaws into the files a download site offers. For each usable jigsaw
 * MakeCatalogue writes a zip below "server" and a JPEG preview into "thumb", then finishes with
 * info.dat and jiglist.txt, in the forms ParseCatalogue and ParseJigList read. A jigsaw with an
 * unfit name or an unreadable header is noted in the report and passed over, while a failed write
 * ends the run.
 */
#include "download/catalogue_writer.h"

#include "base/text_and_files.h"
#include "download/catalogue.h"
#include "game/game_state.h"
#include "game/jigsaw_file.h"
#include "game/jigsaw_writer.h"
#include "raster/image_io.h"

#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <filesystem>
#include <fstream>
#include <memory>

namespace quorl {

namespace fs = std::filesystem;

namespace {

// Lets unique_ptr release the writer on the early returns too.
struct TWriteFree {
    void operator()(archive* a) const { archive_write_free(a); }
};

TResult WriteText(const fs::path& path, const std::string& text) {
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    return WriteFileAtomic(path.string(), bytes);
}

} // namespace

TResult WriteStoredZip(const std::string& zipPath, const std::vector<std::string>& files) {
    std::unique_ptr<archive, TWriteFree> a(archive_write_new());
    archive_write_set_format_zip(a.get());
    archive_write_set_options(a.get(), "zip:compression=store");
    if (archive_write_open_filename(a.get(), zipPath.c_str()) != ARCHIVE_OK) {
        return TResult::Failure(zipPath + ": " + archive_error_string(a.get()));
    }
    for (const std::string& file : files) {
        // The whole file is read first because its size goes into the entry before the header is
        // written.
        const std::vector<uint8_t> bytes = QUORL_TRY(ReadFileBytes(file));
        std::unique_ptr<archive_entry, void (*)(archive_entry*)> e(archive_entry_new(),
                                                                   archive_entry_free);
        // Only the file name is stored, so the archive unpacks without the folders of this
        // machine.
        archive_entry_set_pathname(e.get(), fs::path(file).filename().c_str());
        archive_entry_set_filetype(e.get(), AE_IFREG);
        archive_entry_set_perm(e.get(), 0644);
        archive_entry_set_size(e.get(), la_int64_t(bytes.size()));
        if (archive_write_header(a.get(), e.get()) != ARCHIVE_OK ||
            archive_write_data(a.get(), bytes.data(), bytes.size()) != la_ssize_t(bytes.size())) {
            return TResult::Failure(zipPath + ": " + archive_error_string(a.get()));
        }
    }
    // Closing writes the zip's directory and can still fail, on a full disk for one; left to the
    // deleter, that error would be lost.
    if (archive_write_close(a.get()) != ARCHIVE_OK) {
        return TResult::Failure(zipPath + ": " + archive_error_string(a.get()));
    }
    return TResult::Success();
}

TResult MakeCatalogue(const std::string& jigsawFolder, const std::string& outFolder,
                      const std::string& siteDir, TCatalogueReport& report) {
    std::error_code ec;
    std::vector<fs::path> jigsaws;
    for (const fs::directory_entry& e : fs::directory_iterator(jigsawFolder, ec))
        if (e.is_regular_file() && e.path().extension() == ".qrl") jigsaws.push_back(e.path());
    if (ec) {
        return TResult::Failure(jigsawFolder + ": " + ec.message());
    }
    // Directory order is unspecified; sorting gives the list the same order on each run.
    std::sort(jigsaws.begin(), jigsaws.end());

    const fs::path server = fs::path(outFolder) / "server" / siteDir;
    const fs::path thumbs = fs::path(outFolder) / "thumb";
    fs::create_directories(server, ec);
    // Run only after a success, since a second call would overwrite the first one's error.
    if (!ec) fs::create_directories(thumbs, ec);
    if (ec) {
        return TResult::Failure(outFolder + ": " + ec.message());
    }
    const std::string scratch = (thumbs / ".make-catalogue.tmp").string();
    std::string list;
    for (const fs::path& path : jigsaws) {
        const std::string name = path.stem().string();
        // The name becomes the zip's, the preview's and the list's. "Boat" is skipped because
        // ParseJigList would lower it to "boat", which no longer matches Boat.zip where case
        // counts.
        if (!IsPlainJigsawName(name)) {
            report.skipped.push_back(path.filename().string() + ": not a plain lower-case name");
            continue;
        }
        const TResultOf<TJigsawHeader, TReadFailure> read =
            ReadJigsawHeader(scratch, path.string());
        if (!read) {
            report.skipped.push_back(path.filename().string() + ": " + read.message);
            continue;
        }
        QUORL_TRY(WriteStoredZip((server / (name + ".zip")).string(), {path.string()}));
        TMyBitmap small;
        FitPictureInto(small, read->preview, LIST_THUMB_W, LIST_THUMB_H);
        QUORL_TRY(WriteFileAtomic((thumbs / (name + ".jpg")).string(), EncodeJpeg(small, 88)));
        // Added after both files are written, so the list names no jigsaw that lacks one.
        report.names.push_back(name);
        list += name + "\n";
    }
    fs::remove(scratch, ec);
    // Checked before the two text files are written, so a run that finds nothing does not replace
    // an earlier list.
    if (report.names.empty()) {
        return TResult::Failure(jigsawFolder + ": no jigsaw to offer");
    }
    // Must name the extension the archives above were given; ParseCatalogue reads this line as
    // ".zip".
    QUORL_TRY(WriteText(server / "info.dat", "ext: zip\n"));
    return WriteText(thumbs / "jiglist.txt", list);
}

} // namespace quorl
