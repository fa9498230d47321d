/*
 * Picks the stretch of a replay to export, its size and its path, then writes it as an animated
 * GIF over repeated calls of step(). Each frame passes through seek_, draw_ and the writer in that
 * order, and seeked_ carries a finished seek over to the next call. written_ is both the count of
 * frames done and the number of the next one, which fixes its moment. An error cancels the writer
 * and sets done_, after which step() does nothing.
 */
#include "replay/ReplayExport.h"

#include <algorithm>
#include <cmath>

#include "platform/base/AtomicFile.h"
#include "platform/base/CorrectName.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"

ReplayExport::Span ReplayExport::around(float moment, float length, float seconds) {
    length = std::max(0.0f, length);
    seconds = std::clamp(seconds, 0.0f, length);
    // With length 20 and seconds 5, moment 1 gives -1.5, clamped to the span 0 to 5, and moment 19
    // gives 16.5, clamped to 15 to 20. The upper bound cannot be negative because seconds was
    // limited to length first.
    float start = std::clamp(moment - seconds / 2, 0.0f, length - seconds);
    return Span{start, start + seconds};
}

void ReplayExport::exportSize(int width, int height, int& outWidth, int& outHeight) {
    width = std::max(width, 2);
    height = std::max(height, 2);
    outWidth = std::min(width, AnimatedGifWriter::kMaxWidth) & ~1;
    // A 1000 by 333 view becomes 640 by 213 after rounding, then 212, because & ~1 clears the
    // lowest bit.
    outHeight = std::max(2, int(std::lround(double(height) * outWidth / width)) & ~1);
}

std::string ReplayExport::PathFor(const std::string& name) {
    return wd::DataFolder::path() + "/exports/" + wd::CorrectName(name) + ".gif";
}

ReplayExport::ReplayExport(std::string path, Span span, std::function<void(float)> seek, std::function<wd::Picture()> draw)
    : path_(std::move(path)), span_(span), seek_(std::move(seek)), draw_(std::move(draw)) {
    frameCount_ = std::max(1, int(std::lround(span_.seconds() * kFramesPerSecond)));
}

void ReplayExport::fail(std::string error) {
    writer_.cancel();
    error_ = std::move(error);
    done_ = true;
    wd::Log::error("EXPORT REPLAY " + path_ + " failed: " + error_);
}

bool ReplayExport::step(int frames) {
    if (done_) return false;
    if (written_ == 0) {
        std::string folder = path_.substr(0, path_.find_last_of('/'));
        std::string error;
        if (!folder.empty() && folder != path_ && !wd::AtomicFile::ensureDirectory(folder, &error)) {
            fail("Cannot write the picture " + path_ + ": " + error);
            return false;
        }
    }
    auto seekNext = [&] {
        // The moment is worked out from the frame number, not added up step by step, so rounding
        // errors do not pile up.
        seek_(span_.start + float(written_) / kFramesPerSecond);
        seeked_ = true;
    };
    if (!seeked_) {
        seekNext();
        if (frameBetween_) return true;
    }
    for (int i = 0; i < frames && written_ < frameCount_; ++i) {
        wd::Picture frame = draw_();
        std::string error;
        // The size is taken from the first drawn frame, so the file cannot be opened earlier.
        if (written_ == 0 && !writer_.open(path_, frame.width(), frame.height(), &error)) {
            fail(error);
            return false;
        }
        if (!writer_.addFrame(frame, 1.0 / kFramesPerSecond, &error)) {
            fail(error);
            return false;
        }
        ++written_;
        seeked_ = false;
        if (written_ < frameCount_) {
            seekNext();
            if (frameBetween_) return true;
        }
    }
    if (written_ < frameCount_) return true;
    std::string error;
    if (!writer_.finish(&error)) {
        fail(error);
        return false;
    }
    done_ = true;
    wd::Log::info("EXPORT REPLAY " + path_);
    return false;
}

void ReplayExport::cancel() {
    if (done_) return;
    writer_.cancel();
    error_ = "The export was cancelled";
    done_ = true;
}
