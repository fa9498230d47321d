#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/render/Picture.h"

// Writes an animated GIF that loops forever, frame by frame as they are drawn, so no more than one
// frame is held. The file grows beside its target and takes the target's name only once it is
// whole: a failed or cancelled export leaves an earlier picture of that name as it was. Each frame
// has its own palette (GifPalette). Delays are whole hundredths of a second, as the format has
// them; the rounding is carried from frame to frame so the animation keeps the run's pace.
class AnimatedGifWriter {
public:
    static constexpr int kMaxWidth = 640;

    AnimatedGifWriter();
    ~AnimatedGifWriter(); // an unfinished export is removed
    AnimatedGifWriter(const AnimatedGifWriter&) = delete;
    AnimatedGifWriter& operator=(const AnimatedGifWriter&) = delete;

    // Starts a `width` × `height` animation for `path`; false with `error` set when the size is
    // not allowed or the file cannot be made.
    bool open(const std::string& path, int width, int height, std::string* error);
    // Adds a frame shown for `seconds`; it must have the animation's size.
    bool addFrame(const wd::Picture& frame, double seconds, std::string* error);
    // Ends the file, makes it durable and gives it its name.
    bool finish(std::string* error);
    // Drops the unfinished file.
    void cancel();

    // Fraction done in [0, 1]; answering false stops the export.
    using Progress = std::function<bool(float done)>;
    // The whole export: `count` frames drawn by `frameAt`, each shown for `seconds`.
    static bool write(const std::string& path, int count, const std::function<wd::Picture(int)>& frameAt, double seconds,
                      const Progress& progress, std::string* error);

private:
    struct State;
    std::unique_ptr<State> state_;
};
