// List thumbnails made on worker threads, so decoding never holds up the window: the dialog
// posts the items that still lack a thumbnail and collects the finished ones on its timer.
#pragma once

#include "raster/my_bitmap.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace quorl {

struct TThumbJob {
    int list = 0;        // 0 jigsaws, 1 saved games
    std::string path;    // the listed file
    std::string caption; // its name without extension: names the thumbnail folder's JPEG
};

struct TThumbResult {
    int list = 0;
    std::string path;
    TMyBitmap thumb; // THUMB_W x THUMB_H, 24-bit; empty when the file gave no picture
};

// What thumbnails are read with. Everything is copied in: the worker shares nothing with the
// window.
struct TThumbSources {
    std::string thumbDir; // "<caption>.jpg" there stands before a jigsaw's own preview
    std::string tempFile; // the workers' stream files are named from it, one per thread
    // A saved game's stored thumbnail. Runs on the worker threads, several at once: it must touch
    // no shared state.
    std::function<bool(const std::string& path, TMyBitmap& thumb)> readSaved;
    TMyBitmap saveIcon; // drawn on saved games' thumbnails
};

// One list thumbnail, made at once: the picture fitted into THUMB_W x THUMB_H on white (copied
// 1:1 when it fits), a saved game with its icon. False when the file gives no picture.
// `tempFile` carries a jigsaw's preview stream.
bool MakeListThumb(const TThumbSources& sources, const TThumbJob& job, const std::string& tempFile,
                   TMyBitmap& thumb);

class TThumbWorker {
public:
    // `threads` decode side by side (at least one).
    explicit TThumbWorker(TThumbSources sources, int threads = 1);
    ~TThumbWorker(); // the jobs in hand finish first
    TThumbWorker(const TThumbWorker&) = delete;
    TThumbWorker& operator=(const TThumbWorker&) = delete;

    // Replaces the waiting jobs; finished results not yet taken stay.
    void Post(std::vector<TThumbJob> jobs);
    // Drops the waiting jobs; those in hand still finish.
    void Cancel();
    // Up to `max` finished results, oldest first.
    std::vector<TThumbResult> Take(size_t max);
    // Nothing waits, nothing is in hand, nothing is left to take.
    [[nodiscard]] bool Idle() const;
    // Blocks until nothing waits and nothing is in hand.
    void WaitDone() const;

private:
    void Loop(const std::stop_token& stop, const std::string& tempFile);

    const TThumbSources sources_;
    mutable std::mutex mutex_;
    mutable std::condition_variable_any changed_;
    std::deque<TThumbJob> jobs_;
    std::deque<TThumbResult> done_;
    int busy_ = 0;                      // jobs in hand
    std::vector<std::jthread> threads_; // last: started after the members above, joined first
};

} // namespace quorl
