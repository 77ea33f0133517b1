/*
 * Makes list thumbnails on a pool of threads. Posted jobs wait in a queue; each thread takes one,
 * makes its thumbnail with the mutex released, and appends the result for the window to take. The
 * queue, the results and the count of jobs in hand share that one mutex, and a single condition
 * variable signals both new work and finished work.
 */
#include "browser/thumb_worker.h"

#include "browser/thumb_decode.h"
#include "browser/thumb_queue.h"
#include "game/game_state.h"
#include "game/jigsaw_file.h"
#include "raster/image_io.h"

#include <algorithm>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace quorl {

bool MakeListThumb(const TThumbSources& sources, const TThumbJob& job, const std::string& tempFile,
                   TMyBitmap& thumb) {
    TMyBitmap picture;
    bool got = false;
    if (job.list == 0) {
        const std::string jpg = sources.thumbDir + job.caption + ".jpg";
        std::error_code ec;
        // A missing or undecodable JPEG is not final: the preview in the jigsaw's own header is
        // tried next.
        got = !sources.thumbDir.empty() && std::filesystem::is_regular_file(jpg, ec) &&
              LoadJpegFileScaled(picture, jpg, THUMB_W, THUMB_H);
        if (!got) {
            TResultOf<TJigsawHeader, TReadFailure> header = ReadJigsawHeader(tempFile, job.path);
            got = static_cast<bool>(header);
            if (got) picture = std::move(header->preview);
        }
    } else if (sources.readSaved) {
        got = sources.readSaved(job.path, picture);
    }
    if (!got || picture.Width() <= 0 || picture.Height() <= 0) return false;
    FitThumb(thumb, THUMB_W, THUMB_H, job.list == 1 ? &sources.saveIcon : nullptr, nullptr,
             0xFFFFFF, true, picture);
    return true;
}

TThumbWorker::TThumbWorker(TThumbSources sources, int threads) : sources_(std::move(sources)) {
    for (int i = 0; i < std::max(threads, 1); ++i)
        threads_.emplace_back([this, temp = sources_.tempFile + std::to_string(i)](
                                  const std::stop_token& stop) { Loop(stop, temp); });
}

TThumbWorker::~TThumbWorker() {
    // Stops every thread before the member destructors join them, so they wind down together. Jobs
    // still waiting are dropped, since the loop tests for a stop before it takes one.
    for (std::jthread& t : threads_)
        t.request_stop();
    changed_.notify_all();
}

void TThumbWorker::Post(std::vector<TThumbJob> jobs) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.assign(std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
    }
    changed_.notify_all();
}

void TThumbWorker::Cancel() {
    {
        const std::lock_guard lock(mutex_);
        jobs_.clear();
    }
    // Emptying the queue can be what WaitDone is waiting for.
    changed_.notify_all();
}

std::vector<TThumbResult> TThumbWorker::Take(size_t max) {
    std::vector<TThumbResult> out;
    const std::lock_guard lock(mutex_);
    while (out.size() < max && !done_.empty()) {
        out.push_back(std::move(done_.front()));
        done_.pop_front();
    }
    return out;
}

bool TThumbWorker::Idle() const {
    const std::lock_guard lock(mutex_);
    return jobs_.empty() && busy_ == 0 && done_.empty();
}

void TThumbWorker::WaitDone() const {
    std::unique_lock lock(mutex_);
    // Unlike Idle, this ignores untaken results; otherwise a caller that takes them only
    // afterwards would block forever.
    changed_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

void TThumbWorker::Loop(const std::stop_token& stop, const std::string& tempFile) {
    // Thumbnails give way to the window and to the game on a busy machine.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, stop, [this] { return !jobs_.empty(); });
        if (stop.stop_requested()) break;
        TThumbJob job = std::move(jobs_.front());
        jobs_.pop_front();
        // Counted under the same lock that removed the job, so Idle and WaitDone cannot see it as
        // neither waiting nor in hand.
        ++busy_;
        lock.unlock();
        TThumbResult r{job.list, job.path, {}};
        // A failed job still yields a result, with an empty bitmap, so the receiver learns that
        // this path is finished.
        if (!MakeListThumb(sources_, job, tempFile, r.thumb)) r.thumb.Release();
        lock.lock();
        done_.push_back(std::move(r));
        --busy_;
        changed_.notify_all();
    }
    lock.unlock();
    std::error_code ec;
    std::filesystem::remove(tempFile, ec);
}

} // namespace quorl
